#pragma once
// The planning count done the long way, cell by cell: a die is whole by the
// window's corner test in its numeric model and on or above the keep-out
// line; every other decision is made exactly, in integers, from the inputs.
// Lengths are half micrometres from the wafer centre, y up, where every edge
// of a grid of whole micrometres lies on a whole number.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>

#include "engine/diecount.h"
#include "engine/waferoutline.h"
#include "tests/engine/literalcount.h"
#include "tests/engine/literalnotch.h"

namespace vantle::literal {

// The inputs of one planning count, in whole micrometres.
struct Planning {
    int32_t waferUm = 100000, edgeUm = 0;
    int32_t dieX = 1000, dieY = 1000, scribeX = 0, scribeY = 0, offX = 0, offY = 0;
    Keepout keepout = Keepout::None;
    int32_t keepoutUm = 0;
    std::optional<Notch> notch = std::nullopt;

    DieCountInput input() const
    {
        DieCountInput in{dieX, dieY, scribeX, scribeY, offX, offY, waferOutline(waferUm, edgeUm, keepout, keepoutUm)};
        in.wafer.notch = notch;
        return in;
    }
    std::string text() const
    {
        std::ostringstream s;
        s << "wafer " << waferUm << " edge " << edgeUm << " die " << dieX << "x" << dieY << " scribe " << scribeX
          << "," << scribeY << " offset " << offX << "," << offY << " keepout " << int(keepout) << " " << keepoutUm;
        if (notch) s << " notch " << notch->angle << " zone " << notch->zoneUm;
        return s.str();
    }
};

// The planning count's grid in the numeric model: pitch = die + scribe, the
// die inset by half the scribe.
inline Grid<Model48> makePlanningGrid(const DieCountInput& in)
{
    using M = Model48;
    Grid<M> g = makeGrid<M>(in.dieXUm + in.scribeXUm, in.dieYUm + in.scribeYUm, in.offsetXUm, in.offsetYUm,
                            in.wafer.usableSize);
    g.ix = M::store(Extended(in.scribeXUm) * kHalfMilli);
    g.iy = M::store(Extended(in.scribeYUm) * kHalfMilli);
    g.dx = M::store(Extended(in.dieXUm) * M::milli);
    g.dy = M::store(Extended(in.dieYUm) * M::milli);
    return g;
}

inline Int128 floorRoot(Int128 q)
{
    Int128 s = Int128(std::sqrt(static_cast<long double>(q)));
    while (s * s > q) --s;
    while ((s + 1) * (s + 1) <= q) ++s;
    return s;
}

// The line y = c - sqrt(q).
struct Line {
    Int128 c, q;
    Int128 s = floorRoot(q);

    // -1 below the line, 0 on it, 1 above: an integer d = c - y lies below
    // sqrt(q) when d < s, or d = s and q is no square.
    int side(Int128 y) const
    {
        const Int128 d = c - y;
        if (d < s) return 1;
        if (d > s) return -1;
        return s * s == q ? 0 : 1;
    }
};

// A disc above a line, open or closed.
struct Region {
    Int128 radius;
    std::optional<Line> line;
    int side(Int128 y) const { return line ? line->side(y) : 1; }
};

struct Rect {
    Int128 x1, x2, y1, y2;
};

// Whether the rectangle has a point in common with the closed region, or
// (strict) shares area with it: a point strictly inside the circle strictly
// above the line, which for a rectangle with area is the same.
inline bool meets(const Rect& r, const Region& region, bool strict)
{
    const auto less = [strict](Int128 a, Int128 b) { return strict ? a < b : a <= b; };
    if (!less(0, region.side(r.y2))) return false;
    const Int128 gx = r.x1 > 0 ? r.x1 : r.x2 < 0 ? -r.x2 : 0;
    const Int128 room = region.radius * region.radius - gx * gx;  // for y^2
    const bool cut = region.side(r.y1) < 0;
    if (!cut || region.side(0) >= 0 || r.y2 < 0) {
        // The nearest y is an edge of the rectangle, or 0 where it spans the centre.
        const Int128 low = cut ? 0 : r.y1;
        const Int128 gy = low > 0 ? low : r.y2 < 0 ? -r.y2 : 0;
        return less(gy * gy, room);
    }
    // The nearest point lies on the line, above the centre: c - sqrt(q) < sqrt(room)
    // <=> c^2 - q - room < 2 sqrt(q room), c being positive.
    if (!less(0, room)) return false;
    const Int128 c = region.line->c, q = region.line->q;
    const Int128 x = c * c - q - room;
    return x < 0 || (strict ? x * x < 4 * q * room : x * x <= 4 * q * room);
}

// Whether the rectangle lies wholly in the closed region.
inline bool contained(const Rect& r, const Region& region)
{
    const Int128 rx = std::max(r.x1 < 0 ? -r.x1 : r.x1, r.x2 < 0 ? -r.x2 : r.x2);
    const Int128 ry = std::max(r.y1 < 0 ? -r.y1 : r.y1, r.y2 < 0 ? -r.y2 : r.y2);
    return rx * rx + ry * ry <= region.radius * region.radius && region.side(r.y1) >= 0;
}

struct Outline {
    Region usable, wafer;
};

inline Outline exactOutline(const Planning& p)
{
    const Int128 w = p.waferUm, edge = p.edgeUm;
    Outline o{{w - 2 * edge, std::nullopt}, {w, std::nullopt}};
    if (p.keepout == Keepout::Flat) {
        // Half the chord is keepoutUm half micrometres; the flat lies sqrt(R^2 - (L/2)^2) below the centre.
        const Int128 q = std::max(w * w - Int128(p.keepoutUm) * p.keepoutUm, Int128(0));
        o.wafer.line = Line{0, q};
        o.usable.line = Line{2 * edge, q};
    } else if (p.keepout == Keepout::Notch) {
        o.usable.line = Line{2 * Int128(p.keepoutUm) - w, 0};
    }
    return o;
}

// The cell (i, j) and its die in half micrometres.
inline Rect cellRect(const Planning& p, int32_t i, int32_t j)
{
    const Int128 pitchX = 2 * Int128(p.dieX + p.scribeX), pitchY = 2 * Int128(p.dieY + p.scribeY);
    const Int128 usable = Int128(p.waferUm) - 2 * Int128(p.edgeUm);
    const Int128 x = 2 * Int128(p.offX) - usable + pitchX * (i - 1), y = 2 * Int128(p.offY) - usable + pitchY * (j - 1);
    return {x, x + pitchX, y, y + pitchY};
}

inline Rect dieRect(const Planning& p, int32_t i, int32_t j)
{
    const Rect c = cellRect(p, i, j);
    return {c.x1 + p.scribeX, c.x1 + p.scribeX + 2 * p.dieX, c.y1 + p.scribeY, c.y1 + p.scribeY + 2 * p.dieY};
}

enum class DieStatus { Outside, Whole, Partial };

struct CellStatus {
    DieStatus status = DieStatus::Outside;
    bool acrossEdge = false;
    // A contact without shared area, or a die or cell on a boundary of the region it lies in.
    bool contact = false;
    bool dieCornerOnCircle = false;  // of the usable circle, where the numeric model decides
    bool undecided = false;          // by the notch's halvings
    bool notchContact = false;       // a die or cell corner on a side of the V or on the zone's circle
};

inline NotchBox notchBox(const Rect& r) { return {r.x1, r.y1, r.x2, r.y2}; }

// The notch cut from the physical wafer: a die sharing area with the V or the
// zone is not whole, the usable region and the wafer lose the closed V, the
// usable region the closed zone as well. Its keep-out line is a notch's (q = 0).
inline void notchCell(const Planning& p, const Outline& o, const Rect& cell, const Rect& die, CellStatus& c)
{
    const NotchPlace n(p.notch->angle, p.waferUm, 2 * Int128(p.notch->zoneUm));
    const auto lineY = o.usable.line ? std::optional<Int128>(o.usable.line->c) : std::nullopt;
    if (c.status == DieStatus::Whole && (boxInV(notchBox(die), n) || boxInZone(notchBox(die), n))) c.status = DieStatus::Outside;
    if (c.status != DieStatus::Whole) {
        const Meets usable = NotchedRegion{o.usable.radius, lineY, n, true}.meets(notchBox(cell));
        c.status = usable == Meets::Yes ? DieStatus::Partial : DieStatus::Outside;
        c.undecided = usable == Meets::Undecided;
    }
    const Meets wafer = NotchedRegion{o.wafer.radius, std::nullopt, n, false}.meets(notchBox(cell));
    c.undecided = c.undecided || wafer == Meets::Undecided;
    c.acrossEdge = wafer == Meets::Yes && (!contained(cell, o.wafer) || boxInV(notchBox(cell), n));
    for (const Rect& r : {cell, die})
        for (const Int128 x : {r.x1, r.x2})
            for (const Int128 y : {r.y1, r.y2})
                c.notchContact = c.notchContact || n.s(x, y, 1) == absolute(n.t(x, y, 1)) ||
                                 (n.zone > 0 && n.apexDistance2(x, y, 1) == n.zone * n.zone);
}

inline CellStatus classify(const Planning& p, const Grid<Model48>& g, const WaferOutline& numeric, const Outline& o,
                           int32_t i, int32_t j)
{
    using M = Model48;
    const Extended R = numeric.usableRadius;
    const auto distance = [&](Extended x, Extended y) {
        const Extended dx = R - x;
        const Extended dy = R - y;
        return M::store(std::sqrt(dx * dx + dy * dy));
    };
    const Extended x1 = g.ox + (g.px * Extended(i - 1) + g.ix), x2 = g.ox + ((g.px * Extended(i - 1) + g.ix) + g.dx);
    const Extended y1 = g.oy + (g.py * Extended(j - 1) + g.iy), y2 = g.oy + ((g.py * Extended(j - 1) + g.iy) + g.dy);
    const bool cornersWithin = distance(x1, y1) <= R && distance(x2, y1) <= R && distance(x1, y2) <= R &&
                               distance(x2, y2) <= R;

    const Rect cell = cellRect(p, i, j), die = dieRect(p, i, j);
    CellStatus c;
    if (cornersWithin && o.usable.side(die.y1) >= 0)
        c.status = DieStatus::Whole;
    else if (meets(cell, o.usable, true))
        c.status = DieStatus::Partial;
    c.acrossEdge = meets(cell, o.wafer, true) && !contained(cell, o.wafer);
    const auto onBoundary = [&](const Region& region) {
        const bool touches = meets(cell, region, false) && !meets(cell, region, true);
        const auto onCircle = [&](Int128 x, Int128 y) { return x * x + y * y == region.radius * region.radius; };
        return touches || region.side(cell.y1) == 0 || region.side(cell.y2) == 0 ||
               onCircle(cell.x1, cell.y1) || onCircle(cell.x2, cell.y1) || onCircle(cell.x1, cell.y2) ||
               onCircle(cell.x2, cell.y2);
    };
    if (p.notch) notchCell(p, o, cell, die, c);
    c.contact = onBoundary(o.usable) || onBoundary(o.wafer) || o.usable.side(die.y1) == 0;
    const Int128 r2 = o.usable.radius * o.usable.radius;
    for (const Int128 x : {die.x1, die.x2})
        for (const Int128 y : {die.y1, die.y2}) c.dieCornerOnCircle = c.dieCornerOnCircle || x * x + y * y == r2;
    return c;
}

struct PlanningCounts {
    DieCounts counts;
    int32_t contacts = 0;  // cells with a contact, see CellStatus
    int32_t dieCornersOnCircle = 0;
    int32_t undecided = 0;  // cells, see CellStatus
    int32_t notchContacts = 0;
};

// Every cell whose indices lie in lo..hi, with the map of cells 0..cols+1 by 0..rows+1.
inline PlanningCounts countDies(const Planning& p, int32_t lo, int32_t hi, const MapBlock* block = nullptr)
{
    const DieCountInput in = p.input();
    const Grid<Model48> g = makePlanningGrid(in);
    const Outline outline = exactOutline(p);
    PlanningCounts result;
    if (!g.fitsChipMap()) return result;
    DieCounts& counts = result.counts;
    for (int32_t i = lo; i <= hi; ++i)
        for (int32_t j = lo; j <= hi; ++j) {
            const CellStatus c = classify(p, g, in.wafer, outline, i, j);
            counts.whole += c.status == DieStatus::Whole;
            counts.partial += c.status == DieStatus::Partial;
            counts.edge += c.acrossEdge;
            result.contacts += c.contact;
            result.dieCornersOnCircle += c.dieCornerOnCircle;
            result.undecided += c.undecided;
            result.notchContacts += c.notchContact;
            if (block && i >= 0 && i <= g.cols + 1 && j >= 0 && j <= g.rows + 1)
                block->column(i + 1)[j] = c.status == DieStatus::Whole     ? kWholeDie
                                          : c.status == DieStatus::Partial ? kPartialDie
                                                                           : 0;
        }
    return result;
}

} // namespace vantle::literal

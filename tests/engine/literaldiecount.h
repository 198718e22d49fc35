#pragma once
// The planning count done the long way, cell by cell: a die is whole by the
// window's corner test in its numeric model and inside every keep-out line
// (flats and a notch's line at any side); every other decision is made exactly, in integers, from the inputs.
// Lengths are half micrometres from the wafer centre, y up, where every edge
// of a grid of whole micrometres lies on a whole number.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <boost/multiprecision/cpp_int.hpp>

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
    Side side = Side::Bottom;  // of a flat
    std::optional<Flat> secondary = std::nullopt;
    std::optional<Notch> notch = std::nullopt;

    // A notch's keep-out line lies at the notch, at the bottom without one.
    Side lineSide() const
    {
        if (keepout != Keepout::Notch) return side;
        return !notch ? Side::Bottom : notch->angle == 0 ? Side::Top : notch->angle == 90 ? Side::Right
                                     : notch->angle == 270 ? Side::Left : Side::Bottom;
    }
    DieCountInput input() const
    {
        DieCountInput in{dieX, dieY, scribeX, scribeY, offX, offY,
                         waferOutline(waferUm, edgeUm, keepout, keepoutUm, lineSide(), secondary)};
        in.wafer.notch = notch;
        return in;
    }
    std::string text() const
    {
        std::ostringstream s;
        s << "wafer " << waferUm << " edge " << edgeUm << " die " << dieX << "x" << dieY << " scribe " << scribeX
          << "," << scribeY << " offset " << offX << "," << offY << " keepout " << int(keepout) << " " << keepoutUm
          << "@" << angleOf(side);
        if (secondary) s << " secondary " << secondary->lengthUm << "@" << angleOf(secondary->side);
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

using Int128 = __int128;
using Big = boost::multiprecision::checked_int512_t;

// The sign of a + b sqrt(p), and of a + b sqrt(p) + c sqrt(q); p, q 0 or more.
inline int signOf(const Big& a, const Big& b, const Big& p)
{
    const int sa = a.sign(), sb = p == 0 ? 0 : b.sign();
    if (sb == 0 || sa == sb) return sa == 0 ? sb : sa;
    if (sa == 0) return sb;
    return sa * Big(a * a - b * b * p).sign();
}

inline int signOf(const Big& a, const Big& b, const Big& p, const Big& c, const Big& q)
{
    const int x = signOf(a, b, p), y = q == 0 ? 0 : c.sign();
    if (y == 0 || x == y) return x == 0 ? y : x;
    if (x == 0) return y;
    // Opposite signs: compare (a + b sqrt(p))^2 with c^2 q.
    return x * signOf(a * a + b * b * p - c * c * q, 2 * a * b, p);
}

// A coordinate a + b sqrt(p): a cell edge, or where a line lies.
struct Root {
    Big a, b = 0, p = 0;
};

inline int compare(const Root& x, const Root& y) { return signOf(x.a - y.a, x.b, x.p, -y.b, y.p); }

// The sign of x^2 + y^2 - r^2.
inline int beyond(const Root& x, const Root& y, const Big& r)
{
    return signOf(x.a * x.a + x.b * x.b * x.p + y.a * y.a + y.b * y.b * y.p - r * r, 2 * x.a * x.b, x.p,
                  2 * y.a * y.b, y.p);
}

// A disc within bounds in x and y, each a line of one side.
struct Region {
    Big radius;
    std::optional<Root> xMin, xMax, yMin, yMax;

    // A side's line c - sqrt(q) along its inward normal.
    void addLine(Side side, Int128 c, Int128 q)
    {
        const Root inward{Big(c), -1, Big(q)}, outward{Big(-c), 1, Big(q)};
        switch (side) {
        case Side::Bottom: yMin = inward; break;
        case Side::Top: yMax = outward; break;
        case Side::Left: xMin = inward; break;
        case Side::Right: xMax = outward; break;
        }
    }
    bool inBounds(const Root& v, const std::optional<Root>& lo, const std::optional<Root>& hi) const
    {
        return (!lo || compare(v, *lo) >= 0) && (!hi || compare(v, *hi) <= 0);
    }
    // Whether the rectangle lies within the bounds.
    template <typename R>
    bool bounds(const R& r) const
    {
        return inBounds(Root{Big(r.x1)}, xMin, xMax) && inBounds(Root{Big(r.x2)}, xMin, xMax) &&
               inBounds(Root{Big(r.y1)}, yMin, yMax) && inBounds(Root{Big(r.y2)}, yMin, yMax);
    }
    // A coordinate on one of the lines.
    bool onLine(const Root& v, bool x) const
    {
        for (const auto& bound : x ? std::array{xMin, xMax} : std::array{yMin, yMax})
            if (bound && compare(v, *bound) == 0) return true;
        return false;
    }
};

struct Rect {
    Int128 x1, x2, y1, y2;
};

// Whether the rectangle has a point in common with the closed region, or
// (strict) shares area with it: the rectangle cut to the bounds keeps some
// width both ways and its point nearest the centre lies strictly inside the
// circle.
inline bool meets(const Rect& r, const Region& region, bool strict)
{
    const auto cut = [&](Int128 lo, Int128 hi, const std::optional<Root>& min, const std::optional<Root>& max,
                         Root& nearest) {
        Root from{Big(lo)}, to{Big(hi)};
        if (min && compare(*min, from) > 0) from = *min;
        if (max && compare(*max, to) < 0) to = *max;
        const int width = compare(to, from);
        nearest = compare(from, Root{0}) > 0 ? from : compare(to, Root{0}) < 0 ? to : Root{0};
        return strict ? width > 0 : width >= 0;
    };
    Root x, y;
    if (!cut(r.x1, r.x2, region.xMin, region.xMax, x) || !cut(r.y1, r.y2, region.yMin, region.yMax, y)) return false;
    const int s = beyond(x, y, region.radius);
    return strict ? s < 0 : s <= 0;
}

// Whether the rectangle lies wholly in the closed region.
inline bool contained(const Rect& r, const Region& region)
{
    const Int128 rx = std::max(r.x1 < 0 ? -r.x1 : r.x1, r.x2 < 0 ? -r.x2 : r.x2);
    const Int128 ry = std::max(r.y1 < 0 ? -r.y1 : r.y1, r.y2 < 0 ? -r.y2 : r.y2);
    return Big(rx * rx + ry * ry) <= region.radius * region.radius && region.bounds(r);
}

struct Outline {
    Region usable, wafer;
};

inline Outline exactOutline(const Planning& p)
{
    const Int128 w = p.waferUm, edge = p.edgeUm;
    Outline o{Region{Big(w - 2 * edge), {}, {}, {}, {}}, Region{Big(w), {}, {}, {}, {}}};
    if (p.keepout == Keepout::Flat) {
        std::vector<Flat> flats{{p.keepoutUm, p.side}};
        if (p.secondary) flats.push_back(*p.secondary);
        for (const Flat& f : flats) {
            // Half the chord is lengthUm half micrometres; the flat lies sqrt(R^2 - (L/2)^2) from the centre.
            const Int128 q = std::max(w * w - Int128(f.lengthUm) * f.lengthUm, Int128(0));
            o.wafer.addLine(f.side, 0, q);
            o.usable.addLine(f.side, 2 * edge, q);
        }
    } else if (p.keepout == Keepout::Notch) {
        o.usable.addLine(p.lineSide(), 2 * Int128(p.keepoutUm) - w, 0);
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
// usable region the closed zone as well. Its only keep-out line is a notch's,
// across the notch's radius.
inline void notchCell(const Planning& p, const Outline& o, const Rect& cell, const Rect& die, CellStatus& c)
{
    const NotchPlace n(p.notch->angle, p.waferUm, 2 * Int128(p.notch->zoneUm));
    const auto line = p.keepout == Keepout::Notch ? std::optional<Int128>(2 * Int128(p.keepoutUm) - p.waferUm) : std::nullopt;
    const Int128 usableRadius = Int128(p.waferUm) - 2 * Int128(p.edgeUm), waferRadius = p.waferUm;
    if (c.status == DieStatus::Whole && (boxInV(notchBox(die), n) || boxInZone(notchBox(die), n))) c.status = DieStatus::Outside;
    if (c.status != DieStatus::Whole) {
        const Meets usable = NotchedRegion{usableRadius, line, n, true}.meets(notchBox(cell));
        c.status = usable == Meets::Yes ? DieStatus::Partial : DieStatus::Outside;
        c.undecided = usable == Meets::Undecided;
    }
    const Meets wafer = NotchedRegion{waferRadius, std::nullopt, n, false}.meets(notchBox(cell));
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
    const Region& usable = o.usable;
    CellStatus c;
    if (cornersWithin && usable.bounds(die))
        c.status = DieStatus::Whole;
    else if (meets(cell, usable, true))
        c.status = DieStatus::Partial;
    c.acrossEdge = meets(cell, o.wafer, true) && !contained(cell, o.wafer);
    const auto edgeOnLine = [](const Rect& r, const Region& region) {
        return region.onLine(Root{Big(r.x1)}, true) || region.onLine(Root{Big(r.x2)}, true) ||
               region.onLine(Root{Big(r.y1)}, false) || region.onLine(Root{Big(r.y2)}, false);
    };
    const auto onBoundary = [&](const Region& region) {
        const bool touches = meets(cell, region, false) && !meets(cell, region, true);
        const Big r2 = region.radius * region.radius;
        const auto onCircle = [&](Int128 x, Int128 y) { return Big(x * x + y * y) == r2; };
        return touches || edgeOnLine(cell, region) || onCircle(cell.x1, cell.y1) || onCircle(cell.x2, cell.y1) ||
               onCircle(cell.x1, cell.y2) || onCircle(cell.x2, cell.y2);
    };
    if (p.notch) notchCell(p, o, cell, die, c);
    c.contact = onBoundary(usable) || onBoundary(o.wafer) || edgeOnLine(die, usable);
    const Int128 r2 = Int128(p.waferUm - 2 * Int128(p.edgeUm)) * (p.waferUm - 2 * Int128(p.edgeUm));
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

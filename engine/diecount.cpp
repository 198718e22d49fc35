#include "engine/diecount.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/runsearch.h"
#include "engine/withinradius.h"
#include "platform/checked.h"

namespace vantle {

namespace {

DieAxis dieAxis(int32_t dieUm, int32_t scribeUm, int32_t offsetUm)
{
    return {checkedAdd(dieUm, scribeUm) * kMilli, scribeUm * kHalfMilli, dieUm * kMilli, offsetUm * kMilli};
}

// The die of one cell along one axis, each edge formed as the corner test forms it.
struct DieSpan {
    Extended nearEdge, farEdge;
};

DieSpan dieSpan(const DieAxis& a, int32_t k)
{
    const Extended inset = a.pitch * Extended(k - 1) + a.inset;
    return {a.offset + inset, a.offset + (inset + a.die)};
}

Extended dieReach(const DieAxis& a, int32_t k, Extended centre)
{
    const DieSpan s = dieSpan(a, k);
    return std::max(std::fabs(centre - s.nearEdge), std::fabs(centre - s.farEdge));
}

// The same axis in half micrometres from the wafer centre, exact.
struct ExactAxis {
    int64_t start, pitch, inset, die;  // start: cell 1's near edge
};

ExactAxis exactAxis(int32_t dieUm, int32_t scribeUm, int32_t offsetUm, int64_t usableRadius)
{
    return {2 * int64_t(offsetUm) - usableRadius, 2 * (int64_t(dieUm) + scribeUm), scribeUm, 2 * int64_t(dieUm)};
}

struct Edges {
    int64_t cellNear, cellFar, dieNear;
};

Edges edges(const ExactAxis& a, int32_t k)
{
    const int64_t cellNear = a.start + a.pitch * (k - 1);
    return {cellNear, cellNear + a.pitch, cellNear + a.inset};
}

// How far the cell stays from the centre: 0 when it spans it.
int64_t gap(const Edges& e) { return std::max({e.cellNear, -e.cellFar, int64_t(0)}); }
// How far its farthest corner lies along the axis.
int64_t reach(const Edges& e) { return std::max(std::abs(e.cellNear), std::abs(e.cellFar)); }

RowRun intersect(RowRun a, RowRun b) { return {std::max(a.first, b.first), std::min(a.last, b.last)}; }
RowRun from(RowRun a, int32_t first) { return {std::max(a.first, first), a.last}; }

// First k in lo..hi + 1 from which the predicate holds (it holds from some k on).
template <typename F>
int32_t firstWhere(const F& holds, int32_t lo, int32_t hi)
{
    int32_t bad = lo - 1, good = hi + 1;
    while (good - bad > 1) {
        const int32_t mid = bad + (good - bad) / 2;
        (holds(mid) ? good : bad) = mid;
    }
    return good;
}

// Where a value that falls, then rises along lo..hi is least.
template <typename F>
int32_t lowest(const F& f, int32_t lo, int32_t hi)
{
    int32_t bad = lo - 1, good = hi;
    while (good - bad > 1) {
        const int32_t mid = bad + (good - bad) / 2;
        (f(mid + 1) >= f(mid) ? good : bad) = mid;
    }
    return good;
}

int64_t floorDiv(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

struct IndexRange {
    int32_t lo, hi;
};

// The indices whose cells can reach the wafer, and the map's 0..count+1.
IndexRange indexRange(const ExactAxis& a, int32_t count, int64_t waferRadius)
{
    constexpr int64_t kLimit = 1 << 28;
    const int64_t first = floorDiv(-waferRadius - a.start, a.pitch);
    const int64_t last = floorDiv(waferRadius - a.start, a.pitch) + 2;
    return {int32_t(std::clamp(std::min(first, int64_t(0)), -kLimit, kLimit)),
            int32_t(std::clamp(std::max(last, int64_t(count) + 1), -kLimit, kLimit))};
}

// Whether the part of the cell above the line, of a row the line cuts, has
// a point strictly inside the circle: the part's point nearest the centre does.
bool cutReaches(const Edges& row, const std::optional<KeepoutLine>& line, int64_t gapX2, int64_t radius)
{
    if (!line || !above(row.cellFar, line)) return false;
    if (row.cellFar < 0) return gapX2 + row.cellFar * row.cellFar < radius * radius;
    if (onOrAbove(0, line)) return gapX2 < radius * radius;
    return lineInside(*line, gapX2, radius);
}

constexpr int32_t kNoRow = std::numeric_limits<int32_t>::min();

// One pass over the column's map cells 0..rows-1: whole dies, then partial
// ones (the run reaching the usable region and the row a line cuts), else 0.
void writeColumn(uint8_t* cells, int32_t rows, RowRun usable, int32_t cutRow, RowRun whole)
{
    int32_t bounds[] = {0, rows, usable.first, usable.last + 1, whole.first, whole.last + 1, cutRow, cutRow + 1};
    for (int32_t& e : bounds) e = std::clamp(e, 0, rows);
    std::sort(std::begin(bounds), std::end(bounds));
    const auto value = [&](int32_t j) -> uint8_t {
        if (j >= whole.first && j <= whole.last) return kWholeDie;
        return (j >= usable.first && j <= usable.last) || j == cutRow ? kPartialDie : 0;
    };
    for (size_t n = 0; n + 1 < std::size(bounds); ++n)
        if (bounds[n] < bounds[n + 1])
            std::memset(cells + bounds[n], value(bounds[n]), size_t(bounds[n + 1] - bounds[n]));
}

} // namespace

DieGrid makeDieGrid(const DieCountInput& in)
{
    DieGrid g;
    g.x = dieAxis(in.dieXUm, in.scribeXUm, in.offsetXUm);
    g.y = dieAxis(in.dieYUm, in.scribeYUm, in.offsetYUm);
    g.cols = truncInt(fdiv(in.wafer.usableSize, g.x.pitch));
    g.rows = truncInt(fdiv(in.wafer.usableSize, g.y.pitch));
    return g;
}

DieCounts countDies(const DieCountInput& in, const MapBlock* block, DieTally tally)
{
    const DieGrid g = makeDieGrid(in);
    if (!g.fitsChipMap()) return {};
    const Extended r = in.wafer.usableRadius;
    const WithinRadius withinUsable(r);
    const ExactOutline& w = in.wafer.exact;
    const int64_t usable2 = w.usableRadius * w.usableRadius, wafer2 = w.waferRadius * w.waferRadius;
    const ExactAxis ex = exactAxis(in.dieXUm, in.scribeXUm, in.offsetXUm, w.usableRadius);
    const ExactAxis ey = exactAxis(in.dieYUm, in.scribeYUm, in.offsetYUm, w.usableRadius);
    const IndexRange columns = indexRange(ex, g.cols, w.waferRadius), rows = indexRange(ey, g.rows, w.waferRadius);
    const int32_t jLo = rows.lo, jHi = rows.hi;

    // What depends on the row alone, squared for the tests; kept in tables
    // (the exact ones only for partial dies) unless the wafer spans very many
    // rows beyond the map.
    const auto rowEdges = [&](int32_t j) { return edges(ey, j); };
    const auto dieReachY = [&](int32_t j) { return dieReach(g.y, j, r); };
    const auto gapY = [&](int32_t j) { return gap(rowEdges(j)); };
    const auto reachY = [&](int32_t j) { return reach(rowEdges(j)); };
    constexpr int64_t kLargestTable = 1 << 16;
    std::vector<Extended> dieReach2;
    std::vector<int64_t> gap2, reach2;
    const bool tabled = int64_t(jHi) - jLo < kLargestTable;
    if (tabled)
        for (int32_t j = jLo; j <= jHi; ++j) {
            dieReach2.push_back(dieReachY(j) * dieReachY(j));
            if (tally == DieTally::WholeOnly) continue;
            gap2.push_back(gapY(j) * gapY(j));
            reach2.push_back(reachY(j) * reachY(j));
        }
    const auto at = [&](int32_t j) { return size_t(j - jLo); };
    const auto dieReachY2 = [&](int32_t j) { return tabled ? dieReach2[at(j)] : dieReachY(j) * dieReachY(j); };
    const auto gapY2 = [&](int32_t j) { return tabled ? gap2[at(j)] : gapY(j) * gapY(j); };
    const auto reachY2 = [&](int32_t j) { return tabled ? reach2[at(j)] : reachY(j) * reachY(j); };
    const int32_t dieCentre = lowest(dieReachY, jLo, jHi);
    const int32_t gapCentre = lowest(gapY, jLo, jHi);
    const int32_t reachCentre = lowest(reachY, jLo, jHi);
    const auto firstOnOrAbove = [&](const std::optional<KeepoutLine>& line, auto edge) {
        return firstWhere([&](int32_t j) { return onOrAbove(edge(rowEdges(j)), line); }, jLo, jHi);
    };
    const int32_t dieAbove = firstOnOrAbove(w.usableLine, [](const Edges& e) { return e.dieNear; });
    const int32_t cellAbove = firstOnOrAbove(w.usableLine, [](const Edges& e) { return e.cellNear; });
    const int32_t cellAboveWafer = firstOnOrAbove(w.waferLine, [](const Edges& e) { return e.cellNear; });

    const bool sameRegion = w.usableRadius == w.waferRadius && w.usableLine == w.waferLine;
    RunTracker wholeRuns, usableRuns, waferRuns, onWaferRuns;
    DieCounts counts;
    const int32_t mapRows = g.rows + 2;
    for (int32_t k = columns.lo; k <= columns.hi; ++k) {
        const Extended dieReachX = dieReach(g.x, k, r);
        const Extended dieReachX2 = dieReachX * dieReachX;
        const Edges column = edges(ex, k);
        const int64_t gapX2 = gap(column) * gap(column), reachX2 = reach(column) * reach(column);
        uint8_t* cells = block && k >= 0 && k <= g.cols + 1 ? block->column(k + 1) : nullptr;
        if (gapX2 >= wafer2 && !withinUsable.squared(dieReachX2)) {
            if (cells) std::memset(cells, 0, size_t(mapRows));
            continue;
        }

        const RowRun whole = from(wholeRuns.find([&](int32_t j) { return withinUsable.squared(dieReachX2 + dieReachY2(j)); },
                                                 jLo, jHi, dieCentre),
                                  dieAbove);
        counts.whole = checkedAdd(counts.whole, whole.size());
        if (tally == DieTally::WholeOnly) {
            if (cells) writeColumn(cells, mapRows, {}, kNoRow, whole);
            continue;
        }

        const RowRun usable = usableRuns.find([&](int32_t j) { return gapX2 + gapY2(j) < usable2; }, jLo, jHi, gapCentre);
        // Without an edge exclusion the usable region is the wafer itself.
        const RowRun wafer =
            sameRegion ? usable : waferRuns.find([&](int32_t j) { return gapX2 + gapY2(j) < wafer2; }, jLo, jHi, gapCentre);
        const RowRun onWafer =
            onWaferRuns.find([&](int32_t j) { return reachX2 + reachY2(j) <= wafer2; }, jLo, jHi, reachCentre);

        const int32_t cut = cellAbove - 1;
        const bool cutUsable = cut >= jLo && cutReaches(rowEdges(cut), w.usableLine, gapX2, w.usableRadius);
        const bool cutWhole = cutUsable && cut >= whole.first && cut <= whole.last;
        const RowRun usableAbove = from(usable, cellAbove);
        const int32_t reachUsable = usableAbove.size() + cutUsable;
        const int32_t wholeReaching = intersect(usableAbove, whole).size() + cutWhole;
        const int32_t cutWafer = cellAboveWafer - 1;
        const bool cutReachesWafer =
            sameRegion ? cutUsable : cutWafer >= jLo && cutReaches(rowEdges(cutWafer), w.waferLine, gapX2, w.waferRadius);
        const RowRun waferAbove = from(wafer, cellAboveWafer);
        counts.partial = checkedAdd(counts.partial, reachUsable - wholeReaching);
        counts.edge = checkedAdd(counts.edge,
                                 waferAbove.size() + cutReachesWafer - intersect(waferAbove, onWafer).size());
        if (cells) writeColumn(cells, mapRows, usableAbove, cutUsable ? cut : kNoRow, whole);
    }
    return counts;
}

} // namespace vantle

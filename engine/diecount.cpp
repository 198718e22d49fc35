/*
 * Counts whole, partial and edge dies of a grid laid over a wafer and can write a map of them.
 * makeDieGrid turns micrometres into two axes in millimetres, and countDies walks the columns,
 * finding in each the runs of rows that pass a distance test. A straight line across the wafer, if
 * there is one, trims those runs, and the tallies follow from their sizes and overlaps. The only
 * outside memory written is the caller's block.
 */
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

// The pitch is die plus scribe, with half the scribe on either side of the die: die 5000 and
// scribe 100 give a pitch of 5.1 and an inset of 0.05. The sum is checked before it is scaled.
DieAxis dieAxis(int32_t dieUm, int32_t scribeUm, int32_t offsetUm)
{
    return {checkedAdd(dieUm, scribeUm) * kMilli, scribeUm * kHalfMilli, dieUm * kMilli, offsetUm * kMilli};
}

// One cell and its die along one axis, each edge formed as the definition forms it.
struct Span {
    Extended cellNear, cellFar, dieNear, dieFar;
};

// Cells count from 1. With offset 0.2, pitch 5.1, inset 0.05 and die 5, cell 3 runs from 10.4 to
// 15.5 and its die from 10.45 to 15.45. Keep the grouping of the sums: another order rounds
// differently and can flip a die that just touches the limit.
Span span(const DieAxis& a, int32_t k)
{
    const Extended t = a.pitch * Extended(k - 1);
    const Extended inset = t + a.inset;
    return {a.offset + t, a.offset + (t + a.pitch), a.offset + inset, a.offset + (inset + a.die)};
}

Extended reach(Extended nearEdge, Extended farEdge, Extended centre)
{
    return std::max(std::fabs(centre - nearEdge), std::fabs(centre - farEdge));
}

// How far the cell stays from the centre along the axis: 0 when it spans it.
Extended gap(Extended nearEdge, Extended farEdge, Extended centre)
{
    return std::max(std::max(nearEdge - centre, centre - farEdge), Extended(0));
}

// A stored distance lies below a positive 48-bit radius when it lies at or
// below the 48-bit real just under it, which the corner test's comparison does fast.
WithinRadius strictlyWithin(Extended radius)
{
    // Nothing lies strictly inside a radius of zero or less, so the bound is put below every
    // distance.
    if (!(radius > 0)) return WithinRadius(-1);
    int k = 0;
    const Extended f = std::frexp(radius, &k);
    // A 48-bit real has 40 significant bits, so its neighbours lie 2^(k-40) apart. Just below a
    // power of two the spacing is half that: 100 has k = 7 and 128 has k = 8, yet both step down
    // by 2^-33.
    return WithinRadius(radius - std::ldexp(1.0L, f == 0.5L ? k - 41 : k - 40));
}

bool reaches(Extended gapX, Extended gapY, const WithinRadius& within)
{
    return within.squared(gapX * gapX + gapY * gapY);
}

// Runs that do not overlap give a last before the first, and countDies takes the size of such a
// result directly, so size() has to read it as zero.
RowRun intersect(RowRun a, RowRun b) { return {std::max(a.first, b.first), std::min(a.last, b.last)}; }
RowRun from(RowRun a, int32_t first) { return {std::max(a.first, first), a.last}; }

// First k in lo..hi + 1 from which the rising value f reaches the bound.
template <typename F>
int32_t firstAtLeast(const F& f, Extended bound, int32_t lo, int32_t hi)
{
    // Both ends start outside the range and f is never called there, so hi + 1 means that no index
    // reaches the bound. A bound of minus infinity gives lo.
    int32_t bad = lo - 1, good = hi + 1;
    while (good - bad > 1) {
        const int32_t mid = bad + (good - bad) / 2;
        (f(mid) >= bound ? good : bad) = mid;
    }
    return good;
}

// Where a value that falls, then rises along lo..hi is least.
template <typename F>
int32_t lowest(const F& f, int32_t lo, int32_t hi)
{
    // Compares neighbours to tell the falling side from the rising one; mid + 1 never passes hi.
    // Of equal lowest values the first wins: 3, 1, 1, 4 gives the second index.
    int32_t bad = lo - 1, good = hi;
    while (good - bad > 1) {
        const int32_t mid = bad + (good - bad) / 2;
        (f(mid + 1) >= f(mid) ? good : bad) = mid;
    }
    return good;
}

// The indices whose cells can touch the wafer, and the map's 0..count+1.
std::pair<int32_t, int32_t> indexRange(const DieAxis& a, int32_t count, Extended centre, Extended waferRadius)
{
    // The extra cells at both ends leave room for rounding. With pitch 10, offset 0, centre 97 and
    // wafer radius 100, cells 0 to 20 can touch and the range becomes -2 to 22. Clamping comes
    // before the conversion, because casting an out-of-range value to an integer is undefined.
    const Extended first = std::floor((centre - waferRadius - a.offset) / a.pitch) - 1;
    const Extended last = std::ceil((centre + waferRadius - a.offset) / a.pitch) + 2;
    constexpr Extended kLimit = 1 << 28;
    return {int32_t(std::clamp(std::min(first, Extended(0)), -kLimit, kLimit)),
            int32_t(std::clamp(std::max(last, Extended(count) + 1), -kLimit, kLimit))};
}

// The smallest integer and not the largest, since writeColumn also forms cutRow + 1; both clamp to
// 0 there and mark nothing.
constexpr int32_t kNoRow = std::numeric_limits<int32_t>::min();

// One pass over the column's map cells 0..rows-1: whole dies, then partial
// ones (the run reaching the usable region and the row a line cuts), else 0.
void writeColumn(uint8_t* cells, int32_t rows, RowRun usable, int32_t cutRow, RowRun whole)
{
    // Between two neighbouring breakpoints the value cannot change, so the first cell decides for
    // the stretch. With 8 rows, usable 1..6, whole 2..5 and no cut, the stretches are 0, 1, 2..5,
    // 6 and 7: empty, partial, whole, partial, empty.
    int32_t edges[] = {0, rows, usable.first, usable.last + 1, whole.first, whole.last + 1, cutRow, cutRow + 1};
    for (int32_t& e : edges) e = std::clamp(e, 0, rows);
    std::sort(std::begin(edges), std::end(edges));
    const auto value = [&](int32_t j) -> uint8_t {
        if (j >= whole.first && j <= whole.last) return kWholeDie;
        return (j >= usable.first && j <= usable.last) || j == cutRow ? kPartialDie : 0;
    };
    for (size_t n = 0; n + 1 < std::size(edges); ++n)
        if (edges[n] < edges[n + 1]) std::memset(cells + edges[n], value(edges[n]), size_t(edges[n + 1] - edges[n]));
}

} // namespace

DieGrid makeDieGrid(const DieCountInput& in)
{
    DieGrid g;
    g.x = dieAxis(in.dieXUm, in.scribeXUm, in.offsetXUm);
    g.y = dieAxis(in.dieYUm, in.scribeYUm, in.offsetYUm);
    g.cols = truncInt(fdiv(in.wafer.usableSize, g.x.pitch));
    g.rows = truncInt(fdiv(in.wafer.usableSize, g.y.pitch));
    // With no line the bound lies below every edge, so the line searches in countDies return their
    // first row and trim nothing.
    const Extended none = -std::numeric_limits<Extended>::infinity();
    const Extended r = in.wafer.usableRadius;
    // Both lines are given from the centre and turned into grid coordinates, where the centre is
    // at the usable radius, for the wafer's own line too. A usable radius of 97 and a line at 95
    // put it at y = 2; rows beyond that stay.
    g.lineY = in.wafer.usableLine ? Extended(Real48(r - *in.wafer.usableLine)) : none;
    g.waferLineY = in.wafer.waferLine ? Extended(Real48(r - *in.wafer.waferLine)) : none;
    return g;
}

DieCounts countDies(const DieCountInput& in, const MapBlock* block, DieTally tally)
{
    const DieGrid g = makeDieGrid(in);
    // Returns zero counts and leaves the block as it was.
    if (!g.fitsChipMap()) return {};
    const Extended r = in.wafer.usableRadius;
    const Extended rp = in.wafer.waferRadius;
    const WithinRadius withinUsable(r), withinWafer(rp);
    // Two kinds of test: a far corner may lie on the circle and still be inside, while a cell that
    // merely touches the circle from outside does not reach it.
    const WithinRadius insideUsable = strictlyWithin(r), insideWafer = strictlyWithin(rp);
    const auto [kLo, kHi] = indexRange(g.x, g.cols, r, rp);
    const auto [jLo, jHi] = indexRange(g.y, g.rows, r, rp);

    // What depends on the row alone, squared for the tests; kept in tables
    // unless the wafer spans very many rows beyond the map.
    const auto rowSpan = [&](int32_t j) { return span(g.y, j); };
    const auto dieReachY = [&](int32_t j) { const Span s = rowSpan(j); return reach(s.dieNear, s.dieFar, r); };
    const auto cellReachY = [&](int32_t j) { const Span s = rowSpan(j); return reach(s.cellNear, s.cellFar, r); };
    const auto gapY = [&](int32_t j) { const Span s = rowSpan(j); return gap(s.cellNear, s.cellFar, r); };
    const auto squared = [](Extended v) { return v * v; };
    constexpr int64_t kLargestTable = 1 << 16;
    std::vector<Extended> dieReach2, cellReach2, gap2;
    if (int64_t(jHi) - jLo < kLargestTable)
        for (int32_t j = jLo; j <= jHi; ++j) {
            dieReach2.push_back(squared(dieReachY(j)));
            cellReach2.push_back(squared(cellReachY(j)));
            gap2.push_back(squared(gapY(j)));
        }
    const bool tabled = !gap2.empty();
    // Table entry 0 belongs to row jLo, so the row must stay within jLo..jHi.
    const auto dieReachY2 = [&](int32_t j) { return tabled ? dieReach2[size_t(j - jLo)] : squared(dieReachY(j)); };
    const auto cellReachY2 = [&](int32_t j) { return tabled ? cellReach2[size_t(j - jLo)] : squared(cellReachY(j)); };
    const auto gapY2 = [&](int32_t j) { return tabled ? gap2[size_t(j - jLo)] : squared(gapY(j)); };
    // A column adds the same amount to every row's squared distance, so the lowest row is the same
    // for all columns. It is where each run search starts: if that row fails, no other passes.
    const int32_t dieCentre = lowest(dieReachY, jLo, jHi);
    const int32_t cellCentre = lowest(cellReachY, jLo, jHi);
    const int32_t gapCentre = lowest(gapY, jLo, jHi);
    const auto cellNearY = [&](int32_t j) { return rowSpan(j).cellNear; };
    // Whole dies are judged by the die's near edge and the other runs by the cell's. A line
    // running through the scribe alone therefore cuts the cell but leaves its die whole.
    const int32_t dieAbove = firstAtLeast([&](int32_t j) { return rowSpan(j).dieNear; }, g.lineY, jLo, jHi);
    const int32_t cellAbove = firstAtLeast(cellNearY, g.lineY, jLo, jHi);
    const int32_t cellAboveWafer = firstAtLeast(cellNearY, g.waferLineY, jLo, jHi);
    // The one row a line may cut, reached only through its part above the line.
    const auto cutReaches = [&](int32_t j, Extended lineY, Extended gapX, const WithinRadius& inside) {
        const Span s = rowSpan(j);
        return s.cellFar > lineY && reaches(gapX, gap(std::max(s.cellNear, lineY), s.cellFar, r), inside);
    };

    const bool sameRegion = r == rp && g.lineY == g.waferLineY;
    RunTracker wholeRuns, usableRuns, waferRuns, onWaferRuns;
    DieCounts counts;
    // The map has a border of one cell around the grid: row j is at index j and column k in block
    // column k + 1, so the block needs cols + 2 columns.
    const int32_t mapRows = g.rows + 2;
    for (int32_t k = kLo; k <= kHi; ++k) {
        const Span sx = span(g.x, k);
        const Extended dieReachX = reach(sx.dieNear, sx.dieFar, r);
        const Extended cellReachX = reach(sx.cellNear, sx.cellFar, r);
        const Extended gapX = gap(sx.cellNear, sx.cellFar, r);
        uint8_t* cells = block && k >= 0 && k <= g.cols + 1 ? block->column(k + 1) : nullptr;
        // Tested with a row gap of 0, the best any row could offer; a column failing this has no
        // cell on the wafer, but its map cells must still be cleared.
        if (!reaches(gapX, 0, insideWafer)) {
            if (cells) std::memset(cells, 0, size_t(mapRows));
            continue;
        }

        const Extended dieReachX2 = dieReachX * dieReachX, cellReachX2 = cellReachX * cellReachX;
        const Extended gapX2 = gapX * gapX;
        const RowRun whole = from(wholeRuns.find([&](int32_t j) { return withinUsable.squared(dieReachX2 + dieReachY2(j)); },
                                                 jLo, jHi, dieCentre),
                                  dieAbove);
        counts.whole = checkedAdd(counts.whole, whole.size());
        // Partial and edge counts stay 0 in this mode, and the map marks whole dies only.
        if (tally == DieTally::WholeOnly) {
            if (cells) writeColumn(cells, mapRows, {}, kNoRow, whole);
            continue;
        }

        const RowRun usable =
            usableRuns.find([&](int32_t j) { return insideUsable.squared(gapX2 + gapY2(j)); }, jLo, jHi, gapCentre);
        // Without an edge exclusion the usable region is the wafer itself.
        const RowRun wafer =
            sameRegion ? usable
                       : waferRuns.find([&](int32_t j) { return insideWafer.squared(gapX2 + gapY2(j)); }, jLo, jHi,
                                        gapCentre);
        // Cells lying entirely inside the wafer circle; the edge count subtracts them from those
        // that reach the wafer.
        const RowRun onWafer = onWaferRuns.find(
            [&](int32_t j) { return withinWafer.squared(cellReachX2 + cellReachY2(j)); }, jLo, jHi, cellCentre);

        // The row just before the first one wholly above the line. Without a line this is jLo - 1,
        // which the range test below rejects.
        const int32_t cut = cellAbove - 1;
        const bool cutUsable = cut >= jLo && cutReaches(cut, g.lineY, gapX, insideUsable);
        const bool cutWhole = cutUsable && cut >= whole.first && cut <= whole.last;
        const RowRun usableAbove = from(usable, cellAbove);
        const int32_t reachUsable = usableAbove.size() + cutUsable;
        // The cut row is outside usableAbove, so it is added by hand on both sides. With usable
        // 2..9, whole 3..8, cellAbove 4 and row 3 cut but reaching, 6 + 1 cells reach and 5 + 1 of
        // them are whole, leaving one partial die.
        const int32_t wholeReaching = intersect(usableAbove, whole).size() + cutWhole;
        const int32_t cutWafer = cellAboveWafer - 1;
        const bool cutReachesWafer =
            sameRegion ? cutUsable : cutWafer >= jLo && cutReaches(cutWafer, g.waferLineY, gapX, insideWafer);
        const RowRun waferAbove = from(wafer, cellAboveWafer);
        counts.partial = checkedAdd(counts.partial, reachUsable - wholeReaching);
        // A row cut by the wafer's line counts as edge even when its cell lies inside the circle,
        // so nothing is subtracted for it.
        counts.edge = checkedAdd(counts.edge,
                                 waferAbove.size() + cutReachesWafer - intersect(waferAbove, onWafer).size());
        if (cells) writeColumn(cells, mapRows, usableAbove, cutUsable ? cut : kNoRow, whole);
    }
    return counts;
}

} // namespace vantle

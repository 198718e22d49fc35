/*
 * Counts whole dies, partial dies and cells across the wafer edge, and can draw the first two into
 * a map block. Row figures and the rows limited by the bottom and top lines are worked out once;
 * each column then finds its runs of rows by searching outward from the row nearest the centre.
 * Whole dies are judged in floating point on the die's corners, the other two kinds in exact
 * integers on the cell. A notch is applied last, to the finished counts and map.
 */
#include "engine/diecount.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "engine/cellnearest.h"
#include "engine/exactaxis.h"
#include "engine/notchcount.h"
#include "engine/runsearch.h"
#include "engine/withinradius.h"
#include "platform/checked.h"

namespace vantle {

namespace {

// The die of one cell along one axis, each edge formed as the corner test forms it.
struct DieSpan {
    Extended nearEdge, farEdge;
};

DieSpan dieSpan(const DieAxis& a, int32_t k)
{
    // The inset is summed before the offset is added; another grouping could round differently and
    // flip a die that just touches the circle.
    const Extended inset = a.pitch * Extended(k - 1) + a.inset;
    return {a.offset + inset, a.offset + (inset + a.die)};
}

} // namespace

Extended dieReach(const DieAxis& a, int32_t k, Extended centre)
{
    const DieSpan s = dieSpan(a, k);
    // The larger distance belongs to the die's farther edge, so testing it on both axes covers all
    // four corners at once.
    return std::max(std::fabs(centre - s.nearEdge), std::fabs(centre - s.farEdge));
}

namespace {

DieAxis dieAxis(int32_t dieUm, int32_t scribeUm, int32_t offsetUm)
{
    // The pitch is die plus scribe, and the inset puts the scribe's share before the die: a 10000
    // um die with a 100 um scribe has a 10.1 mm pitch.
    return {checkedAdd(dieUm, scribeUm) * kMilli, scribeUm * kHalfMilli, dieUm * kMilli, offsetUm * kMilli};
}

struct Edges {
    int64_t cellNear, cellFar, dieNear, dieFar;
};

Edges edges(const ExactAxis& a, int32_t k)
{
    // The die lies inside its cell, so cellNear and cellFar decide contact with a region, while
    // dieNear and dieFar decide wholeness against the lines.
    const int64_t cellNear = a.cellNear(k);
    return {cellNear, cellNear + a.pitch, cellNear + a.inset, cellNear + a.inset + a.die};
}

// How far the cell stays from the centre: 0 when it spans it.
int64_t gap(const Edges& e) { return std::max({e.cellNear, -e.cellFar, int64_t(0)}); }
// How far its farthest corner lies along the axis.
int64_t reach(const Edges& e) { return std::max(std::abs(e.cellNear), std::abs(e.cellFar)); }

// Disjoint runs give a first past the last, as 1..3 and 5..8 give 5..3, which the counts rely on
// having size 0.
RowRun intersect(RowRun a, RowRun b) { return {std::max(a.first, b.first), std::min(a.last, b.last)}; }

// First k in lo..hi + 1 from which the predicate holds (it holds from some k on).
template <typename F>
int32_t firstWhere(const F& holds, int32_t lo, int32_t hi)
{
    // Neither starting bound is ever tested: lo - 1 is taken to fail and hi + 1 to hold, so a
    // predicate that holds nowhere returns hi + 1.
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
    // Bisects on whether the value has stopped falling. For 9, 4, 1, 3 at 1..4 it returns 3.
    // Starting good at hi keeps mid + 1 within the range.
    int32_t bad = lo - 1, good = hi;
    while (good - bad > 1) {
        const int32_t mid = bad + (good - bad) / 2;
        (f(mid + 1) >= f(mid) ? good : bad) = mid;
    }
    return good;
}

struct IndexRange {
    int32_t lo, hi;
};

// The indices whose cells can reach the wafer, and the map's 0..count+1.
IndexRange indexRange(const ExactAxis& a, int32_t count, int64_t waferRadius)
{
    // The clamp keeps the casts to int32_t and the differences taken in the bisections from
    // overflowing.
    constexpr int64_t kLimit = 1 << 28;
    const int64_t first = floorDiv(-waferRadius - a.start, a.pitch);
    const int64_t last = floorDiv(waferRadius - a.start, a.pitch) + 2;
    // The range is widened to take in 0 and count + 1, so every map column is visited, and cleared
    // if need be, even when it misses the wafer.
    return {int32_t(std::clamp(std::min(first, int64_t(0)), -kLimit, kLimit)),
            int32_t(std::clamp(std::max(last, int64_t(count) + 1), -kLimit, kLimit))};
}

// Lies below every clamped row index, and adding 1 to it, as writeColumn does, cannot overflow.
constexpr int32_t kNoRow = std::numeric_limits<int32_t>::min();

// One pass over the column's map cells 0..rows-1: whole dies, then partial
// ones (the run reaching the usable region and the rows a line cuts), else 0.
void writeColumn(uint8_t* cells, int32_t rows, RowRun usable, std::array<int32_t, 2> cutRows, RowRun whole)
{
    // Each place where the value can change is a bound, so between two sorted neighbours it is
    // constant. With 10 rows, usable 2..7 and whole 4..5, rows 2..3 and 6..7 become partial, 4..5
    // whole and the rest 0.
    int32_t bounds[] = {0, rows, usable.first, usable.last + 1, whole.first, whole.last + 1,
                        cutRows[0], cutRows[0] + 1, cutRows[1], cutRows[1] + 1};
    // Runs and cut rows may lie partly or wholly beyond the map; clamping turns what lies outside
    // into empty pieces, which the loop skips.
    for (int32_t& e : bounds) e = std::clamp(e, 0, rows);
    std::sort(std::begin(bounds), std::end(bounds));
    const auto value = [&](int32_t j) -> uint8_t {
        // Whole is tested first because whole rows normally lie in the usable run too.
        if (j >= whole.first && j <= whole.last) return kWholeDie;
        return (j >= usable.first && j <= usable.last) || j == cutRows[0] || j == cutRows[1] ? kPartialDie : 0;
    };
    for (size_t n = 0; n + 1 < std::size(bounds); ++n)
        if (bounds[n] < bounds[n + 1])
            std::memset(cells + bounds[n], value(bounds[n]), size_t(bounds[n + 1] - bounds[n]));
}

// The rows of one region: those the lines at the bottom and top leave whole
// (first..last) and those they cut, with where the cut ones come nearest.
struct RegionRows {
    RowRun uncut;
    struct Cut {
        int32_t j = kNoRow;
        Nearest nearest;
    };
    // One entry for each line at most; an unused entry keeps kNoRow.
    std::array<Cut, 2> cuts;
};

// One count: what depends on the row alone is worked out once, then each
// column is counted against it.
class DieCounter {
public:
    DieCounter(const DieCountInput& in, const DieGrid& g, DieTally tally)
        : g_(g), tally_(tally), r_(in.wafer.usableRadius), withinUsable_(r_), w_(in.wafer.exact)
    {
        usable2_ = w_.usableRadius * w_.usableRadius;
        wafer2_ = w_.waferRadius * w_.waferRadius;
        // The axes come first because the row and column ranges, the tables and the line searches
        // below all read them.
        ex_ = exactAxis(in.dieXUm, in.scribeXUm, in.offsetXUm, w_.usableRadius);
        ey_ = exactAxis(in.dieYUm, in.scribeYUm, in.offsetYUm, w_.usableRadius);
        columns_ = indexRange(ex_, g.cols, w_.waferRadius);
        const IndexRange rows = indexRange(ey_, g.rows, w_.waferRadius);
        jLo_ = rows.lo;
        jHi_ = rows.hi;
        tabulateRows();
        // These rows seed the run searches: if any row of a column passes a radius test, the one
        // with the smallest figure does.
        dieCentre_ = lowest([&](int32_t j) { return dieReachY(j); }, jLo_, jHi_);
        gapCentre_ = lowest([&](int32_t j) { return gapY(j); }, jLo_, jHi_);
        reachCentre_ = lowest([&](int32_t j) { return reachY(j); }, jLo_, jHi_);
        const SideLines& u = w_.usableLines;
        // Uses the die's edges rather than the cell's, so a line that runs only through the scribe
        // leaves the die whole.
        dieRows_ = {firstOnOrAbove(u[Side::Bottom], &Edges::dieNear), lastOnOrBelow(u[Side::Top], &Edges::dieFar)};
        usableRows_ = regionRows(u);
        waferRows_ = regionRows(w_.waferLines);
        // Both radius and lines must match before the usable region's result can stand in for the
        // wafer's.
        sameRegion_ = w_.usableRadius == w_.waferRadius && w_.usableLines == w_.waferLines;
    }

    DieCounts count(const MapBlock* block)
    {
        DieCounts counts;
        for (int32_t k = columns_.lo; k <= columns_.hi; ++k) {
            // Map column k goes to block column k + 1, so 0..cols+1 fills columns 1..cols+2 and
            // the block must have room for them. Columns outside that range are still counted,
            // just not drawn.
            uint8_t* cells = block && k >= 0 && k <= g_.cols + 1 ? block->column(k + 1) : nullptr;
            countColumn(k, cells, counts);
        }
        return counts;
    }

private:
    Edges rowEdges(int32_t j) const { return edges(ey_, j); }
    Extended dieReachY(int32_t j) const { return dieReach(g_.y, j, r_); }
    int64_t gapY(int32_t j) const { return gap(rowEdges(j)); }
    int64_t reachY(int32_t j) const { return reach(rowEdges(j)); }

    // The row's figures squared for the tests; kept in tables (the exact ones
    // only for partial dies) unless the wafer spans very many rows beyond the map.
    void tabulateRows()
    {
        constexpr int64_t kLargestTable = 1 << 16;
        // Beyond 65536 rows nothing is stored and the accessors work out each figure on demand,
        // with the same result.
        tabled_ = int64_t(jHi_) - jLo_ < kLargestTable;
        if (!tabled_) return;
        for (int32_t j = jLo_; j <= jHi_; ++j) {
            dieReach2_.push_back(dieReachY(j) * dieReachY(j));
            // In this mode gap2_ and reach2_ stay empty, so gapY2 and reachY2 must not be called;
            // countColumn returns before countRim for that reason.
            if (tally_ == DieTally::WholeOnly) continue;
            gap2_.push_back(gapY(j) * gapY(j));
            reach2_.push_back(reachY(j) * reachY(j));
        }
    }
    size_t at(int32_t j) const { return size_t(j - jLo_); }
    Extended dieReachY2(int32_t j) const { return tabled_ ? dieReach2_[at(j)] : dieReachY(j) * dieReachY(j); }
    int64_t gapY2(int32_t j) const { return tabled_ ? gap2_[at(j)] : gapY(j) * gapY(j); }
    int64_t reachY2(int32_t j) const { return tabled_ ? reach2_[at(j)] : reachY(j) * reachY(j); }

    int32_t firstOnOrAbove(const std::optional<KeepoutLine>& bottom, int64_t Edges::*edge) const
    {
        // Bisection works here because a row's edges only move up as j grows, so the test changes
        // once.
        return firstWhere([&](int32_t j) { return onOrAbove(rowEdges(j).*edge, bottom); }, jLo_, jHi_);
    }
    int32_t lastOnOrBelow(const std::optional<KeepoutLine>& top, int64_t Edges::*edge) const
    {
        // Finds the first row that passes over the top line and steps back one; if no row does,
        // the result is jHi_.
        return firstWhere([&](int32_t j) { return !onOrAbove(-(rowEdges(j).*edge), top); }, jLo_, jHi_) - 1;
    }

    RegionRows regionRows(const SideLines& lines) const
    {
        const auto& bottom = lines[Side::Bottom];
        const auto& top = lines[Side::Top];
        RegionRows rows{{firstOnOrAbove(bottom, &Edges::cellNear), lastOnOrBelow(top, &Edges::cellFar)}, {}};
        // A line can cut only the row next to the uncut ones, since rows meet edge to edge.
        const int32_t below = bottom ? rows.uncut.first - 1 : kNoRow, over = top ? rows.uncut.last + 1 : kNoRow;
        size_t n = 0;
        // When both lines cut the same row it is kept once; a second entry would count its cell
        // twice.
        for (const int32_t j : {below, over == below ? kNoRow : over}) {
            if (j < jLo_ || j > jHi_) continue;
            const Edges e = rowEdges(j);
            rows.cuts[n].j = j;
            rows.cuts[n++].nearest = nearest(e.cellNear, e.cellFar, bottom, top);
        }
        return rows;
    }

    void countColumn(int32_t k, uint8_t* cells, DieCounts& counts)
    {
        const Extended dieReachX = dieReach(g_.x, k, r_);
        const Extended dieReachX2 = dieReachX * dieReachX;
        const Edges column = edges(ex_, k);
        const int64_t gapX2 = gap(column) * gap(column);
        // A column is skipped only when neither test can pass: its cells stay off the wafer's
        // disc, and its dies fail the usable circle even before a row's distance is added.
        if (gapX2 >= wafer2_ && !withinUsable_.squared(dieReachX2)) {
            if (cells) std::memset(cells, 0, size_t(mapRows()));
            return;
        }
        const SideLines& u = w_.usableLines;
        RowRun whole = intersect(wholeRuns_.find([&](int32_t j) { return withinUsable_.squared(dieReachX2 + dieReachY2(j)); },
                                                 jLo_, jHi_, dieCentre_),
                                 dieRows_);
        // A side line that cuts the column's dies cuts them in every row, so the whole run goes.
        if (!onOrAbove(column.dieNear, u[Side::Left]) || !onOrAbove(-column.dieFar, u[Side::Right])) whole = {};
        counts.whole = checkedAdd(counts.whole, whole.size());
        if (tally_ == DieTally::WholeOnly) {
            if (cells) writeColumn(cells, mapRows(), {}, {kNoRow, kNoRow}, whole);
            return;
        }
        countRim(column, whole, cells, counts);
    }

    // The rows of the column whose cells share area with a region: the run
    // of its uncut rows, and its cut rows that reach it.
    struct Reaching {
        RowRun run;
        std::array<int32_t, 2> cutRows{kNoRow, kNoRow};
        int32_t size() const { return run.size() + (cutRows[0] != kNoRow) + (cutRows[1] != kNoRow); }
        // How many of the reaching rows fall in the given run, cut rows included, since a cut cell
        // can still hold a whole die.
        int32_t among(RowRun rows) const
        {
            int32_t n = intersect(run, rows).size();
            for (const int32_t j : cutRows) n += j != kNoRow && j >= rows.first && j <= rows.last;
            return n;
        }
    };

    Reaching reaching(const Nearest& x, const RegionRows& rows, int64_t radius, RunTracker& runs) const
    {
        Reaching r;
        if (x.empty) return r;
        const int64_t radius2 = radius * radius, gapX2 = x.gap * x.gap;
        // The comparison is strict, so a cell that only touches the circle shares no area and is
        // left out.
        const auto rowInside = [&](int32_t j) {
            return x.line ? lineInside(*x.line, gapY2(j), radius) : gapX2 + gapY2(j) < radius2;
        };
        // Cut rows are kept out of the run and tested on their own, because their nearest point
        // may lie on the line instead of at the row's plain gap.
        r.run = intersect(runs.find(rowInside, jLo_, jHi_, gapCentre_), rows.uncut);
        for (size_t n = 0; n < rows.cuts.size(); ++n)
            if (rows.cuts[n].j != kNoRow && inside(x, rows.cuts[n].nearest, radius)) r.cutRows[n] = rows.cuts[n].j;
        return r;
    }

    // The column's partial dies and cells across the edge.
    void countRim(const Edges& column, RowRun whole, uint8_t* cells, DieCounts& counts)
    {
        const SideLines &u = w_.usableLines, &w = w_.waferLines;
        const Nearest usableX = nearest(column.cellNear, column.cellFar, u[Side::Left], u[Side::Right]);
        const Reaching usable = reaching(usableX, usableRows_, w_.usableRadius, usableRuns_);
        const Nearest waferX = sameRegion_ ? usableX : nearest(column.cellNear, column.cellFar, w[Side::Left], w[Side::Right]);
        // Without an edge exclusion the usable region is the wafer itself.
        const Reaching wafer = sameRegion_ ? usable : reaching(waferX, waferRows_, w_.waferRadius, waferRuns_);
        const int64_t reachX2 = reach(column) * reach(column);
        const bool uncutColumn = onOrAbove(column.cellNear, w[Side::Left]) &&
                                 onOrAbove(-column.cellFar, w[Side::Right]);
        // Cells wholly on the wafer: the farthest corner may touch the rim, hence <=. If a side
        // line cuts the column, no cell in it qualifies.
        const RowRun onWafer =
            uncutColumn ? intersect(onWaferRuns_.find([&](int32_t j) { return reachX2 + reachY2(j) <= wafer2_; }, jLo_,
                                                      jHi_, reachCentre_),
                                    waferRows_.uncut)
                        : RowRun{};
        // Every usable cell not holding a whole die is partial: 12 reaching rows with 8 whole
        // among them add 4.
        counts.partial = checkedAdd(counts.partial, usable.size() - usable.among(whole));
        // Cells that reach the wafer without lying wholly on it cross its edge.
        counts.edge = checkedAdd(counts.edge, wafer.size() - intersect(wafer.run, onWafer).size());
        if (cells) writeColumn(cells, mapRows(), usable.run, usable.cutRows, whole);
    }

    // Adds a border row at each end: index 0 and rows + 1.
    int32_t mapRows() const { return g_.rows + 2; }

    const DieGrid& g_;
    DieTally tally_;
    // Must stay declared before withinUsable_, which is initialised from it.
    Extended r_;
    WithinRadius withinUsable_;
    // Refers to the caller's input, as g_ does to its grid, so both must outlive the counter.
    const ExactOutline& w_;
    int64_t usable2_ = 0, wafer2_ = 0;
    ExactAxis ex_{}, ey_{};
    IndexRange columns_{};
    int32_t jLo_ = 0, jHi_ = 0;
    bool tabled_ = false;
    std::vector<Extended> dieReach2_;
    std::vector<int64_t> gap2_, reach2_;
    int32_t dieCentre_ = 0, gapCentre_ = 0, reachCentre_ = 0;
    RowRun dieRows_;  // whose dies the lines at the bottom and top leave whole
    RegionRows usableRows_, waferRows_;
    bool sameRegion_ = false;
    // One tracker for each kind of run, so that one kind's search does not disturb where another's
    // starts.
    RunTracker wholeRuns_, usableRuns_, waferRuns_, onWaferRuns_;
};

} // namespace

DieGrid makeDieGrid(const DieCountInput& in)
{
    DieGrid g;
    g.x = dieAxis(in.dieXUm, in.scribeXUm, in.offsetXUm);
    g.y = dieAxis(in.dieYUm, in.scribeYUm, in.offsetYUm);
    // Only full pitches count: 300 mm at a 10.1 mm pitch gives 29 columns, and the border columns
    // 0 and 30 take the rest.
    g.cols = truncInt(fdiv(in.wafer.usableSize, g.x.pitch));
    g.rows = truncInt(fdiv(in.wafer.usableSize, g.y.pitch));
    return g;
}

DieCounts countDies(const DieCountInput& in, const MapBlock* block, DieTally tally)
{
    const DieGrid g = makeDieGrid(in);
    // A grid too large for the map returns zero counts and leaves the block as it was.
    if (!g.fitsChipMap()) return {};
    DieCounts counts = DieCounter(in, g, tally).count(block);
    // Has to follow the count, since it is handed the filled counts and block to adjust.
    if (in.wafer.notch) applyNotch(in, g, block, tally, counts);
    return counts;
}

bool cornersWithin(const DieGrid& g, const WithinRadius& usable, int32_t k, int32_t j)
{
    // The same reaches and radius test as the column search, for a single cell; the keep-out lines
    // are not considered here.
    const Extended x = dieReach(g.x, k, usable.radius()), y = dieReach(g.y, j, usable.radius());
    return usable.squared(x * x + y * y);
}

} // namespace vantle

#include "engine/count.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/calcstate.h"
#include "engine/cornertest.h"
#include "engine/host.h"
#include "engine/withinradius.h"
#include "platform/checked.h"

namespace vantle {

ChipGrid makeChipGrid(int32_t chipSizeXUm, int32_t chipSizeYUm, int32_t offsetXUm, int32_t offsetYUm,
                      Extended effectiveWaferSize)
{
    ChipGrid g;
    g.px = chipSizeXUm * kMilli;
    g.py = chipSizeYUm * kMilli;
    g.ox = offsetXUm * kMilli;
    g.oy = offsetYUm * kMilli;
    g.cols = truncInt(fdiv(effectiveWaferSize, g.px));
    g.rows = truncInt(fdiv(effectiveWaferSize, g.py));
    return g;
}

MapBlock chipMapBlock(TChipMap& map) { return MapBlock{map.column(1), kChipMapSize}; }

void clearBlock(const ChipGrid& grid, const MapBlock& block)
{
    if (grid.rows < 1) return;
    for (int32_t i = 1; i <= grid.cols; ++i) std::memset(block.column(i), 0, size_t(grid.rows));
}

void writeRun(const MapBlock& block, int32_t column, RowRun run)
{
    if (!run.empty()) std::memset(block.column(column) + (run.first - 1), 1, size_t(run.size()));
}

// Clearing and writing one column in a single pass: the same cells as
// clearing the whole block first, for a count that nobody watches meanwhile.
static void writeColumn(const MapBlock& block, int32_t column, int32_t rows, RowRun run)
{
    uint8_t* cells = block.column(column);
    if (run.empty()) {
        std::memset(cells, 0, size_t(rows));
        return;
    }
    std::memset(cells, 0, size_t(run.first - 1));
    std::memset(cells + (run.first - 1), 1, size_t(run.size()));
    std::memset(cells + run.last, 0, size_t(rows - run.last));
}

// What depends on the radius alone. The row whose farther edge lies nearest
// the centre: along the rows the near edge's R - y falls and the far edge's
// y - R grows, so the reach, the larger of the two, is smallest where they cross.
const WholeChipScanner::ForRadius& WholeChipScanner::forRadius(Extended radius)
{
    if (cached_ && cached_->within.radius() == radius) return *cached_;
    const Extended py = grid_.py;
    const Extended oy = grid_.oy;
    const auto farSideWins = [&](int32_t j) {
        const Extended t = py * Extended(j - 1);
        return -(radius - (oy + (t + py))) >= radius - (oy + t);
    };
    int32_t bad = 0;
    int32_t good = grid_.rows + 1;
    while (good - bad > 1) {
        const int32_t mid = bad + (good - bad) / 2;
        (farSideWins(mid) ? good : bad) = mid;
    }
    int32_t nearest = std::min(good, grid_.rows);
    if (nearest > 1 && edgeReach(py, oy, nearest - 1, radius) < edgeReach(py, oy, nearest, radius)) --nearest;
    cached_.emplace(ForRadius{WithinRadius(radius), nearest});
    return *cached_;
}

// The cells of a column that pass form one run: the chip is whole when the
// row's reach stays below a bound, and the reach first falls, then grows.
RowRun WholeChipScanner::column(int32_t i, Extended radius)
{
    const int32_t rows = grid_.rows;
    if (rows < 1) return {};
    const Extended reachX = edgeReach(grid_.px, grid_.ox, i, radius);
    const Extended py = grid_.py;
    const Extended oy = grid_.oy;
    if (!(py > 0)) {
        // Rows run the other way; the run is still one run, found the slow way.
        const WithinRadius within(radius);
        RowRun run;
        for (int32_t j = 1; j <= rows; ++j) {
            if (!cornerInside(reachX, edgeReach(py, oy, j, radius), within)) continue;
            if (run.empty()) run.first = j;
            run.last = j;
        }
        return run;
    }

    const ForRadius& r = forRadius(radius);
    const auto whole = [&](int32_t j) { return cornerInside(reachX, edgeReach(py, oy, j, radius), r.within); };
    // The row nearest the centre is whole if any is.
    return runs_.find(whole, 1, rows, r.nearestRow);
}

int32_t countWholeChipsOnGrid(const ChipGrid& grid, Extended radius, const MapBlock* block)
{
    if (!grid.fitsChipMap()) return 0;
    WholeChipScanner scanner(grid);
    int32_t count = 0;
    for (int32_t i = 1; i <= grid.cols; ++i) {
        const RowRun run = scanner.column(i, radius);
        if (block && grid.rows > 0) writeColumn(*block, i, grid.rows, run);
        count += run.size();
    }
    return count;
}

int32_t countWholeChips(const CountInput& in, const MapBlock* block)
{
    const ChipGrid grid =
        makeChipGrid(in.chipSizeXUm, in.chipSizeYUm, in.offsetXUm, in.offsetYUm, in.effectiveWaferSize);
    return countWholeChipsOnGrid(grid, in.effectiveWaferRadius, block);
}

// How many counts have started filling the map.
static uint64_t mapFills = 0;

void CountWholeChips(int32_t OffsetXUm, int32_t OffsetYUm, int32_t& WholeChips)
{
    TCalcState& s = CalcState;
    WholeChips = 0;
    const ChipGrid grid = makeChipGrid(s.ChipSizeX, s.ChipSizeY, OffsetXUm, OffsetYUm, s.EffectiveWaferSize);
    if (!grid.fitsChipMap()) return;

    const MapBlock block = chipMapBlock(s.ChipMap);
    const uint64_t fill = ++mapFills;
    clearBlock(grid, block);
    // The map is now the current grid's; a change from here on marks it stale again.
    s.ClearPlot = false;
    WholeChipScanner scanner(grid);
    for (int32_t i = 1; i <= grid.cols; ++i) {
        // The radius is read per column: a handler run from the pump may have changed it.
        const RowRun run = scanner.column(i, s.EffectiveWaferRadius);
        // A count run from the pump has filled the map anew for its own offsets;
        // columns of this one written over it would mix two grids.
        if (fill == mapFills) writeRun(block, i, run);
        WholeChips = checkedAdd(WholeChips, run.size());
        if (s.RunState == Calculating) {
            if (EngineHost* host = engineHost())
                host->setCalcGauge(roundInt(fdiv(checkedMul(100, i), grid.cols)));
        }
        if (s.RunState == Idle) return;
        if (EngineHost* host = engineHost()) host->processMessages();
    }
    if (s.RunState == OptimizeAbort) {
        s.RunState = Idle;
        if (EngineHost* host = engineHost()) host->repaintWindows();
    }
}

} // namespace vantle

// Times the engine's count against the cell-by-cell count it must equal and
// against the bare memory work of clearing and filling the map block; the
// offset searches, the window's and the planning one, against counting each
// candidate; the planning count against the window's; and the longest
// stretch between the window search's pumps.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#include "engine/calcstate.h"
#include "engine/count.h"
#include "engine/diecount.h"
#include "engine/dieline.h"
#include "engine/waferoutline.h"
#include "engine/host.h"
#include "engine/offsetline.h"
#include "engine/offsetsearch.h"
#include "engine/optimize.h"
#include "tests/engine/enginestate.h"
#include "tests/engine/literalcount.h"

using namespace vantle;

namespace {

using Clock = std::chrono::steady_clock;

// Runs the work exactly once and returns the elapsed wall time in milliseconds. The steady clock
// is not moved by adjustments to the system time, and the result includes the small cost of the
// std::function call.
double millisecondsOf(const std::function<void()>& work)
{
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The best of several runs, for the fast timings.
double bestOf(int runs, const std::function<void()>& work)
{
    // Starts above any real timing, so the first run always replaces it. The minimum is kept
    // because interruptions can only lengthen a run. Results captured by the work are those of the
    // last run, not the fastest.
    double best = 1e300;
    for (int i = 0; i < runs; ++i) best = std::min(best, millisecondsOf(work));
    return best;
}

// A zeroed square map with one byte per cell. The block points into the vector's storage, so the
// Map has to outlive every block taken from it and its vector must not be resized.
struct Map {
    std::vector<uint8_t> cells = std::vector<uint8_t>(size_t(kChipMapSize) * kChipMapSize, 0);
    MapBlock block() { return {cells.data(), kChipMapSize}; }
};

// Square chips at offset (0, 0) on a wafer without edge loss, with the size and radius taken from
// the window's own outline rule.
CountInput onWafer(int32_t waferUm, int32_t chipUm)
{
    const WaferOutline w = windowWaferOutline(waferUm, 0);
    return {chipUm, chipUm, 0, 0, w.usableSize, w.usableRadius};
}

// The ratio is literal time over fast time, so larger is better. A mismatch only changes the
// printed text; the program's exit status stays 0.
void printComparison(const char* what, double fastMs, double literalMs, bool same)
{
    std::printf("%-44s fast %10.3f ms   literal %10.1f ms   ratio %9.0fx   %s\n", what, fastMs, literalMs,
                literalMs / fastMs, same ? "same result" : "RESULTS DIFFER");
}

// The two counts write to separate maps, and the verdict needs equal totals and equal bytes over
// the full blocks. Two counts that agree on the number but place a chip differently are therefore
// reported as different.
void benchCount(const char* what, const CountInput& in, int fastRuns)
{
    const ChipGrid grid = makeChipGrid(in.chipSizeXUm, in.chipSizeYUm, 0, 0, in.effectiveWaferSize);
    std::printf("%s: %d x %d cells\n", what, grid.cols, grid.rows);
    Map fast, slow;
    const MapBlock fastBlock = fast.block(), slowBlock = slow.block();
    int32_t fastCount = 0, slowCount = 0;
    const double fastMs = bestOf(fastRuns, [&] { fastCount = countWholeChips(in, &fastBlock); });
    const double slowMs = millisecondsOf([&] {
        slowCount = literal::count(literal::makeGrid48(in), in.effectiveWaferRadius, &slowBlock);
    });
    printComparison("  count", fastMs, slowMs, fastCount == slowCount && fast.cells == slow.cells);
    std::printf("  %d whole chips\n", fastCount);
}

// Only the memory work of a count: clear the block, then write each column's run.
void benchClearAndWrite(const char* what, const CountInput& in)
{
    // The runs are worked out before the clock starts, which leaves only memory work in the first
    // figure. Columns are numbered from 1 and the vector from 0, so column i takes runs[i - 1].
    const ChipGrid grid = makeChipGrid(in.chipSizeXUm, in.chipSizeYUm, 0, 0, in.effectiveWaferSize);
    WholeChipScanner scanner(grid);
    std::vector<RowRun> runs;
    for (int32_t i = 1; i <= grid.cols; ++i) runs.push_back(scanner.column(i, in.effectiveWaferRadius));
    Map map;
    const MapBlock block = map.block();
    const double writeMs = bestOf(20, [&] {
        clearBlock(grid, block);
        for (int32_t i = 1; i <= grid.cols; ++i) writeRun(block, i, runs[size_t(i - 1)]);
    });
    // Uses the same grid and block as the timing above, so a quotient near 1 means that finding
    // the runs adds little to the cost of writing them.
    const double countMs = bestOf(20, [&] { countWholeChipsOnGrid(grid, in.effectiveWaferRadius, &block); });
    std::printf("%s: %d x %d block\n", what, grid.cols, grid.rows);
    std::printf("  clear and write %8.3f ms   fast count %8.3f ms   count / clear-and-write %.2f\n", writeMs,
                countMs, countMs / writeMs);
}

// Equality covers the offsets as well as the count, so two searches that find the same best number
// at different offsets do not match. The order in which ties are settled is thus part of what is
// checked.
struct SearchResult {
    int32_t best = 0, offsetX = 0, offsetY = 0;
    bool operator==(const SearchResult&) const = default;
};

// The search of the Optimize command with the cell-by-cell count.
SearchResult literalSearch(int32_t waferUm, int32_t chipUm, int32_t step, const MapBlock& block)
{
    const WaferOutline w = windowWaferOutline(waferUm, 0);
    // Both ends of the chip size are included: 1000 um chips at 50 um steps give 1000 / 50 + 1 =
    // 21 offsets per axis, or 441 candidates.
    const int32_t n = chipUm / step + 1;
    SearchResult r;
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = 0; j < n; ++j) {
            const auto grid = literal::makeGrid<literal::Model48>(chipUm, chipUm, i * step, j * step, w.usableSize);
            const int32_t whole = literal::count(grid, w.usableRadius, &block);
            // The strict comparison keeps the first of equal candidates, which is the lowest X
            // offset and then the lowest Y offset. If no candidate holds a whole chip, the result
            // stays 0 at (0, 0).
            if (r.best < whole) r = {whole, i * step, j * step};
        }
    // After the loops the block holds the map of the last candidate, not of the best one. Counting
    // once more at the best offset refills it, so that it can be compared with the map the
    // engine's search leaves behind.
    literal::count(literal::makeGrid<literal::Model48>(chipUm, chipUm, r.offsetX, r.offsetY, w.usableSize), w.usableRadius,
                   &block);
    return r;
}

// The engine's search takes its input from the shared CalcState, so every field has to be set
// before the first run. The literal search gets the same values as arguments and fills its own
// map, leaving ChipMap as the engine left it.
void benchOptimize(int32_t waferUm, int32_t chipUm, int32_t step)
{
    TCalcState& s = CalcState;
    s.WaferSize = waferUm;
    s.Edgeloss = 0;
    s.ChipSizeX = s.ChipSizeY = chipUm;
    s.StepX = s.StepY = step;
    s.Yield = 100;
    vantle::testing::storeUsableWafer();
    const int32_t n = chipUm / step + 1;
    std::printf("Optimize: %d mm wafer, %d um chips, %d um steps: %d candidates and the refill\n", waferUm / 1000,
                chipUm, step, n * n);

    SearchResult fast;
    const double fastMs = bestOf(5, [&] {
        // Set before each run, so that every repeat starts in the same state whatever the previous
        // one left.
        s.RunState = Optimizing;
        OptimizeOffset(s.OptNumberOfChips);
        fast = {s.OptNumberOfChips, s.OffsetX, s.OffsetY};
    });
    Map map;
    SearchResult slow;
    const double slowMs = millisecondsOf([&] { slow = literalSearch(waferUm, chipUm, step, map.block()); });
    // The literal map begins at column 1, so the comparison starts there too. It reads
    // kChipMapSize * kChipMapSize bytes from that point, which relies on ChipMap's columns lying
    // one after another with the same height.
    const bool sameMap = std::equal(map.cells.begin(), map.cells.end(), s.ChipMap.column(1));
    printComparison("  search", fastMs, slowMs, fast == slow && sameMap);
    std::printf("  best %d whole chips at (%d, %d) um\n", fast.best, fast.offsetX, fast.offsetY);
}

// The window's count on the program's map: the whole block is cleared before
// the first column, because a paint or a nested count may look in between.
void benchWindowCount(const char* what, int32_t waferUm, int32_t chipUm)
{
    TCalcState& s = CalcState;
    s.WaferSize = waferUm;
    s.Edgeloss = 0;
    s.ChipSizeX = s.ChipSizeY = chipUm;
    s.RunState = Calculating;
    vantle::testing::storeUsableWafer();
    const double ms = bestOf(20, [&] { CountWholeChips(0, 0, s.NumberOfChips); });
    std::printf("%s: %d whole chips in %.3f ms\n", what, s.NumberOfChips, ms);
    // Leaves the shared state as not calculating for the benchmarks that follow.
    s.RunState = Idle;
}

// The per-candidate count on an even sample of a raster's candidates, scaled
// to the whole raster; also checks the line counts at those candidates.
struct Sampled {
    // An estimate: the time measured on the sample, multiplied by candidates over samples.
    double wholeRasterMs;
    bool same;
};

Sampled perCandidateRate(const OffsetSearchInput& in, int32_t samples)
{
    const OffsetRaster raster = offsetRaster(in.chipSizeXUm, in.chipSizeYUm, in.stepXUm, in.stepYUm);
    const int64_t n = int64_t(raster.nX) * raster.nY;
    std::vector<int32_t> picked, counted;
    // Takes the middle of each of `samples` equal slices: 1000 candidates and 4 samples give 125,
    // 375, 625 and 875. The product needs 64 bits, since 100 million candidates and 20000 samples
    // bring it to about 4e12, while the quotient stays below n.
    for (int32_t k = 0; k < samples; ++k) picked.push_back(int32_t(n * (2 * k + 1) / (2 * int64_t(samples))));
    const double ms = millisecondsOf([&] {
        for (const int32_t c : picked)
            counted.push_back(countWholeChips({in.chipSizeXUm, in.chipSizeYUm, raster.offsetXUm(c), raster.offsetYUm(c),
                                               in.effectiveWaferSize, in.effectiveWaferRadius}));
    });
    // A line here is one X offset with all nY Y offsets, so one call returns the counts for a
    // whole run of neighbouring candidates. This check lies outside the timed section.
    OffsetLineCounter lines({in.chipSizeXUm, in.chipSizeYUm, in.stepYUm, raster.nY, in.effectiveWaferSize,
                             in.effectiveWaferRadius});
    bool same = true;
    // Candidates are numbered with Y running fastest, so the remainder by nY is the place within
    // the line. With nY = 1001, candidate 2005 is X index 2 and Y index 3. After the first
    // mismatch the && skips the remaining line counts.
    for (size_t k = 0; k < picked.size(); ++k)
        same = same && lines.count(raster.offsetXUm(picked[k]))[size_t(picked[k] % raster.nY)] == counted[k];
    return {ms * double(n) / samples, same};
}

// Takes the edge loss in millimetres, the unit of CalcState.Edgeloss, so the pure search and the
// window's search can be given the same wafer.
OffsetSearchInput searchInput(int32_t waferUm, int32_t edgeMm, int32_t chipUm, int32_t step)
{
    const WaferOutline w = windowWaferOutline(waferUm, edgeMm);
    return {chipUm, chipUm, step, step, w.usableSize, w.usableRadius};
}

void printRatio(const char* what, double fastMs, const Sampled& slow, double target)
{
    // The target is only printed beside the ratio; nothing is judged against it here.
    const double ratio = slow.wholeRasterMs / fastMs;
    std::printf("%-44s %10.1f ms   per candidate %10.0f ms (scaled)   ratio %7.0fx (target %.0fx)   %s\n", what,
                fastMs, slow.wholeRasterMs, ratio, target, slow.same ? "same counts on the sample" : "COUNTS DIFFER");
}

// The pure search over every offset of a 1 um raster, on one core.
void benchPureSearch(int32_t waferUm, int32_t edgeMm, int32_t chipUm, int32_t step, double target)
{
    // The raster is built here as well, to print the number of candidates and to turn the winning
    // candidate index back into offsets.
    const OffsetSearchInput in = searchInput(waferUm, edgeMm, chipUm, step);
    const OffsetRaster raster = offsetRaster(chipUm, chipUm, step, step);
    std::printf("Search: %d mm wafer, %d mm edge loss, %d um chips, %d um steps: %lld candidates\n", waferUm / 1000,
                edgeMm, chipUm, step, static_cast<long long>(int64_t(raster.nX) * raster.nY));
    OffsetSearchResult found;
    const double ms = bestOf(3, [&] { found = optimizeOffsetPure(in); });
    printRatio("  pure search", ms, perCandidateRate(in, 20000), target);
    std::printf("  best %d whole chips at (%d, %d) um, reached by %d candidates\n", found.best,
                raster.offsetXUm(found.candidate), raster.offsetYUm(found.candidate), found.reaching);
}

// The window's search without a window.
void benchWindowSearch(int32_t waferUm, int32_t edgeMm, int32_t chipUm, int32_t step, double target)
{
    TCalcState& s = CalcState;
    s.WaferSize = waferUm;
    s.Edgeloss = edgeMm;
    s.ChipSizeX = s.ChipSizeY = chipUm;
    s.StepX = s.StepY = step;
    s.Yield = 100;
    vantle::testing::storeUsableWafer();
    const OffsetRaster raster = offsetRaster(chipUm, chipUm, step, step);
    std::printf("OptimizeOffset: %d mm wafer, %d mm edge loss, %d um chips, %d um steps: %d candidates and the refill\n",
                waferUm / 1000, edgeMm, chipUm, step, raster.candidates());
    const double ms = bestOf(3, [&] {
        s.RunState = Optimizing;
        OptimizeOffset(s.OptNumberOfChips);
    });
    const OffsetSearchInput in = searchInput(waferUm, edgeMm, chipUm, step);
    printRatio("  OptimizeOffset", ms, perCandidateRate(in, 500), target);
    std::printf("  best %d whole chips at (%d, %d) um\n", s.OptNumberOfChips, s.OffsetX, s.OffsetY);

    // What the search did for each candidate before: the program's count into ChipMap.
    const int32_t best = s.OptNumberOfChips;
    // Receives the sampled counts, so that they do not replace the best number held in the shared
    // state.
    int32_t scratch = 0;
    const int32_t samples = 200;
    const double sampleMs = millisecondsOf([&] {
        for (int32_t k = 0; k < samples; ++k) {
            // The same middle-of-slice sampling as in perCandidateRate, again multiplied in 64
            // bits before the division.
            const int32_t c = int32_t(int64_t(raster.candidates()) * (2 * k + 1) / (2 * samples));
            CountWholeChips(raster.offsetXUm(c), raster.offsetYUm(c), scratch);
        }
    });
    const double scaledMs = sampleMs * raster.candidates() / samples;
    std::printf("  against the program's count into ChipMap for each candidate: %.0f ms (scaled), ratio %.0fx\n",
                scaledMs, scaledMs / ms);
    // The sampled counts have overwritten ChipMap. Searching again refills it for the best offset
    // and shows whether the search repeats its best number on a map that other counts have used.
    s.RunState = Optimizing;
    OptimizeOffset(s.OptNumberOfChips);
    if (s.OptNumberOfChips != best) std::printf("  RESULTS DIFFER between runs\n");
}

// The planning count with a scribe lane and a flat against the window's count
// on the same pitch: both fill a map of the full size.
void benchPlanningCount(int32_t edgeUm, std::optional<Flat> secondary = std::nullopt)
{
    // The window's outline takes whole millimetres, so edgeUm should be a multiple of 1000. A
    // value of 500 would divide to 0 and give the two counts different edge losses.
    const WaferOutline w = windowWaferOutline(300000, edgeUm / 1000);
    // A pitch of 60 um equals the planning input's 50 um die plus 10 um scribe lane. The totals
    // are printed but not compared, because only the planning wafer has a flat.
    const CountInput window{60, 60, 0, 0, w.usableSize, w.usableRadius};
    const DieCountInput planning{50, 50, 10, 10, 0, 0,
                                 waferOutline(300000, edgeUm, Keepout::Flat, 100000, Side::Bottom, secondary)};
    const DieGrid grid = makeDieGrid(planning);
    Map windowMap;
    const MapBlock windowBlock = windowMap.block();
    // Sized from the planning grid with two extra columns and two extra rows. The block's stride
    // has to be the same rows + 2 as the allocation, or columns would run past the end.
    std::vector<uint8_t> cells(size_t(grid.cols + 2) * size_t(grid.rows + 2));
    const MapBlock planningBlock{cells.data(), size_t(grid.rows + 2)};
    int32_t whole = 0;
    DieCounts dies, wholeDies;
    const double windowMs = bestOf(20, [&] { whole = countWholeChips(window, &windowBlock); });
    // Keeps its result apart from the full tally below, so both can be printed. This run leaves
    // out the partial and edge dies, which shows what classifying them adds.
    const double wholeMs = bestOf(20, [&] { wholeDies = countDies(planning, &planningBlock, DieTally::WholeOnly); });
    const double allMs = bestOf(20, [&] { dies = countDies(planning, &planningBlock); });
    std::printf("Planning count, 300 mm, %d mm edge loss, 50 um dies, 10 um scribe, 100 mm flat%s: %d x %d cells\n",
                edgeUm / 1000, secondary ? " and 80 mm at 90" : "", grid.cols, grid.rows);
    std::printf("  window's count             %8.3f ms   %d chips\n", windowMs, whole);
    std::printf("  planning count, whole dies %8.3f ms   %d whole                 ratio %.2f (target under 2)\n", wholeMs,
                wholeDies.whole, wholeMs / windowMs);
    std::printf("  planning count, all        %8.3f ms   %d whole, %d partial, %d across the edge   ratio %.2f (target under 2)\n",
                allMs, dies.whole, dies.partial, dies.edge, allMs / windowMs);
}

// The planning search over every offset of a 1 um raster over the pitch cell,
// on one core, against countDies for each candidate on an even sample.
void benchPlanningSearch(const char* what, const WaferOutline& wafer, double target, int32_t die = 10000, int32_t scribe = 80)
{
    const int32_t step = 1;
    const DieSearchInput in{die, die, scribe, scribe, step, step, wafer};
    // The raster spans die plus scribe, because the pattern of dies repeats with the pitch and not
    // with the die size: 10000 um dies with 80 um lanes repeat every 10080 um.
    const OffsetRaster raster = offsetRaster(die + scribe, die + scribe, step, step);
    std::printf("Planning search: 300 mm wafer, 3 mm edge loss, %g mm dies, %d um scribe, %s, 1 um steps: %lld candidates\n",
                die / 1000.0, scribe, what, static_cast<long long>(raster.candidates()));
    OffsetSearchResult found;
    const double ms = bestOf(3, [&] {
        // Built inside the timed work, so the cost of setting up the search is part of the figure.
        // The single call then covers every line, from 0 to lines().
        DieLineSearch search(in);
        found = search.search(0, search.lines());
    });
    const int32_t samples = 20000;
    const int64_t n = raster.candidates();
    std::vector<int32_t> picked, counted;
    for (int32_t k = 0; k < samples; ++k) picked.push_back(int32_t(n * (2 * k + 1) / (2 * int64_t(samples))));
    const double sampleMs = millisecondsOf([&] {
        for (const int32_t c : picked)
            counted.push_back(countDies({die, die, scribe, scribe, raster.offsetXUm(c), raster.offsetYUm(c), in.wafer},
                                        nullptr, DieTally::WholeOnly)
                                  .whole);
    });
    // Lines run the other way from perCandidateRate: one Y offset with all nX X offsets. The place
    // within a line is therefore the candidate divided by nY, not the remainder.
    DieLineCounter lines({die, die, scribe, scribe, step, raster.nX, in.wafer});
    bool same = true;
    for (size_t k = 0; k < picked.size(); ++k)
        same = same && lines.count(raster.offsetYUm(picked[k]))[size_t(picked[k] / raster.nY)] == counted[k];
    printRatio("  line search", ms, {sampleMs * double(n) / samples, same}, target);
    std::printf("  %s 1 s; best %d whole dies at (%d, %d) um, reached by %d candidates\n", ms < 1000 ? "under" : "OVER",
                found.best, raster.offsetXUm(found.candidate), raster.offsetYUm(found.candidate), found.reaching);
}

// The window's search through a host that times the stretches between its
// pumps; `negativeStepAt` types StepY -1 in that pump, `stopAt` stops there.
class PumpTimer : public EngineHost {
public:
    // Pumps are counted from 1, so a 0 in either setting never matches and turns that action off.
    int negativeStepAt = 0, stopAt = 0, pumps = 0;
    double longestMs = 0;
    // Public so that the caller can restart the clock just before the search; otherwise the first
    // stretch would include the set-up since construction.
    Clock::time_point last = Clock::now();

    void setCalcGauge(int) override {}
    void setOptGauge(int) override {}
    void processMessages() override
    {
        // The time is taken before anything else, and longestMs is updated only here, so it covers
        // the stretches that end in a pump.
        const auto now = Clock::now();
        longestMs = std::max(longestMs, std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
        // The count goes up before both comparisons, so they see the number of the current pump.
        // The change is made straight in CalcState in the middle of the search, as typing in the
        // window would do.
        if (++pumps == negativeStepAt) CalcState.StepY = -1;
        if (pumps == stopAt) CalcState.RunState = Idle;
    }
    void repaintWindows() override {}
    // Stores the offset in the shared state, taking the place of the window's input field.
    void setOffsetInputX(int32_t value) override { CalcState.OffsetX = value; }
    void setOffsetInputY(int32_t value) override { CalcState.OffsetY = value; }
    void showProvisionalBest(const std::string&) override {}
};

void benchPumpGaps(const char* what, int32_t waferUm, int32_t chipX, int32_t chipY, int negativeStepAt, int stopAt)
{
    TCalcState& s = CalcState;
    s.WaferSize = waferUm;
    s.Edgeloss = 0;
    s.ChipSizeX = chipX;
    s.ChipSizeY = chipY;
    // Has to be set on every call, because a run with negativeStepAt leaves StepY at -1.
    s.StepX = s.StepY = 1;
    s.Yield = 100;
    vantle::testing::storeUsableWafer();
    // Used only for the printed cell counts; the search works from CalcState.
    const ChipGrid grid = makeChipGrid(chipX, chipY, 0, 0, s.EffectiveWaferSize);
    PumpTimer host;
    host.negativeStepAt = negativeStepAt;
    host.stopAt = stopAt;
    // The engine is given a pointer to a local object, so it has to be cleared again before this
    // function returns.
    setEngineHost(&host);
    s.RunState = Optimizing;
    host.last = Clock::now();
    OptimizeOffset(s.OptNumberOfChips);
    setEngineHost(nullptr);
    std::printf("  %-56s %4d x %4d cells, %5d pumps, longest stretch %6.2f ms\n", what, grid.cols, grid.rows,
                host.pumps, host.longestMs);
}

// A few hundred milliseconds of counting first, so the processor runs at speed.
void warmUp()
{
    // Uses the same wafer and chips as the first benchmark and discards the counts; only the
    // elapsed time ends the loop.
    const CountInput in = onWafer(300000, 60);
    Map map;
    const MapBlock block = map.block();
    const auto start = Clock::now();
    while (Clock::now() - start < std::chrono::milliseconds(300)) countWholeChips(in, &block);
}

} // namespace

// Figures are printed as they are measured. Benchmarks that go through CalcState set the sizes and
// steps they need themselves, so they do not depend on the values left by the one before.
int main()
{
#ifndef NDEBUG
    std::printf("warning: built without NDEBUG; configure with -DCMAKE_BUILD_TYPE=Release for real figures\n");
#endif
    std::printf("Each fast figure is the best of several runs; each literal figure is one run.\n\n");
    warmUp();
    benchCount("Full map: 300 mm wafer, 60 um chips", onWafer(300000, 60), 20);
    benchClearAndWrite("Clear and write, 300 mm / 60 um", onWafer(300000, 60));
    // Both sizes come to 5000 pitches across the diameter, 300000 / 60 and 320000 / 64, so the two
    // lines compare similar amounts of memory work.
    benchClearAndWrite("Clear and write, 320 mm / 64 um", onWafer(320000, 64));
    std::printf("\n");
    // About 100 pitches across instead of 5000 makes each run far shorter, which is why 200 runs
    // are affordable here.
    benchCount("Default: 100 mm wafer, 1000 um chips", onWafer(100000, 1000), 200);
    std::printf("\n");
    benchPlanningCount(0);
    benchPlanningCount(3000);
    benchPlanningCount(3000, Flat{80000, Side::Right});
    std::printf("\n");
    benchOptimize(300000, 1000, 50);
    std::printf("\n");
    benchWindowCount("The window's count, 300 mm / 60 um, no pump", 300000, 60);
    std::printf("\n");
    benchPureSearch(300000, 3, 10000, 10, 300);
    // Steps ten times finer on both axes give about a hundred times as many candidates as the line
    // above.
    benchPureSearch(300000, 3, 10000, 1, 300);
    benchWindowSearch(300000, 3, 100, 1, 100);
    std::printf("\n");
    benchPlanningSearch("no keep-out", waferOutline(300000, 3000), 300);
    benchPlanningSearch("57.5 mm flat", waferOutline(300000, 3000, Keepout::Flat, 57500), 300);
    benchPlanningSearch("3 mm notch keep-out", waferOutline(300000, 3000, Keepout::Notch, 3000), 300);
    benchPlanningSearch("flats of 100 mm at 180 and 80 mm at 90",
                        waferOutline(300000, 3000, Keepout::Flat, 100000, Side::Bottom, Flat{80000, Side::Right}), 300);
    // Puts a notch at 180 degrees, the bottom, on an otherwise plain outline. The outline is built
    // afresh on each call, so the zones do not build up. From 2000 to 3500 um the zone grows by
    // the 1.5 mm named in the last label.
    const auto notched = [](int32_t zoneUm) {
        WaferOutline w = waferOutline(300000, 3000);
        w.notch = Notch{180, zoneUm};
        return w;
    };
    benchPlanningSearch("no notch", waferOutline(300000, 3000), 300, 1000, 20);
    benchPlanningSearch("V notch, 2 mm zone (touching the usable circle)", notched(2000), 300, 1000, 20);
    benchPlanningSearch("V notch, 3.5 mm zone (1.5 mm into the usable disc)", notched(3500), 300, 1000, 20);
    std::printf("\n");
    std::printf("OptimizeOffset at 1 um steps, between pumps (the window needs them under 20 ms):\n");
    // The shapes differ in how the work is spread: 60 x 32670 um chips give about 5000 columns of
    // some 9 rows, while 60 x 60 um gives about 5000 of each.
    benchPumpGaps("300 mm, 60 x 32670 um chips", 300000, 60, 32670, 0, 0);
    benchPumpGaps("300 mm, 60 x 60 um chips", 300000, 60, 60, 0, 0);
    // Again about 5000 columns, 32670000 / 6534, but with about 1000 rows each. The search is
    // stopped in pump 300 instead of running to its end.
    benchPumpGaps("32670 mm, 6534 x 32670 um chips, first 300 lines", 32670000, 6534, 32670, 0, 300);
    // StepY turns negative in pump 2, and the stop in pump 2000 limits how long the search goes on
    // with that step.
    benchPumpGaps("300 mm, 60 x 32670 um chips, StepY -1 typed, 2000 pumps", 300000, 60, 32670, 2, 2000);
    return 0;
}

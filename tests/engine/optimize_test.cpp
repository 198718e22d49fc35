#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

#include "engine/calcstate.h"
#include "engine/count.h"
#include "engine/offsetsearch.h"
#include "engine/optimize.h"
#include "tests/engine/enginestate.h"
#include "tests/engine/fakehost.h"
#include "tests/engine/literalcount.h"

using namespace vantle;
using namespace vantle::testing;

namespace {

// Each candidate's count, i and j from 1.
using CandidateCount = std::function<int32_t(int32_t i, int32_t j)>;

// What a search that counts candidate after candidate shows and leaves.
struct Shown {
    std::vector<std::string> provisional;
    std::vector<std::pair<char, int32_t>> offsetInputs;
    std::vector<int> gauge;  // each percentage once, in order
    int32_t best = 0, stepIndexX = 0, stepIndexY = 0, offsetX = 0, offsetY = 0, runState = 0;
    bool operator==(const Shown&) const = default;
};

void PrintTo(const Shown& s, std::ostream* os)
{
    *os << "best " << s.best << " at steps (" << s.stepIndexX << ", " << s.stepIndexY << "), offsets (" << s.offsetX
        << ", " << s.offsetY << "), RunState " << s.runState << ", " << s.provisional.size() << " provisional, "
        << s.offsetInputs.size() << " input moves, gauge";
    for (int g : s.gauge) *os << " " << g;
}

std::vector<int> once(std::vector<int> values)
{
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

// The Y step in force when candidate (i, j) is counted; a handler may change it.
using CandidateStepY = std::function<int32_t(int32_t i, int32_t j)>;

// The search as Optimize defines it, one count per candidate; it sees Idle
// after candidate `stopAfter` (from 1; 0 never). A Y step changed in the pump
// of a candidate already moves the inputs for that candidate.
Shown countingEachCandidate(int32_t stepX, int32_t stepY, int32_t yield, const CandidateCount& count,
                            int64_t stopAfter = 0, const CandidateStepY& stepYAt = {})
{
    const OffsetRaster raster = offsetRaster(CalcState.ChipSizeX, CalcState.ChipSizeY, stepX, stepY);
    const auto stepYOf = [&](int32_t i, int32_t j) {  // in force after candidate (i, j)'s pump
        if (!stepYAt) return stepY;
        return j < raster.nY ? stepYAt(i, j + 1) : stepYAt(i + 1, 1);
    };
    const int64_t all = int64_t(raster.nX) * raster.nY;
    Shown s;
    s.runState = Optimizing;
    for (int32_t i = 1; i <= raster.nX; ++i)
        for (int32_t j = 1; j <= raster.nY; ++j) {
            const int32_t n = count(i, j);
            if (s.best < n) {
                s.best = n;
                s.stepIndexX = i - 1;
                s.stepIndexY = j - 1;
                s.offsetInputs.emplace_back('X', (i - 1) * stepX);
                s.offsetInputs.emplace_back('Y', (j - 1) * stepYOf(i, j));
                s.provisional.push_back(std::to_string(std::lrint(n * yield * 0.01L)));
            }
            const int64_t k = int64_t(i - 1) * raster.nY + j;
            s.gauge.push_back(int(std::lrint(100.0L * k / all)));
            if (k == stopAfter) {
                s.runState = Idle;
                s.gauge = once(s.gauge);
                return s;
            }
        }
    s.offsetX = s.stepIndexX * stepX;
    s.offsetY = s.stepIndexY * stepYOf(raster.nX, raster.nY);
    s.offsetInputs.emplace_back('X', s.offsetX);
    s.offsetInputs.emplace_back('Y', s.offsetY);
    s.runState = OptimizeDone;
    s.gauge = once(s.gauge);
    return s;
}

CandidateCount countsOf(const CountInput& geometry, int32_t stepX, int32_t stepY)
{
    return [=](int32_t i, int32_t j) {
        CountInput in = geometry;
        in.offsetXUm = (i - 1) * stepX;
        in.offsetYUm = (j - 1) * stepY;
        return countWholeChips(in);
    };
}

class OptimizeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetCalcState();
        CalcState.Yield = 100;
    }
    void TearDown() override { resetCalcState(); }

    // As the Optimize command starts a search.
    void search(int32_t stepX, int32_t stepY)
    {
        CalcState.StepX = stepX;
        CalcState.StepY = stepY;
        CalcState.RunState = Optimizing;
        OptimizeOffset(CalcState.OptNumberOfChips);
    }

    static Shown shown(const FakeHost& host)
    {
        const TCalcState& s = CalcState;
        // Offsets the search did not write back stay where the inputs were moved.
        return {host.provisional, host.offsetInputs, once(host.optGauge), s.OptNumberOfChips, s.OptStepIndexX,
                s.OptStepIndexY, s.RunState == OptimizeDone ? s.OffsetX : 0, s.RunState == OptimizeDone ? s.OffsetY : 0,
                s.RunState};
    }
};

TEST_F(OptimizeTest, ShowsWhatCountingEachCandidateShows)
{
    struct Case { int32_t waferUm, edgeMm, chipX, chipY, stepX, stepY, yield; };
    const Case cases[] = {
        {100000, 0, 10000, 10000, 1000, 1000, 100},  // 60, 61, 62 in red; 62 first at (3000, 3000)
        {100000, 0, 10000, 10000, 1000, 1000, 85},   // rounded halves to even while it runs
        {100000, 0, 10000, 10000, 1000, 1000, 50},
        {100000, 0, 1000, 1000, 100, 100, 100},      // the defaults
        {100000, 3, 10000, 10000, 10000, 10000, 90}, // steps equal to the chip: four candidates
        {100000, 0, 10000, 10000, 15000, 5000, 100}, // a step above the chip: one X offset
        {50800, 0, 2540, 2540, 254, 254, 100},
        {76200, 3, 3000, 1000, 299, 77, 100},        // steps that do not divide the chip
        {150000, 5, 32670, 700, 4000, 33, 70},
        {300000, 3, 60, 60, 7, 13, 100},             // 5000 x 5000 cells
        {100000, 0, 10, 10, 5, 5, 100},              // 10000 columns: nothing counts anywhere
        {100000, 0, 80000, 80000, 40000, 40000, 100},// one cell, never whole
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "chip " << c.chipX << " x " << c.chipY << " steps " << c.stepX << ", "
                                          << c.stepY << " yield " << c.yield);
        resetCalcState();
        FakeHost host;
        setGeometry(c.waferUm, c.edgeMm, c.chipX, c.chipY);
        CalcState.Yield = c.yield;
        CalcState.OffsetX = CalcState.OffsetY = 7;
        const Shown expected =
            countingEachCandidate(c.stepX, c.stepY, c.yield, countsOf(currentInput(0, 0), c.stepX, c.stepY));
        search(c.stepX, c.stepY);
        EXPECT_EQ(shown(host), expected);
        EXPECT_EQ(CalcState.OffsetX, expected.offsetX);
        EXPECT_EQ(CalcState.OffsetY, expected.offsetY);
        // One pump per line of X offsets, then the refill's one per column.
        const OffsetRaster raster = offsetRaster(c.chipX, c.chipY, c.stepX, c.stepY);
        const ChipGrid grid = makeChipGrid(c.chipX, c.chipY, 0, 0, CalcState.EffectiveWaferSize);
        EXPECT_EQ(host.pumps, raster.nX + (grid.fitsChipMap() ? grid.cols : 0));
    }
}

TEST_F(OptimizeTest, LeavesTheMapOfTheBestOffset)
{
    FakeHost host;
    setGeometry(100000, 0, 10000, 10000);
    // Later offsets that tie with the best are not taken.
    for (auto [x, y] : {std::pair{3000, 7000}, {7000, 3000}, {7000, 7000}})
        ASSERT_EQ(countWholeChips(currentInput(x, y)), 62);
    search(1000, 1000);
    EXPECT_EQ(CalcState.OptNumberOfChips, 62);
    EXPECT_EQ(CalcState.OffsetX, 3000);
    EXPECT_EQ(CalcState.OffsetY, 3000);
    EXPECT_EQ(host.provisional, (std::vector<std::string>{"60", "61", "62"}));

    OwnMap expected;
    const auto grid = literal::makeGrid48(currentInput(3000, 3000));
    const MapBlock block = expected.block();
    literal::count(grid, CalcState.EffectiveWaferRadius, &block);
    EXPECT_EQ(ones(CalcState.ChipMap, 10, 10), 62);
    for (int i = 1; i <= 10; ++i)
        for (int j = 1; j <= 10; ++j) ASSERT_EQ(CalcState.ChipMap(i, j), expected.at(i, j)) << i << "," << j;
}

TEST_F(OptimizeTest, AStopEndsTheSearchAfterTheCandidateItCameIn)
{
    // A click in the pump of line 3 of 11: that line's last candidate is still compared.
    for (const int stopAt : {1, 3, 11}) {
        SCOPED_TRACE(stopAt);
        resetCalcState();
        FakeHost host;
        setGeometry(100000, 0, 10000, 10000);
        CalcState.Yield = 100;
        host.stopAtPump(stopAt);
        const Shown expected =
            countingEachCandidate(1000, 1000, 100, countsOf(currentInput(0, 0), 1000, 1000), int64_t(stopAt) * 11);
        search(1000, 1000);
        EXPECT_EQ(shown(host), expected);
        EXPECT_EQ(host.pumps, stopAt);  // no refill
        EXPECT_EQ(CalcState.RunState, Idle);
    }
}

TEST_F(OptimizeTest, AChangeDuringTheSearchAppliesFromTheNextCandidate)
{
    struct Change { const char* what; std::function<void()> make; };
    const Change changes[] = {
        {"chip size", [] { CalcState.ChipSizeX = 9000; CalcState.ChipSizeY = 11000; }},
        {"usable wafer", [] { CalcState.Edgeloss = 4; storeUsableWafer(); }},
        {"step Y", [] { CalcState.StepY = 700; }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        resetCalcState();
        FakeHost host;
        setGeometry(100000, 0, 10000, 10000);
        CalcState.Yield = 100;
        const CountInput before = currentInput(0, 0);
        change.make();
        const CountInput after = currentInput(0, 0);
        const int32_t stepYAfter = CalcState.StepY ? CalcState.StepY : 1000;
        setGeometry(100000, 0, 10000, 10000);
        CalcState.StepY = 0;

        // Handled in the pump of line 4: lines 5 to 11 count with the change.
        host.onPump = [&](int pump) {
            if (pump == 4) change.make();
        };
        const auto counts = [&](int32_t i, int32_t j) {
            return i <= 4 ? countsOf(before, 1000, 1000)(i, j) : countsOf(after, 1000, stepYAfter)(i, j);
        };
        const Shown expected = countingEachCandidate(1000, 1000, 100, counts, 0,
                                                     [&](int32_t i, int32_t) { return i <= 4 ? 1000 : stepYAfter; });
        search(1000, 1000);
        EXPECT_EQ(shown(host), expected);
        // The refill counts with the geometry of its time.
        const CountInput refill = currentInput(CalcState.OffsetX, CalcState.OffsetY);
        EXPECT_EQ(ones(CalcState.ChipMap, 20, 20), countWholeChips(refill));
    }
}

TEST_F(OptimizeTest, ALineOfManyBestsPumpsBetweenThem)
{
    // 100 mm, 61 x 2000 um chips, steps 61, 1: two lines of 2001 candidates,
    // with some 160 bests along the first.
    setGeometry(100000, 0, 61, 2000);
    // Each candidate's count once, for the many searches below to look up.
    const auto table = [](const CandidateCount& count) {
        std::vector<int32_t> t(2 * 2001);
        for (int32_t i = 1; i <= 2; ++i)
            for (int32_t j = 1; j <= 2001; ++j) t[size_t(i - 1) * 2001 + size_t(j - 1)] = count(i, j);
        return [t](int32_t i, int32_t j) { return t[size_t(i - 1) * 2001 + size_t(j - 1)]; };
    };
    const CandidateCount counts = table(countsOf(currentInput(0, 0), 61, 1));
    const Shown whole = countingEachCandidate(61, 1, 100, counts);
    ASSERT_GT(whole.provisional.size(), 100u);

    // Shown between two pumps, at most; nothing else changes.
    {
        FakeHost host;
        size_t shownAtPump = 0, most = 0;
        host.onPump = [&](int) {
            const size_t shown = host.provisional.size() + host.optGauge.size();
            most = std::max(most, shown - shownAtPump);
            shownAtPump = shown;
        };
        search(61, 1);
        EXPECT_EQ(shown(host), whole);
        EXPECT_LE(most, 40u);
    }

    // A stop or a change in the first pump applies from the candidate after
    // the one it came in, somewhere early in the first line.
    struct Change { const char* what; bool stops; std::function<void()> make; };
    const Change changes[] = {
        {"stop", true, [] { CalcState.RunState = Idle; }},
        {"chip size", false, [] { CalcState.ChipSizeY = 1900; }},
        {"usable wafer", false, [] { CalcState.Edgeloss = 1; storeUsableWafer(); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.make();
        const CandidateCount after = table(countsOf(currentInput(0, 0), 61, 1));
        setGeometry(100000, 0, 61, 2000);
        CalcState.RunState = Idle;
        FakeHost host;
        host.onPump = [&](int pump) {
            if (pump == 1) change.make();
        };
        search(61, 1);
        const Shown got = shown(host);
        setGeometry(100000, 0, 61, 2000);
        int64_t cameIn = 0;
        for (int64_t c = 1; c < 2001 && !cameIn; ++c) {
            const auto changed = [&](int32_t i, int32_t j) { return i == 1 && j <= c ? counts(i, j) : after(i, j); };
            if (got == countingEachCandidate(61, 1, 100, changed, change.stops ? c : 0)) cameIn = c;
        }
        EXPECT_GT(cameIn, 0) << "no candidate fits what the search showed";
        EXPECT_LT(cameIn, 200);
        setGeometry(100000, 0, 61, 2000);
    }
}

TEST_F(OptimizeTest, AGridTooLargeForTheMapEndsTheSearchAsAStopDoes)
{
    // 100 mm with 20 um chips is exactly 5000 x 5000 cells; 5 lines of 5.
    struct Change { const char* what; int pump; std::function<void()> make; };
    const Change changes[] = {
        {"chip size", 2, [] { CalcState.ChipSizeX = 19; }},
        {"chip size 0 being typed", 3, [] { CalcState.ChipSizeY = 0; }},
        {"usable wafer, in the last line's pump", 5, [] { CalcState.WaferSize = 300000; storeUsableWafer(); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        resetCalcState(7);
        FakeHost host;
        setGeometry(100000, 0, 20, 20);
        CalcState.Yield = 100;
        const Shown expected = countingEachCandidate(5, 5, 100, countsOf(currentInput(0, 0), 5, 5), change.pump * 5);
        host.onPump = [&](int pump) {
            if (pump == change.pump) change.make();
        };
        search(5, 5);
        EXPECT_EQ(shown(host), expected);
        EXPECT_EQ(CalcState.RunState, Idle);
        EXPECT_EQ(host.pumps, change.pump);
        EXPECT_EQ(CalcState.ChipMap(1, 1), 7);  // no refill
        EXPECT_EQ(CalcState.ChipMap(2500, 2500), 7);
    }
}

TEST_F(OptimizeTest, ANegativeStepTypedDuringTheSearchIsCountedCandidateByCandidate)
{
    // A typed "-700" reaches StepY at once; no line can be counted with it, so
    // each candidate is counted and pumps on its own until "500" is typed.
    FakeHost host;
    setGeometry(100000, 0, 10000, 10000);
    const CountInput geometry = currentInput(0, 0);
    const auto stepYAt = [](int32_t i, int32_t j) {
        if (i == 1) return 1000;
        return i == 2 || (i == 3 && j <= 2) ? -700 : 500;
    };
    host.onPump = [](int pump) {
        if (pump == 1) CalcState.StepY = -700;  // the last candidate of line 1
        if (pump == 14) CalcState.StepY = 500;  // candidate 2 of line 3
    };
    const auto counts = [&](int32_t i, int32_t j) {
        CountInput in = geometry;
        in.offsetXUm = (i - 1) * 1000;
        in.offsetYUm = (j - 1) * stepYAt(i, j);
        return countWholeChips(in);
    };
    const Shown expected = countingEachCandidate(1000, 1000, 100, counts, 0, stepYAt);
    search(1000, 1000);
    EXPECT_EQ(shown(host), expected);
    // The fixture finds a best with each step: at (0, 0), (1000, -4900), (3000, 3000).
    ASSERT_EQ(expected.provisional, (std::vector<std::string>{"60", "61", "62"}));
    EXPECT_EQ(expected.offsetInputs[3], std::pair('Y', -4900));
    EXPECT_EQ(expected.offsetInputs[5], std::pair('Y', 3000));
    // Line 1, the 11 candidates of line 2 and 2 of line 3 one pump each, the
    // rest of line 3 and lines 4 to 11, then the refill's 10 columns.
    EXPECT_EQ(host.pumps, 1 + 11 + 2 + 1 + 8 + 10);
}

TEST_F(OptimizeTest, RastersOfAnySizeTheInputsAllow)
{
    // Over 21,474,837 candidates, 100 x k no longer fits 32 bits.
    struct Big { int32_t edgeMm; int32_t best; };
    for (const Big& b : {Big{3, -1}, Big{140, 0}}) {  // 140 mm edge loss: the usable wafer is smaller than one chip
        SCOPED_TRACE(b.edgeMm);
        resetCalcState();
        FakeHost host;
        setGeometry(300000, b.edgeMm, 32670, 700);
        CalcState.Yield = 100;
        search(1, 1);
        ASSERT_EQ(offsetRaster(32670, 700, 1, 1).candidates(), 32671 * 701);
        EXPECT_EQ(CalcState.RunState, OptimizeDone);
        const OffsetSearchResult pure = optimizeOffsetPure({32670, 700, 1, 1, CalcState.EffectiveWaferSize,
                                                            CalcState.EffectiveWaferRadius});
        EXPECT_EQ(CalcState.OptNumberOfChips, pure.best);
        if (b.best >= 0) {
            EXPECT_EQ(pure.best, b.best);
        }
        EXPECT_EQ(CalcState.OffsetX, pure.candidate / 701);
        EXPECT_EQ(CalcState.OffsetY, pure.candidate % 701);
        ASSERT_FALSE(host.optGauge.empty());
        EXPECT_TRUE(std::is_sorted(host.optGauge.begin(), host.optGauge.end()));
        EXPECT_EQ(host.optGauge.front(), 0);
        EXPECT_EQ(host.optGauge.back(), 100);
        EXPECT_EQ(once(host.optGauge).size(), 101u);
    }
}

TEST_F(OptimizeTest, AFailedSearchLeavesTheNextClickToStartOne)
{
    FakeHost host;
    setGeometry(100000, 0, 10000, 10000);
    host.onPump = [](int pump) {
        if (pump == 2) throw std::runtime_error("a failure inside the search");
    };
    EXPECT_THROW(search(1000, 1000), std::runtime_error);
    EXPECT_EQ(CalcState.RunState, Idle);
}

TEST_F(OptimizeTest, WithoutAHostTheOffsetsGoStraightIntoTheState)
{
    setGeometry(100000, 0, 10000, 10000);
    search(1000, 1000);
    EXPECT_EQ(CalcState.OptNumberOfChips, 62);
    EXPECT_EQ(CalcState.OffsetX, 3000);
    EXPECT_EQ(CalcState.OffsetY, 3000);
    EXPECT_EQ(CalcState.OptNumberOfChipsText, "62");
    EXPECT_EQ(CalcState.RunState, OptimizeDone);
}

} // namespace

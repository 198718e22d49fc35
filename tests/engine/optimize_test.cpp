#include <gtest/gtest.h>

#include "engine/calcstate.h"
#include "engine/count.h"
#include "engine/optimize.h"
#include "tests/engine/enginestate.h"
#include "tests/engine/fakehost.h"
#include "tests/engine/literalcount.h"

using namespace vantle;
using namespace vantle::testing;

namespace {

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

    struct Best {
        int32_t count = 0, offsetX = 0, offsetY = 0;
    };
    // The first maximum over a raster of offsets, in the search's order.
    static Best firstBest(int32_t maxX, int32_t stepX, int32_t maxY, int32_t stepY)
    {
        Best best;
        for (int32_t x = 0; x <= maxX; x += stepX)
            for (int32_t y = 0; y <= maxY; y += stepY)
                if (const int32_t n = countWholeChips(currentInput(x, y)); n > best.count) best = {n, x, y};
        return best;
    }
};

TEST_F(OptimizeTest, FindsTheFirstBestOffsetAndRefillsTheMapForIt)
{
    FakeHost host;
    setGeometry(100000, 0, 10000, 10000);
    CalcState.OffsetX = CalcState.OffsetY = 500;
    // Later offsets that tie with the best are not taken.
    for (auto [x, y] : {std::pair{3000, 7000}, {7000, 3000}, {7000, 7000}})
        ASSERT_EQ(countWholeChips(currentInput(x, y)), 62);

    search(1000, 1000);

    EXPECT_EQ(CalcState.OptNumberOfChips, 62);
    EXPECT_EQ(CalcState.OptStepIndexX, 3);
    EXPECT_EQ(CalcState.OptStepIndexY, 3);
    EXPECT_EQ(CalcState.OffsetX, 3000);
    EXPECT_EQ(CalcState.OffsetY, 3000);
    EXPECT_EQ(CalcState.RunState, OptimizeDone);
    EXPECT_EQ(host.provisional, (std::vector<std::string>{"60", "61", "62"}));
    EXPECT_EQ(CalcState.OptNumberOfChipsText, "62");
    ASSERT_EQ(host.optGauge.size(), 121u);
    EXPECT_EQ(host.optGauge.front(), 1);
    EXPECT_EQ(host.optGauge[60], 50);
    EXPECT_EQ(host.optGauge.back(), 100);
    // The inputs move with every new best, then once more for the write-back.
    ASSERT_GE(host.offsetInputs.size(), 2u);
    EXPECT_EQ(host.offsetInputs[host.offsetInputs.size() - 2], (std::pair<char, int32_t>{'X', 3000}));
    EXPECT_EQ(host.offsetInputs.back(), (std::pair<char, int32_t>{'Y', 3000}));
    EXPECT_EQ(host.offsetInputs.size() % 2, 0u);
    // 121 counts plus the refill, ten columns each.
    EXPECT_EQ(host.pumps, 1220);

    OwnMap expected;
    const auto grid = literal::makeGrid48(currentInput(3000, 3000));
    const MapBlock block = expected.block();
    literal::count(grid, CalcState.EffectiveWaferRadius, &block);
    EXPECT_EQ(ones(CalcState.ChipMap, 10, 10), 62);
    for (int i = 1; i <= 10; ++i)
        for (int j = 1; j <= 10; ++j) ASSERT_EQ(CalcState.ChipMap(i, j), expected.at(i, j)) << i << "," << j;
}

TEST_F(OptimizeTest, TheProvisionalBestIsRoundedHalvesToEven)
{
    struct Rounding { int32_t yield; std::vector<std::string> shown; };
    const Rounding cases[] = {
        {85, {"51", "52", "53"}},  // 51, 51.85, 52.7: truncation would show 51, 51, 52
        {50, {"30", "30", "31"}},  // 30.5 goes to the even 30
    };
    for (const Rounding& r : cases) {
        SCOPED_TRACE(r.yield);
        FakeHost host;
        setGeometry(100000, 0, 10000, 10000);
        CalcState.Yield = r.yield;
        search(1000, 1000);
        EXPECT_EQ(host.provisional, r.shown);
        EXPECT_EQ(CalcState.OptNumberOfChipsText, r.shown.back());
    }
}

TEST_F(OptimizeTest, RasterIncludesBothEnds)
{
    struct Raster { int32_t stepX, stepY; size_t candidates; std::vector<int> gauge; };
    const Raster rasters[] = {
        {10000, 10000, 4, {25, 50, 75, 100}},                        // steps equal to the chip size
        {15000, 5000, 3, {33, 67, 100}},                             // a step above it: nX = 1
        {30000, 40000, 1, {100}},
    };
    for (const Raster& r : rasters) {
        SCOPED_TRACE(::testing::Message() << "steps " << r.stepX << " x " << r.stepY);
        FakeHost host;
        setGeometry(100000, 0, 10000, 10000);
        search(r.stepX, r.stepY);
        EXPECT_EQ(host.optGauge, r.gauge);
        EXPECT_EQ(host.pumps, int(r.candidates + 1) * 10);

        // The result is the first maximum among the offsets the raster holds.
        const Best best = firstBest(10000, r.stepX, 10000, r.stepY);
        EXPECT_EQ(CalcState.OptNumberOfChips, best.count);
        EXPECT_EQ(CalcState.OffsetX, best.offsetX);
        EXPECT_EQ(CalcState.OffsetY, best.offsetY);
    }
}

TEST_F(OptimizeTest, NoWholeChipAnywhereMovesTheOffsetsToZero)
{
    struct NoChips { int32_t chipUm, step; int pumps; };
    const NoChips cases[] = {
        {10, 5, 0},          // 10000 columns: every count returns at once, without pumping
        {80000, 40000, 10},  // one cell, never whole: nine counts and the refill, one column each
    };
    for (const NoChips& c : cases) {
        SCOPED_TRACE(c.chipUm);
        FakeHost host;
        setGeometry(100000, 0, c.chipUm, c.chipUm);
        CalcState.OffsetX = CalcState.OffsetY = 7;
        CalcState.OptNumberOfChips = 5;
        search(c.step, c.step);
        EXPECT_EQ(CalcState.OptNumberOfChips, 0);
        EXPECT_EQ(CalcState.OffsetX, 0);
        EXPECT_EQ(CalcState.OffsetY, 0);
        EXPECT_EQ(CalcState.RunState, OptimizeDone);
        EXPECT_TRUE(host.provisional.empty());
        EXPECT_EQ(host.optGauge.size(), 9u);
        EXPECT_EQ(host.pumps, c.pumps);
    }
}

TEST_F(OptimizeTest, AStopEndsTheSearchWithoutWritingBack)
{
    FakeHost host;
    setGeometry(100000, 0, 10000, 10000);
    host.stopAtPump(42);  // in the fifth candidate's count, which finishes one more column
    search(1000, 1000);
    EXPECT_EQ(CalcState.RunState, Idle);
    EXPECT_EQ(host.optGauge, (std::vector<int>{1, 2, 2, 3, 4}));
    EXPECT_EQ(host.pumps, 42);
    // The best of the four complete candidates (0, 0) to (0, 3000); inputs moved, no refill.
    const Best best = firstBest(0, 1000, 3000, 1000);
    EXPECT_EQ(CalcState.OptNumberOfChips, best.count);
    EXPECT_EQ(CalcState.OffsetX, 0);
    EXPECT_EQ(CalcState.OffsetY, best.offsetY);
    EXPECT_EQ(host.offsetInputs.size(), 2 * host.provisional.size());
}

TEST_F(OptimizeTest, APartialCountCanBecomeTheBest)
{
    FakeHost host;
    setGeometry(100000, 0, 1000, 1000);
    host.stopAtPump(60);  // the first candidate's 61 columns are a count of their own
    search(100, 100);
    EXPECT_EQ(CalcState.OptNumberOfChips, ones(CalcState.ChipMap, 100, 100));
    EXPECT_GT(CalcState.OptNumberOfChips, 0);
    EXPECT_EQ(host.optGauge.size(), 1u);
    EXPECT_EQ(host.provisional.size(), 1u);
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

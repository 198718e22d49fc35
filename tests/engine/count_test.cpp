/*
 * Checks CountWholeChips together with the global CalcState it works on: the count, the chip map,
 * the gauge, the message pumps and the run state. A test sets the run state and the geometry, runs
 * a count and compares it with fixed numbers or with the slow literal count. FakeHost records the
 * calls made during a count, and its onPump hook changes the state between two columns, as user
 * input would. The state is shared by the whole process, so the fixture resets it around each
 * test.
 */
#include <gtest/gtest.h>

#include "engine/calcstate.h"
#include "engine/count.h"
#include "tests/engine/enginestate.h"
#include "tests/engine/fakehost.h"
#include "tests/engine/literalcount.h"

using namespace vantle;
using namespace vantle::testing;

namespace {

class CountTest : public ::testing::Test {
protected:
    // As the Calculate command starts a count; Idle would stop it after one column.
    void SetUp() override { startCalculate(); }
    void TearDown() override { resetCalcState(); }
    // The fill value marks the map before a count, so a test can tell cells the count wrote from
    // cells it left alone.
    static void startCalculate(uint8_t mapFill = 0)
    {
        resetCalcState(mapFill);
        CalcState.RunState = Calculating;
    }

    // The literal count of the current geometry, with its map.
    int32_t literalCount(int32_t offsetX, int32_t offsetY, OwnMap& map)
    {
        // Reads the geometry from CalcState at the time of the call, so it has to run while the
        // geometry under test is still set.
        const auto grid = literal::makeGrid48(currentInput(offsetX, offsetY));
        const MapBlock block = map.block();
        return literal::count(grid, CalcState.EffectiveWaferRadius, &block);
    }

    void expectMapColumns(const OwnMap& expected, int fromColumn, int toColumn, int rows)
    {
        for (int i = fromColumn; i <= toColumn; ++i)
            for (int j = 1; j <= rows; ++j)
                ASSERT_EQ(CalcState.ChipMap(i, j), expected.at(i, j)) << "cell " << i << "," << j;
    }
};

struct Example {
    int32_t waferUm, edgelossMm, chipUm;
    int32_t cols, whole;
};

TEST_F(CountTest, DefinedExamples)
{
    // 50.8 mm over 2.54 mm is 20 on paper, but the numeric model gives 19 columns.
    const Example examples[] = {
        {100000, 0, 10000, 10, 60},  // corners on the circle at the 30-40-50 points count
        {100000, 3, 10000, 9, 52},
        {50800, 0, 2540, 19, 272},
        {100000, 0, 1000, 100, 7644},
    };
    for (const Example& e : examples) {
        SCOPED_TRACE(::testing::Message() << e.waferUm << " um wafer, " << e.chipUm << " um chips");
        // 7 is no value a count writes, so finding it just outside the block shows that the count
        // kept to its own columns.
        startCalculate(7);
        setGeometry(e.waferUm, e.edgelossMm, e.chipUm, e.chipUm);
        const ChipGrid grid = makeChipGrid(e.chipUm, e.chipUm, 0, 0, CalcState.EffectiveWaferSize);
        EXPECT_EQ(grid.cols, e.cols);
        EXPECT_EQ(grid.rows, e.cols);

        CountWholeChips(0, 0, CalcState.NumberOfChips);
        EXPECT_EQ(CalcState.NumberOfChips, e.whole);
        EXPECT_EQ(ones(CalcState.ChipMap, e.cols, e.cols), e.whole);
        OwnMap expected;
        EXPECT_EQ(literalCount(0, 0, expected), e.whole);
        expectMapColumns(expected, 1, e.cols, e.cols);
        EXPECT_EQ(CalcState.ChipMap(e.cols + 1, 1), 7) << "cells outside the block are left alone";
    }
}

TEST_F(CountTest, ChipsWithACornerExactlyOnTheCircleAreWhole)
{
    setGeometry(100000, 0, 10000, 10000);
    CountWholeChips(0, 0, CalcState.NumberOfChips);
    // Far corner (80, 90) lies 50 mm from the centre (50, 50): cells (8, 9) and (9, 8).
    EXPECT_EQ(CalcState.ChipMap(8, 9), 1);
    EXPECT_EQ(CalcState.ChipMap(9, 8), 1);
    // The far corner (90, 90) is 40 mm from the centre on both axes, 56.6 mm away and outside the
    // 50 mm radius.
    EXPECT_EQ(CalcState.ChipMap(9, 9), 0);
    EXPECT_EQ(CalcState.ChipMap(2, 1), 0);  // corner (10, 0): 50.99 mm
}

// The rounding to 48 bits is part of the expected result. Doing the arithmetic in another type, or
// leaving out a store, changes the number of columns and with it the count: 276 chips instead of
// 272 in the first case, 9 columns instead of 10 in the second.
TEST_F(CountTest, TheNumericModelDecidesTheResult)
{
    // 50.8 mm / 2540 um: plain doubles overcount.
    const auto d = literal::makeGrid<literal::ModelDouble>(2540, 2540, 0, 0, 50800 * 0.001);
    EXPECT_EQ(d.cols, 20);
    EXPECT_EQ(literal::count(d, 50800 * 0.001 * 0.5), 276);
    const auto m = literal::makeGrid<literal::Model48>(2540, 2540, 0, 0, Real48(50800 * kMilli));
    EXPECT_EQ(m.cols, 19);
    EXPECT_EQ(literal::count(m, Real48(Real48(50800 * kMilli) * 0.5L)), 272);

    // 100 mm / 10000 um: extended without the 48-bit stores loses a column.
    const Extended size = 100000 * kMilli;
    const auto e = literal::makeGrid<literal::ModelExtended>(10000, 10000, 0, 0, size);
    EXPECT_EQ(e.cols, 9);
    const auto m100 = literal::makeGrid<literal::Model48>(10000, 10000, 0, 0, Real48(size));
    EXPECT_EQ(m100.cols, 10);
    EXPECT_EQ(literal::count(m100, 50.0L), 60);
}

TEST_F(CountTest, AGridLargerThanTheMapReturnsAtOnceAndLeavesTheMap)
{
    FakeHost host;
    // 300100 / 60 is 5001.7, so the grid has one column more than the map can hold.
    setGeometry(300100, 0, 60, 60);
    ASSERT_EQ(makeChipGrid(60, 60, 0, 0, CalcState.EffectiveWaferSize).cols, 5001);
    // Marks in the first and last cell and an old count of 99 show what the early return touches:
    // the counter becomes 0 and the map stays. No gauge step and no pump means it returns before
    // the first column.
    CalcState.ChipMap(1, 1) = 5;
    CalcState.ChipMap(5000, 5000) = 6;
    CalcState.NumberOfChips = 99;
    CountWholeChips(0, 0, CalcState.NumberOfChips);
    EXPECT_EQ(CalcState.NumberOfChips, 0);
    EXPECT_EQ(CalcState.ChipMap(1, 1), 5);
    EXPECT_EQ(CalcState.ChipMap(5000, 5000), 6);
    EXPECT_TRUE(host.calcGauge.empty());
    EXPECT_EQ(host.pumps, 0);
}

TEST_F(CountTest, AFullSizeGridIsClearedAndCounted)
{
    // A fill of 9 lets the check for values above 1 below find any cell that was neither cleared
    // nor counted.
    startCalculate(9);
    // 300 mm / 60 um is 4999 columns in the numeric model (the pitch is stored just above 0.06).
    setGeometry(320000, 0, 64, 64);
    const ChipGrid grid = makeChipGrid(64, 64, 0, 0, CalcState.EffectiveWaferSize);
    ASSERT_EQ(grid.cols, 5000);
    ASSERT_EQ(grid.rows, 5000);
    CountWholeChips(0, 0, CalcState.NumberOfChips);
    int32_t inBlock = 0;
    for (int i = 1; i <= kChipMapSize; ++i) {
        const uint8_t* column = CalcState.ChipMap.column(i);
        for (int j = 0; j < kChipMapSize; ++j) {
            ASSERT_LE(column[j], 1) << "cell " << i << "," << j + 1 << " not evaluated";
            inBlock += column[j];
        }
    }
    EXPECT_EQ(inBlock, CalcState.NumberOfChips);
    // A rough check on the size: the circle covers pi / 4 of the 25000000 cells, about 19.6
    // million, less those cut by the rim.
    EXPECT_GT(CalcState.NumberOfChips, 19000000);

    const auto reference = literal::makeGrid48(currentInput(0, 0));
    std::vector<uint8_t> column(kChipMapSize);
    // The literal count is too slow for the whole map, so a sample is compared: columns at both
    // rims, around the middle and between them.
    for (int i : {1, 2, 3, 100, 1250, 2500, 2501, 4000, 4999, 5000}) {
        std::fill(column.begin(), column.end(), 0);
        literal::countColumn(reference, i, CalcState.EffectiveWaferRadius, column.data());
        ASSERT_EQ(0, std::memcmp(column.data(), CalcState.ChipMap.column(i), column.size())) << "column " << i;
    }
}

TEST_F(CountTest, MovesTheCalculateGaugeAndPumpsAfterEveryColumn)
{
    FakeHost host;
    setGeometry(100000, 0, 10000, 10000);
    CountWholeChips(0, 0, CalcState.NumberOfChips);
    // Ten columns, so each moves the gauge by 10 percent; it ends at 100 and is followed by no
    // reset.
    EXPECT_EQ(host.calcGauge, (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
    EXPECT_EQ(host.pumps, 10);
    EXPECT_EQ(host.repaints, 0);
    EXPECT_EQ(CalcState.RunState, Calculating);

    // Only Calculate moves its gauge; the search's counts do not.
    host.calcGauge.clear();
    CalcState.RunState = Optimizing;
    CountWholeChips(0, 0, CalcState.NumberOfChips);
    EXPECT_TRUE(host.calcGauge.empty());
    EXPECT_EQ(CalcState.NumberOfChips, 60);
}

TEST_F(CountTest, AStopDuringThePumpEndsTheCountAfterTheNextColumn)
{
    // The map starts full of ones, so the zeros expected in columns 5 to 10 prove that the block
    // was cleared ahead of the counting.
    startCalculate(1);
    FakeHost host;
    setGeometry(100000, 0, 10000, 10000);
    std::vector<int32_t> seenDuringPump;
    host.onPump = [&](int pump) {
        seenDuringPump.push_back(CalcState.NumberOfChips);
        // The run state is looked at after a column has been counted, not before. Column 4
        // therefore still enters the map and the total, but the count ends before its gauge step
        // and its pump, which leaves three of each.
        if (pump == 3) CalcState.RunState = Idle;
    };
    CountWholeChips(0, 0, CalcState.NumberOfChips);

    OwnMap expected;
    literalCount(0, 0, expected);
    int32_t firstFour = 0;
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 10; ++j) firstFour += expected.at(i, j);
    EXPECT_EQ(CalcState.NumberOfChips, firstFour);
    EXPECT_EQ(host.pumps, 3);
    EXPECT_EQ(host.calcGauge, (std::vector<int>{10, 20, 30}));
    expectMapColumns(expected, 1, 4, 10);
    for (int i = 5; i <= 10; ++i)
        for (int j = 1; j <= 10; ++j) EXPECT_EQ(CalcState.ChipMap(i, j), 0) << i << "," << j;
    // The counter grows in place, column by column.
    ASSERT_EQ(seenDuringPump.size(), 3u);
    EXPECT_LT(seenDuringPump[0], seenDuringPump[2]);
    EXPECT_EQ(seenDuringPump[2], ones(CalcState.ChipMap, 3, 10));
}

TEST_F(CountTest, AnAbortedSearchEndsIdleWithARepaint)
{
    FakeHost host;
    setGeometry(100000, 0, 10000, 10000);
    // Unlike Idle, this state lets the count run to its end; then the count itself sets Idle and
    // asks for one repaint.
    CalcState.RunState = OptimizeAbort;
    CountWholeChips(0, 0, CalcState.NumberOfChips);
    EXPECT_EQ(CalcState.NumberOfChips, 60);
    EXPECT_EQ(CalcState.RunState, Idle);
    EXPECT_EQ(host.repaints, 1);

    // An abort requested during the count does not stop it.
    host.repaints = host.pumps = 0;
    CalcState.RunState = Optimizing;
    host.onPump = [](int pump) {
        if (pump == 2) CalcState.RunState = OptimizeAbort;
    };
    CountWholeChips(0, 0, CalcState.NumberOfChips);
    EXPECT_EQ(host.pumps, 10);
    EXPECT_EQ(CalcState.NumberOfChips, 60);
    EXPECT_EQ(CalcState.RunState, Idle);
    EXPECT_EQ(host.repaints, 1);
}

TEST_F(CountTest, ANestedCountRefillsTheMapAndTheOuterCountOnlyCountsOn)
{
    FakeHost host;
    setGeometry(100000, 0, 10000, 10000);
    CalcState.RunState = Optimizing;
    int32_t outer = 0, nested = 0;
    bool nestedRun = false;
    host.onPump = [&](int) {
        // The nested count pumps as well, and without this guard each of its pumps would start
        // another count.
        if (nestedRun) return;
        nestedRun = true;
        CountWholeChips(3000, 3000, nested);
    };
    // The nested count starts in the pump after the outer count's first column. From then on the
    // outer count must still add up its remaining columns into its own counter, but no longer
    // write to the map.
    CountWholeChips(0, 0, outer);

    OwnMap atOrigin, atNested;
    EXPECT_EQ(outer, literalCount(0, 0, atOrigin));
    EXPECT_EQ(nested, literalCount(3000, 3000, atNested));
    EXPECT_EQ(nested, 62);
    // The map is the nested count's alone: the outer one's later columns would
    // put chips of its offsets among them.
    for (int i = 1; i <= 10; ++i)
        for (int j = 1; j <= 10; ++j) EXPECT_EQ(CalcState.ChipMap(i, j), atNested.at(i, j)) << i << "," << j;
}

TEST_F(CountTest, TheRadiusIsReadAfreshForEveryColumn)
{
    FakeHost host;
    setGeometry(100000, 0, 1000, 1000);
    const Real48 before = CalcState.EffectiveWaferRadius;
    host.onPump = [](int pump) {
        // Pump 40 follows column 40, so column 41 is the first to use 45 mm. The size stays as it
        // was, so the grid keeps its 100 columns while the circle shrinks.
        if (pump == 40) CalcState.EffectiveWaferRadius = 45.0L;
    };
    CountWholeChips(0, 0, CalcState.NumberOfChips);

    const auto grid = literal::makeGrid48(currentInput(0, 0));
    int32_t expected = 0;
    for (int i = 1; i <= 100; ++i) {
        std::vector<uint8_t> column(100, 0);
        expected += literal::countColumn(grid, i, i <= 40 ? Extended(before) : 45.0L, column.data());
        ASSERT_EQ(0, std::memcmp(column.data(), CalcState.ChipMap.column(i), column.size())) << "column " << i;
    }
    EXPECT_EQ(CalcState.NumberOfChips, expected);
}

TEST_F(CountTest, ColumnsWithoutRowsStillReportAndPump)
{
    FakeHost host;
    // A 200 mm pitch leaves no row on a 100 mm wafer, while the 10 mm pitch still gives ten
    // columns, and each has to report and pump so the window keeps responding.
    setGeometry(100000, 0, 10000, 200000);
    CountWholeChips(0, 0, CalcState.NumberOfChips);
    EXPECT_EQ(CalcState.NumberOfChips, 0);
    EXPECT_EQ(host.calcGauge.size(), 10u);
    EXPECT_EQ(host.pumps, 10);
}

TEST_F(CountTest, RunsSilentlyWithoutAHost)
{
    setGeometry(100000, 0, 1000, 1000);
    // No FakeHost exists here, so gauge, pump and repaint have nowhere to go; the change from
    // OptimizeAbort to Idle must happen all the same.
    CalcState.RunState = OptimizeAbort;
    CountWholeChips(0, 0, CalcState.NumberOfChips);
    EXPECT_EQ(CalcState.NumberOfChips, 7644);
    EXPECT_EQ(CalcState.RunState, Idle);
}

TEST_F(CountTest, AZeroChipSizeIsAFloatingPointFault)
{
    setGeometry(100000, 0, 0, 1000);
    // The counter is set to 0 before the division is tried, so a caller that catches the fault
    // finds 0 and not the old 5.
    CalcState.NumberOfChips = 5;
    EXPECT_THROW(CountWholeChips(0, 0, CalcState.NumberOfChips), EZeroDivide);
    EXPECT_EQ(CalcState.NumberOfChips, 0);
}

} // namespace

// The map a count fills belongs to the grid the count started with: the plot
// may show it, unless something changed while the count ran.
TEST_F(CountTest, ACountMakesTheMapCurrentUnlessTheInputsChangeMeanwhile)
{
    FakeHost host;
    setGeometry(100000, 0, 10000, 10000);
    int32_t chips = 0;

    // Set beforehand, so the false expected after the count can come only from the count.
    CalcState.ClearPlot = true;
    CountWholeChips(0, 0, chips);
    EXPECT_EQ(chips, 60);
    EXPECT_FALSE(CalcState.ClearPlot);

    startCalculate();
    setGeometry(100000, 0, 10000, 10000);
    // Back to 0 for the second run, whose third pump raises the flag. A count that cleared
    // ClearPlot at its end without noticing this would show a map of the old geometry as current.
    host.pumps = 0;
    host.onPump = [](int pump) {
        if (pump == 3) CalcState.ClearPlot = true;  // a chip size typed during the count
    };
    CountWholeChips(0, 0, chips);
    EXPECT_TRUE(CalcState.ClearPlot);

    // A grid the map cannot hold fills nothing: the old map stays stale.
    host.onPump = nullptr;
    // 100 mm over 10 um is about 10000 columns, twice what the map holds. The flag is still set
    // from the step before and must stay so.
    setGeometry(100000, 0, 10, 10);
    CountWholeChips(0, 0, chips);
    EXPECT_EQ(chips, 0);
    EXPECT_TRUE(CalcState.ClearPlot);
}

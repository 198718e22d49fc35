/*
 * Checks how a wafer and its chips map to pixels in a paint box. Each test builds inputs with
 * wafer(), constructs a PlotGeometry for a box size and compares grid counts, line positions, the
 * circle and single cells. Lengths are in micrometres, except the edge loss and effective
 * diameter, which are in millimetres. The tests also fix results that depend on the rounding of
 * stored values.
 */
#include <gtest/gtest.h>

#include <vector>

#include "plotdraw/plotgeometry.h"

using namespace vantle;

namespace {

// The edge loss comes off both sides: 100000 um with 40 mm leaves 100 - 80 = 20 mm.
PlotInputs wafer(int32_t waferUm, int32_t chipUm, int32_t edgeloss = 0)
{
    PlotInputs in;
    in.waferSize = waferUm;
    in.chipSizeX = in.chipSizeY = chipUm;
    in.edgeloss = edgeloss;
    in.effectiveWaferSize = Real48(waferUm * kMilli - 2 * edgeloss);
    return in;
}

// Runs to gridColumns() + 1 inclusive, so 11 columns give 13 positions, the last beyond the box.
std::vector<int32_t> verticalLines(const PlotGeometry& g)
{
    std::vector<int32_t> xs;
    for (int32_t k = 0; k <= g.gridColumns() + 1; ++k) xs.push_back(g.verticalLineX(k));
    return xs;
}

} // namespace

TEST(PlotGeometry, HundredMillimetreWaferWithTenMillimetreChips)
{
    const PlotGeometry g(wafer(100000, 10000), 200, 200);
    EXPECT_LT(g.usableDiameter(), 100000);  // just below, so 11 grid cells and not 12
    EXPECT_EQ(g.gridColumns(), 11);
    EXPECT_EQ(g.gridRows(), 11);
    EXPECT_EQ(g.chipColumns(), 10);
    EXPECT_EQ(g.chipRows(), 10);
    EXPECT_EQ(g.circle(), (CircleBox{18, 182, 200, 0}));
    EXPECT_EQ(verticalLines(g), (std::vector<int32_t>{0, 18, 36, 54, 72, 90, 108, 126, 144, 162, 180, 199, 217}));
    EXPECT_EQ(g.cell(1, 1), (CellRect{19, 163, 36, 180}));
}

TEST(PlotGeometry, HundredFiftyMillimetreWafer)
{
    const PlotGeometry g(wafer(150000, 15000), 200, 200);
    // Ten whole pitches of 15 mm fit here, plus two, whereas the wafer above falls just short of
    // its tenth.
    EXPECT_EQ(g.gridColumns(), 12);
    EXPECT_EQ(g.chipColumns(), 10);
    EXPECT_EQ(g.circle(), (CircleBox{17, 183, 183, 17}));
    EXPECT_EQ(verticalLines(g),
              (std::vector<int32_t>{0, 16, 33, 49, 66, 82, 99, 116, 132, 149, 165, 182, 199, 215}));
    EXPECT_EQ(g.cell(1, 1), (CellRect{17, 166, 33, 182}));
    EXPECT_EQ(g.cell(10, 10), (CellRect{166, 17, 182, 33}));
    for (int32_t k = 0; k <= g.gridRows() + 1; ++k)
        EXPECT_EQ(g.horizontalLineY(k), verticalLines(g)[k]) << k;

    const PlotGeometry smaller(wafer(150000, 10000), 200, 200);
    EXPECT_EQ(smaller.gridColumns(), 17);
    EXPECT_EQ(smaller.chipColumns(), 15);
}

TEST(PlotGeometry, OffsetMovesTheCircleAndUnequalChipsStretchIt)
{
    PlotInputs in = wafer(100000, 10000);
    in.offsetX = 5000;
    in.chipSizeY = 20000;
    const PlotGeometry g(in, 200, 100);
    EXPECT_EQ(g.gridRows(), 6);
    // Left edge one pitch less the offset from the origin: 5000 of 110000 um.
    EXPECT_EQ(g.circle().x1, 9);
    // The right edge is at 5000 + 100000 of 110000 um, which is 190.9 of 200 pixels.
    EXPECT_EQ(g.circle().x2, 191);
    // Bottom edge 20000 of 120000 um above the box's bottom.
    EXPECT_EQ(g.circle().y1, 83);
    EXPECT_EQ(g.circle().y2, 0);
}

TEST(PlotGeometry, EdgelossBeyondTheRadiusLeavesNoGrid)
{
    // grid may be zero or negative, so hasGrid has to be checked before the circle is asked for.
    struct Case { int32_t edgeloss; int32_t grid; bool hasGrid; };
    // 100 mm wafer, 10 mm chips: the usable diameter is 100 - 2 x edge loss mm.
    const Case cases[] = {{40, 3, true}, {55, 1, true}, {60, 0, false}, {70, -2, false}};
    // With 60 mm the diameter is -20 mm, or -2 pitches, and the two added cells bring the count to
    // 0. With 55 mm it is -10 mm and one cell remains.
    for (const auto& c : cases) {
        const PlotGeometry g(wafer(100000, 10000, c.edgeloss), 200, 200);
        EXPECT_EQ(g.gridColumns(), c.grid) << c.edgeloss;
        EXPECT_EQ(g.hasGrid(), c.hasGrid) << c.edgeloss;
        if (g.hasGrid()) {
            EXPECT_NO_THROW(g.circle());
        }
    }
}

TEST(PlotGeometry, ChipColumnsFollowTheStoredPitch)
{
    // The pitch is stored as a 48-bit real before dividing; unrounded, each would give one more or one less.
    struct Case { int32_t waferUm; int32_t chipUm; int32_t columns; };
    // 50800 / 2540 is exactly 20, yet the stored values give 19, while 1300 / 325 keeps its 4.
    const Case cases[] = {{50800, 2540, 19}, {1000, 100, 9}, {1300, 325, 4}};
    for (const Case& c : cases)
        EXPECT_EQ(PlotGeometry(wafer(c.waferUm, c.chipUm), 200, 200).chipColumns(), c.columns) << c.waferUm << " " << c.chipUm;
    // About 5000 chips across still fit the map; about 6000 do not.
    EXPECT_TRUE(PlotGeometry(wafer(500000, 100), 200, 200).chipsFitMap());
    EXPECT_FALSE(PlotGeometry(wafer(600000, 100), 200, 200).chipsFitMap());
}

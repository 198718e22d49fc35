/*
 * Pins down the values derived from wafer, chip, step and yield inputs, with expected results
 * small enough to work out by hand. Most cases sit on a rounding tie, a limit or a zero divisor.
 * Lengths are mostly micrometres, but windowWaferOutline takes its edge loss in whole millimetres
 * while waferOutline takes micrometres. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include "calc/derivedvalues.h"
#include "engine/waferoutline.h"
#include "platform/errors.h"

using namespace vantle;

TEST(DerivedValues, EdgelossLimitIsTheRadiusInExtendedPrecision)
{
    // 0.0005 lies just below its value: 61.5 and 1.5 round down, an exact 2.5 to even.
    struct Case { int32_t um; int32_t limit; };
    // An exact half would go to the even 62 and 2 in the first two rows, so these fail if the
    // product loses its extended precision. 76200 and 50800 give 38.1 and 25.4, no ties.
    const Case cases[] = {{123000, 61}, {3000, 1}, {5000, 2}, {100000, 50}, {76200, 38}, {50800, 25}};
    for (const auto& c : cases) EXPECT_EQ(edgelossLimit(c.um), c.limit) << c.um;
}

TEST(DerivedValues, GridFitsChipMapUpToExactly5000)
{
    // Millimetres over micrometres: 100 mm in 20 um chips is 100000 / 20 = 5000 cells, the last
    // count that fits. One axis over the limit is enough to refuse, as 2 um gives 50000, and so is
    // a zero chip size.
    EXPECT_TRUE(gridFitsChipMap(100, 20, 20));
    EXPECT_FALSE(gridFitsChipMap(300, 20, 20));
    EXPECT_FALSE(gridFitsChipMap(100, 2, 1000));
    EXPECT_TRUE(gridFitsChipMap(100, 25, 25));
    EXPECT_FALSE(gridFitsChipMap(100, 1000, 0));
    EXPECT_FALSE(gridFitsChipMap(100, 0, 1000));
    EXPECT_FALSE(gridFitsChipMap(100.0004L, 20, 20));  // any fraction above 5000
}

TEST(DerivedValues, OptPointsAreOneLessThanTheOffsetsTried)
{
    // Offsets run from 0 up to the chip size in each axis: (1000/100 + 1) squared is 121, less one
    // gives 120. Steps of 300 and 1000 give 4 * 2 - 1 = 7. A step beyond the chip leaves a single
    // offset, hence 0.
    EXPECT_EQ(optPointsText(1000, 1000, 100, 100), "120");
    EXPECT_EQ(optPointsText(1000, 1000, 300, 1000), "7");
    EXPECT_EQ(optPointsText(1000, 1000, 2000, 2000), "0");
    EXPECT_EQ(optPointsText(1000, 1000, 0, 100), std::nullopt);
    EXPECT_EQ(optPointsText(1000, 1000, 100, 0), std::nullopt);
}

TEST(DerivedValues, YieldTruncatesTheCount)
{
    EXPECT_EQ(yieldedCountText(7644, 100), "7644");
    EXPECT_EQ(yieldedCountText(60, 85), "51");
    // 1234 * 85 / 100 is 1048.9, which rounding would turn into 1049.
    EXPECT_EQ(yieldedCountText(1234, 85), "1048");
    EXPECT_EQ(yieldedCountText(7644, 0), "0");
    // The product is formed before the division: 25000000 * 100 exceeds INT32_MAX, though the
    // final count would fit.
    EXPECT_THROW(yieldedCountText(25000000, 100), EIntOverflow);
}

TEST(DerivedValues, ChipAreaAndRatioTexts)
{
    // The last two arguments are the field width and the decimals, so the leading blanks are part
    // of the result.
    EXPECT_EQ(chipAreaText(2000000, 6, 2), "  2.00");
    EXPECT_EQ(chipAreaText(1000000, 6, 3), " 1.000");
    EXPECT_EQ(chipRatio(1000, 2000), 2);
    EXPECT_EQ(chipRatio(1000, 0), 0);
    // The ratio is Y over X, so a zero X has no result while a zero Y is simply 0.
    EXPECT_EQ(chipRatio(0, 1000), std::nullopt);
}

TEST(DerivedValues, UsableWaferSizeAndArea)
{
    struct Case { int32_t um, edgeloss; const char* size; const char* area; int64_t shownUm; };
    // 76.8 mm less 3 mm each side is 70.8, shown as 71, yet the area comes from the unrounded
    // radius 35.4: 3937, where 35.5 would give 3959. An edge loss beyond the radius gives a
    // negative size, but squaring the radius of -10 still yields 314.
    const Case cases[] = {{100000, 0, "100", "7854", 100000}, {100000, 10, "80", "5027", 80000},
                          {76800, 3, "71", "3937", 71000}, {100000, 60, "-20", "314", -20000}};
    for (const auto& c : cases) {
        // As the window derives them.
        const WaferOutline w = windowWaferOutline(c.um, c.edgeloss);
        EXPECT_EQ(usableSizeText(w.usableSize), c.size) << c.um << " " << c.edgeloss;
        EXPECT_EQ(usableAreaText(w.usableRadius), c.area) << c.um << " " << c.edgeloss;
        const WaferOutline inUm = waferOutline(c.um, c.edgeloss * 1000);
        EXPECT_EQ(shownUsableSizeUm(inUm, c.edgeloss * 1000), c.shownUm) << c.um << " " << c.edgeloss;
        EXPECT_EQ(usableAreaText(inUm.usableRadius), c.area) << c.um << " " << c.edgeloss;
    }
    EXPECT_THROW(windowWaferOutline(100000, INT32_MAX), EIntOverflow);
    // Twice the edge loss must fit in 32 bits: INT32_MAX / 2 doubles to 2147483646, and one more
    // overflows.
    EXPECT_THROW(windowWaferOutline(100000, INT32_MAX / 2 + 1), EIntOverflow);
    EXPECT_NO_THROW(windowWaferOutline(100000, INT32_MAX / 2));

    // Whole millimetres of edge loss show as the window shows them; a finer
    // one shows the diameter the count uses.
    struct UmCase { int32_t um, edgeUm; int64_t shownUm; };
    // 101600 less 2 * 1000 is 99600 and shows as 100000, whereas 101400 less 2 * 500 stays 100400
    // because half a millimetre is not whole.
    for (const UmCase& c : {UmCase{150000, 3000, 144000}, UmCase{101600, 1000, 100000}, UmCase{150000, 2250, 145500},
                            UmCase{150000, 2001, 145998}, UmCase{101400, 500, 100400}, UmCase{100000, 50000, 0}})
        EXPECT_EQ(shownUsableSizeUm(waferOutline(c.um, c.edgeUm), c.edgeUm), c.shownUm) << c.um << " " << c.edgeUm;
}

TEST(DerivedValues, OffsetFromTheWaferCentre)
{
    // The usable radius less the grid offset, modulo the pitch: 50000 leaves 2000 after 16 pitches
    // of 3000.
    EXPECT_EQ(centreOffset(100000, 0, 3000, 0), 2000);
    EXPECT_EQ(centreOffset(100000, 0, 3000, 2500), 2500);  // -500 wraps by one pitch
    EXPECT_EQ(centreOffset(100000, 0, 1000, 0), 0);
    EXPECT_EQ(centreOffset(100000, 0, 3000, 3000), 2000);
    EXPECT_EQ(centreOffset(100000, 0, 0, 0), std::nullopt);
    EXPECT_EQ(centreOffsetText(100000, 0, 1000, 1000, 0, 0), "(0,0)");
    EXPECT_EQ(centreOffsetText(100000, 0, 3000, 1000, 2500, 300), "(2500,700)");
    EXPECT_EQ(centreOffsetText(100000, 0, 0, 1000, 0, 0), "");
    // Half a micrometre rounds to even.
    EXPECT_EQ(centreOffset(100001, 0, 3000, 0), 2000);
    // 100003 / 2 is 50001.5, which goes to 50002; truncation would give 2001 here.
    EXPECT_EQ(centreOffset(100003, 0, 3000, 0), 2002);
}

TEST(DerivedValues, OffsetFromTheWaferCentreFollowsTheEdgeLoss)
{
    // The grid starts at the usable circle: a street crossing or a die centre
    // on the wafer centre stays there at any edge loss.
    for (const int32_t edgeUm : {0, 1000, 2500, 3000, 5000, 47000}) {
        SCOPED_TRACE(edgeUm);
        // With 3000 um edge loss the usable radius is 147000, so street is 7000 and cancels the
        // remainder. Adding half a pitch gives die 2000, which leaves 5000, the middle of a cell.
        const int32_t street = (150000 - edgeUm) % 10000;
        const int32_t die = (150000 - edgeUm + 5000) % 10000;
        EXPECT_EQ(centreOffset(300000, edgeUm, 10000, street), 0);
        EXPECT_EQ(centreOffset(300000, edgeUm, 10000, die), 5000);
        const int32_t dieOf7000 = (150000 - edgeUm + 3500) % 7000;
        EXPECT_EQ(centreOffsetText(300000, edgeUm, 10000, 7000, street, dieOf7000), "(0,3500)");
    }
    // The window's whole millimetres: 49 mm from the usable corner to the centre.
    EXPECT_EQ(centreOffsetText(100000, 1000, 3000, 1000, 2500, 0), "(1500,0)");
}

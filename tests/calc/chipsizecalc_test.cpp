/*
 * Tables of inputs and expected results check the arithmetic behind a chip's width and height,
 * without a window. Texts are parsed to an area or a ratio, an area is scaled from mm2 to um2, and
 * roots give X and Y. The last test goes from whole mm2 and a ratio text to both sizes in one
 * call.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "calc/chipsizecalc.h"
#include "platform/errors.h"

using namespace vantle;

TEST(ChipSizeCalc, AreaIsAWholeNumber)
{
    struct Case { const char* text; std::optional<int32_t> value; };
    // Leading blanks and a sign are accepted and $ starts a hexadecimal number, but one trailing
    // blank spoils the text.
    const Case cases[] = {{"8", 8}, {"  25", 25}, {"+3", 3}, {"-4", -4}, {"$10", 16}, {"0", 0},
                          {"0.5", std::nullopt}, {"  3.00", std::nullopt}, {"8 ", std::nullopt},
                          {"", std::nullopt}, {"1e3", std::nullopt}, {"x", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(parseAreaText(c.text), c.value) << c.text;
}

TEST(ChipSizeCalc, RatioIsADecimalReal)
{
    struct Case { const char* text; std::optional<Extended> value; };
    // Too small an exponent reads as 0, too large a one as no value. The comparison is exact,
    // hence the L on fractions a double would round differently.
    const Case cases[] = {
        {"2.000", 2}, {" 0.333", 0.333L}, {"1", 1}, {"-1.5", -1.5L}, {"+2", 2}, {"1.5E0", 1.5L},
        {"2e-1", 0.2L}, {"25E+1", 250}, {".5", 0.5L}, {"5.", 5}, {"1e-99999", 0},
        {"1e", std::nullopt}, {"e5", std::nullopt}, {"abc", std::nullopt}, {"1.0 ", std::nullopt},
        {"", std::nullopt}, {".", std::nullopt}, {"-", std::nullopt}, {"1,5", std::nullopt},
        {"1e99999", std::nullopt}, {"1.2.3", std::nullopt}, {"0x10", std::nullopt}, {"inf", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parseRatioText(c.text), c.value) << c.text;
}

TEST(ChipSizeCalc, SizesFromAreaAndRatio)
{
    struct Case { Extended area, ratio; ChipSizes sizes; };
    // The ratio is Y over X: 8000000 um2 at 2 gives sqrt(8000000 / 2) = 2000 and sqrt(8000000 x 2)
    // = 4000.
    const Case cases[] = {
        {8000000, 2, {2000, 4000}},
        {25000000, 1, {5000, 5000}},
        {1000000, 1, {1000, 1000}},
        // The displayed 0.333 as a 48-bit real: 3001.501 and 999.4999.
        {3000000, Real48(0.333L), {3002, 999}},
    };
    for (const auto& c : cases) EXPECT_EQ(chipSizesFor(c.area, c.ratio), c.sizes) << static_cast<double>(c.area);
}

TEST(ChipSizeCalc, AreaOf2148SquareMillimetresOverflows)
{
    // The result must fit 32 bits signed, at most 2147483647; 2148 mm2 would be 2148000000 um2.
    EXPECT_EQ(areaFromSquareMillimetres(2147), 2147000000);
    EXPECT_THROW(areaFromSquareMillimetres(2148), EIntOverflow);
}

TEST(ChipSizeCalc, SizesFromSquareMillimetresAndRatioText)
{
    const std::tuple<int32_t, const char*, WideChipSizes> cases[] = {
        {8, "2.000", {2000, 4000}},
        {25, "1", {5000, 5000}},
        {1, "1", {1000, 1000}},
        {3, "0.333", {3002, 999}},  // sqrt(3000000 / 0.333) = 3001.501, sqrt(3000000 x 0.333) = 999.4999
        {50, "0.50", {10000, 5000}},
        // Areas the window's field does not hold: up to a chip as large as a wafer.
        {2148, "1", {46347, 46347}},  // sqrt(2148000000) = 46346.5
        {858, "1.269", {26002, 32997}},
        {90000, "1", {300000, 300000}},
        {1067328900, "0.25", {65340000, 16335000}},  // beyond 32 bits in um2
    };
    for (const auto& [area, ratio, size] : cases) EXPECT_EQ(chipSizesForArea(area, ratio), size) << area << " " << ratio;
}

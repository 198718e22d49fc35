/*
 * Checks the conversions between numbers and text, and the wording of the runtime errors. Most
 * cases sit in tables of an input and its exact result, so a new rule is usually one more row.
 * Parsing reports bad input as an empty optional, not as an exception.
 */
#include <gtest/gtest.h>

#include "platform/errors.h"
#include "platform/intparse.h"
#include "platform/numformat.h"

using namespace vantle;

TEST(FormatFixed, WidthsAndRounding)
{
    // w is the least width, filled with blanks on the left, and d the number of decimals. 1.0 with
    // 3 decimals takes five characters, so width 6 adds one blank and width 4 changes nothing.
    struct Case { Extended v; int w, d; const char* text; };
    const Case cases[] = {
        {1.0L, 6, 3, " 1.000"},
        {1.0L, 4, 3, "1.000"},
        {2000000 * kMicro, 6, 2, "  2.00"},
        {2.0L, 6, 3, " 2.000"},
        {8.0L, 6, 2, "  8.00"},
        {0.125L, 0, 2, "0.13"},           // half away from zero
        {-0.125L, 0, 2, "-0.13"},
        {2.675L, 0, 2, "2.68"},           // 18 digits first: 2.67500000000000000
        {0.0049L, 6, 2, "  0.00"},
        {-0.001L, 0, 2, "-0.00"},         // a negative value that rounds to zero keeps its sign
        {-0.001L, 6, 2, " -0.00"},
        {-0.0049L, 0, 0, "-0"},
        {-0.0L, 5, 1, "  0.0"},           // negative zero is not below zero
        {999.996L, 0, 2, "1000.00"},
        {123456789.0L, 4, 1, "123456789.0"},  // never cut
        {0.5L, 0, 0, "1"},
        {0.0L, 5, 1, "  0.0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatFixed(c.v, c.w, c.d), c.text) << static_cast<double>(c.v);
}

TEST(IntToStr, PlainDecimal)
{
    EXPECT_EQ(intToStr(-42), "-42");
    EXPECT_EQ(intToStr(7644), "7644");
}

TEST(ParseInteger, Grammar)
{
    struct Case { const char* text; std::optional<int32_t> value; };
    // Leading blanks are skipped, but tabs and trailing blanks are refused. Hex digits may fill
    // all 32 bits, so $FFFFFFFF wraps to -1, while a 33rd bit is refused. Decimal input must fit
    // the signed range, with the sign counted: 2147483648 fails only without its minus.
    const Case cases[] = {
        {"123", 123}, {"  123", 123}, {"+5", 5}, {"-5", -5}, {"$3E8", 1000}, {"$ff", 255},
        {"$FFFFFFFF", -1}, {"-$10", -16}, {"2147483647", 2147483647}, {"-2147483648", INT32_MIN},
        {"", std::nullopt}, {"-", std::nullopt}, {"12 ", std::nullopt}, {"1.5", std::nullopt},
        {"2147483648", std::nullopt}, {"$", std::nullopt}, {"$1FFFFFFFF", std::nullopt},
        {"\t1", std::nullopt}, {"1e3", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parseInteger(c.text), c.value) << c.text;
    // The option refuses only the sign before "$"; unsigned hex still parses, as the next line
    // shows.
    EXPECT_EQ(parseInteger("-$10", IntSyntax{.signBeforeHex = false}), std::nullopt);
    EXPECT_EQ(parseInteger("$10", IntSyntax{.signBeforeHex = false}), 16);
}

TEST(Errors, RuntimeMessages)
{
    EXPECT_EQ(ERangeError().message(), "Range check error");
    EXPECT_EQ(EListError(3).message(), "List index out of bounds (3)");
    EXPECT_EQ(EFCreateError("/x/y.gif").message(), "Cannot create file /x/y.gif");
    EXPECT_EQ(EWriteError().message(), "Stream write error");
    EXPECT_EQ(EIniFileException("/a/b.ini").message(), "Unable to write to /a/b.ini");
    EXPECT_EQ(EInOutError(5).message(), "File access denied");
}

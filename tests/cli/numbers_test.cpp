/*
 * Checks how command-line text becomes numbers, lengths, pairs, lists, ranges and options, and how
 * lengths are written back as millimetres. Accepted inputs are compared by value, refused ones by
 * their full message, so rewording an error in the parsers means changing the tables here. Lengths
 * end up as whole micrometres whichever unit they were typed in. The option name passed to a
 * parser matters for its messages, which begin with it.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "cli/args.h"
#include "cli/lengths.h"
#include "cli/numbers.h"
#include "cli/usageerror.h"

using namespace vantle;
using namespace vantle::cli;

namespace {

// Runs f and hands back the text of the EUsage it throws. An f that returns normally yields a
// marker that matches no expected message, so a missing error shows up as a failed comparison.
// Other exception types pass through and fail the test.
std::string usageMessage(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EUsage& e) {
        return e.message();
    }
    return "(no error)";
}

TEST(Numbers, WholeNumbers)
{
    EXPECT_EQ(parseWhole("1000", "--x"), 1000);
    EXPECT_EQ(parseWhole("-5", "--x"), -5);
    // The form is judged, not the value: 5.0 is refused although it is whole, and so are a plus
    // sign and blanks on either side.
    for (const char* bad : {"", "-", "+5", " 5", "5 ", "1e3", "0x10", "$10", "5.0", "abc"})
        EXPECT_EQ(usageMessage([&] { parseWhole(bad, "--edge"); }),
                  "--edge: \"" + std::string(bad) + "\" is not a whole number");
    // Well-formed digits, so the complaint is about size rather than form.
    EXPECT_EQ(usageMessage([] { parseWhole("99999999999", "--edge"); }), "--edge: \"99999999999\" is too large");
}

TEST(Numbers, TenthsOfAMillimetre)
{
    // A trailing zero costs no precision: 50.80 becomes 508, while 76.25 would need half a tenth
    // and is refused rather than rounded.
    const std::pair<const char*, int32_t> good[] = {{"100", 1000}, {"76.8", 768}, {"50.80", 508}, {"0.1", 1}};
    for (const auto& [text, tenths] : good) EXPECT_EQ(parseTenths(text, "--wafer"), tenths) << text;
    EXPECT_EQ(usageMessage([] { parseTenths("76.25", "--wafer"); }), "--wafer: \"76.25\" is finer than 0.1 mm");
    // A point needs digits on both sides, and neither a sign nor a unit is accepted here.
    for (const char* bad : {"", ".", ".5", "7.", "-100", "1,5", "100mm"})
        EXPECT_EQ(usageMessage([&] { parseTenths(bad, "--wafer"); }),
                  "--wafer: \"" + std::string(bad) + "\" is not a decimal number");
}

TEST(Numbers, LengthsInEitherUnit)
{
    using U = LengthUnit;
    // The unit in the middle applies just to text without a suffix: "2500um" stays 2500 even where
    // bare numbers are millimetres. Signs are accepted, so a caller that needs a positive length
    // has to check for itself. "80.000um" passes because its fraction is zero.
    const std::tuple<const char*, U, int32_t> good[] = {
        {"1500", U::Micrometre, 1500}, {"1500um", U::Micrometre, 1500}, {"1.5mm", U::Micrometre, 1500},
        {"2.5", U::Millimetre, 2500},  {"2500um", U::Millimetre, 2500},  {"2.500mm", U::Millimetre, 2500},
        {"0.001", U::Millimetre, 1},   {"80.000um", U::Micrometre, 80},  {"0", U::Millimetre, 0},
        {"-1", U::Millimetre, -1000},  {"2147483647um", U::Micrometre, INT32_MAX},
    };
    for (const auto& [text, bare, um] : good) EXPECT_EQ(parseLength(text, "--edge", bare), um) << text;
    // Bare numbers are millimetres in this table, so "2.5004" means 2500.4 um. The range is tested
    // after conversion: 2147484 mm is 2147484000 um, just 353 above INT32_MAX.
    const std::pair<const char*, const char*> bad[] = {
        {"2.5004", "--edge: \"2.5004\" is not a whole number of micrometres"},
        {"1.5um", "--edge: \"1.5um\" is not a whole number of micrometres"},
        {"2147483648um", "--edge: \"2147483648um\" is too large"},
        {"2147484mm", "--edge: \"2147484mm\" is too large"},
        {"99999999999999", "--edge: \"99999999999999\" is too large"},
        {"", "--edge: \"\" is not a length in um or mm"},
        {"mm", "--edge: \"mm\" is not a length in um or mm"},
        {"2 mm", "--edge: \"2 mm\" is not a length in um or mm"},
        {"2cm", "--edge: \"2cm\" is not a length in um or mm"},
        {"1e3", "--edge: \"1e3\" is not a length in um or mm"},
        {".5", "--edge: \".5\" is not a length in um or mm"},
    };
    for (const auto& [text, message] : bad)
        EXPECT_EQ(usageMessage([&text = text] { parseLength(text, "--edge", U::Millimetre); }), message) << text;
}

TEST(Numbers, MicrometresAsMillimetresWithoutTrailingZeros)
{
    // Zeros are cut from the fraction alone: 76200 gives 76.2 and 3000 loses its point too, but
    // 32670000 keeps the zero of 32670. The sign must survive a whole part of zero, as in -0.001.
    const std::pair<int64_t, const char*> cases[] = {
        {0, "0"},       {1, "0.001"},  {10, "0.01"},        {100, "0.1"},        {2500, "2.5"},
        {3000, "3"},    {76200, "76.2"}, {123456, "123.456"}, {32670000, "32670"}, {-2500, "-2.5"},
        {-1, "-0.001"},
    };
    for (const auto& [um, text] : cases) EXPECT_EQ(millimetreText(um), text) << um;
}

TEST(Numbers, PairsAndSizeLists)
{
    using P = std::pair<int32_t, int32_t>;
    // A unit after Y covers a bare X as well, so "1.5x3mm" is 1500 by 3000, while two units are
    // each taken on their own. A single length stands for both axes.
    const std::pair<const char*, P> pairs[] = {
        {"1000x2000", {1000, 2000}}, {"1000,2000", {1000, 2000}}, {"300", {300, 300}},
        {"1.5x3mm", {1500, 3000}},   {"1500x3000um", {1500, 3000}}, {"1.5mm,3000um", {1500, 3000}},
        {"0.5,0.5mm", {500, 500}},   {"0.08mm", {80, 80}},           {"26X33mm", {26000, 33000}},
        {"1000X2000", {1000, 2000}},
    };
    for (const auto& [text, expected] : pairs)
        EXPECT_EQ(parseLengthPair(text, "--chip", LengthUnit::Micrometre), expected) << text;
    EXPECT_EQ(usageMessage([] { parseLengthPair("1,2,3", "--offset", LengthUnit::Micrometre); }),
              "--offset: \"1,2,3\" is not two lengths X,Y");
    // Either separator may be used, but together they still make three parts.
    EXPECT_EQ(usageMessage([] { parseLengthPair("1x2,3", "--offset", LengthUnit::Micrometre); }),
              "--offset: \"1x2,3\" is not two lengths X,Y");
    // An empty Y is passed on as a length, so the message is the one for a bad length and quotes
    // the whole text.
    EXPECT_EQ(usageMessage([] { parseLengthPair("1000x", "--chip", LengthUnit::Micrometre); }),
              "--chip: \"1000x\" is not a length in um or mm");
    EXPECT_EQ(usageMessage([] { parseLengthPair("1x2X3", "--chip", LengthUnit::Micrometre); }),
              "--chip: \"1x2X3\" is not two lengths X,Y");
    // A unit on X alone would leave Y in the bare unit, a thousand times off.
    const std::tuple<const char*, const char*, const char*> xOnly[] = {
        {"1mm,2", "--offset",
         "--offset: \"1mm,2\" has a unit on X only; write it after Y too (\"1mm,2mm\") or after Y alone (\"1,2mm\")"},
        {"10mmx10", "--chip",
         "--chip: \"10mmx10\" has a unit on X only; write it after Y too (\"10mmx10mm\") or after Y alone (\"10x10mm\")"},
        {"80umX100", "--scribe",
         "--scribe: \"80umX100\" has a unit on X only; write it after Y too (\"80umX100um\") or after Y alone (\"80X100um\")"},
    };
    // The suggested spellings keep the separator as typed, including a capital X, so they can be
    // pasted back.
    for (const auto& [text, option, message] : xOnly)
        EXPECT_EQ(usageMessage([&] { parseLengthPair(text, option, LengthUnit::Micrometre); }), message);
    // The comma separates sizes here, so X and Y need an x between them. The mm of "5x5mm" stays
    // with its own entry: "3X4" is still 3 by 4 um.
    const auto sizes = parseSizeList("1000x2000,5x5mm,3X4", "--chips");
    EXPECT_EQ(sizes, (std::vector<std::pair<int32_t, int32_t>>{{1000, 2000}, {5000, 5000}, {3, 4}}));
    EXPECT_EQ(usageMessage([] { parseSizeList("1000x2000,5mmx5", "--chips"); }),
              "--chips: \"5mmx5\" has a unit on X only; write it after Y too (\"5mmx5mm\") or after Y alone (\"5x5mm\")");
    // Unlike parseLengthPair, a list does not read a single length as a square.
    EXPECT_EQ(usageMessage([] { parseSizeList("1000x2000,5000", "--chips"); }),
              "--chips: \"5000\" is not a chip size XxY");
}

TEST(Numbers, RangesStepWithoutDrift)
{
    // From 0.5 to 2.0 is 150 steps of 0.01, hence 151 values with both ends. The texts take the
    // decimals of the finest part, here the step, and entry 37 is 0.50 + 0.37; accumulated binary
    // fractions could lose the last value or alter a text.
    const std::vector<Decimal> r = parseRange("0.5:2.0:0.01", "--ratio");
    ASSERT_EQ(r.size(), 151u);
    EXPECT_EQ(r.front().text(), "0.50");
    EXPECT_EQ(r[37].text(), "0.87");
    EXPECT_EQ(r.back().text(), "2.00");
    // The end need not be hit: 1, 1.3, 1.6, 1.9, and the next value, 2.2, is past 2.
    EXPECT_EQ(parseRange("1:2:0.3", "--ratio").back().text(), "1.9");
    EXPECT_EQ(parseRange("1:1:1", "--ratio").size(), 1u);
    // Negative numbers are parsed and then refused for their range, so "-1" and "-x" get different
    // messages. The last row would make 100000000 values, well over the limit.
    const std::pair<const char*, const char*> bad[] = {
        {"0.5:2.0", "--ratio: \"0.5:2.0\" is not a range FROM:TO:STEP"},
        {"0:2:1", "--ratio: the range must start above 0"},
        {"1:2:0", "--ratio: the step must be above 0"},
        {"2:1:0.1", "--ratio: the range ends before it starts"},
        {"1:x:1", "--ratio: \"x\" is not a decimal number"},
        {"-1:2:1", "--ratio: the range must start above 0"},
        {"1:2:-0.5", "--ratio: the step must be above 0"},
        {"1:2:-x", "--ratio: \"-x\" is not a decimal number"},
        {"0.000001:100:0.000001", "--ratio: more than 100000 values"},
    };
    for (const auto& [text, message] : bad) EXPECT_EQ(usageMessage([&text = text] { parseRange(text, "--ratio"); }), message);
}

TEST(Numbers, ArgumentsAreOptionsTheCommandKnows)
{
    // The false marks an option that takes no value; --wafer leaves it out and so expects one.
    const std::vector<OptionSpec> specs = {{"--wafer"}, {"--json", false}};
    // Both spellings of a value are mixed on purpose, so the last one has to win across "--wafer
    // 150" and "--wafer=200".
    const ParsedArgs a = parseArgs({"--wafer", "150", "--json", "--wafer=200"}, specs, "count");
    EXPECT_EQ(a.value("--wafer"), "200");  // the last one counts
    EXPECT_TRUE(a.has("--json"));
    EXPECT_FALSE(a.has("--csv"));
    // Options are checked against the specs of the given command, and its name goes into the help
    // hint. The message for a value on a flag carries no such hint.
    const std::pair<std::vector<std::string>, const char*> bad[] = {
        {{"--gif", "x"}, "unknown option \"--gif\" for count (see vantle-cli count --help)"},
        {{"150"}, "unexpected argument \"150\" (see vantle-cli count --help)"},
        {{"--wafer"}, "--wafer needs a value (see vantle-cli count --help)"},
        {{"--json=1"}, "--json takes no value"},
    };
    for (const auto& [args, message] : bad) EXPECT_EQ(usageMessage([&, &args = args] { parseArgs(args, specs, "count"); }), message);
}

} // namespace

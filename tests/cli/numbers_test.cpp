#include <gtest/gtest.h>

#include "cli/args.h"
#include "cli/numbers.h"
#include "cli/usageerror.h"

using namespace vantle;
using namespace vantle::cli;

namespace {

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
    for (const char* bad : {"", "-", "+5", " 5", "5 ", "1e3", "0x10", "$10", "5.0", "abc"})
        EXPECT_EQ(usageMessage([&] { parseWhole(bad, "--edge"); }),
                  "--edge: \"" + std::string(bad) + "\" is not a whole number");
    EXPECT_EQ(usageMessage([] { parseWhole("99999999999", "--edge"); }), "--edge: \"99999999999\" is too large");
}

TEST(Numbers, TenthsOfAMillimetre)
{
    const std::pair<const char*, int32_t> good[] = {{"100", 1000}, {"76.8", 768}, {"50.80", 508}, {"0.1", 1}};
    for (const auto& [text, tenths] : good) EXPECT_EQ(parseTenths(text, "--wafer"), tenths) << text;
    EXPECT_EQ(usageMessage([] { parseTenths("76.25", "--wafer"); }), "--wafer: \"76.25\" is finer than 0.1 mm");
    for (const char* bad : {"", ".", ".5", "7.", "-100", "1,5", "100mm"})
        EXPECT_EQ(usageMessage([&] { parseTenths(bad, "--wafer"); }),
                  "--wafer: \"" + std::string(bad) + "\" is not a decimal number");
}

TEST(Numbers, PairsAndSizeLists)
{
    EXPECT_EQ(parsePair("1000x2000", 'x', "--chip"), std::make_pair(1000, 2000));
    EXPECT_EQ(parsePair("300", ',', "--step"), std::make_pair(300, 300));
    EXPECT_EQ(usageMessage([] { parsePair("1,2,3", ',', "--offset"); }), "--offset: \"1,2,3\" is not two numbers X,Y");
    EXPECT_EQ(usageMessage([] { parsePair("1000x", 'x', "--chip"); }), "--chip: \"\" is not a whole number");
    const auto sizes = parseSizeList("1000x2000,5000x5000", "--chips");
    EXPECT_EQ(sizes, (std::vector<std::pair<int32_t, int32_t>>{{1000, 2000}, {5000, 5000}}));
    EXPECT_EQ(usageMessage([] { parseSizeList("1000x2000,5000", "--chips"); }),
              "--chips: \"5000\" is not a chip size XxY");
}

TEST(Numbers, RangesStepWithoutDrift)
{
    const std::vector<Decimal> r = parseRange("0.5:2.0:0.01", "--ratio");
    ASSERT_EQ(r.size(), 151u);
    EXPECT_EQ(r.front().text(), "0.50");
    EXPECT_EQ(r[37].text(), "0.87");
    EXPECT_EQ(r.back().text(), "2.00");
    EXPECT_EQ(parseRange("1:2:0.3", "--ratio").back().text(), "1.9");
    EXPECT_EQ(parseRange("1:1:1", "--ratio").size(), 1u);
    const std::pair<const char*, const char*> bad[] = {
        {"0.5:2.0", "--ratio: \"0.5:2.0\" is not a range FROM:TO:STEP"},
        {"0:2:1", "--ratio: the range must start above 0"},
        {"1:2:0", "--ratio: the step must be above 0"},
        {"2:1:0.1", "--ratio: the range ends before it starts"},
        {"1:x:1", "--ratio: \"x\" is not a decimal number"},
        {"0.000001:100:0.000001", "--ratio: more than 100000 values"},
    };
    for (const auto& [text, message] : bad) EXPECT_EQ(usageMessage([&] { parseRange(text, "--ratio"); }), message);
}

TEST(Numbers, ArgumentsAreOptionsTheCommandKnows)
{
    const std::vector<OptionSpec> specs = {{"--wafer"}, {"--json", false}};
    const ParsedArgs a = parseArgs({"--wafer", "150", "--json", "--wafer=200"}, specs, "count");
    EXPECT_EQ(a.value("--wafer"), "200");  // the last one counts
    EXPECT_TRUE(a.has("--json"));
    EXPECT_FALSE(a.has("--csv"));
    const std::pair<std::vector<std::string>, const char*> bad[] = {
        {{"--gif", "x"}, "unknown option \"--gif\" for count (see vantle-cli count --help)"},
        {{"150"}, "unexpected argument \"150\" (see vantle-cli count --help)"},
        {{"--wafer"}, "--wafer needs a value (see vantle-cli count --help)"},
        {{"--json=1"}, "--json takes no value"},
    };
    for (const auto& [args, message] : bad) EXPECT_EQ(usageMessage([&] { parseArgs(args, specs, "count"); }), message);
}

} // namespace

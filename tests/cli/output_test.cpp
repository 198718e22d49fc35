#include <gtest/gtest.h>

#include "cli/logrecord.h"
#include "cli/output.h"
#include "planning/reports.h"

using namespace vantle;
using namespace vantle::cli;

namespace {

TEST(Output, LogRecordIsTheWindowsRecordOfTheLayout)
{
    EXPECT_EQ(logRecord(Layout{}, "7644", ""), "100,1000,1000,0,100,0,0,100,7854,7644,");
    // The 3-inch item logs as 77, the 2-inch one as 51.
    EXPECT_EQ(logRecord({76800, 3000, 3000, 1000, 20, 30, 100, 100, 90}, "", "55"),
              "77,3000,1000,3,90,20,30,71,3937,,55");
    EXPECT_EQ(logRecord({50800, 0, 2540, 2540, 0, 0, 100, 100, 100}, "272", "276"),
              "51,2540,2540,0,100,0,0,51,2027,272,276");
}

TEST(Output, OptimizeShowsThePlateauOfTheBest)
{
    const Layout l{100000, 0, 10000, 10000, 0, 0, 250, 250, 100};
    const OptimizeReport r = optimizeReports({l}, 2).front();
    const OffsetMargins m = r.margins;
    const ResultItem item = optimizeItem(r, 0.5);
    EXPECT_EQ(optimizeHead(r.layout).csv.size(), 6u);
    ASSERT_EQ(item.csv.size(), 6u);
    EXPECT_EQ(item.csv[0], logRecord(r.layout, "", r.numberOfChips));
    EXPECT_EQ(std::vector<std::string>(item.csv.begin() + 1, item.csv.end()),
              (std::vector<std::string>{"88", "0", "250", "0", std::to_string(m.plusYUm)}));
    EXPECT_EQ(item.json["candidatesAtBest"].toInt(), 88);
    EXPECT_EQ(item.json["marginPlusXUm"].toInt(), 250);
    EXPECT_EQ(item.json["marginMinusXUm"].toInt(), 0);
    EXPECT_NE(item.text.find("Candidates at best    88\n"), std::string::npos) << item.text;
    EXPECT_NE(item.text.find("-X 0, +X 250, -Y 0, +Y " + std::to_string(m.plusYUm) + " um"), std::string::npos);
}

} // namespace

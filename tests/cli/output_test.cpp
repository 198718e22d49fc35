#include <gtest/gtest.h>

#include "cli/logrecord.h"
#include <set>

#include "cli/output.h"
#include "cli/resultfields.h"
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
    EXPECT_EQ(item.csv[0], logRecord(r.layout, "", std::to_string(r.numberOfChips)));
    EXPECT_EQ(std::vector<std::string>(item.csv.begin() + 1, item.csv.end()),
              (std::vector<std::string>{"88", "0", "250", "0", std::to_string(m.plusYUm)}));
    EXPECT_EQ(item.json["candidatesAtBest"].toInt(), 88);
    EXPECT_EQ(item.json["marginPlusXUm"].toInt(), 250);
    EXPECT_EQ(item.json["marginMinusXUm"].toInt(), 0);
    EXPECT_NE(item.text.find("Candidates at best    88\n"), std::string::npos) << item.text;
    EXPECT_NE(item.text.find("-X 0, +X 250, -Y 0, +Y " + std::to_string(m.plusYUm) + " um"), std::string::npos);
}

} // namespace

namespace {

// Each form names a field once, and every record has its header's columns.
TEST(Output, EveryFormNamesEachFieldOnceAndEveryRecordFitsItsHeader)
{
    Layout window{100000, 0, 10000, 10000, 0, 0, 500, 500, 85};
    Layout planning = window;
    planning.scribeXUm = 80;
    planning.keepout = Keepout::Flat;
    planning.keepoutUm = 30000;
    planning.defects = DefectYield{YieldModel::NegativeBinomial, 0.5L, 2};
    planning.waferCost = 1000;
    Layout fineEdge = window;
    fineEdge.edgeUm = 1234;
    const auto once = [](const std::vector<std::string>& names, const char* form) {
        std::set<std::string> seen;
        for (const std::string& n : names) {
            if (n.empty()) continue;
            EXPECT_TRUE(seen.insert(n).second) << n << " twice in " << form;
        }
    };
    const auto names = [](const auto& fields, auto member) {
        std::vector<std::string> out;
        for (const auto& f : fields) out.push_back(f.*member);
        return out;
    };
    for (const Layout& l : {window, planning, fineEdge}) {
        SCOPED_TRACE(l.scribeXUm * 10 + l.edgeUm);
        const OptimizeReport r = optimizeReports({l}, 1).front();
        EXPECT_EQ(logHead(l).csv.size(), countItem(countReport(l)).csv.size());
        EXPECT_EQ(optimizeHead(l).csv.size(), optimizeItem(r, 0).csv.size());
        EXPECT_EQ(optimizeHead(l, true).csv.size(), optimizeItem(r, 0, true).csv.size());
        EXPECT_EQ(sweepHead(SweepTable{l}).csv.size(), sweepItem(r, SweepTable{l}).csv.size());
        for (const auto& header : {logHead(l).csv, optimizeHead(l).csv, sweepHead(SweepTable{l}).csv}) once(header, "a header");
    }
    once(names(countForms().json, &Field<CountReport>::key), "count's JSON");
    once(names(countForms().text, &Field<CountReport>::caption), "count's text");
    once(names(searchForms().json, &Field<OptimizeReport>::key), "a search's JSON");
    once(names(searchForms().text, &Field<OptimizeReport>::caption), "a search's text");
}

} // namespace

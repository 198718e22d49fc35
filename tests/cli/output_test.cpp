/*
 * Checks the CSV, JSON and text that count, optimize and sweep results are turned into, against
 * fixed values and against the reports behind them. A Layout goes through countReport or
 * optimizeReports, the report goes on to countItem, optimizeItem or sweepItem, and the tests read
 * the csv, json and text members of the item that comes back. Headers are built without a report,
 * so they are compared with records by number of columns. The tests share no state.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "cli/logrecord.h"
#include <set>

#include "cli/output.h"
#include "cli/resultfields.h"
#include "planning/reports.h"

using namespace vantle;
using namespace vantle::cli;
using namespace vantle::planning;

namespace {

TEST(Output, LogRecordIsTheWindowsRecordOfTheLayout)
{
    // The usable diameter and area come from the unrounded wafer: 76.8 mm less 2 x 3 mm is 70.8,
    // logged as 71, with an area of 3937 mm2, where 71 mm would give 3959. An empty string passed
    // in leaves its column blank.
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
    const OffsetMargins rm = r.robustMargins;
    EXPECT_EQ(optimizeHead(r.layout).csv.size(), 12u);
    ASSERT_EQ(item.csv.size(), 12u);
    // The whole log record is one element of csv, commas included, so the 12 elements are this
    // record and 11 search fields.
    EXPECT_EQ(item.csv[0], logRecord(r.layout, "", std::to_string(r.numberOfChips)));
    const auto text = [](int32_t v) { return std::to_string(v); };
    // Values taken from the report check only that each stands in its column; the literal ones
    // also pin the search result.
    EXPECT_EQ(std::vector<std::string>(item.csv.begin() + 1, item.csv.end()),
              (std::vector<std::string>{"88", "0", "250", "0", text(m.plusYUm), text(r.robustOffsetXUm),
                                        text(r.robustOffsetYUm), text(rm.minusXUm), text(rm.plusXUm), text(rm.minusYUm),
                                        text(rm.plusYUm)}));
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
    // Empty names are passed over, so several fields may go without a name in one form.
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
        // Tells the three layouts apart in a failure: 0, 800 and 1234.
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

TEST(Output, OptimizeTextTabulatesThePlacementsWithTheirCostOnlyWithAWaferCost)
{
    Layout l{100000, 0, 5000, 5000, 1200, 300, 100, 100, 100};
    for (const bool cost : {false, true}) {
        // The cost stays set in l, so the pass without it has to come first.
        if (cost) l.waferCost = 1000;
        const OptimizeReport r = optimizeReports({l}, 2).front();
        const std::string text = optimizeItem(r, 0.5).text;
        EXPECT_NE(text.find("Robust offset         " + std::to_string(r.robustOffsetXUm) + ", " +
                            std::to_string(r.robustOffsetYUm) + " um\n"),
                  std::string::npos)
            << text;
        EXPECT_EQ(text.find("CostPerGoodDie") != std::string::npos, cost) << text;
        // Each placement a row of its own, in order, with its offsets and counts.
        size_t at = text.find("Placement  OffsetX");
        ASSERT_NE(at, std::string::npos) << text;
        for (const PlacementCount& p : r.placements) {
            // The search starts at the previous row, so a placement printed out of order is not
            // found.
            const size_t row = text.find(std::string(placementName(p.placement)) + " ", at);
            ASSERT_NE(row, std::string::npos) << text;
            const std::string line = text.substr(row, text.find('\n', row) - row);
            std::istringstream cells(line);
            std::string name;
            // A missing or unreadable cell leaves 0 here and shows up as a mismatch with the
            // report.
            int32_t x = 0, y = 0, whole = 0, partial = 0, good = 0;
            cells >> name >> x >> y >> whole >> partial >> good;
            EXPECT_EQ(std::vector<int32_t>({x, y, whole, partial, good}),
                      std::vector<int32_t>({p.offsetXUm, p.offsetYUm, p.wholeDies, p.planning.partialDies, p.planning.goodDies}))
                << line;
            at = row;
        }
        EXPECT_EQ(r.placements.front().offsetXUm, 1200);
        // With equal offsets, a text that printed the best offset as the robust one would pass the
        // check above.
        EXPECT_NE(r.robustOffsetXUm, r.layout.offsetXUm);
    }
}

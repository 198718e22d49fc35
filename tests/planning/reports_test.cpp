/*
 * Checks the reports built from a Layout: the plain die count and the search for the offset that
 * fits the most whole dies. Small layouts are run through countReport and optimizeReports, and the
 * results are compared with fixed figures, with a direct call of the search, or with a second run.
 * Several tests repeat a search with another number of jobs or from several threads, since neither
 * may change the outcome. The callback of optimizeReports is tested too, both for its order and as
 * the place from which a stop is asked for.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "planning/reports.h"

using namespace vantle;
using namespace vantle::planning;

namespace {

TEST(Reports, CountReportHasTheWindowsNumbers)
{
    struct Row {
        Layout layout;
        int32_t whole, shown, columns, rows;
        int64_t ewsUm;
        int32_t ewa;
    };
    // The last layout figure is a percentage that touches only the shown count: 60 x 85 / 100 =
    // 51, and at 0 nothing is shown while the whole count stays 60. An edge of 3000 comes off both
    // sides, so 100000 leaves 94000 and an area of pi x 47 x 47 = 6940. The 50800 row reports its
    // size as the nearest whole millimetre, 51000, yet its area of 2027 still comes from 50.8.
    const Row rows[] = {
        {Layout{}, 7644, 7644, 100, 100, 100000, 7854},
        {{100000, 0, 10000, 10000, 0, 0, 100, 100, 85}, 60, 51, 10, 10, 100000, 7854},
        {{100000, 3000, 10000, 10000, 0, 0, 100, 100, 100}, 52, 52, 9, 9, 94000, 6940},
        {{50800, 0, 2540, 2540, 0, 0, 100, 100, 100}, 272, 272, 19, 19, 51000, 2027},
        {{100000, 0, 10000, 10000, 3000, 3000, 100, 100, 100}, 62, 62, 10, 10, 100000, 7854},
        {{100000, 0, 10000, 10000, 0, 0, 100, 100, 0}, 60, 0, 10, 10, 100000, 7854},
    };
    for (const Row& r : rows) {
        // The whole count serves as the row's name in a failure. Two rows share 60, the ones with
        // 85 and 0 percent.
        SCOPED_TRACE(r.whole);
        const CountReport report = countReport(r.layout);
        EXPECT_EQ(report.wholeChips, r.whole);
        EXPECT_EQ(report.numberOfChips, r.shown);
        EXPECT_EQ(report.columns, r.columns);
        EXPECT_EQ(report.rows, r.rows);
        EXPECT_EQ(report.usable.sizeUm, r.ewsUm);
        EXPECT_EQ(report.usable.areaMm2, r.ewa);
    }
}

TEST(Reports, CountReportHasTheGridsOffsetFromTheCenter)
{
    const CountReport r = countReport({100000, 10000, 3000, 1000, 2500, 300, 100, 100, 100});
    // The grid starts 10 mm in, at the usable circle: 40 mm less the offset, past a grid line.
    EXPECT_EQ(r.centerX, 1500);
    // In Y, 40000 - 300 = 39700, which is 700 past a line of the 1000 grid. In X, 37500 is 1500
    // past a line of the 3000 grid.
    EXPECT_EQ(r.centerY, 700);
    EXPECT_EQ(countReport({100000, 0, 3000, 3000, 0, 0, 100, 100, 100}).centerX, 2000);
}

TEST(Reports, OptimizeReportsTheFirstBestOffset)
{
    // The layout's own offset of 500 is not a multiple of the step of 1000, so a result of 3000
    // must come from the search. A pitch of 10000 in steps of 1000 gives 11 offsets for an axis,
    // both ends included, and 11 x 11 = 121 candidates.
    const Layout l{100000, 0, 10000, 10000, 500, 500, 1000, 1000, 85};
    // One worker and four must settle a tie on the same offset.
    for (const int jobs : {1, 4}) {
        const std::vector<OptimizeReport> r = optimizeReports({l, Layout{}}, jobs);
        ASSERT_EQ(r.size(), 2u);
        EXPECT_EQ(r[0].best, 62);
        EXPECT_EQ(r[0].numberOfChips, 52);  // 62 x 85 / 100, cut
        EXPECT_EQ(r[0].layout.offsetXUm, 3000);
        EXPECT_EQ(r[0].layout.offsetYUm, 3000);
        EXPECT_EQ(r[0].candidates, 121);
        EXPECT_EQ(r[1].candidates, 121);
        EXPECT_GE(r[1].best, 7644);  // offset 0 is one of the candidates
    }
}

TEST(Reports, EachReportIsHandedOverInOrderAsItIsReturned)
{
    const Layout window{100000, 0, 10000, 10000, 500, 500, 1000, 1000, 85};
    Layout planning = window;
    planning.scribeXUm = 150;
    planning.scribeYUm = 80;
    Layout larger = planning;
    larger.chipXUm = 12000;
    // One list has layouts without a scribe, the other layouts with one. The chip widths differ
    // within each list, so a report handed over for the wrong layout shows.
    for (const std::vector<Layout>& layouts : {std::vector{window, Layout{}}, std::vector{planning, larger}}) {
        std::vector<OptimizeReport> handed;
        const std::vector<OptimizeReport> r = optimizeReports(layouts, 3, {}, [&](size_t k, const OptimizeReport& report) {
            // The index must equal the number of reports already taken, which catches a gap, a
            // repeat or a swapped pair. The vector has no lock, so the calls must not overlap.
            EXPECT_EQ(k, handed.size());
            handed.push_back(report);
        });
        ASSERT_EQ(handed.size(), layouts.size());
        ASSERT_EQ(r.size(), layouts.size());
        for (size_t k = 0; k < r.size(); ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(handed[k].layout.chipXUm, layouts[k].chipXUm);
            EXPECT_EQ(handed[k].best, r[k].best);
            EXPECT_EQ(handed[k].layout.offsetXUm, r[k].layout.offsetXUm);
            EXPECT_EQ(handed[k].layout.offsetYUm, r[k].layout.offsetYUm);
            EXPECT_EQ(handed[k].candidatesAtBest, r[k].candidatesAtBest);
            EXPECT_EQ(handed[k].margins.plusXUm, r[k].margins.plusXUm);
            EXPECT_EQ(handed[k].planning.partialDies, r[k].planning.partialDies);
        }
    }
}

// No state is shared between calls: reports made on several threads at once
// are those made one after another.
TEST(Reports, ReportsMadeOnSeveralThreadsAtOnceAreTheSame)
{
    Layout planning{150000, 2000, 4321, 3210, 100, 200, 500, 500, 90};
    planning.scribeXUm = 80;
    planning.keepout = Keepout::Flat;
    planning.keepoutUm = 57500;
    const std::vector<Layout> layouts{Layout{150000, 0, 5000, 7000, 100, 200, 500, 500, 100}, planning};
    const auto figures = [&] {
        std::vector<int64_t> f;
        for (const Layout& l : layouts) {
            const CountReport c = countReport(l);
            const OptimizeReport o = optimizeReports({l}, 2).front();
            f.insert(f.end(), {c.wholeChips, c.planning.partialDies, c.planning.edgeDies, o.best, o.layout.offsetXUm,
                               o.layout.offsetYUm, o.candidatesAtBest, o.margins.plusXUm, o.planning.partialDies});
        }
        return f;
    };
    const std::vector<int64_t> alone = figures();
    std::vector<std::vector<int64_t>> together(4);
    {
        std::vector<std::jthread> threads;
        // Each thread fills its own element, and the outer vector keeps its size meanwhile, so the
        // threads need no lock. The inner searches start with two jobs each, which puts workers of
        // different calls side by side.
        for (auto& f : together) threads.emplace_back([&f, &figures] { f = figures(); });
    }
    // The block above has ended, so the jthreads are joined and their results complete.
    for (const auto& f : together) EXPECT_EQ(f, alone);
}

TEST(Reports, AStopEndsEitherSearchAsCancelled)
{
    Layout planning;
    planning.scribeXUm = 40;
    for (const Layout& l : {Layout{}, planning}) {
        std::stop_source source;
        size_t handed = 0;
        const auto stopAfterFirst = [&](size_t, const OptimizeReport&) {
            ++handed;
            source.request_stop();
        };
        // Three equal layouts leave work to do after the first report. Even if the second is ready
        // by then, it must not be handed over once the stop is asked for.
        EXPECT_THROW(optimizeReports({l, l, l}, 2, {}, stopAfterFirst, source.get_token()), SearchCancelled);
        EXPECT_EQ(handed, 1u);
    }
}

} // namespace

TEST(Reports, OptimizeShowsThePlateauOfTheBest)
{
    const Layout l{100000, 0, 10000, 10000, 0, 0, 250, 250, 100};
    const OptimizeReport r = optimizeReports({l}, 2).front();
    // The same case given straight to the search, so that the report's plateau figures are
    // compared with their source as well as with fixed numbers.
    const OffsetSearchInput in{10000, 10000, 250, 250, 100.0L, 50.0L};
    const OffsetSearchResult found = optimizeOffsetPure(in);
    const OffsetMargins m = offsetMargins(in, found);
    EXPECT_EQ(r.candidatesAtBest, found.reaching);
    EXPECT_EQ(r.candidatesAtBest, 88);
    EXPECT_EQ(r.margins.plusXUm, m.plusXUm);
    // One step of 250: the plateau ends at the next offset in X.
    EXPECT_EQ(r.margins.plusXUm, 250);
    EXPECT_EQ(r.margins.plusYUm, m.plusYUm);
}

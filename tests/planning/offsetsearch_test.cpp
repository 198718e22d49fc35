/*
 * Compares the search that works on plain input with the window's search, which works on
 * program-wide state, and then checks that the plain search can be split. Each case is turned into
 * both forms, and the winning candidate's number is translated through the raster into the offsets
 * the window reports. With that agreement shown, pieces joined in either direction and searches on
 * several threads are measured against the undivided search.
 */
#include <gtest/gtest.h>

#include <random>

#include "planning/parallelsearch.h"
#include "engine/calcstate.h"
#include "engine/waferoutline.h"
#include "engine/offsetsearch.h"
#include "engine/optimize.h"
#include "tests/engine/enginestate.h"

using namespace vantle;

namespace {

struct Case {
    int32_t waferUm, edgeMm, chipX, chipY, stepX, stepY;
};

// The edge exclusion reaches the search only through the usable size and radius, so the outline
// has to be worked out first.
OffsetSearchInput inputOf(const Case& c)
{
    const WaferOutline w = windowWaferOutline(c.waferUm, c.edgeMm);
    return {c.chipX, c.chipY, c.stepX, c.stepY, w.usableSize, w.usableRadius};
}

struct WindowResult {
    int32_t best, offsetX, offsetY;
};

// The window's own search, through the program-wide state.
WindowResult windowOptimize(const Case& c)
{
    // The reset comes first so that nothing of the previous case is left; geometry, steps, yield
    // and run state must all be in place before the search starts. As the state is shared, two of
    // these calls must not overlap.
    vantle::testing::resetCalcState();
    vantle::testing::setGeometry(c.waferUm, c.edgeMm, c.chipX, c.chipY);
    CalcState.StepX = c.stepX;
    CalcState.StepY = c.stepY;
    CalcState.Yield = 100;
    CalcState.RunState = Optimizing;
    OptimizeOffset(CalcState.OptNumberOfChips);
    // The search leaves its offsets in the state, so they are read before another case resets it.
    return {CalcState.OptNumberOfChips, CalcState.OffsetX, CalcState.OffsetY};
}

void expectSameAsWindow(const Case& c)
{
    SCOPED_TRACE(::testing::Message() << "wafer " << c.waferUm << " edge " << c.edgeMm << " chip " << c.chipX << "x"
                                      << c.chipY << " steps " << c.stepX << "," << c.stepY);
    const WindowResult window = windowOptimize(c);
    const OffsetSearchResult pure = optimizeOffsetPure(inputOf(c));
    // The plain search returns a candidate's number, and only a raster made from the same chip and
    // steps turns it back into the right offsets.
    const OffsetRaster raster = offsetRaster(c.chipX, c.chipY, c.stepX, c.stepY);
    EXPECT_EQ(pure.best, window.best);
    EXPECT_EQ(raster.offsetXUm(pure.candidate), window.offsetX);
    EXPECT_EQ(raster.offsetYUm(pure.candidate), window.offsetY);
}

// Wafers run from 10 to 300 mm. A chip is at least 1/400 of the wafer, which bounds the grid, and
// a step at least 1/15 of the chip, which bounds the raster to roughly 16 offsets an axis.
std::vector<Case> randomCases(int n)
{
    std::mt19937 rng(20240607);
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::vector<Case> cases;
    while (int(cases.size()) < n) {
        Case c;
        c.waferUm = pick(100, 3000) * 100;
        // The edge is in mm, the wafer in um: dividing by 8000 allows an eighth of the diameter,
        // up to 12 mm on a 100 mm wafer.
        c.edgeMm = pick(0, c.waferUm / 8000);
        c.chipX = pick(std::max(10, c.waferUm / 400), std::min(32670, c.waferUm / 3));
        c.chipY = pick(std::max(10, c.waferUm / 400), std::min(32670, c.waferUm / 3));
        // A chip under 15 um would give a step of 0 here, hence the lower bound of 1.
        c.stepX = pick(std::max(1, c.chipX / 15), c.chipX);
        c.stepY = pick(std::max(1, c.chipY / 15), c.chipY);
        cases.push_back(c);
    }
    return cases;
}

TEST(OffsetSearch, GivesTheWindowsResultForItsExamples)
{
    // In the last case the chip's diagonal is about 113 mm, more than the 100 mm wafer, so no
    // offset can hold a whole one.
    const Case cases[] = {
        {100000, 0, 10000, 10000, 1000, 1000},  // 62, first at 3000, 3000
        {100000, 0, 1000, 1000, 100, 100},      // the defaults
        {100000, 3, 10000, 10000, 1000, 1000},
        {50800, 0, 2540, 2540, 254, 254},
        {76800, 3, 3000, 1000, 300, 1000},
        {100000, 0, 10000, 10000, 10000, 10000},  // steps equal to the chip: four candidates
        {100000, 0, 80000, 80000, 40000, 40000},  // nothing whole anywhere: offset 0, 0
    };
    for (const Case& c : cases) expectSameAsWindow(c);
    EXPECT_EQ(optimizeOffsetPure(inputOf(cases[0])).best, 62);
    // Steps of 1000 over 10000 give 11 offsets an axis, both ends included, so 3000, 3000 is
    // number 36.
    EXPECT_EQ(optimizeOffsetPure(inputOf(cases[0])).candidate, 3 * 11 + 3);
}

TEST(OffsetSearch, GivesTheWindowsResultForRandomLayouts)
{
    for (const Case& c : randomCases(150)) expectSameAsWindow(c);
}

TEST(OffsetSearch, PiecesJoinInAnyOrderToTheWholeSearch)
{
    for (const Case& c : randomCases(40)) {
        const OffsetSearchInput in = inputOf(c);
        const int32_t n = offsetRaster(c.chipX, c.chipY, c.stepX, c.stepY).candidates();
        const OffsetSearchResult whole = optimizeOffsetPure(in);
        // Cuts of 1 make each candidate its own piece, while 7 and 64 usually leave a shorter last
        // one: 121 candidates cut by 64 are 0 to 63 and 64 to 120.
        for (const int32_t cut : {1, 7, 64}) {
            std::vector<OffsetSearchResult> pieces;
            for (int32_t first = 0; first < n; first += cut) pieces.push_back(searchOffsets(in, first, std::min(n, first + cut)));
            OffsetSearchResult forward = pieces.front(), backward = pieces.back();
            for (size_t k = 1; k < pieces.size(); ++k) {
                // The piece with the lower candidates goes first in both joins, so the earlier
                // candidate can win a tie; the backward join therefore puts its new piece on the
                // left.
                forward = firstBestOf(forward, pieces[k]);
                backward = firstBestOf(pieces[pieces.size() - 1 - k], backward);
            }
            EXPECT_EQ(forward.best, whole.best);
            EXPECT_EQ(forward.candidate, whole.candidate);
            EXPECT_EQ(backward.candidate, whole.candidate);
            EXPECT_EQ(forward.reaching, whole.reaching);
            EXPECT_EQ(backward.reaching, whole.reaching);
        }
    }
}

TEST(OffsetSearch, ThreadsGiveTheSameResultsAsOneSearchEach)
{
    std::vector<OffsetSearchInput> inputs;
    for (const Case& c : randomCases(30)) inputs.push_back(inputOf(c));
    std::vector<OffsetSearchResult> expected;
    for (const OffsetSearchInput& in : inputs) expected.push_back(optimizeOffsetPure(in));
    for (const int jobs : {1, 3, 8}) {
        // Starting at -1 lets a first report of 0 through. The callbacks change these variables
        // without a lock, which relies on searchAll never running two of them at once.
        int64_t lastDone = -1, total = 0;
        std::vector<OffsetSearchResult> handed;
        const auto results = planning::searchAll(
            inputs, jobs,
            [&](int64_t done, int64_t all) {
                EXPECT_GE(done, lastDone);
                lastDone = done;
                total = all;
            },
            [&](size_t k, const OffsetSearchResult& r) {
                EXPECT_EQ(k, handed.size());  // in input order, each once
                handed.push_back(r);
            });
        // Sizes are asserted before the loop because it indexes all three lists by the same k.
        ASSERT_EQ(results.size(), expected.size());
        ASSERT_EQ(handed.size(), expected.size());
        for (size_t k = 0; k < results.size(); ++k) {
            EXPECT_EQ(results[k].best, expected[k].best) << "jobs " << jobs << " input " << k;
            EXPECT_EQ(results[k].candidate, expected[k].candidate) << "jobs " << jobs << " input " << k;
            EXPECT_EQ(results[k].reaching, expected[k].reaching) << "jobs " << jobs << " input " << k;
            EXPECT_EQ(handed[k].best, results[k].best) << "jobs " << jobs << " input " << k;
            EXPECT_EQ(handed[k].candidate, results[k].candidate) << "jobs " << jobs << " input " << k;
            EXPECT_EQ(handed[k].reaching, results[k].reaching) << "jobs " << jobs << " input " << k;
        }
        EXPECT_EQ(lastDone, total);  // the last report is the finished work
    }
}

} // namespace

/*
 * Checks the choice of the robust offset, the best offset that lies farthest from any offset with
 * a lower count. Random plateaus are handed to robustOffset as runs and compared with
 * robustByDefinition, which goes cell by cell over the same raster. A second comparison starts
 * from real layouts: each offset is counted on its own, the reference picks from those counts, and
 * the full search must agree. Throughout, candidate c stands for column i and row j as c = i * nY
 * + j, so neighbours in Y are 1 apart and neighbours in X are nY apart.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "engine/diecount.h"
#include "planning/reports.h"
#include "planning/robustoffset.h"
#include "tests/planning/robustreference.h"

using namespace vantle;
using vantle::planning::robustOffset;
using vantle::testing::robustByDefinition;

namespace {

// A raster with its pitch and one flag for each candidate. The pitch is held separately because
// the raster's last offset may fall short of it.
struct Grid {
    OffsetRaster raster;
    int32_t pitchX, pitchY;
    std::vector<bool> atBest;
};

// The set as a search finds it: in the search's order, in lines along Y or
// along X, in two pieces that meet at `cut`.
OffsetRuns runsOf(const Grid& g, bool alongX, int32_t cut = 0)
{
    // k counts the cells visited, hits or not: those before `cut` go to the first piece, the
    // others to the second. A cut of 0 leaves the first piece empty, and a cut at the number of
    // candidates leaves the second empty. With nX 3 and nY 2, lines along X visit 0, 2, 4 and then
    // 1, 3, 5 with stride 2, while lines along Y visit 0 to 5 with stride 1.
    OffsetRuns pieces[2];
    const OffsetRaster& r = g.raster;
    int32_t k = 0;
    const auto add = [&](int32_t c, int32_t stride) {
        if (g.atBest[size_t(c)]) pieces[k >= cut].add(c, stride);
        ++k;
    };
    for (int32_t line = 0; line < (alongX ? r.nY : r.nX); ++line)
        for (int32_t at = 0; at < (alongX ? r.nX : r.nY); ++at)
            alongX ? add(at * r.nY + line, r.nY) : add(line * r.nY + at, 1);
    pieces[0].append(pieces[1]);
    return pieces[0];
}

std::string describe(const Grid& g)
{
    std::string text = "steps " + std::to_string(g.raster.stepXUm) + "," + std::to_string(g.raster.stepYUm) + " pitch " +
                       std::to_string(g.pitchX) + "," + std::to_string(g.pitchY) + "\n";
    // The highest Y offset is printed first, so the picture has Y upwards and X to the right.
    for (int32_t j = g.raster.nY - 1; j >= 0; --j) {
        for (int32_t i = 0; i < g.raster.nX; ++i) text += g.atBest[size_t(i * g.raster.nY + j)] ? '#' : '.';
        text += '\n';
    }
    return text;
}

// Plateaus of a few rectangles, some reaching over the raster's ends,
// with a step that divides the pitch in a share of the cases.
Grid randomGrid(std::mt19937& rng)
{
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    Grid g;
    // The pitch runs from (n - 1) * step to just under n * step, so the raster's n offsets always
    // cover it: n = 4 and step = 5 give 15 to 19. At 15 the last offset lays the same grid as
    // offset 0. A third of the draws ask for that, and the others can still hit it by a rest of 0.
    const auto axis = [&](int32_t& n, int32_t& step, int32_t& pitch) {
        n = pick(2, 9);
        step = pick(1, 7);
        pitch = (n - 1) * step + (pick(0, 2) == 0 ? 0 : pick(0, step - 1));
    };
    axis(g.raster.nX, g.raster.stepXUm, g.pitchX);
    axis(g.raster.nY, g.raster.stepYUm, g.pitchY);
    // One grid in ten starts with every candidate at the best, so that margins with few misses or
    // none come up as well.
    g.atBest.assign(size_t(g.raster.candidates()), pick(0, 9) == 0);
    for (int rects = pick(1, 3); rects > 0; --rects) {
        const int x0 = pick(0, g.raster.nX - 1), y0 = pick(0, g.raster.nY - 1);
        const int w = pick(1, g.raster.nX), h = pick(1, g.raster.nY);
        for (int a = 0; a < w; ++a)
            for (int b = 0; b < h; ++b) g.atBest[size_t((x0 + a) % g.raster.nX * g.raster.nY + (y0 + b) % g.raster.nY)] = true;
    }
    for (int holes = pick(0, 3); holes > 0; --holes) g.atBest[size_t(pick(0, g.raster.candidates() - 1))] = false;
    // Set after the holes, which may have cleared the only hit. A search always has at least one
    // candidate at its best, and the reference finds no offset in an empty set.
    g.atBest[size_t(pick(0, g.raster.candidates() - 1))] = true;
    return g;
}

} // namespace

TEST(RobustOffset, MatchesTheDefinitionOnRandomPlateausInBothLineDirections)
{
    // A fixed seed, so that a failing grid comes up again in the next run.
    std::mt19937 rng(20261231);
    for (int n = 0; n < 3000; ++n) {
        const Grid g = randomGrid(rng);
        // The flags at the two ends are drawn independently even where they lay the same grid, so
        // a margin can be 0. With n = 3, step 5 and pitch 10, going down from offset 0 to a miss
        // at index 2 gives (0 - 2) x 5 + 10 = 0.
        const planning::RobustOffset expected = robustByDefinition(g.raster, g.pitchX, g.pitchY, g.atBest);
        for (const bool alongX : {false, true}) {
            // Both ends of the range are included, so either piece may be empty, and a cut may
            // also fall in the middle of a run.
            const int32_t cut = std::uniform_int_distribution<int32_t>(0, g.raster.candidates())(rng);
            const planning::RobustOffset found = robustOffset(g.raster, g.pitchX, g.pitchY, runsOf(g, alongX, cut));
            // Stops at the first mismatch and prints its grid, rather than going on through
            // thousands of cases.
            ASSERT_EQ(found.candidate, expected.candidate) << describe(g) << (alongX ? "along X" : "along Y");
            const OffsetMargins& m = found.margins;
            const OffsetMargins& e = expected.margins;
            ASSERT_EQ(std::vector<int32_t>({m.minusXUm, m.plusXUm, m.minusYUm, m.plusYUm}),
                      std::vector<int32_t>({e.minusXUm, e.plusXUm, e.minusYUm, e.plusYUm}))
                << describe(g) << (alongX ? "along X" : "along Y");
        }
    }
}

TEST(RobustOffset, WrapsAroundThePitch)
{
    // Steps of 100 over a pitch of 1000: offsets 0..1000, where 1000 lays
    // the grid of 0. The plateau 800..1000 and 0..200 is one plateau of
    // 800..1200, whose middle is 1000 = 0 as the first in the search's order.
    Grid g{{11, 2, 100, 500}, 1000, 1000, std::vector<bool>(22, false)};
    for (const int32_t i : {0, 1, 2, 8, 9, 10})
        for (const int32_t j : {0, 1}) g.atBest[size_t(i * 2 + j)] = true;
    const planning::RobustOffset found = robustOffset(g.raster, g.pitchX, g.pitchY, runsOf(g, false));
    // From offset 0 the nearest miss below is 700, taken a pitch lower: 0 - 700 + 1000 = 300. The
    // nearest above is 300. Offset 1000 has the same margins, so the tie falls to the earlier
    // candidate.
    EXPECT_EQ(found.candidate, 0);
    EXPECT_EQ(found.margins.minusXUm, 300);
    EXPECT_EQ(found.margins.plusXUm, 300);
    EXPECT_EQ(found.margins.minusYUm, 1000);  // the whole line in Y at the best
    EXPECT_EQ(found.margins.plusYUm, 1000);
}

namespace {

// Every offset of the raster counted on its own.
std::vector<bool> atBestByCounting(const planning::Layout& l, const OffsetRaster& raster)
{
    std::vector<int32_t> counts;
    for (int32_t c = 0; c < raster.candidates(); ++c) {
        // The offset comes from the raster and the layout's own is not used. The outline comes
        // from the layout, so edge and notch count here as they do in the search.
        const DieCountInput in{l.chipXUm, l.chipYUm, l.scribeXUm, l.scribeYUm, raster.offsetXUm(c), raster.offsetYUm(c), l.outline()};
        counts.push_back(countDies(in, nullptr, DieTally::WholeOnly).whole);
    }
    // Needs at least one candidate: with none there would be no largest count to read.
    const int32_t best = *std::max_element(counts.begin(), counts.end());
    std::vector<bool> atBest;
    for (const int32_t n : counts) atBest.push_back(n == best);
    return atBest;
}

} // namespace

TEST(RobustOffset, OfTheSearchesMatchesCountingEveryOffset)
{
    std::mt19937 rng(7);
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int n = 0; n < 40; ++n) {
        planning::Layout l;
        l.waferUm = pick(20, 60) * 1000;
        // The case number spreads the features: a third of the cases have no scribe, and another
        // third may have an edge that is not a whole millimetre.
        l.edgeUm = pick(0, 2) * 1000 + (n % 3 == 2 ? pick(0, 999) : 0);
        l.chipXUm = pick(2000, 9000);
        l.chipYUm = pick(2000, 9000);
        if (n % 3 != 0) {
            l.scribeXUm = pick(0, 300);
            l.scribeYUm = pick(0, 300);
        }
        // These case numbers are all odd, so a notch comes together with steps taken as a share of
        // the pitch.
        if (n % 4 == 1) l.notch = Notch{90 * pick(0, 3), pick(0, 4) * 1000};
        // Steps that divide the pitch in a share of the cases.
        l.stepXUm = n % 2 ? l.pitchXUm() / pick(4, 12) : pick(300, 1500);
        // The division drops the rest: a pitch of 5003 cut in 4 gives steps of 1250, which reach
        // 5000 and leave 3. Chip and scribe have to be set before this, as the pitch is asked for
        // here.
        l.stepYUm = n % 2 ? l.pitchYUm() / pick(4, 12) : pick(300, 1500);
        const OffsetRaster raster = offsetRaster(l.pitchXUm(), l.pitchYUm(), l.stepXUm, l.stepYUm);
        const planning::RobustOffset expected =
            robustByDefinition(raster, l.pitchXUm(), l.pitchYUm(), atBestByCounting(l, raster));
        // The expected offset is worked out once, and the split of the work among jobs must not
        // move it.
        for (const int jobs : {1, 3}) {
            const planning::OptimizeReport r = planning::optimizeReports({l}, jobs).front();
            SCOPED_TRACE(::testing::Message() << "wafer " << l.waferUm << " edge " << l.edgeUm << " chip " << l.chipXUm
                                              << "x" << l.chipYUm << " scribe " << l.scribeXUm << "," << l.scribeYUm
                                              << " steps " << l.stepXUm << "," << l.stepYUm << " jobs " << jobs
                                              << " notch " << (l.notch ? l.notch->angle : -1));
            EXPECT_EQ(r.robustOffsetXUm, raster.offsetXUm(expected.candidate));
            EXPECT_EQ(r.robustOffsetYUm, raster.offsetYUm(expected.candidate));
            const OffsetMargins& m = r.robustMargins;
            const OffsetMargins& e = expected.margins;
            EXPECT_EQ(std::vector<int32_t>({m.minusXUm, m.plusXUm, m.minusYUm, m.plusYUm}),
                      std::vector<int32_t>({e.minusXUm, e.plusXUm, e.minusYUm, e.plusYUm}));
            const planning::PlacementCount& robust = r.placements.at(size_t(planning::Placement::Robust));
            // The robust offset is one of the best, so choosing it for its margins costs no whole
            // die.
            EXPECT_EQ(robust.wholeDies, r.best);
        }
    }
}

// The plateau of the best offset against counting every candidate of small rasters.
#include <gtest/gtest.h>

#include <vector>

#include "engine/count.h"
#include "engine/waferoutline.h"
#include "engine/offsetsearch.h"

using namespace vantle;

namespace {

// One row of the test. Lengths are in micrometres except edgeMm, so 100000 with an edge of 3 is a
// 100 mm wafer with a 3 mm rim.
struct Case {
    int32_t waferUm, edgeMm, chipX, chipY, stepX, stepY;
};

TEST(OffsetPlateau, MatchesCountingEveryCandidate)
{
    const Case cases[] = {
        {100000, 0, 10000, 10000, 1000, 1000},  // 62 at four offsets, none next to another
        {100000, 0, 10000, 10000, 250, 250},
        {100000, 3, 7000, 9000, 100, 300},
        {50800, 0, 2540, 2540, 127, 100},
        {150000, 5, 20000, 3000, 500, 77},
        {300000, 3, 32670, 700, 1000, 20},
        {100000, 0, 80000, 80000, 40000, 40000},  // nothing whole: every candidate reaches 0
        {100000, 0, 10000, 10000, 30000, 4000},   // one X offset
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "chip " << c.chipX << " x " << c.chipY << " steps " << c.stepX << ", "
                                          << c.stepY);
        // Both the search and the brute force take this one size and radius, so a difference
        // between them can't come from the outline.
        const WaferOutline w = windowWaferOutline(c.waferUm, c.edgeMm);
        const OffsetSearchInput in{c.chipX, c.chipY, c.stepX, c.stepY, w.usableSize, w.usableRadius};
        const OffsetRaster raster = offsetRaster(c.chipX, c.chipY, c.stepX, c.stepY);
        // Takes raster indices, not lengths: with steps of 100 and 300, candidate (2, 1) is
        // counted at the offset 200, 300.
        const auto countAt = [&](int32_t i, int32_t j) {
            return countWholeChips({c.chipX, c.chipY, i * c.stepX, j * c.stepY, w.usableSize, w.usableRadius});
        };
        // Brute force: every candidate, then walks from the first best.
        int32_t best = -1, bi = 0, bj = 0, reaching = 0;
        std::vector<std::vector<int32_t>> counts(size_t(raster.nX), std::vector<int32_t>(size_t(raster.nY)));
        for (int32_t i = 0; i < raster.nX; ++i)
            for (int32_t j = 0; j < raster.nY; ++j) {
                const int32_t n = counts[size_t(i)][size_t(j)] = countAt(i, j);
                // Strictly greater, so a later tie never replaces the first best. As best starts
                // at -1, candidate (0, 0) is taken even when its count is 0.
                if (n > best) {
                    best = n;
                    bi = i;
                    bj = j;
                }
            }
        // Needs a second pass, because the best is known only after the last candidate.
        for (const auto& line : counts)
            for (int32_t n : line) reaching += n == best;
        // Counts the neighbours in one direction that still reach the best, without the start
        // itself. The bounds are tested before the lookup, and a walk ends at the raster's edge
        // instead of wrapping round.
        const auto walk = [&](int32_t di, int32_t dj) {
            int32_t steps = 0;
            for (int32_t i = bi + di, j = bj + dj; i >= 0 && i < raster.nX && j >= 0 && j < raster.nY &&
                                                   counts[size_t(i)][size_t(j)] == best;
                 i += di, j += dj)
                ++steps;
            return steps;
        };

        const OffsetSearchResult found = optimizeOffsetPure(in);
        ASSERT_EQ(found.best, best);
        // Candidates are numbered with Y running fastest: with nY = 10, (2, 3) is 23. The margins
        // below start from this candidate, so a mismatch ends the test here.
        ASSERT_EQ(found.candidate, bi * raster.nY + bj);
        EXPECT_EQ(found.reaching, reaching);
        const OffsetMargins m = offsetMargins(in, found);
        // Margins are lengths, not steps: three more candidates at a step of 250 give 750.
        EXPECT_EQ(m.minusXUm, walk(-1, 0) * c.stepX);
        EXPECT_EQ(m.plusXUm, walk(+1, 0) * c.stepX);
        EXPECT_EQ(m.minusYUm, walk(0, -1) * c.stepY);
        EXPECT_EQ(m.plusYUm, walk(0, +1) * c.stepY);
    }
}

} // namespace

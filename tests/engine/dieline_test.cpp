// The planning search counted a line at a time: each candidate as countDies
// counts it alone, and the best, its first offset and the candidates that
// reach it as a search through each candidate.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "engine/dieline.h"
#include "engine/notchcount.h"
#include "tests/engine/contactmaker.h"

using namespace vantle;

namespace {

using Geometry = literal::Planning;

struct SearchCase {
    Geometry g;  // its offsets only say which candidate meets a boundary
    int32_t stepX = 1, stepY = 1;
};

DieSearchInput searchInput(const SearchCase& c)
{
    const Geometry& g = c.g;
    return {g.dieX, g.dieY, g.scribeX, g.scribeY, c.stepX, c.stepY, g.input().wafer};
}

OffsetRaster rasterOf(const SearchCase& c)
{
    return offsetRaster(c.g.dieX + c.g.scribeX, c.g.dieY + c.g.scribeY, c.stepX, c.stepY);
}

// Every candidate counted alone, in the raster's order.
std::vector<int32_t> eachCandidate(const SearchCase& c)
{
    const DieSearchInput in = searchInput(c);
    const OffsetRaster raster = rasterOf(c);
    std::vector<int32_t> counts;
    for (int32_t k = 0; k < raster.candidates(); ++k) {
        const DieCountInput one{in.dieXUm, in.dieYUm, in.scribeXUm, in.scribeYUm,
                                raster.offsetXUm(k), raster.offsetYUm(k), in.wafer};
        counts.push_back(countDies(one, nullptr, DieTally::WholeOnly).whole);
    }
    return counts;
}

void expectSameAsEachCandidate(const SearchCase& c, std::mt19937_64& rng)
{
    SCOPED_TRACE(::testing::Message() << c.g.text() << " steps " << c.stepX << "," << c.stepY);
    const std::vector<int32_t> expected = eachCandidate(c);
    const OffsetRaster raster = rasterOf(c);
    const DieSearchInput in = searchInput(c);

    // The lines in any order, so that what one line leaves for the next is only a hint.
    std::vector<int32_t> lines(size_t(raster.nY));
    std::iota(lines.begin(), lines.end(), 0);
    std::shuffle(lines.begin(), lines.end(), rng);
    DieLineCounter counter({in.dieXUm, in.dieYUm, in.scribeXUm, in.scribeYUm, c.stepX, raster.nX, in.wafer});
    ASSERT_FALSE(counter.countsEachCandidate());
    for (const int32_t y : lines) {
        const std::vector<int32_t>& counts = counter.count(y * c.stepY);
        for (int32_t x = 0; x < raster.nX; ++x)
            ASSERT_EQ(counts[size_t(x)], expected[size_t(x * raster.nY + y)]) << "at " << x * c.stepX << "," << y * c.stepY;
    }

    const auto best = std::max_element(expected.begin(), expected.end());
    const int32_t reaching = int32_t(std::count(expected.begin(), expected.end(), *best));
    DieLineSearch whole(in);
    const OffsetSearchResult found = whole.search(0, whole.lines());
    EXPECT_EQ(found.best, *best);
    EXPECT_EQ(found.candidate, best - expected.begin());
    EXPECT_EQ(found.reaching, reaching);

    // Pieces of lines join to the same result.
    const int32_t cut = std::uniform_int_distribution<int32_t>(0, raster.nY)(rng);
    DieLineSearch pieces(in);
    const OffsetSearchResult joined = firstBestOf(pieces.search(cut, raster.nY), pieces.search(0, cut));
    EXPECT_EQ(joined.best, found.best);
    EXPECT_EQ(joined.candidate, found.candidate);
    EXPECT_EQ(joined.reaching, found.reaching);
}

int32_t between(std::mt19937_64& rng, int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(rng); }

// A step of at least pitch / most that the offset is a multiple of, so that
// the raster reaches the offset; else one that does not.
int32_t stepThrough(int32_t offset, int32_t pitch, int32_t most, std::mt19937_64& rng)
{
    const int32_t least = std::max(1, pitch / most);
    if (offset == 0) return between(rng, least, pitch);
    int32_t step = 0;
    for (int32_t d = 1; int64_t(d) * d <= offset; ++d) {
        if (offset % d != 0) continue;
        for (const int32_t s : {d, offset / d})
            if (s >= least && (step == 0 || s < step)) step = s;
    }
    return step ? step : least;
}

TEST(DieLine, RandomLayoutsCountAsEachCandidate)
{
    std::mt19937_64 rng(0x11e5ea);
    const auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };
    for (int n = 0; n < 2000; ++n) {
        SearchCase c;
        Geometry& g = c.g;
        g.waferUm = between(rng, 10, 3000) * 100;
        g.edgeUm = chance(0.3) ? 0 : between(rng, 0, g.waferUm / 6);
        // Up to about 40 cells across the wafer.
        const auto pitch = [&] { return std::max(20, int32_t(g.waferUm / 40.0 * (1 + 8 * std::uniform_real_distribution<double>(0, 1)(rng)))); };
        const int32_t pitchX = pitch(), pitchY = chance(0.3) ? pitchX : pitch();
        g.scribeX = chance(0.2) ? 0 : between(rng, 0, pitchX / 3);
        g.scribeY = chance(0.5) ? g.scribeX : between(rng, 0, pitchY / 3);
        g.dieX = std::max(10, pitchX - g.scribeX);
        g.dieY = std::max(10, pitchY - g.scribeY);
        if (chance(0.4)) {
            g.keepout = Keepout::Flat;
            g.keepoutUm = between(rng, 1, g.waferUm - 1);
            g.side = kSides[size_t(between(rng, 0, 3))];
            if (chance(0.5))
                g.secondary = Flat{between(rng, 1, g.waferUm - 1), kSides[(size_t(g.side) + size_t(between(rng, 1, 3))) % 4]};
        } else if (chance(0.4)) {
            g.keepout = Keepout::Notch;
            g.keepoutUm = between(rng, 1, g.waferUm / 2);
        }
        c.stepX = std::max(1, (g.dieX + g.scribeX) / between(rng, 1, 12));
        c.stepY = std::max(1, (g.dieY + g.scribeY) / between(rng, 1, 12));
        if (g.waferUm - 2 * int64_t(g.edgeUm) <= 0) continue;
        expectSameAsEachCandidate(c, rng);
        if (HasFatalFailure()) return;
    }
}

TEST(DieLine, ExactContactsCountAsEachCandidate)
{
    std::mt19937_64 rng(0xed9e);
    vantle::testing::ContactMaker maker(0x7ac7);
    int cases = 0, reached = 0;
    for (int n = 0; n < 2000; ++n) {
        SearchCase c{maker.next()};
        if (!makeDieGrid(c.g.input()).fitsChipMap() || c.g.waferUm - 2 * int64_t(c.g.edgeUm) <= 0) continue;
        c.stepX = stepThrough(c.g.offX, c.g.dieX + c.g.scribeX, 40, rng);
        c.stepY = stepThrough(c.g.offY, c.g.dieY + c.g.scribeY, 40, rng);
        ++cases;
        reached += c.g.offX % c.stepX == 0 && c.g.offY % c.stepY == 0;
        expectSameAsEachCandidate(c, rng);
        if (HasFatalFailure()) return;
    }
    // The rasters pass through the contacts they are meant to meet.
    EXPECT_GT(reached, cases * 9 / 10) << reached << " of " << cases;
}

TEST(DieLine, NotchesCountAsEachCandidate)
{
    std::mt19937_64 rng(0x40c4);
    int cases = 0, taking = 0;
    for (int n = 0; n < 150; ++n) {
        SearchCase c{vantle::testing::notchedGeometry(rng)};
        if (!makeDieGrid(c.g.input()).fitsChipMap() || c.g.waferUm - 2 * int64_t(c.g.edgeUm) <= 0) continue;
        c.stepX = stepThrough(c.g.offX, c.g.dieX + c.g.scribeX, 16, rng);
        c.stepY = stepThrough(c.g.offY, c.g.dieY + c.g.scribeY, 16, rng);
        ++cases;
        taking += notchReachesUsable(c.g.input().wafer);
        expectSameAsEachCandidate(c, rng);
        if (HasFatalFailure()) return;
    }
    EXPECT_GT(taking, cases / 2) << taking << " of " << cases;
}

TEST(DieLine, ProductionLayoutsCountAsEachCandidate)
{
    std::mt19937_64 rng(5);
    const SearchCase cases[] = {
        {{300000, 3000, 9920, 9920, 80, 80, 0, 0, Keepout::Flat, 57500}, 331, 331},
        {{300000, 3000, 9920, 9920, 80, 80, 0, 0, Keepout::Notch, 3000}, 400, 250},
        {{200000, 5000, 4900, 7000, 100, 60, 0, 0, Keepout::None, 0}, 125, 265},
        {{150000, 0, 2000, 2000, 0, 0, 0, 0, Keepout::Notch, 1000}, 100, 100},  // no scribe, a line
        {{100000, 0, 30000, 30000, 40, 40, 0, 0, Keepout::Flat, 32500}, 1001, 1501},  // few large dies
        {{300000, 1000, 1000, 1000, 0, 0, 0, 0, Keepout::None, 0, Side::Bottom, std::nullopt, Notch{0, 2000}}, 20, 25},
        {{200000, 500, 700, 500, 20, 20, 0, 0, Keepout::Notch, 5000, Side::Bottom, std::nullopt, Notch{180, 1500}}, 36, 13},
        // A zone beyond the small usable disc reaching over its centre.
        {{30000, 13000, 100, 100, 0, 0, 0, 0, Keepout::None, 0, Side::Bottom, std::nullopt, Notch{90, 15000}}, 5, 5},
        // The primary flat and a secondary one at 90 degrees to it, on 100 and 150 mm.
        {{100000, 3000, 4950, 4950, 50, 50, 0, 0, Keepout::Flat, 32500, Side::Bottom, Flat{18000, Side::Right}}, 100, 100},
        {{150000, 3000, 9920, 5920, 80, 80, 0, 0, Keepout::Flat, 57500, Side::Left, Flat{37500, Side::Top}}, 250, 125},
    };
    for (const SearchCase& c : cases) expectSameAsEachCandidate(c, rng);
}

} // namespace

// The counts of whole raster lines against the count of each candidate on its
// own, on every candidate of full rasters, along Y and (X and Y swapped) along X.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>
#include <vector>

#include "engine/count.h"
#include "engine/waferoutline.h"
#include "engine/offsetline.h"
#include "engine/offsetsearch.h"
#include "tests/engine/literalcount.h"

using namespace vantle;

namespace {

struct Raster {
    int32_t chipX, chipY, stepX, stepY;
    Extended size, radius;
    int32_t nX = 0, nY = 0;  // 0: the offset raster's own
};

std::string describe(const Raster& r)
{
    std::ostringstream s;
    s.precision(21);
    s << "chip " << r.chipX << " x " << r.chipY << " um, steps " << r.stepX << ", " << r.stepY << " um, size "
      << r.size << " mm, radius " << r.radius;
    return s.str();
}

Raster onWafer(int32_t waferUm, int32_t edgelossMm, int32_t chipX, int32_t chipY, int32_t stepX, int32_t stepY)
{
    const WaferOutline w = windowWaferOutline(waferUm, edgelossMm);
    Raster r{chipX, chipY, stepX, stepY, w.usableSize, w.usableRadius};
    const OffsetRaster o = offsetRaster(chipX, chipY, stepX, stepY);
    r.nX = o.nX;
    r.nY = o.nY;
    return r;
}

// The count of one candidate: the cell-by-cell definition where it is cheap,
// else the engine's count of one offset, which is checked against it elsewhere.
int32_t countOf(const Raster& r, int32_t offX, int32_t offY, bool literally)
{
    const CountInput in{r.chipX, r.chipY, offX, offY, r.size, r.radius};
    return literally ? literal::count(literal::makeGrid48(in), r.radius) : countWholeChips(in);
}

// Every candidate of the raster, through lines of either direction.
void expectLinesSameAsEachCount(const Raster& r)
{
    SCOPED_TRACE(describe(r));
    const ChipGrid grid = makeChipGrid(r.chipX, r.chipY, 0, 0, r.size);
    const int64_t cells = int64_t(std::clamp(grid.cols, 0, kChipMapSize)) * std::clamp(grid.rows, 0, kChipMapSize);
    const bool literally = cells * r.nX * r.nY <= 40000;
    std::vector<int32_t> expected(size_t(r.nX) * r.nY);
    for (int32_t i = 0; i < r.nX; ++i)
        for (int32_t j = 0; j < r.nY; ++j)
            expected[size_t(i) * r.nY + j] = countOf(r, i * r.stepX, j * r.stepY, literally);

    OffsetLineCounter alongY({r.chipX, r.chipY, r.stepY, r.nY, r.size, r.radius});
    for (int32_t i = 0; i < r.nX; ++i) {
        const std::vector<int32_t>& counts = alongY.count(i * r.stepX);
        ASSERT_EQ(counts.size(), size_t(r.nY));
        for (int32_t j = 0; j < r.nY; ++j)
            ASSERT_EQ(counts[size_t(j)], expected[size_t(i) * r.nY + j]) << "along Y at (" << i * r.stepX << ", "
                                                                          << j * r.stepY << ")";
    }
    // Lines in any order through one counter: back down, then jumping about, each twice.
    std::vector<int32_t> order;
    for (int32_t i = r.nX - 1; i >= 0; --i) order.push_back(i);
    for (int32_t k = 0; k < r.nX; ++k) order.insert(order.end(), 2, int32_t((int64_t(k) * 7919 + 13) % r.nX));
    for (const int32_t i : order) {
        const std::vector<int32_t>& counts = alongY.count(i * r.stepX);
        for (int32_t j = 0; j < r.nY; ++j)
            ASSERT_EQ(counts[size_t(j)], expected[size_t(i) * r.nY + j]) << "in any order at (" << i * r.stepX
                                                                          << ", " << j * r.stepY << ")";
    }
    OffsetLineCounter alongX({r.chipY, r.chipX, r.stepX, r.nX, r.size, r.radius});
    for (int32_t j = 0; j < r.nY; ++j) {
        const std::vector<int32_t>& counts = alongX.count(j * r.stepY);
        for (int32_t i = 0; i < r.nX; ++i)
            ASSERT_EQ(counts[size_t(i)], expected[size_t(i) * r.nY + j]) << "along X at (" << i * r.stepX << ", "
                                                                          << j * r.stepY << ")";
    }

    // The search over the lines keeps the first best and counts the candidates that reach it.
    const auto top = std::max_element(expected.begin(), expected.end());
    const OffsetSearchInput in{r.chipX, r.chipY, r.stepX, r.stepY, r.size, r.radius};
    if (offsetRaster(r.chipX, r.chipY, r.stepX, r.stepY).nX == r.nX) {
        const OffsetSearchResult found = optimizeOffsetPure(in);
        ASSERT_EQ(found.best, *top);
        ASSERT_EQ(found.candidate, top - expected.begin());
        ASSERT_EQ(found.reaching, std::count(expected.begin(), expected.end(), *top));
    }
}

TEST(OffsetLines, CornersExactlyOnTheCircle)
{
    struct OnCircle { int32_t waferUm, edgelossMm, chipUm, step; };
    // Radii that are multiples of 5 mm (3-4-5) or of 13 mm (5-12-13), pitches that reach those points,
    // and steps that put grid lines on them.
    const OnCircle cases[] = {
        {100000, 0, 10000, 1000}, {100000, 0, 10000, 2500}, {100000, 0, 5000, 500},  {100000, 0, 2000, 250},
        {106000, 3, 10000, 1000}, {150000, 0, 15000, 1500}, {200000, 0, 20000, 2000}, {300000, 0, 30000, 3000},
        {300000, 0, 6000, 600},   {130000, 0, 5000, 500},   {130000, 0, 13000, 1000}, {260000, 0, 2000, 1000},
        {310000, 5, 3000, 300},   {100000, 0, 10000, 333},
    };
    for (const OnCircle& c : cases) {
        expectLinesSameAsEachCount(onWafer(c.waferUm, c.edgelossMm, c.chipUm, c.chipUm, c.step, c.step));
        expectLinesSameAsEachCount(onWafer(c.waferUm, c.edgelossMm, c.chipUm, c.chipUm / 2, c.step, c.step / 2));
    }
}

TEST(OffsetLines, GridsAtAndPastTheLimitsOfTheMap)
{
    const Raster cases[] = {
        onWafer(300000, 0, 60, 60, 7, 13),        // 5000 x 5000 cells
        onWafer(300000, 0, 60, 30000, 11, 4000),  // 5000 columns, few rows
        onWafer(300000, 0, 59, 60, 7, 7),         // 5084 columns: nothing counts
        onWafer(300000, 0, 60, 59, 7, 7),         // 5084 rows
        onWafer(100000, 0, 32670, 700, 5000, 70), // three columns
        onWafer(20000, 0, 20000, 100, 999, 9),    // one column, never whole
        onWafer(300000, 140, 32670, 32670, 4000, 4000),  // no columns and no rows: the wafer is smaller than a chip
        onWafer(300000, 140, 500, 32670, 50, 4000),      // columns but no rows
        onWafer(300000, 140, 32670, 500, 4000, 50),      // rows but no columns
        onWafer(100000, 0, 10000, 10000, 12000, 30000),  // steps larger than the pitch: one candidate
        onWafer(100000, 0, 10000, 7000, 10001, 3),       // one line of many candidates
    };
    for (const Raster& r : cases) {
        expectLinesSameAsEachCount(r);
        if (HasFatalFailure()) return;
    }
}

TEST(OffsetLines, LinesLongerThanOnePitch)
{
    // Not a raster the search makes, but the method does not rest on it.
    for (const Raster& r : {Raster{1000, 1000, 130, 370, 100.0L, 50.0L, 20, 9},
                            Raster{2540, 3000, 997, 2001, 50.8L, 25.4L, 11, 7}})
        expectLinesSameAsEachCount(r);
}

TEST(OffsetLines, GeometriesOutsideTheProgramsLimits)
{
    // Negative pitches and sizes, a radius that does not match the size, a
    // radius of no 48-bit real, a zero or negative radius: counted one by one
    // where the step functions do not apply, and the same either way.
    const Raster cases[] = {
        {-1000, -1000, 100, 100, -100.0L, 50.0L, 3, 3},
        {-2540, 1000, 300, 70, -50.0L, 40.0L, 4, 5},
        {1000, -1500, 60, 100, -100.0L, 30.0L, 5, 4},
        {1000, 1000, -100, -100, 100.0L, 50.0L, 3, 3},
        {1000, 1000, 100, 100, 100.0L, -5.0L, 3, 3},
        {1000, 1000, 100, 100, 100.0L, 0.0L, 3, 3},
        {1000, 1500, 100, 150, 100.0L, 80.0L, 4, 4},
        {1000, 1500, 100, 150, 100.0L, 50.0L + 1e-15L, 4, 4},
        {10, 10, 1, 1, 0.5L, 0.25L, 11, 11},
    };
    for (const Raster& r : cases) expectLinesSameAsEachCount(r);
}

TEST(OffsetLines, RandomGeometries)
{
    std::mt19937_64 rng(0x0ff5e7);
    const int32_t items[] = {50800, 76200, 100000, 125000, 150000, 200000, 300000};
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const auto chance = [&](double p) { return unit(rng) < p; };
    const auto between = [&](int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(rng); };
    const auto logUniform = [&](double lo, double hi) { return int32_t(std::lround(lo * std::pow(hi / lo, unit(rng)))); };

    int tried = 0;
    while (tried < 3000) {
        const int32_t waferUm = chance(0.7) ? items[between(0, 6)] : between(10, 4500) * 100;
        const int32_t edgeloss = chance(0.5) ? 0 : between(0, std::max(1, waferUm / 8000));
        // Chips of 10 to 32670 um, on rasters of at most a few hundred candidates.
        const int32_t chipX = std::min(logUniform(10, 32670), 32670);
        const int32_t chipY = chance(0.3) ? chipX : std::min(logUniform(10, 32670), 32670);
        const auto step = [&](int32_t chip) {
            return chance(0.1) ? chip + between(1, chip) : std::max(1, chip / between(1, 24) - between(0, 3));
        };
        Raster r = onWafer(waferUm, edgeloss, chipX, chipY, step(chipX), step(chipY));
        if (chance(0.05)) r.radius = Real48(r.radius * (0.5L + unit(rng)));
        const ChipGrid grid = makeChipGrid(chipX, chipY, 0, 0, r.size);
        const int64_t cells = int64_t(std::max(grid.cols, 0)) * std::max(grid.rows, 0);
        // Large grids are counted one by one in full: keep their rasters small.
        if (grid.fitsChipMap() && cells * r.nX * r.nY > 1000000) continue;
        ++tried;
        expectLinesSameAsEachCount(r);
        if (HasFatalFailure()) return;
    }
}

} // namespace

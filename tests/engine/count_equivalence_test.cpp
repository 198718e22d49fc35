// The engine's count against the cell-by-cell definition, over many geometries.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>
#include <vector>

#include "engine/count.h"
#include "engine/waferoutline.h"
#include "tests/engine/literalcount.h"

using namespace vantle;

namespace {

std::string describe(const CountInput& in)
{
    std::ostringstream s;
    // Six digits, the stream's default, would print nearby radii alike; 21 keep two extended
    // values apart in a failure message.
    s.precision(21);
    s << "chip " << in.chipSizeXUm << " x " << in.chipSizeYUm << " um, offset (" << in.offsetXUm << ", "
      << in.offsetYUm << ") um, size " << in.effectiveWaferSize << " mm, radius " << in.effectiveWaferRadius;
    return s.str();
}

// Size and radius come from one outline, so they agree with each other. The edge loss is in whole
// millimetres, the other arguments in micrometres.
CountInput onWafer(int32_t waferUm, int32_t edgelossMm, int32_t chipX, int32_t chipY, int32_t offX, int32_t offY)
{
    const WaferOutline w = windowWaferOutline(waferUm, edgelossMm);
    return {chipX, chipY, offX, offY, w.usableSize, w.usableRadius};
}

// Counts and maps must agree cell for cell.
void expectSameAsLiteral(const CountInput& in)
{
    SCOPED_TRACE(describe(in));
    const ChipGrid grid = makeChipGrid(in.chipSizeXUm, in.chipSizeYUm, in.offsetXUm, in.offsetYUm,
                                       in.effectiveWaferSize);
    const auto reference = literal::makeGrid48(in);
    ASSERT_EQ(grid.cols, reference.cols);
    ASSERT_EQ(grid.rows, reference.rows);
    // A grid may have no rows or columns, yet the buffers need at least one cell. Columns are also
    // capped at the map's width, as grids too wide for it are compared here too.
    const size_t rows = size_t(std::max(grid.rows, 1));
    const size_t cols = size_t(std::clamp(grid.cols, 1, kChipMapSize));
    // Both maps start at 2, so a cell written by only one of the two counts shows up as a
    // difference.
    std::vector<uint8_t> fast(cols * rows, 2), slow(cols * rows, 2);
    const MapBlock fastBlock{fast.data(), rows}, slowBlock{slow.data(), rows};
    // The two calls also fill the maps, so the comparison of the maps has to come after them.
    ASSERT_EQ(countWholeChips(in, &fastBlock), literal::count(reference, in.effectiveWaferRadius, &slowBlock));
    ASSERT_TRUE(fast == slow);
}

// For grids too big to count the long way: a sample of whole columns.
void expectColumnsSameAsLiteral(const CountInput& in, std::mt19937_64& rng, std::vector<uint8_t>& fast)
{
    SCOPED_TRACE(describe(in));
    const ChipGrid grid = makeChipGrid(in.chipSizeXUm, in.chipSizeYUm, in.offsetXUm, in.offsetYUm,
                                       in.effectiveWaferSize);
    ASSERT_TRUE(grid.fitsChipMap());
    const size_t rows = size_t(grid.rows);
    // The caller's buffer is reused to save allocations. A cell the count leaves at 2 cannot match
    // the reference column, which starts from 0.
    fast.assign(size_t(grid.cols) * rows, 2);
    const MapBlock block{fast.data(), rows};
    const int32_t total = countWholeChips(in, &block);
    // This ties the total to the map; the sampled columns below then tie the map to the
    // definition.
    ASSERT_EQ(total, std::count(fast.begin(), fast.end(), 1));

    const auto reference = literal::makeGrid48(in);
    // Needs at least one column, which the caller ensures by coming here only with more than 8000
    // cells.
    std::uniform_int_distribution<int32_t> anyColumn(1, grid.cols);
    std::vector<uint8_t> column(rows);
    // Both ends, the middle pair and two random columns, numbered from 1. With a single column,
    // cols / 2 is 0 and is skipped.
    for (int32_t i : {1, grid.cols / 2, grid.cols / 2 + 1, grid.cols, anyColumn(rng), anyColumn(rng)}) {
        if (i < 1) continue;
        std::fill(column.begin(), column.end(), 0);
        literal::countColumn(reference, i, in.effectiveWaferRadius, column.data());
        ASSERT_TRUE(std::equal(column.begin(), column.end(), block.column(i))) << "column " << i;
    }
}

TEST(CountEquivalence, CornersExactlyOnTheCircle)
{
    struct OnCircle { int32_t waferUm, edgelossMm, chipUm; };
    // Radii that are multiples of 5 mm (3-4-5) or of 13 mm (5-12-13) with pitches that reach those points.
    const OnCircle cases[] = {
        {100000, 0, 10000}, {100000, 0, 5000}, {100000, 0, 2000}, {100000, 0, 2500}, {100000, 0, 1000},
        {106000, 3, 10000}, {50000, 0, 5000},  {150000, 0, 15000}, {150000, 0, 3000}, {200000, 0, 20000},
        {200000, 0, 4000},  {250000, 0, 25000}, {300000, 0, 30000}, {300000, 0, 6000}, {300000, 0, 600},
        {130000, 0, 5000},  {130000, 0, 1000},  {260000, 0, 2000},  {310000, 5, 3000},
    };
    // For 100 mm and a 10 mm pitch the radius is 50 mm, and the corner 3 and 4 pitches from the
    // centre, (30, 40), lies on the circle. 106 mm less 3 mm a side gives the same circle.
    for (const OnCircle& c : cases) {
        for (int32_t offset : {0, c.chipUm / 2, c.chipUm}) {
            expectSameAsLiteral(onWafer(c.waferUm, c.edgelossMm, c.chipUm, c.chipUm, offset, offset));
            expectSameAsLiteral(onWafer(c.waferUm, c.edgelossMm, c.chipUm, c.chipUm / 2, 0, offset));
        }
    }
}

TEST(CountEquivalence, GeometriesOutsideTheProgramsLimits)
{
    // Pitches and sizes both negative give a positive grid; a radius that does
    // not match the size (changed during a count) is read as it is.
    for (const CountInput& in : {
             // Chip and offset are in micrometres, size and radius in millimetres. Here -100 mm
             // over -1000 um gives a quotient of 100; in the last case one chip is exactly as wide
             // as the wafer.
             CountInput{-1000, -1000, 0, 0, -100.0L, 50.0L},
             CountInput{-2540, 1000, 300, 0, -50.0L, 40.0L},
             CountInput{1000, 1000, 0, 0, 100.0L, -5.0L},
             CountInput{1000, 1000, 0, 0, 100.0L, 0.0L},
             CountInput{1000, 1500, 0, 0, 100.0L, 80.0L},
             CountInput{1000, 1500, 40000, 2000, 100.0L, 30.0L},
             CountInput{10, 10, 0, 0, 0.5L, 0.25L},
             CountInput{32670, 32670, 0, 0, 32.67L, 16.335L},
         })
        expectSameAsLiteral(in);
}

TEST(CountEquivalence, RandomGeometries)
{
    // The fixed seed makes a failure repeatable; adding or reordering draws changes every geometry
    // after them.
    std::mt19937_64 rng(0x5eed2024);
    const int32_t items[] = {50800, 76200, 100000, 125000, 150000, 200000, 300000};
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const auto chance = [&](double p) { return unit(rng) < p; };
    const auto between = [&](int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(rng); };
    // Spread evenly by ratio from 10 to 32670 um, so small chips come up as often as large ones: a
    // draw of 0.5 gives 572 um.
    const auto chipSize = [&] { return int32_t(std::lround(10.0 * std::pow(3267.0, unit(rng)))); };

    int small = 0, big = 0, tooLarge = 0;
    std::vector<uint8_t> scratch;
    // Runs until each class of grid has its quota; surplus geometries of a full class are drawn
    // but not compared.
    while (small < 3000 || big < 60 || tooLarge < 40) {
        const int32_t waferUm = chance(0.7) ? items[between(0, 6)] : between(10, 4500) * 100;
        const int32_t edgeloss = chance(0.5) ? 0 : between(0, std::max(1, waferUm / 8000));
        const int32_t chipX = chipSize();
        const int32_t chipY = chance(0.3) ? chipX : chipSize();
        const bool zeroOffsets = chance(0.3);
        const int32_t offX = zeroOffsets ? 0 : between(0, chipX);
        const int32_t offY = zeroOffsets ? 0 : between(0, chipY);
        CountInput in = onWafer(waferUm, edgeloss, chipX, chipY, offX, offY);
        // Now and then the radius is scaled by 0.5 to 1.5 and no longer fits the size, which alone
        // shapes the grid.
        if (chance(0.05)) in.effectiveWaferRadius = Real48(in.effectiveWaferRadius * (0.5L + unit(rng)));

        const ChipGrid grid = makeChipGrid(chipX, chipY, offX, offY, in.effectiveWaferSize);
        // Negative sides are clamped first, or two of them would multiply to a positive cell
        // count.
        const int64_t cells = int64_t(std::max(grid.cols, 0)) * std::max(grid.rows, 0);
        if (!grid.fitsChipMap()) {
            if (tooLarge++ < 40) expectSameAsLiteral(in);
        } else if (cells <= 8000) {
            if (small++ < 3000) expectSameAsLiteral(in);
        } else if (big++ < 60) {
            expectColumnsSameAsLiteral(in, rng, scratch);
        }
        // A fatal assertion leaves only the helper it is in, so the loop has to stop itself.
        if (HasFatalFailure()) return;
    }
}

} // namespace

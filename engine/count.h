#pragma once
// The whole-chip count for one grid offset: a grid of chip cells laid over the
// usable wafer circle, and the cells whose four corners all lie inside it.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "engine/chipmap.h"
#include "engine/runsearch.h"
#include "engine/withinradius.h"
#include "platform/numeric.h"

namespace vantle {

// The grid of one count, fixed when the count starts. Lengths are millimetres
// from the corner of the usable circle's bounding square; the circle's centre
// is at (radius, radius).
struct ChipGrid {
    Real48 px, py;  // pitch, which is the chip size
    Real48 ox, oy;  // where the grid starts
    int32_t cols = 0;
    int32_t rows = 0;
    bool fitsChipMap() const { return cols <= kChipMapSize && rows <= kChipMapSize; }
};

ChipGrid makeChipGrid(int32_t chipSizeXUm, int32_t chipSizeYUm, int32_t offsetXUm, int32_t offsetYUm,
                      Extended effectiveWaferSize);

// Column-contiguous cells: (i, j), both from 1, at cells[(i - 1) * columnStride + j - 1].
struct MapBlock {
    uint8_t* cells = nullptr;
    size_t columnStride = kChipMapSize;
    uint8_t* column(int32_t i) const { return cells + size_t(i - 1) * columnStride; }
};

MapBlock chipMapBlock(TChipMap& map);

// Zeroes the grid's block, column by column.
void clearBlock(const ChipGrid& grid, const MapBlock& block);
void writeRun(const MapBlock& block, int32_t column, RowRun run);

// The whole chips of each column. They form one run of rows, whose ends are
// searched from the previous column's ends with the same corner test the
// cell-by-cell definition uses, so the result is that definition's result.
class WholeChipScanner {
public:
    explicit WholeChipScanner(const ChipGrid& grid) : grid_(grid) {}
    RowRun column(int32_t i, Extended radius);

private:
    struct ForRadius {
        WithinRadius within;
        int32_t nearestRow;
    };
    const ForRadius& forRadius(Extended radius);

    ChipGrid grid_;
    RunTracker runs_;
    std::optional<ForRadius> cached_;
};

struct CountInput {
    int32_t chipSizeXUm = 0;
    int32_t chipSizeYUm = 0;
    int32_t offsetXUm = 0;
    int32_t offsetYUm = 0;
    Extended effectiveWaferSize = 0;
    Extended effectiveWaferRadius = 0;
};

// The count as a pure function of its inputs, touching nothing but the block
// it is given (if any), so that several threads may count at once. A grid
// larger than the chip map counts 0 and leaves the block alone.
int32_t countWholeChips(const CountInput& input, const MapBlock* block = nullptr);
int32_t countWholeChipsOnGrid(const ChipGrid& grid, Extended radius, const MapBlock* block = nullptr);

// The program's count: geometry from CalcState, the result in ChipMap and in
// WholeChips (updated after every column), the Calculate gauge and the message
// pump through the engine host; RunState Idle stops it after the current column.
void CountWholeChips(int32_t OffsetXUm, int32_t OffsetYUm, int32_t& WholeChips);

} // namespace vantle

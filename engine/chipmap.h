#pragma once
// The window's chip map: the whole chips of its last count, cell by cell.
#include <cstddef>
#include <cstdint>

#include "platform/errors.h"

namespace vantle {

inline constexpr int kChipMapSize = 5000;

// 5000 x 5000 cells, indices from 1; the rows of one column are contiguous.
class TChipMap {
public:
    uint8_t& operator()(int i, int j) { return cells_[offset(i, j)]; }
    uint8_t operator()(int i, int j) const { return cells_[offset(i, j)]; }
    // Column i's rows 1..5000, for code that has already checked its bounds.
    uint8_t* column(int i) { return cells_ + offset(i, 1); }
    const uint8_t* column(int i) const { return cells_ + offset(i, 1); }

private:
    static size_t offset(int i, int j)
    {
        if (i < 1 || i > kChipMapSize || j < 1 || j > kChipMapSize) throw ERangeError();
        return size_t(i - 1) * kChipMapSize + size_t(j - 1);
    }
    uint8_t cells_[size_t(kChipMapSize) * kChipMapSize] = {};
};

} // namespace vantle

#pragma once
// The dies of a count as the matrix a prober reads: the simplified INF
// layout, and one character a die for a look at it in a terminal.
#include <cstdint>
#include <string>
#include <vector>

#include "planning/layout.h"

namespace vantle::cli {

// The cells from the top row down, each kWholeDie, kPartialDie or 0 (none);
// columns and rows numbered as the die list numbers them.
struct DieMatrix {
    int32_t firstColumn = 0, topRow = 0;
    int32_t cols = 0, rows = 0;
    std::vector<uint8_t> cells;  // row by row
    int32_t wholeDies = 0;
    int32_t refColumn = 0, refRow = 0;  // the die nearest the wafer centre
    uint8_t at(int32_t col, int32_t row) const { return cells[size_t(row) * size_t(cols) + size_t(col)]; }
};

DieMatrix dieMatrix(const planning::Layout& layout);

struct ProberLabels {
    std::string device, lot, wafer;
};

// 0 top, 90 right, 180 bottom, 270 left: where the flat or notch lies.
int flatOrNotchAngle(const planning::Layout& layout);

std::string sinfMap(const planning::Layout& layout, const DieMatrix& matrix, const ProberLabels& labels);
std::string asciiMap(const DieMatrix& matrix);

} // namespace vantle::cli

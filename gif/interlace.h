#pragma once
#include <cstdint>

namespace vantle {

// The row after row in the interlaced order of a picture of the given height
// (rows from 0: every 8th from 0, every 8th from 4, every 4th from 2, every
// 2nd from 1; empty passes skipped). pass runs from 1 to 4. After the last
// row the result is height or more.
int32_t NextInterlacedRow(int32_t row, int32_t height, int32_t& pass);

} // namespace vantle

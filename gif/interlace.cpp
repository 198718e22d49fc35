/*
 * Steps through interlaced rows one at a time, with the pass kept by the caller.
 */
#include "gif/interlace.h"

namespace vantle {

int32_t NextInterlacedRow(int32_t row, int32_t height, int32_t& pass)
{
    static constexpr int32_t step[] = {8, 8, 4, 2};
    static constexpr int32_t firstRow[] = {0, 4, 2, 1};
    int32_t next = row + step[pass <= 1 ? 0 : pass >= 4 ? 3 : pass - 1];
    // At height 3, row 0 gives 8, then 4, then 2, in pass 3.
    while (next >= height && pass < 4) {
        ++pass;
        next = firstRow[pass - 1];
    }
    return next;
}

} // namespace vantle

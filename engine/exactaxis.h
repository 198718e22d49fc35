#pragma once
// One axis of the planning count's grid of pitch cells in half micrometres
// from the wafer centre, exact: cell k spans start + pitch (k - 1) .. + pitch,
// its die lies `inset` further in and is `die` long.
#include <cstdint>

namespace vantle {

inline int64_t floorDiv(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

struct ExactAxis {
    int64_t start, pitch, inset, die;  // start: cell 1's near edge
    int64_t cellNear(int32_t k) const { return start + pitch * (k - 1); }
};

inline ExactAxis exactAxis(int32_t dieUm, int32_t scribeUm, int32_t offsetUm, int64_t usableRadius)
{
    return {2 * int64_t(offsetUm) - usableRadius, 2 * (int64_t(dieUm) + scribeUm), scribeUm, 2 * int64_t(dieUm)};
}

} // namespace vantle

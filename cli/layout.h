#pragma once
// The window's inputs as one set of numbers, in the units the window holds them.
#include <cstdint>

namespace vantle::cli {

struct Layout {
    int32_t waferUm = 100000;
    int32_t edgeMm = 0;
    int32_t chipXUm = 1000;
    int32_t chipYUm = 1000;
    int32_t offsetXUm = 0;
    int32_t offsetYUm = 0;
    int32_t stepXUm = 100;
    int32_t stepYUm = 100;
    int32_t yieldPercent = 100;
};

} // namespace vantle::cli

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

// The diameters of the window's standard wafer-size items 0 to 6; the 3-inch
// item is held as 76.8 mm although its caption reads 76.2 mm.
inline constexpr int32_t kWaferItemsUm[] = {50800, 76800, 100000, 125000, 150000, 200000, 300000};

} // namespace vantle::cli

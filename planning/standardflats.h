#pragma once
// The primary flat's length of the standard wafer diameters that have one;
// the larger standard wafers have a notch instead.
#include <cstdint>
#include <optional>

namespace vantle::planning {

std::optional<int32_t> standardFlatUm(int32_t waferUm);
// 200 and 300 mm.
bool notchedWafer(int32_t waferUm);

// The standard flat of --flat semi; EInvalidInput for a wafer without one.
int32_t semiFlatUm(int32_t waferUm);

} // namespace vantle::planning

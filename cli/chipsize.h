#pragma once
// Chip sizes from a chip area and an aspect ratio, by the formula of the
// window's area/ratio button.
#include <cstdint>
#include <string>
#include <utility>

#include "platform/numeric.h"

namespace vantle::cli {

// The ratio text read as the window reads its ratio field: an extended value,
// then stored as a 48-bit real.
Extended ratioFromText(const std::string& text);

// X = Round(sqrt(P / r)), Y = Round(sqrt(r x P)) micrometres, with P the area in
// square micrometres (a 32-bit product, so at most 2147 mm2), in extended precision.
std::pair<int32_t, int32_t> chipSizeFromArea(int32_t areaMm2, Extended ratio);

} // namespace vantle::cli

#pragma once
// The 256-colour halftone palette that deep pictures are reduced to: a
// 6 x 6 x 6 colour cube followed by 40 greys between its grey levels.
#include <array>
#include <cstdint>

#include "platform/bitmap.h"

namespace vantle {

const std::array<PaletteEntry, 256>& halftonePalette();
// The entry nearest to the colour (least squared distance).
uint8_t nearestHalftoneIndex(uint8_t red, uint8_t green, uint8_t blue);

} // namespace vantle

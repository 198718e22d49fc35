#pragma once
// The 16 standard colours, black to white, as a 4-bit palette starts.
#include <array>

#include "platform/bitmap.h"

namespace vantle {

const std::array<PaletteEntry, 16>& standardColors();

} // namespace vantle

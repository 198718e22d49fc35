#pragma once
// Number texts as the program shows them.
#include <cstdint>
#include <string>

#include "platform/numeric.h"

namespace vantle {

std::string intToStr(int64_t v);

// Fixed w.d: 18 significant digits first, then rounded to d decimals with a
// following 5 or more going away from zero; right-aligned in at least w
// characters, never cut.
std::string formatFixed(Extended v, int width, int decimals);

} // namespace vantle

#pragma once
// The chip size of a sweep's area and ratio, by the window's area/ratio button.
#include <cstdint>
#include <string>

#include "app/chipsizecalc.h"

namespace vantle::cli {

// X = Round(sqrt(A / r)), Y = Round(sqrt(r x A)): A the area in square
// micrometres (a 32-bit product), r the ratio text read as the window reads
// its ratio field and stored as a 48-bit real. The text must be a number above 0.
ChipSizes sweepChipSize(int32_t areaMm2, const std::string& ratioText);

} // namespace vantle::cli

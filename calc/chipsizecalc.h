#pragma once
// Chip sizes from an area and a ratio of Y to X, and the grammar of those two
// edits.
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/numeric.h"

namespace vantle {

// Leading blanks, an optional sign, decimal digits (or "$" and hex digits), nothing else.
std::optional<int32_t> parseAreaText(std::string_view text);
// Leading blanks, an optional sign, digits with an optional decimal point and
// an optional exponent, nothing else. Not a number, or beyond the extended
// range: nothing.
std::optional<Extended> parseRatioText(std::string_view text);

struct ChipSizes {
    int32_t x = 0, y = 0;
    friend bool operator==(const ChipSizes&, const ChipSizes&) = default;
};

struct WideChipSizes {
    int64_t x = 0, y = 0;
    friend bool operator==(const WideChipSizes&, const WideChipSizes&) = default;
};

// X = Round(sqrt(area / ratio)), Y = Round(sqrt(ratio x area)); the ratio must be above 0.
WideChipSizes wideChipSizesFor(Extended areaUm2, Extended ratio);
// The same within 32 bits (else a range error).
ChipSizes chipSizesFor(Extended areaUm2, Extended ratio);

// The area in square micrometres of a whole number of square millimetres,
// overflow-checked in 32 bits (2148 mm2 and more overflow).
int32_t areaFromSquareMillimetres(int32_t areaMm2);

// The sizes of a whole number of square millimetres and a ratio text, read as
// the ratio edit reads it and stored as a 48-bit real, as the area/ratio
// button computes them, for areas beyond the area field too. The text must
// be a number above 0.
WideChipSizes chipSizesForArea(int32_t areaMm2, std::string_view ratioText);

} // namespace vantle

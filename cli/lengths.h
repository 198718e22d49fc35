#pragma once
// Lengths on the command line: a decimal number with an optional unit, "um"
// or "mm" ("2.5mm", "80um", "1500"); a bare number is in the option's own
// unit. Every length comes out in whole micrometres.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "planning/lengthtext.h"

namespace vantle::cli {

enum class LengthUnit { Micrometre, Millimetre };

// An optional "-" is read, so that a negative length meets its range check.
int32_t parseLength(std::string_view text, const std::string& option, LengthUnit bare);

inline constexpr const char* kPairSeparators = "xX,";

// "X<sep>Y" with "x", "X" or "," between, or one length for both. A unit
// written after Y only also applies to X: "1.5x3mm" is 1500 x 3000 um; one
// after X only is refused.
std::pair<int32_t, int32_t> parseLengthPair(std::string_view text, const std::string& option, LengthUnit bare);

using planning::millimetreText;

} // namespace vantle::cli

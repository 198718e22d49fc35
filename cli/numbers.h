#pragma once
// The number texts of the command line. Each parser names the option in its
// error, so that a bad value says where it came from.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantle::cli {

// Decimal digits with an optional "-"; 32 bits.
int32_t parseWhole(std::string_view text, const std::string& option);

// Millimetres to 0.1 mm ("76.8", "100", "100.0"), returned in tenths.
int32_t parseTenths(std::string_view text, const std::string& option);

// A decimal number of up to 9 decimals kept exactly as a scaled integer, so
// that ranges step without drift: value = units / 10^decimals.
struct Decimal {
    int64_t units = 0;
    int decimals = 0;
    Decimal rescaled(int decimals) const;
    std::string text() const;  // with exactly its decimals: "0.50"
};
Decimal parseDecimal(std::string_view text, const std::string& option);

// FROM:TO:STEP, both ends included when the steps meet them; FROM above 0,
// or at 0 or above with `fromZero`.
std::vector<Decimal> parseRange(std::string_view text, const std::string& option, bool fromZero = false);

// A,B,FROM:TO:STEP,...: the items as given and each range's values, a unit
// after a range ("0:5:1mm") going with each of them.
std::vector<std::string> parseValueList(std::string_view text, const std::string& option);

// XxY[,XxY...], lengths in micrometres unless they say mm
std::vector<std::pair<int32_t, int32_t>> parseSizeList(std::string_view text, const std::string& option);

} // namespace vantle::cli

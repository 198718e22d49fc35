#include "platform/numformat.h"

#include <cstdio>
#include <cstdlib>

namespace vantle {

std::string intToStr(int64_t v) { return std::to_string(v); }

namespace {

// Decimal digits of |v| as an integer string scaled by 10^decimals, rounded as
// the fixed format rounds.
std::string scaledDigits(Extended v, int decimals)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17Le", std::fabs(v));  // d.ddd...e±x: 18 digits
    std::string digits;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') digits += *p;
    const int exp10 = std::atoi(p + 1);
    if (digits.find_first_not_of('0') == std::string::npos) return "0";

    // digits[0] has weight 10^exp10; keep those down to 10^-decimals.
    const int keep = exp10 + 1 + decimals;
    if (keep <= 0) return (keep == 0 && digits[0] >= '5') ? "1" : "0";
    std::string kept = digits.substr(0, std::min<size_t>(keep, digits.size()));
    const bool roundUp = keep < static_cast<int>(digits.size()) && digits[keep] >= '5';
    kept.append(keep - kept.size(), '0');
    if (roundUp) {
        int i = static_cast<int>(kept.size()) - 1;
        while (i >= 0 && kept[i] == '9') kept[i--] = '0';
        if (i < 0) kept.insert(kept.begin(), '1');
        else ++kept[i];
    }
    return kept;
}

} // namespace

std::string formatFixed(Extended v, int width, int decimals)
{
    std::string digits = scaledDigits(v, decimals);
    if (static_cast<int>(digits.size()) <= decimals)
        digits.insert(0, decimals + 1 - digits.size(), '0');
    std::string text = digits.substr(0, digits.size() - decimals);
    if (decimals > 0) text += "." + digits.substr(digits.size() - decimals);
    if (v < 0) text.insert(0, "-");  // also when it rounds to zero: "-0.00"
    if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), ' ');
    return text;
}

} // namespace vantle

/*
 * Splits the micrometres by integer division, so the text is exact, with no rounding.
 */
#include "planning/lengthtext.h"

namespace vantle::planning {

std::string millimetreText(int64_t um)
{
    const bool negative = um < 0;
    const int64_t a = negative ? -um : um;
    std::string text = std::to_string(a / 1000);
    if (const int64_t rest = a % 1000) {
        std::string digits = std::to_string(rest);
        // Leading zeros keep the place value: 2050 leaves 50, padded to "050" and trimmed to "05",
        // giving "2.05".
        digits.insert(0, 3 - digits.size(), '0');
        text += '.';
        text.append(digits, 0, digits.find_last_not_of('0') + 1);
    }
    return negative ? "-" + text : text;
}

} // namespace vantle::planning

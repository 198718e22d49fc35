/*
 * Turns length texts into whole micrometres using integers only, so no rounding can creep in. The
 * public functions strip the unit from a copy of the text and settle which unit applies, then
 * lengthIn checks and converts the digits, keeping the whole text for its messages.
 */
#include "cli/lengths.h"

#include <optional>

#include "cli/echo.h"
#include "cli/usageerror.h"

namespace vantle::cli {

namespace {

// Shortens the caller's view when it finds a unit, so a caller that needs the full text must keep
// its own copy. A text that is only a unit leaves an empty number, which lengthIn refuses.
std::optional<LengthUnit> unitOf(std::string_view& text)
{
    if (text.ends_with("um")) {
        text.remove_suffix(2);
        return LengthUnit::Micrometre;
    }
    if (text.ends_with("mm")) {
        text.remove_suffix(2);
        return LengthUnit::Millimetre;
    }
    return std::nullopt;
}

// False for an empty text, which is why both 5. and .5 are refused as lengths.
bool allDigits(std::string_view s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos; }

int32_t lengthIn(std::string_view whole, std::string_view number, LengthUnit unit, const std::string& option)
{
    const bool negative = number.starts_with('-');
    if (negative) number.remove_prefix(1);
    const size_t dot = number.find('.');
    const std::string_view integer = number.substr(0, dot);
    const std::string_view fraction = dot == std::string_view::npos ? std::string_view{} : number.substr(dot + 1);
    if (!allDigits(integer) || (dot != std::string_view::npos && !allDigits(fraction)))
        throw EUsage(option + ": " + inQuotes(whole) + " is not a length in um or mm");
    // Digits beyond the micrometre must be zeros; beyond 32 bits it is too large in any case.
    const size_t places = unit == LengthUnit::Millimetre ? 3 : 0;
    // Counts the fraction's digits up to the last one that is not zero: 1.2500mm keeps 2 and
    // passes, 1.0005mm keeps 4 and is too fine. In micrometres no place is allowed, so 5.0um
    // passes and 5.5um does not.
    const size_t keep = fraction.find_last_not_of('0') == std::string_view::npos ? 0 : fraction.find_last_not_of('0') + 1;
    if (keep > places) throw EUsage(option + ": " + inQuotes(whole) + " is not a whole number of micrometres");
    const std::string_view significant = integer.substr(std::min(integer.find_first_not_of('0'), integer.size()));
    // Leading zeros do not count. Ten digits plus three places stay below 10^13, so the 64-bit sum
    // below cannot overflow.
    if (significant.size() > 10) throw EUsage(option + ": " + inQuotes(whole) + " is too large");
    int64_t um = 0;
    for (const char c : integer) um = um * 10 + (c - '0');
    // Missing places are filled with zeros: 1.25mm goes 1, 12, 125, 1250.
    for (size_t k = 0; k < places; ++k) um = um * 10 + (k < keep ? fraction[k] - '0' : 0);
    if (um > INT32_MAX) throw EUsage(option + ": " + inQuotes(whole) + " is too large");
    return int32_t(negative ? -um : um);
}

} // namespace

int32_t parseLength(std::string_view text, const std::string& option, LengthUnit bare)
{
    std::string_view number = text;
    const LengthUnit unit = unitOf(number).value_or(bare);
    return lengthIn(text, number, unit, option);
}

std::pair<int32_t, int32_t> parseLengthPair(std::string_view text, const std::string& option, LengthUnit bare)
{
    const size_t at = text.find_first_of(kPairSeparators);
    if (at == std::string_view::npos) {
        const int32_t v = parseLength(text, option, bare);
        return {v, v};
    }
    if (text.find_first_of(kPairSeparators, at + 1) != std::string_view::npos)
        throw EUsage(option + ": " + inQuotes(text) + " is not two lengths X,Y");
    std::string_view x = text.substr(0, at), y = text.substr(at + 1);
    const std::optional<LengthUnit> yUnit = unitOf(y);
    const std::optional<LengthUnit> xUnit = unitOf(x);
    // Read in the bare unit, Y would silently differ from X by a factor of 1000.
    if (xUnit && !yUnit) {
        const std::string unit(text.substr(at - 2, 2)), sep(1, text[at]);
        const std::string both = std::string(x) + unit + sep + std::string(y) + unit;
        const std::string yOnly = std::string(x) + sep + std::string(y) + unit;
        throw EUsage(option + ": " + inQuotes(text) + " has a unit on X only; write it after Y too (" + inQuotes(both) +
                     ") or after Y alone (" + inQuotes(yOnly) + ")");
    }
    const LengthUnit yu = yUnit.value_or(bare);
    // A unit on Y alone covers X too, so 2,3mm gives 2000 and 3000; with no unit at all, both use
    // the bare one.
    return {lengthIn(text, x, xUnit.value_or(yu), option), lengthIn(text, y, yu, option)};
}

} // namespace vantle::cli

/*
 * Reads the number texts of options into integers without any floating point, and throws EUsage
 * naming the option when a text is refused. Fractions pass through parseDecimal, which parseTenths
 * and parseRange build on. parseValueList expands ranges back into texts with Decimal::text, while
 * parseSizeList hands each item to parseLengthPair.
 */
#include "cli/numbers.h"

#include <algorithm>
#include <charconv>

#include "cli/echo.h"
#include "cli/lengths.h"
#include "cli/usageerror.h"

namespace vantle::cli {

namespace {

[[noreturn]] void malformed(std::string_view text, const std::string& option, const std::string& what)
{
    throw EUsage(option + ": " + inQuotes(text) + " is not " + what);
}

bool allDigits(std::string_view s)
{
    // An empty text is refused too, which is what rejects "-", "5." and ".5" in the parsers below.
    return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// Nine digits on each side of the point keep units below 10^18, also after rescaling to nine
// decimals, so the int64_t arithmetic in this file has room to spare.
constexpr int kMaxDecimals = 9;
constexpr size_t kMaxIntegerDigits = 9;

} // namespace

int32_t parseWhole(std::string_view text, const std::string& option)
{
    const std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
    int32_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // Syntax is judged before range: from_chars moves past all the digits even when the value does
    // not fit, so "99999999999" gets here with a full match and is reported as too large, not as
    // malformed.
    if (!allDigits(digits) || end != text.data() + text.size()) malformed(text, option, "a whole number");
    if (ec == std::errc::result_out_of_range) throw EUsage(option + ": " + inQuotes(text) + " is too large");
    return v;
}

Decimal parseDecimal(std::string_view text, const std::string& option)
{
    const size_t dot = text.find('.');
    const std::string_view whole = text.substr(0, dot);
    const std::string_view fraction = dot == std::string_view::npos ? std::string_view{} : text.substr(dot + 1);
    // The fraction is checked when there is a point, so "100" passes with an empty fraction and
    // "100." does not.
    if (!allDigits(whole) || (dot != std::string_view::npos && !allDigits(fraction)))
        malformed(text, option, "a decimal number");
    if (whole.size() > kMaxIntegerDigits || fraction.size() > size_t(kMaxDecimals))
        throw EUsage(option + ": " + inQuotes(text) + " has too many digits");
    // The digits run on across the point: "76.8" gives units 768 with 1 decimal.
    Decimal d{0, int(fraction.size())};
    for (const char c : whole) d.units = d.units * 10 + (c - '0');
    for (const char c : fraction) d.units = d.units * 10 + (c - '0');
    return d;
}

Decimal Decimal::rescaled(int to) const
{
    // Adds decimals without changing the value, 5 with 1 decimal becoming 50 with 2; a smaller
    // target leaves the number as it is.
    Decimal d = *this;
    for (; d.decimals < to; ++d.decimals) d.units *= 10;
    return d;
}

std::string Decimal::text() const
{
    std::string digits = std::to_string(units);
    if (decimals == 0) return digits;
    // Zeros in front guarantee a digit before the point: units 5 with 2 decimals is padded to
    // "005" and comes out as "0.05".
    if (digits.size() <= size_t(decimals)) digits.insert(0, decimals + 1 - digits.size(), '0');
    digits.insert(digits.size() - decimals, ".");
    return digits;
}

int32_t parseTenths(std::string_view text, const std::string& option)
{
    Decimal d = parseDecimal(text, option);
    // Further decimals are allowed only while they are zeros.
    while (d.decimals > 1 && d.units % 10 == 0) {
        d.units /= 10;
        --d.decimals;
    }
    // "100.00" has been cut to 1000 with 1 decimal by now, while "76.85" still has 2 and is
    // refused.
    if (d.decimals > 1) throw EUsage(option + ": " + inQuotes(text) + " is finer than 0.1 mm");
    const int64_t tenths = d.rescaled(1).units;
    // Nine integer digits can give nearly 10^10 tenths, more than 32 bits hold, so the check is
    // made before narrowing.
    if (tenths > INT32_MAX) throw EUsage(option + ": " + inQuotes(text) + " is too large");
    return int32_t(tenths);
}

namespace {

// A negative end or step is a number below its range, not a malformed one.
Decimal signedDecimal(std::string_view text, const std::string& option)
{
    if (!text.starts_with('-')) return parseDecimal(text, option);
    Decimal d;
    try {
        d = parseDecimal(text.substr(1), option);
    } catch (const EUsage&) {
        // The inner error would quote the text without its minus; this one quotes it as typed.
        malformed(text, option, "a decimal number");
    }
    d.units = -d.units;
    return d;
}

} // namespace

std::vector<Decimal> parseRange(std::string_view text, const std::string& option, bool fromZero)
{
    const size_t a = text.find(':');
    const size_t b = a == std::string_view::npos ? a : text.find(':', a + 1);
    // Exactly two colons are accepted; with none or one, b is npos.
    if (b == std::string_view::npos || text.find(':', b + 1) != std::string_view::npos)
        malformed(text, option, "a range FROM:TO:STEP");
    const Decimal from0 = signedDecimal(text.substr(0, a), option);
    const Decimal to0 = signedDecimal(text.substr(a + 1, b - a - 1), option);
    const Decimal step0 = signedDecimal(text.substr(b + 1), option);
    // All three numbers are brought to the finest scale among them so that they compare and add as
    // integers: 0:1:0.25 becomes 0, 100 and 25 with 2 decimals.
    const int decimals = std::max({from0.decimals, to0.decimals, step0.decimals});
    const Decimal from = from0.rescaled(decimals), to = to0.rescaled(decimals), step = step0.rescaled(decimals);
    if (fromZero ? from.units < 0 : from.units <= 0)
        throw EUsage(option + (fromZero ? ": the range must start at 0 or above" : ": the range must start above 0"));
    // A zero step would divide by zero in the count below, and the loop would not end.
    if (step.units <= 0) throw EUsage(option + ": the step must be above 0");
    if (to.units < from.units) throw EUsage(option + ": the range ends before it starts");
    constexpr int64_t kMaxValues = 100000;
    // The quotient is one less than the number of values, so 0:99999:1 just passes and 0:100000:1
    // is refused, before anything is stored.
    if ((to.units - from.units) / step.units >= kMaxValues)
        throw EUsage(option + ": more than " + std::to_string(kMaxValues) + " values");
    std::vector<Decimal> values;
    // TO is included when a step lands on it: 0:1:0.3 ends at 0.9.
    for (int64_t u = from.units; u <= to.units; u += step.units) values.push_back({u, decimals});
    return values;
}

std::vector<std::string> parseValueList(std::string_view text, const std::string& option)
{
    std::vector<std::string> values;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        std::string_view item = text.substr(start, comma == std::string_view::npos ? comma : comma - start);
        if (item.find(':') == std::string_view::npos) {
            // Single items are passed on unchecked, an empty one between or after commas included.
            values.emplace_back(item);
        } else {
            std::string unit;
            // parseRange takes bare numbers, so the unit comes off first and goes back on each
            // value: "0:1:0.5mm" gives "0.0mm", "0.5mm" and "1.0mm".
            if (item.ends_with("mm") || item.ends_with("um")) {
                unit = item.substr(item.size() - 2);
                item.remove_suffix(2);
            }
            for (const Decimal& d : parseRange(item, option, true)) values.push_back(d.text() + unit);
        }
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return values;
}

std::vector<std::pair<int32_t, int32_t>> parseSizeList(std::string_view text, const std::string& option)
{
    std::vector<std::pair<int32_t, int32_t>> sizes;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        const std::string_view item = text.substr(start, comma == std::string_view::npos ? comma : comma - start);
        // parseLengthPair would take a lone length for both sides; a size list insists on the
        // separator. A comma cannot serve as one here, as it already divides the items.
        if (item.find_first_of("xX") == std::string_view::npos) malformed(item, option, "a chip size XxY");
        sizes.push_back(parseLengthPair(item, option, LengthUnit::Micrometre));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return sizes;
}

} // namespace vantle::cli

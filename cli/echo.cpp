/*
 * Rewrites a value byte by byte so that it can be quoted in a one-line message.
 */
#include "cli/echo.h"

#include <cstdio>

namespace vantle::cli {

namespace {

constexpr size_t kLongest = 60;  // characters of the value, before the ellipsis

} // namespace

std::string echoed(std::string_view value)
{
    const bool longer = value.size() > kLongest;
    // Sizes are in bytes: 60 are kept whole, while 61 are cut to 60 or, inside a UTF-8 character,
    // to its start.
    size_t keep = longer ? kLongest : value.size();
    // Never cut a UTF-8 character in two.
    while (longer && keep > 0 && (static_cast<unsigned char>(value[keep]) & 0xC0) == 0x80) --keep;
    value = value.substr(0, keep);
    std::string text;
    for (const char c : value) {
        // As a signed char, a UTF-8 byte would be negative, fall below 0x20 and be escaped.
        const auto u = static_cast<unsigned char>(c);
        if (c == '\n') text += "\\n";
        else if (c == '\t') text += "\\t";
        else if (c == '\r') text += "\\r";
        else if (c == '\\') text += "\\\\";
        else if (u < 0x20 || u == 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", u);
            text += hex;
        } else text += c;
    }
    return longer ? text + "..." : text;
}

std::string inQuotes(std::string_view value) { return "\"" + echoed(value) + "\""; }

} // namespace vantle::cli

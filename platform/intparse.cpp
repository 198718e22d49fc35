/*
 * Turns a text into a 32-bit integer in one pass from left to right, giving nullopt at the first
 * character that does not fit. After blanks and sign, a "$" selects the hexadecimal loop over the
 * decimal one. Both build the value in 64 bits and test it after each digit, so a text of any
 * length cannot overflow it.
 */
#include "platform/intparse.h"

namespace vantle {

static int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<int32_t> parseInteger(std::string_view text, IntSyntax syntax)
{
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    bool sign = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        sign = true;
        ++i;
    }
    if (i < text.size() && text[i] == '$') {
        if (sign && !syntax.signBeforeHex) return std::nullopt;
        ++i;
        if (i == text.size()) return std::nullopt;
        uint64_t v = 0;
        for (; i < text.size(); ++i) {
            const int d = hexValue(text[i]);
            if (d < 0) return std::nullopt;
            v = v * 16 + d;
            if (v > 0xFFFFFFFFull) return std::nullopt;
        }
        // A hexadecimal text is a 32-bit pattern: $FFFFFFFF is -1.
        const auto bits = static_cast<uint32_t>(negative ? 0u - static_cast<uint32_t>(v) : v);
        // "-$10" negates 16 modulo 2^32 to 0xFFFFFFF0, which is -16.
        return static_cast<int32_t>(bits);
    }
    if (i == text.size()) return std::nullopt;
    int64_t v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        v = v * 10 + (text[i] - '0');
        // 2^31 itself must pass here, as -2147483648 is valid; without the minus sign the
        // INT32_MAX test below refuses it.
        if (v > 0x80000000ll) return std::nullopt;
    }
    if (negative) v = -v;
    if (v > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(v);
}

} // namespace vantle

#include "platform/numeric.h"

#include <cfenv>
#include <cstring>

#include "platform/checked.h"
#include "platform/errors.h"

namespace vantle {

Extended roundToReal48(Extended v)
{
    // x87 layout: 64-bit significand with an explicit leading bit, then sign and 15-bit exponent.
    uint64_t mantissa;
    uint16_t signExp;
    std::memcpy(&mantissa, &v, sizeof mantissa);
    std::memcpy(&signExp, reinterpret_cast<const char*>(&v) + 8, sizeof signExp);
    int exp = (signExp & 0x7FFF) - 16383;  // v = mantissa / 2^63 * 2^exp
    if (exp == 0x7FFF - 16383) {
        if (mantissa << 1) throw EInvalidOp();
        throw EOverflow();
    }
    if (exp < -129) return v < 0 ? -0.0L : 0.0L;  // also zero and denormals

    constexpr uint64_t firstDropped = uint64_t(1) << 23;  // 40 bits are kept
    uint64_t kept = mantissa + firstDropped;
    const bool carried = kept < mantissa;  // out of the top bit: the next power of two
    if (carried) {
        kept = uint64_t(1) << 63;
        ++exp;
    }
    kept &= ~((firstDropped << 1) - 1);
    if (exp >= 127) throw EOverflow();
    if (exp < -128) return v < 0 ? -0.0L : 0.0L;
    Extended r;
    std::memcpy(&r, &kept, sizeof kept);
    const uint16_t newSignExp = static_cast<uint16_t>(signExp + (carried ? 1 : 0));
    std::memcpy(reinterpret_cast<char*>(&r) + 8, &newSignExp, sizeof newSignExp);
    return r;
}

static void checkFitsInt64(Extended v)
{
    if (!(v >= -0x1p63L && v < 0x1p63L)) throw EInvalidOp();
}

int64_t round64(Extended v)
{
    const Extended r = std::nearbyint(v);  // default rounding: halves to even
    checkFitsInt64(r);
    return static_cast<int64_t>(r);
}

int64_t trunc64(Extended v)
{
    const Extended r = std::trunc(v);
    checkFitsInt64(r);
    return static_cast<int64_t>(r);
}

int32_t roundInt(Extended v) { return checkedNarrow(round64(v)); }
int32_t truncInt(Extended v) { return checkedNarrow(trunc64(v)); }

Extended fdiv(Extended a, Extended b)
{
    if (b == 0) {
        if (a == 0 || std::isnan(a)) throw EInvalidOp();
        throw EZeroDivide();
    }
    const Extended r = a / b;
    if (std::isinf(r)) throw EOverflow();
    return r;
}

Extended fsqrt(Extended v)
{
    if (v < 0 || std::isnan(v)) throw EInvalidOp();
    return std::sqrt(v);
}

} // namespace vantle

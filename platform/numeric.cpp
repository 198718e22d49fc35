#include "platform/numeric.h"

#include <cfenv>

#include "platform/checked.h"
#include "platform/errors.h"

namespace vantle {

Extended roundToReal48(Extended v)
{
    if (std::isnan(v)) throw EInvalidOp();
    if (std::isinf(v)) throw EOverflow();
    if (v == 0) return 0;
    int exp = 0;
    const Extended m = std::frexp(std::fabs(v), &exp);   // m in [0.5, 1)
    const Extended scaled = std::ldexp(m, 40);              // [2^39, 2^40), exact
    const Extended kept = std::floor(scaled + 0.5L);        // first discarded bit decides
    const Extended r = std::ldexp(kept, exp - 40);
    if (r >= 0x1p127L) throw EOverflow();
    if (r < 0x1p-128L) return 0;
    return v < 0 ? -r : r;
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

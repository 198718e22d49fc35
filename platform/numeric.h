#pragma once
// The numeric model: arithmetic in x87 extended precision, stored reals in a
// 48-bit format (40-bit significand). Counts at the wafer rim depend on both.
#include <cmath>
#include <cstdint>
#include <limits>

namespace vantle {

using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits == 64,
              "Extended must be the x87 80-bit format (64-bit significand)");

// Constants as the extended values nearest to them.
inline constexpr Extended kMilli = 0.001L;
inline constexpr Extended kHalfMilli = 0.0005L;
inline constexpr Extended kCenti = 0.01L;
inline constexpr Extended kMicro = 0.000001L;
inline constexpr Extended kPi = 3.14159265358979323846264338327950288L;

// Rounds to 40 significant bits by the first discarded bit (ties away from
// zero); below 2^-128 gives 0, 2^127 and above raises the overflow error.
Extended roundToReal48(Extended v);

// A stored 48-bit real. Every assignment rounds; reads give the exact value.
class Real48 {
public:
    Real48() = default;
    Real48(Extended v) : v_(static_cast<double>(roundToReal48(v))) {}  // NOLINT: a store
    operator Extended() const { return v_; }                          // NOLINT: a load
    Extended value() const { return v_; }

private:
    double v_ = 0.0;  // every 48-bit real is exact in a double
};

// Halves to even; the result must fit 64 bits (else invalid operation).
int64_t round64(Extended v);
int64_t trunc64(Extended v);
// The same, narrowed to 32 bits with the range check.
int32_t roundInt(Extended v);
int32_t truncInt(Extended v);
// The real value cut toward zero.
inline Extended intPart(Extended v) { return std::trunc(v); }

// Division and root with the floating-point faults the model raises.
Extended fdiv(Extended a, Extended b);
Extended fsqrt(Extended v);

} // namespace vantle

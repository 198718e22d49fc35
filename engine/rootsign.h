#pragma once
// Signs of sums with a square root, decided in 128-bit integers: the exact
// geometry's contacts with circles and with lines at an irrational distance.
#include <cstdint>

namespace vantle {

using Int128 = __int128;

inline int signum(Int128 v) { return (v > 0) - (v < 0); }

// The sign of a + b sqrt(q) for q >= 0, where a^2 and b^2 q stay below 2^126.
inline int signOf(Int128 a, Int128 b, Int128 q)
{
    const Int128 root = q == 0 ? 0 : b;  // only its sign counts
    if (a >= 0 && root >= 0) return a > 0 || root > 0;
    if (a <= 0 && root <= 0) return -int(a < 0 || root < 0);
    // Opposite signs: the larger square wins.
    const int larger = signum(a * a - b * b * q);
    return a > 0 ? larger : -larger;
}

} // namespace vantle

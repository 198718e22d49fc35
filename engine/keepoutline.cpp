#include "engine/keepoutline.h"

namespace vantle {

namespace {

using Int128 = __int128;

// The sign of a + b sqrt(q).
int signOf(Int128 a, Int128 b, Int128 q)
{
    const Int128 root = q == 0 ? 0 : b;  // only its sign counts
    if (a >= 0 && root >= 0) return a > 0 || root > 0;
    if (a <= 0 && root <= 0) return -int(a < 0 || root < 0);
    // Opposite signs: the larger square wins.
    const Int128 d = a * a - b * b * q;
    const int larger = (d > 0) - (d < 0);
    return a > 0 ? larger : -larger;
}

// The sign of y - (c - sqrt(q)).
int sideOf(int64_t y, const KeepoutLine& line) { return signOf(Int128(y) - line.c, 1, line.q); }

} // namespace

bool onOrAbove(int64_t y, const std::optional<KeepoutLine>& line) { return !line || sideOf(y, *line) >= 0; }

bool above(int64_t y, const std::optional<KeepoutLine>& line) { return !line || sideOf(y, *line) > 0; }

// x2 + (c - sqrt(q))^2 - r^2 = (x2 + c^2 + q - r^2) - 2c sqrt(q).
bool lineInside(const KeepoutLine& line, int64_t x2, int64_t radius)
{
    const Int128 c = line.c;
    return signOf(Int128(x2) + c * c + line.q - Int128(radius) * radius, -2 * c, line.q) < 0;
}

} // namespace vantle

#include "engine/keepoutline.h"

#include <cmath>

#include "engine/rootsign.h"

namespace vantle {

namespace {

// The sign of y - (c - sqrt(q)).
int sideOf(int64_t y, const KeepoutLine& line) { return signOf(Int128(y) - line.c, 1, line.q); }

Int128 floorRoot(Int128 q)
{
    Int128 s = Int128(std::sqrt(static_cast<long double>(q)));
    while (s * s > q) --s;
    while ((s + 1) * (s + 1) <= q) ++s;
    return s;
}

// The sign of a - b sqrt(q) for b > 0, where a, b^2 and q may be too large
// for the squares signOf forms (a below 2^105, b below 2^54, q below 2^101):
// with s the root's floor, a - b s = d and q - s^2 = m, a^2 - b^2 q is
// d^2 + b (2 s d - b m).
int signLessRoot(Int128 a, Int128 b, Int128 q)
{
    if (a <= 0) return a == 0 && q == 0 ? 0 : -1;
    const Int128 s = floorRoot(q);
    if (a <= b * s) return a == b * s && s * s == q ? 0 : -1;
    if (a >= b * (s + 1) || s * s == q) return 1;
    const Int128 d = a - b * s, x = 2 * s * d - b * (q - s * s);
    if (x >= 0) return 1;
    if (x <= -b) return -1;
    return signum(d * d + x * b);
}

// The sign of a - k (sqrt(p) + sqrt(q)).
int signLessRoots(Int128 a, Int128 k, Int128 p, Int128 q)
{
    if (k == 0) return signum(a);
    if (k < 0) return -signLessRoots(-a, -k, p, q);
    if (a <= 0) return a == 0 && p == 0 && q == 0 ? 0 : -1;
    return signLessRoot(a * a - k * k * (p + q), 2 * k * k, p * q);
}

} // namespace

std::optional<Side> sideAt(int32_t angle)
{
    for (const Side s : kSides)
        if (angleOf(s) == angle) return s;
    return std::nullopt;
}

bool onOrAbove(int64_t y, const std::optional<KeepoutLine>& line) { return !line || sideOf(y, *line) >= 0; }

bool above(int64_t y, const std::optional<KeepoutLine>& line) { return !line || sideOf(y, *line) > 0; }

// x2 + (c - sqrt(q))^2 - r^2 = (x2 + c^2 + q - r^2) - 2c sqrt(q).
bool lineInside(const KeepoutLine& line, int64_t x2, int64_t radius)
{
    const Int128 c = line.c;
    return signOf(Int128(x2) + c * c + line.q - Int128(radius) * radius, -2 * c, line.q) < 0;
}

// (c - sqrt(p))^2 + (c - sqrt(q))^2 - r^2 = (2c^2 + p + q - r^2) - 2c (sqrt(p) + sqrt(q)).
bool cornerInside(const KeepoutLine& a, const KeepoutLine& b, int64_t radius)
{
    if (a.q == 0) return lineInside(b, a.c * a.c, radius);
    if (b.q == 0) return lineInside(a, b.c * b.c, radius);
    const Int128 c = a.c;
    return signLessRoots(2 * c * c + a.q + b.q - Int128(radius) * radius, 2 * c, a.q, b.q) < 0;
}

// One keeps v >= a.c - sqrt(a.q), the other v <= sqrt(b.q) - b.c.
bool bandBetween(const KeepoutLine& a, const KeepoutLine& b)
{
    const Int128 sum = Int128(a.c) + b.c, p = a.q, q = b.q;
    if (sum <= 0) return sum < 0 || p + q > 0;
    return signOf(p + q - sum * sum, 2, p * q) > 0;
}

} // namespace vantle

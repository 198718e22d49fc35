// Two flats' lines against the circle and each other, decided in integers:
// the same as arbitrary-precision arithmetic on the same numbers, up to the
// largest wafer the inputs allow, ties made on purpose included.
#include <gtest/gtest.h>

#include <random>

#include "engine/keepoutline.h"
#include "tests/engine/literaldiecount.h"

using namespace vantle;
using literal::Big;
using literal::Root;

namespace {

// c - sqrt(q) as the reference writes it.
Root coordinate(const KeepoutLine& l) { return {Big(l.c), -1, Big(l.q)}; }

TEST(KeepoutLine, CornersAndBandsAsExactArithmetic)
{
    std::mt19937_64 rng(0xf1a75);
    const auto between = [&](int64_t lo, int64_t hi) { return std::uniform_int_distribution<int64_t>(lo, hi)(rng); };
    for (int n = 0; n < 40000; ++n) {
        const int64_t wafer = between(0, 3) == 0 ? between(1000, 2000) : between(1000, 32670000);  // half micrometres
        const int64_t c = between(0, 3) == 0 ? 0 : between(0, wafer / 2), radius = wafer - c;
        KeepoutLine a{c, between(0, wafer * wafer)}, b{c, between(0, wafer * wafer)};
        if (n % 4 == 1) {  // the corner on the circle: legs x, y and radius z of a right triangle, scaled
            const int64_t m = between(2, 40), k = between(1, m - 1), z = m * m + k * k, scale = std::max<int64_t>(1, radius / z);
            const int64_t root = c + scale * (m * m - k * k), other = c + scale * 2 * m * k;
            a.q = root * root;
            b.q = other * other;
            const int64_t r = scale * z;
            SCOPED_TRACE(::testing::Message() << c << " " << a.q << " " << b.q << " " << r);
            EXPECT_FALSE(cornerInside(a, b, r));
            EXPECT_EQ(literal::beyond(coordinate(a), coordinate(b), Big(r)), 0);
            continue;
        }
        if (n % 4 == 2) {  // the lines of opposite sides on each other: sqrt(p) + sqrt(q) = 2c
            const int64_t s = between(0, 2 * c);
            a.q = s * s;
            b.q = (2 * c - s) * (2 * c - s);
        }
        SCOPED_TRACE(::testing::Message() << c << " " << a.q << " " << b.q << " " << radius);
        EXPECT_EQ(cornerInside(a, b, radius), literal::beyond(coordinate(a), coordinate(b), Big(radius)) < 0);
        // One line bounds from below at c - sqrt(p), the other from above at sqrt(q) - c.
        EXPECT_EQ(bandBetween(a, b), literal::compare(coordinate(a), Root{Big(-c), 1, Big(b.q)}) < 0);
        if (HasFailure()) return;
    }
}

} // namespace

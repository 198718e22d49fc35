/*
 * Compares WithinRadius, through its call operator and through squared(), with the plain
 * definition: store the distance as a 48-bit real, then test it against the radius. The probes
 * step through neighbouring Extended values around the places where rounding can flip the answer.
 * Random radii come from generators with fixed seeds, so a failure can be repeated.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/withinradius.h"

using namespace vantle;

namespace {

// The definition: the distance stored as a 48-bit real, then compared.
bool storedWithin(Extended distance, Extended radius) { return Real48(distance) <= radius; }

void expectAgreementAround(Extended radius)
{
    SCOPED_TRACE(::testing::Message() << std::hexfloat << radius);
    const WithinRadius within(radius);
    int k = 0;
    std::frexp(radius, &k);
    // A 48-bit real has a 40-bit mantissa, so for a radius in [2^(k-1), 2^k) the spacing is
    // 2^(k-40). For 50, k is 6 and the step is 2^-34.
    const Extended ulp48 = std::ldexp(1.0L, k - 40);
    for (const Extended point : {radius, radius + ulp48 / 4, radius + ulp48 / 2, radius + 3 * ulp48 / 4,
                                 radius + ulp48, radius - ulp48 / 2, radius / 2, radius * 2}) {
        Extended d = point;
        // Three steps down, then seven samples, cover the point itself and three neighbours on
        // each side.
        for (int i = 0; i < 3; ++i) d = std::nextafter(d, Extended(0));
        for (int i = 0; i < 7; ++i, d = std::nextafter(d, Extended(INFINITY)))
            ASSERT_EQ(within(d), storedWithin(d, radius)) << std::hexfloat << d;
    }
}

TEST(WithinRadius, AgreesWithTheStoredDistanceAtTheRoundingPoints)
{
    // 2 - 2^-39 has a mantissa of all ones, so the next 48-bit real above it is the next power of
    // two.
    for (const Extended radius : {50.0L, 47.0L, 25.4L, 1.0L, 0x1p-3L, 2 - 0x1p-39L, 150.0L, 0x1p-120L, 0x1p120L})
        expectAgreementAround(Real48(radius));
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> mm(0.001, 20000.0);
    for (int i = 0; i < 2000; ++i) expectAgreementAround(Real48(Extended(mm(rng))));
}

// The sum-of-squares form against the root of the same sum, around the
// largest sum that passes.
TEST(WithinRadius, SquaredAgreesWithTheRootAtTheThreshold)
{
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> mm(0.001, 20000.0);
    for (int i = 0; i < 2000; ++i) {
        const Extended radius = Real48(Extended(mm(rng)));
        const WithinRadius within(radius);
        int k = 0;
        std::frexp(radius, &k);
        // Half a 48-bit step above the radius is where the stored root stops rounding down to it.
        const Extended edge = radius + std::ldexp(1.0L, k - 41);
        Extended s = edge * edge;
        // Squaring the edge rounds as well, so the threshold may lie some steps off; the thirteen
        // samples reach six to each side.
        for (int j = 0; j < 6; ++j) s = std::nextafter(s, Extended(0));
        for (int j = 0; j < 13; ++j, s = std::nextafter(s, Extended(INFINITY)))
            ASSERT_EQ(within.squared(s), storedWithin(std::sqrt(s), radius)) << std::hexfloat << radius << " " << s;
    }
    const WithinRadius none(0.0L);
    EXPECT_TRUE(none.squared(0.0L));
    // The root is 2^-50, which a 48-bit real can hold, so it does not vanish to zero.
    EXPECT_FALSE(none.squared(0x1p-100L));
}

TEST(WithinRadius, OtherRadiiUseTheStoredDistance)
{
    // Zero, negative and radii that are not 48-bit reals.
    for (const Extended radius : {0.0L, -5.0L, 50.0L + 0x1p-50L, 0x1p126L}) {
        const WithinRadius within(radius);
        for (const Extended d : {0.0L, 0x1p-130L, 1e-40L, 5.0L, 50.0L, 50.0L + 0x1p-45L, 50.0L + 0x1p-40L})
            EXPECT_EQ(within(d), storedWithin(d, radius)) << std::hexfloat << radius << " " << d;
    }
}

} // namespace

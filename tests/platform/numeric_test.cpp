/*
 * Pins down the arithmetic layer with exact comparisons, so a change of one bit shows. Extended
 * values go through the 48-bit real format, the rounding operations and the checked 32-bit
 * operators, and results beyond a range must raise the matching error class. The expected values
 * rely on a long double with a 64-bit significand, as on x86. The tests share no state and may run
 * in any order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/checked.h"
#include "platform/errors.h"
#include "platform/numeric.h"

using namespace vantle;

TEST(Real48, StoreRoundsToFortyBitsTiesAwayFromZero)
{
    const Extended one = 1.0L;
    const Extended halfUlp = 0x1p-40L;  // halfway between 1 and the next 48-bit real
    EXPECT_EQ(Real48(one + halfUlp).value(), one + 0x1p-39L);
    EXPECT_EQ(Real48(-(one + halfUlp)).value(), -(one + 0x1p-39L));
    // One extended ulp (2^-63) below the tie is enough to round down.
    EXPECT_EQ(Real48(one + halfUlp - 0x1p-63L).value(), one);
    // Ties go away from zero even when the kept significand is even.
    EXPECT_EQ(Real48(one + 0x1p-39L + halfUlp).value(), one + 0x1p-38L);
    // Rounding up a significand of all ones carries into the exponent.
    EXPECT_EQ(Real48(2.0L - 0x1p-63L).value(), 2.0L);
    EXPECT_EQ(Real48(-(0x1p-100L - 0x1p-163L)).value(), -0x1p-100L);
    EXPECT_EQ(Real48(kMilli).value(), 562949953421.0L * 0x1p-49L);  // 0.001 as a 48-bit real
}

TEST(Real48, RangeEnds)
{
    EXPECT_EQ(Real48(0x1p-129L).value(), 0);
    EXPECT_EQ(Real48(0x1p-128L).value(), 0x1p-128L);
    const Extended largest = 0x1p127L - 0x1p87L;  // 40 one-bits below 2^127
    EXPECT_EQ(Real48(largest).value(), largest);
    EXPECT_THROW(Real48(0x1p127L), EOverflow);
    // 2^86 is half a unit of the last kept bit, so this tie carries out of the largest exponent.
    EXPECT_THROW(Real48(largest + 0x1p86L), EOverflow);  // rounds up to 2^127
    EXPECT_THROW(Real48(-0x1p127L), EOverflow);
}

TEST(Numeric, ConstantsFollowTheExtendedModel)
{
    // The nearest extended values lie below (0.001, 0.0005, 0.01) or above (0.000001, pi) the exact ones.
    EXPECT_LT(std::fma(kMilli, 1000.0L, -1.0L), 0);
    // fma rounds only once, after the subtraction, so the constant's tiny error keeps its sign. A
    // separate product could round to exactly 1 and hide it.
    EXPECT_LT(std::fma(kHalfMilli, 2000.0L, -1.0L), 0);
    EXPECT_LT(std::fma(kCenti, 100.0L, -1.0L), 0);
    EXPECT_GT(std::fma(kMicro, 1000000.0L, -1.0L), 0);
    EXPECT_GT(kPi - static_cast<Extended>(3.141592653589793), 1.2246467991473531772e-16L);  // pi - double(pi), exact
    // 123000 x 0.0005 is nominally 61.5, but the constant lies slightly low and the product stays
    // under the tie.
    EXPECT_EQ(roundInt(123000 * kHalfMilli), 61);  // plain doubles give 62
    EXPECT_EQ(std::lround(123000 * 0.0005), 62);
    EXPECT_EQ(roundInt(3000 * kHalfMilli), 1);
    EXPECT_EQ(roundInt(5000 * kHalfMilli), 2);
}

TEST(Numeric, RoundingOperations)
{
    struct Case { Extended v; int32_t round, trunc; };
    // Ties go to the even neighbour (0.5 to 0, 1.5 to 2, 2.5 to 2), while trunc drops the fraction
    // towards zero.
    const Case cases[] = {
        {0.5L, 0, 0}, {1.5L, 2, 1}, {2.5L, 2, 2}, {-0.5L, 0, 0}, {-1.5L, -2, -1},
        {-2.7L, -3, -2}, {2147483647.4L, 2147483647, 2147483647},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(roundInt(c.v), c.round) << static_cast<double>(c.v);
        EXPECT_EQ(truncInt(c.v), c.trunc) << static_cast<double>(c.v);
    }
    EXPECT_EQ(intPart(-3.75L), -3.0L);
    // This tie's even neighbour is 2147483648, one more than an int32_t holds.
    EXPECT_THROW(roundInt(2147483647.5L), ERangeError);
    EXPECT_THROW(truncInt(-2147483649.0L), ERangeError);
    EXPECT_THROW(round64(1e30L), EInvalidOp);
}

TEST(Numeric, FloatingPointFaults)
{
    // Qualified because glibc's math header may declare its own fdiv and fsqrt.
    EXPECT_THROW(vantle::fdiv(1, 0), EZeroDivide);
    EXPECT_THROW(vantle::fdiv(0, 0), EInvalidOp);
    EXPECT_THROW(vantle::fsqrt(-1), EInvalidOp);
    EXPECT_EQ(vantle::fdiv(3, 4), 0.75L);
}

TEST(Checked, ThirtyTwoBitOverflowRaises)
{
    EXPECT_EQ(checkedMul(2147, 1000000), 2147000000);
    EXPECT_THROW(checkedMul(2148, 1000000), EIntOverflow);
    EXPECT_THROW(checkedAdd(INT32_MAX, 1), EIntOverflow);
    EXPECT_THROW(checkedSub(INT32_MIN, 1), EIntOverflow);
    // The product is 2147483700, only 53 above INT32_MAX.
    EXPECT_THROW(checkedMul(21474837, 100), EIntOverflow);
    try {
        checkedAdd(INT32_MAX, 1);
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), "Integer overflow");
    }
}

TEST(Checked, FixedArrayIsRangeChecked)
{
    FixedArray<int, 1, 3> a;
    a[1] = 7;
    a[3] = 9;
    EXPECT_EQ(a[1] + a[3], 16);
    EXPECT_THROW(a[0], ERangeError);
    EXPECT_THROW(a[4], ERangeError);
}

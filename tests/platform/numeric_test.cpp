#include <gtest/gtest.h>

#include "platform/errors.h"
#include "platform/numeric.h"

using namespace vantle;

TEST(Real48, StoreRoundsToFortyBitsTiesAwayFromZero)
{
    const Extended one = 1.0L;
    const Extended halfUlp = 0x1p-40L;  // halfway between 1 and the next 48-bit real
    EXPECT_EQ(Real48(one + halfUlp).value(), one + 0x1p-39L);
    EXPECT_EQ(Real48(-(one + halfUlp)).value(), -(one + 0x1p-39L));
    EXPECT_EQ(Real48(one + halfUlp - 0x1p-63L).value(), one);
}

TEST(Numeric, ConstantsFollowTheExtendedModel)
{
    EXPECT_EQ(roundInt(123000 * kHalfMilli), 61);
    EXPECT_EQ(roundInt(3000 * kHalfMilli), 1);
    EXPECT_EQ(roundInt(5000 * kHalfMilli), 2);
}

/*
 * Checks the five yield models against worked values and the truncation of good dies to whole
 * numbers. A die's area in cm2 goes into the yield fraction, and that fraction with the window's
 * percentage into the count of good dies.
 */
#include <gtest/gtest.h>

#include "planning/dieyield.h"

using namespace vantle;
using namespace vantle::planning;

namespace {

using M = YieldModel;

TEST(DieYield, ModelsAgainstHandComputedValues)
{
    // alpha matters to the negative binomial alone, (1 + AD / alpha)^-alpha; the other four
    // columns follow from AD.
    struct Case { int32_t dieX, dieY; double d0, alpha; double poisson, murphy, seeds, moore, negBinomial; };
    const Case cases[] = {
        // 1 cm2 at 0.1 per cm2: AD = 0.1; (1 + 0.1 / 2)^-2 = 1 / 1.1025.
        {10000, 10000, 0.1, 2, 0.904837418036, 0.905591700606, 0.909090909091, 0.72889341411, 0.907029478458},
        // A large die, 25 x 25 mm = 6.25 cm2 at 0.5: AD = 3.125; 1 / 4.125; 7.25^-0.5.
        {25000, 25000, 0.5, 0.5, 0.0439369336234, 0.0935993944975, 0.242424242424, 0.1707137754, 0.371390676354},
        // A small one, 0.5 x 0.5 mm at 1 per cm2: AD = 0.0025.
        {500, 500, 1.0, 3, 0.997503122397, 0.99750364193, 0.997506234414, 0.951229424501, 0.997504160887},
    };
    for (const Case& c : cases) {
        const Extended area = dieAreaCm2(c.dieX, c.dieY);
        const std::pair<M, double> expected[] = {{M::Poisson, c.poisson}, {M::Murphy, c.murphy}, {M::Seeds, c.seeds},
                                                 {M::Moore, c.moore}, {M::NegativeBinomial, c.negBinomial}};
        for (const auto& [model, value] : expected)
            EXPECT_NEAR(double(dieYield({model, c.d0, c.alpha}, area)), value, 1e-11)
                << yieldModelName(model) << " " << c.dieX << "x" << c.dieY << " D0 " << c.d0;
    }
}

TEST(DieYield, NoDefectsYieldExactlyOneAndTheWindowsCount)
{
    // Murphy's (1 - exp(-AD)) / AD is 0/0 without defects, so the exact comparison holds it to its
    // limit of 1. It must be exact because the count truncates: a yield a hair under 1 could turn
    // the 51 into 50.
    for (const M model : {M::Poisson, M::Murphy, M::Seeds, M::Moore, M::NegativeBinomial}) {
        EXPECT_EQ(dieYield({model, 0, 2}, dieAreaCm2(30000, 30000)), 1) << yieldModelName(model);
        // The window's 60 chips at 85 % show 51.
        EXPECT_EQ(goodDies(60, 85, dieYield({model, 0, 2}, 1)), 51);
    }
    EXPECT_EQ(goodDies(7644, 100, 1), 7644);
    EXPECT_EQ(goodDies(7644, 0, 1), 0);
    // 7644 x 85 % x exp(-0.1) = 5879.07: truncated.
    EXPECT_EQ(goodDies(7644, 85, dieYield({M::Poisson, 0.1L, 1}, 1)), 5879);
}

TEST(DieYield, ModelNames)
{
    for (const M model : {M::Poisson, M::Murphy, M::Seeds, M::Moore, M::NegativeBinomial})
        EXPECT_EQ(yieldModelNamed(yieldModelName(model)), model);
    // An unknown name gives no model instead of a default, and the capital in the next line shows
    // that case counts.
    EXPECT_EQ(yieldModelNamed("bose-einstein"), std::nullopt);
    EXPECT_EQ(yieldModelNamed("Poisson"), std::nullopt);
}

} // namespace

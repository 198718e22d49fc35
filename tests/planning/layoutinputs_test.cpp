// The limits of a layout's inputs, checked without any front end: the first
// value outside them is named by where it came from.
#include <gtest/gtest.h>

#include <functional>

#include "planning/layoutinputs.h"

using namespace vantle;
using namespace vantle::planning;

namespace {

// All nine values get the same origin, so whichever one is refused, the message carries the label
// the case passed in. Steps of 1 and a yield of 100 stay inside their limits and leave the sizes
// as the cause.
Inputs given(int32_t waferUm, int32_t chipXUm, int32_t chipYUm, const Origin& origin)
{
    Inputs in;
    for (Tracked* t : {&in.waferUm, &in.edgeUm, &in.chipXUm, &in.chipYUm, &in.offsetXUm, &in.offsetYUm, &in.stepXUm,
                       &in.stepYUm, &in.yieldPercent})
        t->origin = origin;
    in.waferUm.value = waferUm;
    in.chipXUm.value = chipXUm;
    in.chipYUm.value = chipYUm;
    in.stepXUm.value = in.stepYUm.value = 1;
    in.yieldPercent.value = 100;
    return in;
}

TEST(LayoutInputs, TheFirstValueOutOfItsLimitsIsNamedByItsOrigin)
{
    // The parts are the source, the label before the value and the text after it: "--chip" + ": "
    // + "X " + 5.
    const Origin option{"--chip", "X ", ""};
    const Origin file{"--settings", "ChipSizeX ", " in \"my.ini\""};
    struct Case {
        Inputs inputs;
        std::function<void(const Inputs&)> check;
        const char* message;
    };
    // One signature for three checks lets each case run just the one it is about.
    const auto grid = [](const Inputs& in) { checkGrid(in, in.layout(), "chip"); };
    const auto raster = [](const Inputs& in) { checkRaster(in, in.layout(), "chip"); };
    const auto limits = [](const Inputs& in) { checkInputs(in, kUsesOffsets); };
    // In the third case the wafer is labelled ChipSizeX too, because of the shared origin; 3000000
    // / 10 would be 300000 columns. The fourth counts both ends of each axis: 100001 x 100001 =
    // 10000200001.
    const Case cases[] = {
        {given(150000, 5, 5000, option), limits, "--chip: X 5 is too small (10..150000 um)"},
        {given(150000, 200000, 5000, option), limits, "--chip: X 200000 is too large (10..150000 um)"},
        {given(3000000, 10, 1000, file), grid,
         "--settings: ChipSizeX 3000 mm, ChipSizeX 10 in \"my.ini\": chip on a usable diameter of 3000 mm needs more "
         "than 5000 columns or rows, more than the chip map holds"},
        {given(100000, 100000, 100000, option), raster, "--step: 1,1 on chip gives 10000200001 offsets, more than the search can count"},
    };
    for (const Case& c : cases) {
        try {
            c.check(c.inputs);
            // Reached only when the check did not throw; without it a missing error would pass
            // unnoticed.
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const EInvalidInput& e) {
            EXPECT_EQ(e.message(), c.message);
        }
    }
}

} // namespace

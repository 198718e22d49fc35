// The notch's geometry in half micrometres: touching the V, its zone or a
// circle is no overlap, and one half micrometre further in is.
#include <gtest/gtest.h>

#include "engine/notchgeometry.h"

using namespace vantle;

namespace {

// The apex 10000 below the centre, a zone of 4000 about it.
const NotchShape kNotch{180, 10000, 4000};

TEST(NotchGeometry, BoxesTouchingOrEnteringTheVAndTheZone)
{
    struct Case {
        Box box;
        bool inV, inZone;
    };
    const Case cases[] = {
        {{0, -10000, 10, -9990}, false, true},         // a corner on the apex
        {{-10, -10001, 10, 0}, true, true},            // across the apex, one below it
        {{100, -10100, 200, -10000}, false, true},     // a corner on the right side
        {{100, -10101, 200, -10000}, true, true},
        {{-200, -10101, -100, 0}, true, true},         // one inside the left side
        {{2400, -6800, 3000, -5000}, false, false},    // a corner on the zone's circle (3-4-5)
        {{2399, -6800, 3000, -5000}, false, true},
        {{-3000, -13400, -2400, -13200}, true, false},  // below, on the circle, in the V
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.box.x1 << "," << c.box.y1 << " " << c.box.x2 << "," << c.box.y2);
        EXPECT_EQ(overlapsV(c.box, kNotch), c.inV);
        EXPECT_EQ(overlapsZone(c.box, kNotch), c.inZone);
    }
}

TEST(NotchGeometry, AreaLeftOutsideTheVAndTheZone)
{
    struct Case {
        Box box;
        OpenDisc disc;
        NotchShape notch;
        NotchCut cut;
        bool shares;
    };
    const OpenDisc wide{20000, std::nullopt}, atApex{10000, std::nullopt};
    const Box inZone{-1000, -11000, 1000, -9000};
    // The disc's part of this box ends on the arc, whose highest point,
    // (sqrt(75) 1000, -5000), lies 10000 from the apex and farther than the corners.
    const Box arc{6000, -9000, 9000, -5000};
    const Case cases[] = {
        {inZone, wide, kNotch, NotchCut::None, true},
        {inZone, wide, kNotch, NotchCut::V, true},
        {inZone, wide, kNotch, NotchCut::VAndZone, false},
        {inZone, {20000, -9000}, kNotch, NotchCut::None, false},  // under the line
        {{-1000, -10500, 1000, -9500}, atApex, kNotch, NotchCut::VAndZone, false},
        {{-1000, -10500, 1000, -9500}, atApex, {180, 10000, 1000}, NotchCut::VAndZone, true},
        {{-100, -10200, 100, -10100}, wide, kNotch, NotchCut::V, false},  // in the V, its top corners on the sides
        {{-100, -10200, 100, -10099}, wide, kNotch, NotchCut::V, true},
        {arc, atApex, {180, 10000, 9998}, NotchCut::VAndZone, true},
        {arc, atApex, {180, 10000, 10000}, NotchCut::VAndZone, false},
        {arc, {10000, -5000}, {180, 10000, 9998}, NotchCut::VAndZone, false},  // the line leaves a touch
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.box.x1 << "," << c.box.y1 << " " << c.box.x2 << "," << c.box.y2
                                          << " zone " << c.notch.zone << " cut " << int(c.cut));
        EXPECT_EQ(sharesArea(c.box, c.disc, c.notch, c.cut), c.shares);
    }
}

TEST(NotchGeometry, FramesTurnBack)
{
    const Box b{-7, 3, 11, 20};
    EXPECT_EQ(toNotchFrame(b, 0), (Box{-7, -20, 11, -3}));
    EXPECT_EQ(toNotchFrame(b, 90), (Box{3, -11, 20, 7}));
    EXPECT_EQ(toNotchFrame(b, 270), (Box{3, -7, 20, 11}));
    for (const int32_t angle : {0, 90, 180, 270}) EXPECT_EQ(fromNotchFrame(toNotchFrame(b, angle), angle), b) << angle;
}

} // namespace

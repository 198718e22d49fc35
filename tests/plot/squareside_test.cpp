#include <gtest/gtest.h>

#include "plot/squareside.h"

using namespace vantle;

// As a window manager drags the bottom edge of a 241 square: it gives its own
// width with every new height, also after the window squared itself, and once
// more at the end of the drag.
TEST(SquareSide, FollowsTheSideTheWindowManagerChangedOfItsOwn)
{
    using S = DraggedSide;
    struct Case { QSize given, before; S last; int length; S side; };
    const Case cases[] = {
        {{241, 273}, {}, S::Width, 241, S::Width},               // the first size: the width wins
        {{241, 260}, {241, 241}, S::Width, 260, S::Height},      // the bottom edge
        {{241, 290}, {241, 260}, S::Height, 290, S::Height},     // on, the window being 260 square
        {{241, 290}, {241, 290}, S::Height, 290, S::Height},     // the end of the drag
        {{300, 290}, {290, 290}, S::Height, 300, S::Width},      // the right edge
        {{300, 330}, {300, 300}, S::Width, 330, S::Height},
        {{350, 360}, {300, 300}, S::Height, 350, S::Width},      // a corner: the width wins
        {{350, 360}, {350, 360}, S::Width, 350, S::Width},
    };
    for (const Case& c : cases) {
        const SquareSide s = followedSide(c.given, c.before, c.last);
        EXPECT_EQ(s.length, c.length) << c.given.width() << "x" << c.given.height();
        EXPECT_EQ(s.side, c.side) << c.given.width() << "x" << c.given.height();
    }
}

/*
 * Tests the pair of up and down buttons in a real, active window. The fixture counts the clicks
 * reported by the two halves and places a line edit beside them, so that focus has somewhere to
 * come from and go to. Mouse and key events are sent through QTest, and the tests then read the
 * counters, the pressed state, the focus frame and the glyphs. The clock stands still throughout,
 * so a slow run cannot turn a short press into a repeating one.
 */
#include <memory>

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "fixtures.h"
#include "manualclock.h"
#include "recorders.h"
#include "ui/spinbutton.h"

using namespace vantle;

namespace {

class SpinButton : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(200, 100);
        pair = new TSpinButton(&window);
        pair->setGeometry(10, 10, 15, 30);
        pair->OnUpClick = [this] { ++upClicks; };
        pair->OnDownClick = [this] { ++downClicks; };
        other = new QLineEdit(&window);
        other->setGeometry(60, 10, 80, 22);
        test::showActive(window);
    }

    TTimerSpeedButton* up() const { return pair->UpButton(); }
    TTimerSpeedButton* down() const { return pair->DownButton(); }

    // Declared before the window, so it is in place when SetUp builds the buttons and outlasts
    // them at the end.
    test::ManualClock clock;
    test::AppRecorder app;
    QWidget window;
    TSpinButton* pair = nullptr;
    QLineEdit* other = nullptr;
    int upClicks = 0;
    int downClicks = 0;
};

// The upper half gets half the height rounded down, and the lower one starts a row higher and
// takes the rest. For 17 rows that is 8 above, then 10 from row 7, which ends at 17.
TEST_F(SpinButton, HalvesSplitTheHeightOverlappingByOneRowAndWidthIsAtLeast15)
{
    struct Case { QSize requested; QRect upHalf, downHalf; };
    const Case cases[] = {
        {{15, 17}, {0, 0, 15, 8}, {0, 7, 15, 10}},
        {{20, 25}, {0, 0, 20, 12}, {0, 11, 20, 14}},
        {{10, 16}, {0, 0, 15, 8}, {0, 7, 15, 9}},
    };
    for (const Case& c : cases) {
        pair->resize(c.requested);
        EXPECT_EQ(pair->width(), std::max(15, c.requested.width()));
        EXPECT_EQ(up()->geometry(), c.upHalf);
        EXPECT_EQ(down()->geometry(), c.downHalf);
    }
    EXPECT_EQ(TSpinButton().size(), QSize(20, 25));
}

// Nothing is counted on the press. A pointer that leaves and returns presses the button again, but
// a release at (40, 40), outside the half, gives no click and must also end the repeat.
TEST_F(SpinButton, ShortPressClicksOnceOnReleaseAndNotWhenReleasedOutside)
{
    QTest::mousePress(up(), Qt::LeftButton);
    EXPECT_TRUE(up()->isDown());
    EXPECT_EQ(upClicks, 0);
    QTest::mouseRelease(up(), Qt::LeftButton);
    EXPECT_EQ(upClicks, 1);
    EXPECT_FALSE(up()->isDown());

    QTest::mousePress(down(), Qt::LeftButton);
    QTest::mouseMove(down(), QPoint(40, 40));
    EXPECT_FALSE(down()->isDown()) << "off the button it shows up again";
    QTest::mouseMove(down(), QPoint(3, 3));
    EXPECT_TRUE(down()->isDown());
    QTest::mouseMove(down(), QPoint(40, 40));
    QTest::mouseRelease(down(), Qt::LeftButton, {}, QPoint(40, 40));
    EXPECT_EQ(downClicks, 0);
    EXPECT_FALSE(down()->RepeatTimer()->isActive());
}

// An arrow key both selects its half and clicks it, while Space clicks whichever half is selected.
// A mouse click selects too, so the down count goes 1, 2, 3 by arrow, Space and mouse.
TEST_F(SpinButton, FocusedPairShowsTheFrameOnTheSelectedHalfAndAnswersKeys)
{
    pair->setTabStop(true);
    EXPECT_EQ(pair->FocusedButton(), up());
    test::focus(pair);
    EXPECT_TRUE(up()->ShowFocusFrame());
    EXPECT_FALSE(down()->ShowFocusFrame());

    QTest::keyClick(pair, Qt::Key_Down);
    EXPECT_EQ(downClicks, 1);
    EXPECT_EQ(pair->FocusedButton(), down());
    EXPECT_TRUE(down()->ShowFocusFrame());
    EXPECT_FALSE(up()->ShowFocusFrame());

    QTest::keyClick(pair, Qt::Key_Space);
    EXPECT_EQ(downClicks, 2);
    QTest::keyClick(pair, Qt::Key_Up);
    EXPECT_EQ(upClicks, 1);
    EXPECT_EQ(pair->FocusedButton(), up());

    QTest::mouseClick(down(), Qt::LeftButton);
    EXPECT_EQ(pair->FocusedButton(), down());
    EXPECT_EQ(downClicks, 3);

    test::focus(other);
    EXPECT_FALSE(down()->ShowFocusFrame());
    EXPECT_FALSE(up()->ShowFocusFrame());
}

// The click itself still counts, but selection stays on the upper half and no focus is taken.
TEST_F(SpinButton, WithoutTabStopNoHalfIsSelected)
{
    QTest::mouseClick(down(), Qt::LeftButton);
    EXPECT_EQ(downClicks, 1);
    EXPECT_EQ(pair->FocusedButton(), up());
    EXPECT_FALSE(pair->hasFocus());
    EXPECT_FALSE(down()->ShowFocusFrame());
}

TEST_F(SpinButton, PressFocusesTheFocusControlWhichIsForgottenWhenDestroyed)
{
    auto* target = new QLineEdit(&window);
    target->setGeometry(60, 50, 80, 22);
    target->show();
    pair->setFocusControl(target);
    test::focus(other);
    // Checked before the release, because the press alone has to move the focus.
    QTest::mousePress(up(), Qt::LeftButton);
    EXPECT_TRUE(target->hasFocus());
    QTest::mouseRelease(up(), Qt::LeftButton);
    // The pair must drop its pointer here, or the next click would focus a destroyed widget.
    delete target;
    EXPECT_EQ(pair->FocusControl(), nullptr);
    QTest::mouseClick(up(), Qt::LeftButton);
    EXPECT_EQ(upClicks, 2);
}

// The tip is a single pixel in column 4 and the base reaches from column 1 to 7. The lower glyph
// is the upper one turned over, so rows 1 and 4 change places.
TEST_F(SpinButton, BuiltInGlyphsAreTrianglesOnATransparentBackground)
{
    for (TTimerSpeedButton* half : {up(), down()}) {
        const QImage glyph = half->Glyph().toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(glyph.size(), QSize(9, 6));
        EXPECT_EQ(qAlpha(glyph.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(glyph.pixel(8, 5)), 0);
        const int tipRow = half == up() ? 1 : 4;
        const int baseRow = half == up() ? 4 : 1;
        EXPECT_EQ(glyph.pixel(4, tipRow), qRgb(0, 0, 0));
        EXPECT_EQ(qAlpha(glyph.pixel(3, tipRow)), 0);
        EXPECT_EQ(glyph.pixel(1, baseRow), qRgb(0, 0, 0));
        EXPECT_EQ(glyph.pixel(7, baseRow), qRgb(0, 0, 0));
        EXPECT_EQ(up()->NumGlyphs(), 1);
    }
}

TEST_F(SpinButton, CustomGlyphReplacesTheBuiltInUntilClearedAgain)
{
    QPixmap custom(12, 4);
    custom.fill(Qt::red);
    pair->setUpGlyph(custom);
    EXPECT_EQ(pair->UpGlyph().size(), QSize(12, 4));
    // An empty pixmap stands for the built-in glyph, not for a blank button.
    pair->setUpGlyph({});
    EXPECT_EQ(pair->UpGlyph().size(), QSize(9, 6));
}

} // namespace

/*
 * Covers the progress window from the form itself up to the callback that feeds it. A reported
 * fraction goes through ProgressCallback or ShowProgress to the one shared ProgressForm, whose
 * ShowFraction sets the pie gauge or hides the window. The first three tests use forms of their
 * own; the last two work on the shared form, which stays alive between them, so they must not
 * assume that it is new.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "gif/progress.h"
#include "platform/designfont.h"
#include "ui/fmprogr.h"
#include "ui/gauge.h"
#include "ui/progress.h"

using namespace vantle;

namespace {

TEST(ProgressForm, ShowsTheRoundedPercentUpTo09999AndHidesAboveIt)
{
    TProgressForm form;
    ASSERT_FALSE(form.isVisible()) << "hidden when made";
    struct Case { float fraction; bool visible; int percent; };
    // The order of the rows matters, since one form serves them all and a hidden window keeps the
    // gauge's last value: 1.0 still shows the 100 of the row before it, and the row just above
    // 0.9999 the 0 before it. Halves are exact for 0.125 and 0.375: 12.5 becomes 12 and 37.5
    // becomes 38.
    const Case cases[] = {
        {0.5f, true, 50},
        {0.42f, true, 42},
        {0.125f, true, 12},   // halves go to the even neighbour
        {0.375f, true, 38},
        {0.015f, true, 1},    // widened before the product: 1.49999997, not the float 1.5
        {0.9999f, true, 100}, // just below 0.9999 as a float: Round(99.99)
        {1.0f, false, 100},   // hidden; the gauge keeps its value
        {0.0f, true, 0},
        {std::nextafter(0.9999f, 1.0f), false, 0},
        {-0.5f, true, 0},     // clamped by the gauge
        {std::numeric_limits<float>::quiet_NaN(), false, 0},
        {-std::numeric_limits<float>::infinity(), true, 0},
        {std::numeric_limits<float>::infinity(), false, 0},
    };
    for (const Case& c : cases) {
        form.ShowFraction(c.fraction);
        EXPECT_EQ(form.isVisible(), c.visible) << c.fraction;
        EXPECT_EQ(form.Gauge1->Progress(), c.percent) << c.fraction;
    }
}

TEST(ProgressForm, IsATitledWindowWithoutButtonsAndAPieGaugeFillingIt)
{
    TProgressForm form;
    EXPECT_EQ(form.windowTitle(), "Progress");
    EXPECT_TRUE(form.isWindow());
    const Qt::WindowFlags flags = form.windowFlags();
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    for (Qt::WindowType button : {Qt::WindowSystemMenuHint, Qt::WindowCloseButtonHint,
                                  Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint})
        EXPECT_FALSE(flags & button) << button;
    // Without the fixed-size hint or a minimum size the window can be resized, which the resize
    // further down relies on.
    EXPECT_FALSE(flags & Qt::MSWindowsFixedSizeDialogHint);
    EXPECT_EQ(form.minimumSize(), QSize(0, 0));

    TGauge* gauge = form.Gauge1;
    EXPECT_EQ(gauge->kind(), TGauge::Kind::Pie);
    EXPECT_FALSE(gauge->Border());
    EXPECT_EQ(gauge->ForeColor(), QColor(0, 0, 255));
    EXPECT_EQ(gauge->BackColor(), QColor(0, 0, 128));
    EXPECT_EQ(gauge->font().pixelSize(), 14);
    // The family behind "System" depends on the fonts of the machine, so it is compared with the
    // same lookup instead of a fixed name.
    EXPECT_EQ(gauge->font().family(), installedFont({"System", 14}).family);

    form.ShowFraction(0.42f);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(gauge->geometry(), form.rect());
    EXPECT_EQ(gauge->Text(), "42%");
    form.resize(200, 150);
    QCoreApplication::processEvents();
    EXPECT_EQ(gauge->geometry(), form.rect()) << "the gauge follows a resize";

    // The pie: done part blue, the rest navy (the lower half is not done at 42%).
    const QImage shot = gauge->grab().toImage();
    const QPoint centre = gauge->rect().center();
    // 42% is about 151 degrees counter-clockwise from the top. The first probe, just above nine
    // o'clock, lies at a little under 90 degrees and is done; the second, in the lower right
    // quarter, lies beyond 180 and is not.
    EXPECT_EQ(QColor(shot.pixel(centre.x() - gauge->width() / 4, centre.y() - 2)), QColor(0, 0, 255));
    EXPECT_EQ(QColor(shot.pixel(centre.x() + gauge->width() / 4, centre.y() + gauge->height() / 4)), QColor(0, 0, 128));
}

TEST(ProgressForm, DesignedPlaceIsKeptWhereItFitsAndMovedInsideSmallerScreens)
{
    struct Case { QRect screen; QPoint place; };
    // The window is 112 by 104, so at (900, 345) it needs a screen of 1012 by 449. On 800 by 600
    // only x moves, to 800 - 112 = 688. The screen's own origin counts too: 100 + 640 - 112 = 628.
    const Case cases[] = {
        {{0, 0, 1920, 1080}, {900, 345}},
        {{0, 0, 1012, 449}, {900, 345}},  // exactly fits
        {{0, 0, 800, 600}, {688, 345}},
        {{0, 0, 640, 400}, {528, 296}},
        {{100, 50, 640, 400}, {628, 345}},
        {{0, 0, 80, 60}, {0, 0}},         // smaller than the window: its top left stays visible
    };
    for (const Case& c : cases) EXPECT_EQ(keepOnScreen(kProgressFormDesign, c.screen), c.place) << c.screen.width();

    TProgressForm form;
    form.ShowFraction(0.0f);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(form.frameGeometry(), QRect(keepOnScreen(kProgressFormDesign, available), QSize(112, 104)));
}

TEST(ProgressForm, ShowProgressMakesTheWindowOnFirstUseKeepsItAndPumpsEveryReport)
{
    // An earlier test in the same process may already have made the form, so both cases are
    // allowed; if it exists, it must be reused.
    TProgressForm* const before = ProgressForm;
    ShowProgress(0.25f);
    TProgressForm* const made = ProgressForm;
    ASSERT_NE(made, nullptr);
    if (before) {
        EXPECT_EQ(made, before);
    }
    EXPECT_TRUE(made->isVisible());
    EXPECT_EQ(made->Gauge1->Progress(), 25);

    int delivered = 0;
    for (int k = 1; k <= 3; ++k) {
        // A zero timer fires only when events are processed, so the count rises only if
        // ShowProgress itself runs them.
        QTimer::singleShot(0, [&] { ++delivered; });
        ShowProgress(0.25f + 0.1f * float(k));
        EXPECT_EQ(delivered, k) << "every report runs the pending events";
    }
    ShowProgress(1.0f);
    EXPECT_EQ(ProgressForm, made);
    EXPECT_FALSE(made->isVisible());
    // The last visible report was 0.25 + 0.3 = 0.55; the final 1.0 hides the window without
    // changing the gauge.
    EXPECT_EQ(made->Gauge1->Progress(), 55);
}

TEST(ProgressHandler, InstalledHandlerForwardsEveryReportToTheWindow)
{
    const TProgressCallback saved = ProgressCallback;
    InstallProgressHandler();
    ProgressCallback(0.375f);
    ASSERT_NE(ProgressForm, nullptr);
    EXPECT_TRUE(ProgressForm->isVisible());
    EXPECT_EQ(ProgressForm->Gauge1->Progress(), 38);
    // Called directly, without the hook, the handler must reach the same window and hide it.
    DefaultProgressHandler(1.0f);
    EXPECT_FALSE(ProgressForm->isVisible());
    ProgressCallback = saved;
}

} // namespace

#include <gtest/gtest.h>

#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTest>

#include "engine/calcstate.h"
#include "plot/calcplot.h"
#include "plot/serversize.h"
#include "plot/waferform.h"
#include "plotdraw/plotgeometry.h"
#include "tests/plotdraw/plotfixture.h"

using namespace vantle;

namespace {

class WaferFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::setUpPlot(CalcState, {});
        CalcState.ChipMap(1, 1) = 1;
    }

    void showAndSettle()
    {
        form.show();
        settle();
    }

    static void settle()
    {
        for (int k = 0; k < 5; ++k) {
            QCoreApplication::processEvents();
            QTest::qWait(5);
        }
    }

    TWaferForm form;
};

} // namespace

TEST_F(WaferFormTest, FirstShownAsASquareOfItsDesignWidth)
{
    EXPECT_EQ(form.windowTitle(), "Vantle!: Wafer plot");
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(form.frameGeometry().size(), QSize(241, 273));
    showAndSettle();
    // The outer size, frame and all (this platform's frame is thin and has no title).
    EXPECT_EQ(form.frameGeometry().size(), QSize(241, 241));
    // Laid out from the 22-pixel status bar: half of it plus 4 from the left,
    // and with a frame this thin no wider than the rest of the client area.
    const QSize client = form.size();
    EXPECT_EQ(form.paintBoxSize(), QSize(client.width() - 15, client.height() - 21));
    EXPECT_EQ(form.findChildren<QStatusBar*>().size(), 1);
}

TEST_F(WaferFormTest, PaintsThePlotIntoAPictureOfThePaintBoxSize)
{
    showAndSettle();
    const QImage& picture = form.picture();
    ASSERT_EQ(picture.size(), form.paintBoxSize());
    bool blue = false;
    for (int y = 0; y < picture.height() && !blue; ++y)
        for (int x = 0; x < picture.width() && !blue; ++x) blue = picture.pixel(x, y) == qRgb(0, 0, 255);
    EXPECT_TRUE(blue);

    // A stale map: the next paint, on the next pass of the event loop, clears it away.
    CalcState.ClearPlot = true;
    form.invalidatePlot();
    EXPECT_NE(form.picture().pixel(2, 2), qRgb(192, 192, 192));
    settle();
    EXPECT_EQ(form.picture().pixel(2, 2), qRgb(192, 192, 192));
}

TEST_F(WaferFormTest, AHiddenPlotDoesNotPaintAndNoPaintShowsAStaleMap)
{
    const auto chipShown = [this] {
        const QSize box = form.paintBoxSize();
        const CellRect chip = PlotGeometry(plotInputs(CalcState), box.width(), box.height()).cell(1, 1);
        return form.picture().pixel((chip.left + chip.right) / 2, (chip.top + chip.bottom) / 2) == qRgb(0, 0, 255);
    };
    // Hidden: no paint runs.
    CalcState.ClearPlot = true;
    form.invalidatePlot();
    settle();
    form.PaintBoxWaferPaint();
    EXPECT_TRUE(form.picture().isNull());

    // Shown, and painted again: the stale map stays off until a count makes it current.
    showAndSettle();
    EXPECT_EQ(form.picture().pixel(2, 2), qRgb(192, 192, 192));
    EXPECT_FALSE(chipShown());
    form.PaintBoxWaferPaint();
    EXPECT_FALSE(chipShown());
    EXPECT_TRUE(CalcState.ClearPlot);

    // Minimised counts as hidden too.
    CalcState.ClearPlot = false;
    form.invalidatePlot();
    settle();
    ASSERT_TRUE(chipShown());
    form.showMinimized();
    settle();
    ASSERT_TRUE(form.isMinimized());
    CalcState.ClearPlot = true;
    form.invalidatePlot();
    settle();
    EXPECT_TRUE(chipShown());
    // Save Plot still asks for the picture of the changed inputs: it is drawn.
    form.paintIfInputsChanged();
    EXPECT_FALSE(chipShown());
    form.showNormal();
    settle();
    EXPECT_FALSE(chipShown());

    // Save Plot takes the picture of changed inputs only once it is drawn anew.
    CalcState.ClearPlot = false;
    form.invalidatePlot();
    form.paintIfInputsChanged();
    EXPECT_TRUE(chipShown());
}

TEST_F(WaferFormTest, StaysSquareWhicheverSideIsDragged)
{
    showAndSettle();
    const QSize frame = form.frameGeometry().size() - form.size();
    form.resize(form.width(), 350 - frame.height());  // the bottom edge dragged
    settle();
    EXPECT_EQ(form.frameGeometry().size(), QSize(350, 350));
    form.resize(300 - frame.width(), form.height());  // the right edge dragged
    settle();
    EXPECT_EQ(form.frameGeometry().size(), QSize(300, 300));
    const QSize client = QSize(300, 300) - frame;
    EXPECT_EQ(form.paintBoxSize(), QSize(client.width() - 15, client.height() - 22 + 1));

    // Never larger than the screen, nor so small that nothing is left.
    const QRect screen = form.screen()->availableGeometry();
    form.resize(form.width(), 5000);
    settle();
    const int largest = std::min(screen.width(), screen.height());
    EXPECT_EQ(form.frameGeometry().size(), QSize(largest, largest));
    form.resize(10, form.height());
    settle();
    EXPECT_EQ(form.frameGeometry().width(), form.frameGeometry().height());
    EXPECT_GE(form.height(), 100);
}

TEST_F(WaferFormTest, ClosingHidesAndDisablesSavePlot)
{
    QPushButton savePlot;
    form.setSavePlotButton(&savePlot);
    showAndSettle();
    EXPECT_TRUE(form.close());
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(savePlot.isEnabled());
    EXPECT_FALSE(form.testAttribute(Qt::WA_QuitOnClose));
}

TEST_F(WaferFormTest, StatusTextIsOneTextPanel)
{
    form.setStatusText("Number of chips = 7644");
    EXPECT_EQ(form.statusText(), "Number of chips = 7644");
}

// The offscreen platform answers for X11 too, but with no connection to a server.
TEST(ServerSize, IsUnknownOffAnXServer)
{
    ASSERT_NE(QGuiApplication::platformName(), "xcb");
    QWidget window;
    window.show();
    ASSERT_TRUE(window.windowHandle());
    EXPECT_FALSE(sizeOnServer(*window.windowHandle()));
}

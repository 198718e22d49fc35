#include <functional>

#include <QMessageBox>
#include <QTimer>

#include "mainwindow.h"
#include "modaldriver.h"
#include "ui/desktopservices.h"

using namespace vantle;
using vantle::test::MainWindow;
using vantle::test::ModalDriver;

TEST_F(MainWindow, TypingAChipSizeRunsTheHandlerOnEveryKey)
{
    start();
    struct Step { char key; int32_t value; bool enabled; };
    // 100 mm / 2 um is 50000 cells, far beyond the map; from 25 um on it fits.
    const Step steps[] = {{'2', 2, false}, {'5', 25, true}, {'0', 250, true}, {'0', 2500, true}};
    form->SEChipSizeX->setFocus();
    form->SEChipSizeX->selectAll();
    for (const auto& s : steps) {
        QTest::keyClick(form->SEChipSizeX, s.key);
        EXPECT_EQ(CalcState.ChipSizeX, s.value);
        EXPECT_EQ(commandsEnabled(), s.enabled) << s.value;
        EXPECT_EQ(commandsDisabled(), !s.enabled) << s.value;
        EXPECT_EQ(form->SEStepX->MaxValue(), s.value);
        EXPECT_EQ(form->SEOffsetX->MaxValue(), s.value);
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(MainWindow, ChipSizeShowsAreaAndRatio)
{
    start();
    form->SEChipSizeY->setValue(2000);
    EXPECT_EQ(text(form->EditArea), "  2.00");
    EXPECT_EQ(text(form->EditRatio), " 2.000");
    EXPECT_EQ(static_cast<double>(CalcState.ChipArea), 2000000.0);
    EXPECT_TRUE(CalcState.ClearPlot);
}

TEST_F(MainWindow, EnablingFollowsTheGridOnAWaferSizePick)
{
    start();
    useChips(20, 20);
    EXPECT_TRUE(commandsEnabled());  // exactly 5000 cells
    pickWaferSize(6);
    EXPECT_EQ(CalcState.WaferSize, 300000);
    EXPECT_TRUE(commandsDisabled());
    pickWaferSize(2);
    EXPECT_TRUE(commandsEnabled());
}

TEST_F(MainWindow, EdgelossChangesTheUsableWaferAndTheEnabling)
{
    start();
    useChips(18, 18);  // 100 mm / 18 um: 5556 cells
    ASSERT_TRUE(commandsDisabled());
    CalcState.ClearPlot = false;
    type(form->SEEdgeloss, "10");
    EXPECT_EQ(CalcState.Edgeloss, 10);
    EXPECT_EQ(text(form->EWS), "80");
    EXPECT_EQ(text(form->EWA), "5027");
    EXPECT_TRUE(CalcState.ClearPlot);
    EXPECT_TRUE(commandsEnabled());  // 80 mm / 18 um: 4444 cells
    type(form->SEEdgeloss, "0");
    EXPECT_TRUE(commandsDisabled());
}

// A grid the map cannot hold would count 0 chips: such a count never starts,
// so no 0 is shown and none can be logged.
TEST_F(MainWindow, OtherSizeTooLargeForTheMapDisablesTheCommandsAndNoCountStarts)
{
    start();
    pickWaferSize(7);  // the other-size field holds 100
    useChips(20, 20);
    ASSERT_TRUE(commandsEnabled());  // exactly 5000 cells
    type(form->SEWaferSize, "300");
    EXPECT_EQ(CalcState.WaferSize, 300000);
    EXPECT_TRUE(commandsDisabled());

    // Handlers reached some other way than the disabled buttons start nothing either.
    form->ButtonCalculateClick();
    form->ButtonOptimizeClick();
    EXPECT_EQ(text(form->LabelCalcChips), "");
    EXPECT_EQ(text(form->LabelOptChips), "");
    EXPECT_EQ(CalcState.NumberOfChipsText, "");
    EXPECT_EQ(CalcState.RunState, Idle);
    EXPECT_FALSE(form->BitBtnWriteToLog->isEnabled());

    type(form->SEWaferSize, "100");
    EXPECT_TRUE(commandsEnabled());
    form->ButtonCalc->click();
    EXPECT_EQ(text(form->LabelCalcChips), "Number of chips = " + CalcState.NumberOfChipsText);
    EXPECT_GT(CalcState.NumberOfChips, 0);
    EXPECT_TRUE(errors.empty());
}

TEST_F(MainWindow, OtherWaferSizeSetsItsLimitsWhenPicked)
{
    start();
    type(form->SEWaferSize, "123");
    EXPECT_EQ(CalcState.WaferSizeOther, 123000);
    EXPECT_EQ(CalcState.WaferSize, 100000);  // item 2 is still selected
    pickWaferSize(7);
    EXPECT_EQ(CalcState.WaferSize, 123000);
    EXPECT_EQ(form->SEChipSizeX->MaxValue(), 123000);
    EXPECT_EQ(form->SEChipSizeY->MaxValue(), 123000);
    EXPECT_EQ(form->SEEdgeloss->MaxValue(), 61);
    type(form->SEWaferSize, "150");
    EXPECT_EQ(CalcState.WaferSize, 150000);
    EXPECT_EQ(text(form->EWS), "150");
    EXPECT_EQ(form->SEChipSizeX->MaxValue(), 123000);
    EXPECT_EQ(form->SEEdgeloss->MaxValue(), 61);
}

TEST_F(MainWindow, WaferSizePickEmptiesTheResultsButKeepsTheirTexts)
{
    start();
    form->ButtonCalc->click();
    ASSERT_EQ(text(form->LabelCalcChips), "Number of chips = 7644");
    pickWaferSize(4);
    EXPECT_EQ(text(form->LabelCalcChips), "");
    EXPECT_EQ(text(form->LabelOptChips), "");
    EXPECT_EQ(CalcState.NumberOfChips, 0);
    EXPECT_EQ(CalcState.NumberOfChipsText, "7644");
    EXPECT_EQ(form->SEEdgeloss->MaxValue(), 75);
}

TEST_F(MainWindow, StepsGiveTheNumberOfOptimizePoints)
{
    start();
    type(form->SEStepX, "300");
    type(form->SEStepY, "1000");
    EXPECT_EQ(text(form->LabelOptPoints), "7");
    EXPECT_EQ(CalcState.OptPointsText, "7");
}

TEST_F(MainWindow, YieldAppliesFromTheNextResult)
{
    start();
    form->ButtonCalc->click();
    type(form->SEYield, "50");
    EXPECT_EQ(CalcState.Yield, 50);
    EXPECT_EQ(text(form->LabelCalcChips), "Number of chips = 7644");
    form->ButtonCalc->click();
    EXPECT_EQ(text(form->LabelCalcChips), "Number of chips = 3822");
}

TEST_F(MainWindow, OffsetsAndEdgeLossMoveTheCentreOffset)
{
    start();
    form->SEChipSizeX->setValue(3000);
    EXPECT_EQ(text(form->OffsetCenterXY), "(2000,0)");
    type(form->SEOffsetX, "2500");
    EXPECT_EQ(CalcState.OffsetX, 2500);
    EXPECT_EQ(text(form->OffsetCenterXY), "(2500,0)");
    // The grid starts at the usable circle, 1 mm further in.
    type(form->SEEdgeloss, "1");
    EXPECT_EQ(text(form->OffsetCenterXY), "(1500,0)");
}

TEST_F(MainWindow, OffsetsLeaveTheCentreOffsetWhileOptimizing)
{
    start();
    form->SEChipSizeX->setValue(3000);
    form->SEChipSizeY->setValue(3000);
    const std::string before = text(form->OffsetCenterXY);
    CalcState.RunState = Optimizing;
    form->SEOffsetX->setValue(2500);
    form->SEOffsetY->setValue(1000);
    EXPECT_EQ(CalcState.OffsetX, 2500);
    EXPECT_EQ(CalcState.OffsetY, 1000);
    EXPECT_EQ(text(form->OffsetCenterXY), before);

    CalcState.RunState = Idle;
    form->SEOffsetX->setValue(2000);
    EXPECT_EQ(text(form->OffsetCenterXY), "(0,1000)");
    form->SEOffsetY->setValue(500);
    EXPECT_EQ(text(form->OffsetCenterXY), "(0,1500)");
}

TEST_F(MainWindow, ChipSizeTypedAsZeroNeitherDividesNorBreaksTheWindow)
{
    start();
    for (TOrvSpinEdit* edit : {form->SEChipSizeX, form->SEChipSizeY}) {
        type(edit, "0");
        EXPECT_TRUE(errors.empty());
        EXPECT_TRUE(commandsDisabled());
        EXPECT_EQ(text(form->EditArea), "  0.00");
        EXPECT_EQ(text(form->OffsetCenterXY), "");
        form->ButtonCalculateClick();
        form->ButtonOptimizeClick();
        form->BitBtnCalcClick();
        EXPECT_EQ(text(form->LabelCalcChips), "");
        EXPECT_TRUE(errors.empty());
        type(edit, "1000");
    }
    EXPECT_EQ(text(form->EditRatio), " 1.000");
    EXPECT_EQ(text(form->OffsetCenterXY), "(0,0)");
    EXPECT_TRUE(commandsEnabled());
    form->ButtonCalc->click();
    EXPECT_EQ(text(form->LabelCalcChips), "Number of chips = 7644");
}

TEST_F(MainWindow, ChipSizeXOfZeroShowsNoRatio)
{
    start();
    type(form->SEChipSizeX, "0");
    EXPECT_EQ(text(form->EditRatio), "");
    EXPECT_EQ(static_cast<double>(CalcState.ChipRatio), 0.0);
    type(form->SEChipSizeX, "1000");
    type(form->SEChipSizeY, "0");
    EXPECT_EQ(text(form->EditRatio), " 0.000");
}

// A typed edge loss whose area overflows makes every paint fail; the error is
// shown once, not once per paint.
TEST_F(MainWindow, APaintThatKeepsFailingShowsItsErrorOnce)
{
    start();
    type(form->SEEdgeloss, "-30000");  // 2 x 30000 mm more than the wafer: area beyond 32 bits
    const size_t afterTyping = errors.size();
    ASSERT_GT(afterTyping, 0u);
    for (int i = 0; i < 3; ++i) form->repaint();
    EXPECT_EQ(errors.size(), afterTyping);  // the handlers showed it already

    type(form->SEEdgeloss, "3");
    form->repaint();
    const size_t afterFixing = errors.size();
    type(form->SEEdgeloss, "-30000");
    for (int i = 0; i < 3; ++i) form->repaint();
    EXPECT_GT(errors.size(), afterFixing);  // a new failure is shown again
}

// The error box lets paints through while it is open; they open no second box,
// whether the failure came in a paint or in an input's handler.
TEST_F(MainWindow, OneFailingPaintOpensOneErrorBox)
{
    start();
    installErrorBox();
    struct Case { const char* where; std::function<void()> fail; };
    const Case cases[] = {
        {"paint", [&] { CalcState.Edgeloss = -30000; form->repaint(); }},
        {"handler", [&] { guarded([&] { form->SEEdgeloss->setText("-30000"); }); }},
    };
    for (const auto& c : cases) {
        form->SEEdgeloss->setText("3");
        form->repaint();
        ModalDriver driver;
        QStringList shown;
        driver.then<QMessageBox>([&](QMessageBox* box) {
            shown << box->text();
            QTimer::singleShot(0, form.get(), [&] {
                for (int i = 0; i < 3; ++i) form->repaint();
            });
            QTimer::singleShot(50, box, &QMessageBox::accept);
        });
        c.fail();
        for (int i = 0; i < 3; ++i) form->repaint();  // and none after it closed
        settle();
        EXPECT_EQ(driver.pending(), 0) << c.where;
        EXPECT_TRUE(driver.unexpected().empty()) << c.where << ": " << driver.unexpected().front();
        EXPECT_EQ(shown.size(), 1) << c.where;
        EXPECT_EQ(shown.value(0).toStdString(), "Range check error") << c.where;
    }
}

#include <filesystem>
#include <functional>

#include <QMessageBox>
#include <QTimer>

#include "mainwindow.h"
#include "modaldriver.h"
#include "textfile.h"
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
    // With the old value selected, the first key replaces it instead of adding to it.
    form->SEChipSizeX->selectAll();
    for (const auto& s : steps) {
        QTest::keyClick(form->SEChipSizeX, s.key);
        EXPECT_EQ(CalcState.ChipSizeX, s.value);
        EXPECT_EQ(commandsEnabled(), s.enabled) << s.value;
        EXPECT_EQ(commandsDisabled(), !s.enabled) << s.value;
        // Step and offset may not exceed the chip size, so their limits move with every key too.
        EXPECT_EQ(form->SEStepX->MaxValue(), s.value);
        EXPECT_EQ(form->SEOffsetX->MaxValue(), s.value);
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(MainWindow, ChipSizeShowsAreaAndRatio)
{
    start();
    form->SEChipSizeY->setValue(2000);
    // The X size is still 1000 um: 1000 x 2000 is 2000000 square um, shown as 2.00 square mm, and
    // the ratio is Y over X.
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
    // 300 mm / 20 um is 15000 cells; item 2 below brings back 100 mm and with it 5000 cells.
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
    // Reset by hand, so that the check below proves the edge loss handler set it again.
    CalcState.ClearPlot = false;
    type(form->SEEdgeloss, "10");
    EXPECT_EQ(CalcState.Edgeloss, 10);
    // The loss comes off both sides: 100 - 2 x 10 = 80 mm, and pi x 40 x 40 is 5026.5, rounded to
    // 5027.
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
    // 300 mm / 20 um is 15000 cells, three times what fitted a moment ago.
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
    // Typing here stores the other size but does not select it; the wafer in use changes with the
    // pick below.
    type(form->SEWaferSize, "123");
    EXPECT_EQ(CalcState.WaferSizeOther, 123000);
    EXPECT_EQ(CalcState.WaferSize, 100000);  // item 2 is still selected
    pickWaferSize(7);
    EXPECT_EQ(CalcState.WaferSize, 123000);
    EXPECT_EQ(form->SEChipSizeX->MaxValue(), 123000);
    EXPECT_EQ(form->SEChipSizeY->MaxValue(), 123000);
    // Half the wafer in whole millimetres: 123 / 2 gives 61.
    EXPECT_EQ(form->SEEdgeloss->MaxValue(), 61);
    type(form->SEWaferSize, "150");
    EXPECT_EQ(CalcState.WaferSize, 150000);
    EXPECT_EQ(text(form->EWS), "150");
    // Only the pick sets the limits. Typing 150 afterwards changes the wafer but leaves them at
    // the values for 123 mm.
    EXPECT_EQ(form->SEChipSizeX->MaxValue(), 123000);
    EXPECT_EQ(form->SEEdgeloss->MaxValue(), 61);
}

// A result belongs to the wafer, edge loss, chip and offsets it was counted
// for: once one of them changes it is gone from the labels, the plot's status
// line and the log. Other inputs leave it.
TEST_F(MainWindow, AResultIsClearedOnceAnInputItWasCountedForChanges)
{
    struct Case {
        const char* change;
        std::function<void()> prepare, act;
        bool clears;
    };
    const Case cases[] = {
        {"chip size X", [] {}, [&] { type(form->SEChipSizeX, "10"); }, true},
        {"chip size Y", [] {}, [&] { type(form->SEChipSizeY, "2000"); }, true},
        {"wafer size", [] {}, [&] { pickWaferSize(5); }, true},
        {"other size", [&] { pickWaferSize(7); }, [&] { type(form->SEWaferSize, "200"); }, true},
        {"edge loss", [] {}, [&] { type(form->SEEdgeloss, "3"); }, true},
        {"offset X", [] {}, [&] { type(form->SEOffsetX, "500"); }, true},
        {"offset Y", [] {}, [&] { type(form->SEOffsetY, "500"); }, true},
        {"steps", [] {}, [&] { type(form->SEStepX, "200"); }, false},
        {"offset of the same value", [] {}, [&] { form->SEOffsetX->setText("0" + form->SEOffsetX->text()); }, false},
        {"other size, not picked", [] {}, [&] { type(form->SEWaferSize, "200"); }, false},
    };
    for (const Case& c : cases) {
        test::resetWholeCalcState();
        std::filesystem::remove(logPath());
        start();
        c.prepare();
        form->ButtonOptimize->click();
        form->ButtonCalc->click();  // at the offsets the search found
        const std::string calc = CalcState.NumberOfChipsText, opt = CalcState.OptNumberOfChipsText;
        ASSERT_FALSE(calc.empty() || opt.empty()) << c.change;
        c.act();
        const std::string logged = c.clears ? ",," : "," + calc + "," + opt;
        form->BitBtnWriteToLog->click();
        const std::string record = test::readFile(logPath());
        EXPECT_EQ(record.substr(record.size() - logged.size() - 2), logged + "\r\n") << c.change;
        EXPECT_EQ(text(form->LabelCalcChips), c.clears ? "" : "Number of chips = " + calc) << c.change;
        EXPECT_EQ(text(form->LabelOptChips), c.clears ? "" : "Number of chips = " + opt) << c.change;
        EXPECT_EQ(plot->statusText(), c.clears ? "" : "Number of chips = " + calc) << c.change;
        EXPECT_TRUE(errors.empty()) << c.change;
    }
}

TEST_F(MainWindow, WaferSizePickEmptiesTheResultsAndSetsItsLimits)
{
    start();
    form->ButtonCalc->click();
    ASSERT_EQ(text(form->LabelCalcChips), "Number of chips = 7644");
    pickWaferSize(4);
    EXPECT_EQ(text(form->LabelCalcChips), "");
    EXPECT_EQ(text(form->LabelOptChips), "");
    EXPECT_EQ(CalcState.NumberOfChips, 0);
    EXPECT_EQ(CalcState.NumberOfChipsText, "");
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

// The counts stay those of the inputs: only the yield applied to them changes.
TEST_F(MainWindow, AYieldChangeAppliesToTheResultsAtOnce)
{
    start();
    form->ButtonOptimize->click();
    const int32_t best = CalcState.OptNumberOfChips;
    form->ButtonCalc->click();
    const int32_t counted = CalcState.NumberOfChips;
    type(form->SEYield, "50");
    EXPECT_EQ(CalcState.Yield, 50);
    const std::string calc = std::to_string(counted / 2), opt = std::to_string(best / 2);
    EXPECT_EQ(text(form->LabelCalcChips), "Number of chips = " + calc);
    EXPECT_EQ(text(form->LabelOptChips), "Number of chips = " + opt);
    EXPECT_EQ(plot->statusText(), "Number of chips = " + calc);
    form->BitBtnWriteToLog->click();
    const std::string record = test::readFile(logPath());
    EXPECT_EQ(record.substr(record.size() - calc.size() - opt.size() - 3), calc + "," + opt + "\r\n");
    form->ButtonCalc->click();
    EXPECT_EQ(text(form->LabelCalcChips), "Number of chips = " + calc);  // what a recount gives
    EXPECT_TRUE(errors.empty());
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
    // Set by hand, with no optimization running, to show that the handlers still store the offsets
    // in this state but leave the label as it was.
    CalcState.RunState = Optimizing;
    form->SEOffsetX->setValue(2500);
    form->SEOffsetY->setValue(1000);
    EXPECT_EQ(CalcState.OffsetX, 2500);
    EXPECT_EQ(CalcState.OffsetY, 1000);
    EXPECT_EQ(text(form->OffsetCenterXY), before);

    CalcState.RunState = Idle;
    form->SEOffsetX->setValue(2000);
    // Setting X alone refreshes both coordinates, so the Y offset stored earlier shows up now:
    // 48000 mod 3000 is 0 and 49000 mod 3000 is 1000.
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
        // Called directly, because a click on a disabled button would never reach the handlers.
        form->ButtonCalculateClick();
        form->ButtonOptimizeClick();
        form->BitBtnCalcClick();
        EXPECT_EQ(text(form->LabelCalcChips), "");
        EXPECT_TRUE(errors.empty());
        // Restores this side before the other is tried, so just one of them is zero at a time.
        type(edit, "1000");
    }
    EXPECT_EQ(text(form->EditRatio), " 1.000");
    EXPECT_EQ(text(form->OffsetCenterXY), "(0,0)");
    EXPECT_TRUE(commandsEnabled());
    form->ButtonCalc->click();
    EXPECT_EQ(text(form->LabelCalcChips), "Number of chips = 7644");
}

// A chip size under its input's minimum, typed on the way to another, acts
// as 0 does: no chip to count or search for.
TEST_F(MainWindow, AChipSizeUnderItsMinimumIsNoChipToCountOrSearch)
{
    start();
    form->ButtonCalc->click();
    for (const char* typed : {"-1", "5"}) {
        for (TOrvSpinEdit* edit : {form->SEChipSizeX, form->SEChipSizeY}) {
            const std::string where = edit->objectName().toStdString() + " " + typed;
            type(edit, typed);
            EXPECT_TRUE(commandsDisabled()) << where;
            form->ButtonCalculateClick();
            form->ButtonOptimizeClick();
            EXPECT_EQ(text(form->LabelCalcChips), "") << where;
            EXPECT_EQ(text(form->LabelOptChips), "") << where;
            EXPECT_EQ(CalcState.NumberOfChipsText, "") << where;
            EXPECT_EQ(CalcState.OptNumberOfChipsText, "") << where;
            EXPECT_EQ(text(form->SEOffsetX), "0") << where;
            EXPECT_EQ(text(form->SEOffsetY), "0") << where;
            EXPECT_EQ(CalcState.RunState, Idle) << where;
            type(edit, "1000");
        }
    }
    EXPECT_TRUE(errors.empty());
}

// What the offset inputs show is what is counted, logged and saved, and what
// the next start counts again.
TEST_F(MainWindow, AChipShrinkingUnderTheOffsetsBringsThemIntoIt)
{
    start();
    type(form->SEOffsetX, "900");
    type(form->SEOffsetY, "900");
    type(form->SEChipSizeX, "500");  // through 5 and 50
    type(form->SEChipSizeY, "500");
    for (const TOrvSpinEdit* offset : {form->SEOffsetX, form->SEOffsetY}) EXPECT_EQ(text(offset), "500");
    EXPECT_EQ(CalcState.OffsetX, 500);
    EXPECT_EQ(CalcState.OffsetY, 500);
    form->ButtonCalc->click();
    const std::string counted = CalcState.NumberOfChipsText;
    form->BitBtnWriteToLog->click();
    EXPECT_EQ(test::readFile(logPath()), "100,500,500,0,100,500,500,100,7854," + counted + ",\r\n");

    form->close();
    start();
    for (const TOrvSpinEdit* offset : {form->SEOffsetX, form->SEOffsetY}) EXPECT_EQ(text(offset), "500");
    form->ButtonCalc->click();
    EXPECT_EQ(CalcState.NumberOfChipsText, counted);

    // A chip typed over a smaller one gives the offset back as far as it fits.
    type(form->SEOffsetX, "400");
    type(form->SEChipSizeX, "250");
    EXPECT_EQ(text(form->SEOffsetX), "250");
    type(form->SEChipSizeX, "2500");
    EXPECT_EQ(text(form->SEOffsetX), "400");
    EXPECT_EQ(CalcState.OffsetX, 400);
    EXPECT_TRUE(errors.empty());
}

TEST_F(MainWindow, ChipSizeXOfZeroShowsNoRatio)
{
    start();
    type(form->SEChipSizeX, "0");
    // X is the divisor, so a zero there leaves the field empty and the stored ratio 0. A zero in Y
    // is an ordinary ratio and shows as 0.000.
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
    // The usable size becomes 100 + 60000 = 60100 mm, and pi x 30050 x 30050 is about 2.84e9,
    // above the signed 32-bit limit of about 2.15e9.
    type(form->SEEdgeloss, "-30000");  // 2 x 30000 mm more than the wafer: area beyond 32 bits
    const size_t afterTyping = errors.size();
    ASSERT_GT(afterTyping, 0u);
    for (int i = 0; i < 3; ++i) form->repaint();
    EXPECT_EQ(errors.size(), afterTyping);  // the handlers showed it already

    // A paint that succeeds in between makes the same failure count as a new one.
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
    // The first case writes the state behind the input's back, so the failure first appears in the
    // paint; the second goes through the input's handler.
    const Case cases[] = {
        {"paint", [&] { CalcState.Edgeloss = -30000; form->repaint(); }},
        {"handler", [&] { guarded([&] { form->SEEdgeloss->setText("-30000"); }); }},
    };
    for (const auto& c : cases) {
        // Back to a good value with a good paint, so the error of the case before does not keep
        // this one's box from opening.
        form->SEEdgeloss->setText("3");
        form->repaint();
        ModalDriver driver;
        QStringList shown;
        driver.then<QMessageBox>([&](QMessageBox* box) {
            shown << box->text();
            // The box runs its own event loop, so this timer fires while it is open and the
            // repaints fall into that time. The second timer closes the box 50 ms later.
            QTimer::singleShot(0, form.get(), [&] {
                for (int i = 0; i < 3; ++i) form->repaint();
            });
            QTimer::singleShot(50, box, &QMessageBox::accept);
        });
        c.fail();
        for (int i = 0; i < 3; ++i) form->repaint();  // and none after it closed
        settle();
        EXPECT_EQ(driver.pending(), 0) << c.where;
        // The streamed part is evaluated only when the check fails, and then the list has a front
        // element.
        EXPECT_TRUE(driver.unexpected().empty()) << c.where << ": " << driver.unexpected().front();
        EXPECT_EQ(shown.size(), 1) << c.where;
        EXPECT_EQ(shown.value(0).toStdString(), "Range check error") << c.where;
    }
}

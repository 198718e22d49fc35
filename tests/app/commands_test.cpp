/*
 * Drives the main window's commands through real clicks and typed input, then compares labels,
 * colours, gauges, the plot and the log with the shared CalcState. Runs pump messages while they
 * work, so a zero-interval timer can act in the middle of one: a second click, another command or
 * a changed input. Navy marks a complete result and red a provisional or stopped one. A click
 * returns when its run has ended, so the checks simply follow it.
 */
#include "mainwindow.h"

#include <functional>
#include <vector>

#include <QTimer>

#include "engine/count.h"
#include "platform/inifile.h"
#include "textfile.h"

using namespace vantle;
using vantle::test::kNavy;
using vantle::test::kRed;
using vantle::test::MainWindow;

namespace {

// Runs an action from inside the message pump of a running count, after the
// given number of pumps, as a click that arrives meanwhile would.
class DuringRun {
public:
    // The zero-interval timer fires when the run pumps messages, and the action runs at the
    // timeout that brings the counter to 0. With afterPumps = 2 the first timeout leaves 1 and
    // returns; the second leaves 0 and acts.
    DuringRun(int afterPumps, std::function<void()> action) : remaining_(afterPumps), action_(std::move(action))
    {
        Application::instance().setPumpInterval(std::chrono::milliseconds(0));
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (--remaining_ > 0) return;
            // Stopped before the action, because the action may start a run that pumps messages
            // itself: the counter is already at 0, so another timeout would run the action again.
            timer_.stop();
            action_();
        });
        timer_.start();
    }
    // True as soon as the action has begun, since the timer stops first; a false after the click
    // means the run ended before the wanted pump.
    bool done() const { return !timer_.isActive(); }

private:
    int remaining_;
    std::function<void()> action_;
    QTimer timer_;
};

// Counts opaque pure blue, the colour these tests take as the sign of drawn chips; a blended shade
// does not match.
int bluePixels(const QImage& picture)
{
    int blue = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) blue += picture.pixel(x, y) == qRgb(0, 0, 255);
    return blue;
}

} // namespace

TEST_F(MainWindow, CalculateShowsTheCountInNavy)
{
    start();
    form->ButtonCalc->click();
    EXPECT_EQ(CalcState.NumberOfChips, 7644);
    EXPECT_EQ(text(form->LabelCalcChips), "Number of chips = 7644");
    EXPECT_EQ(colour(form->LabelCalcChips), kNavy);
    // The gauge falls back to 0 when the run is over, so a full gauge can be seen only from inside
    // the run.
    EXPECT_EQ(form->GaugeProgressCalc->Progress(), 0);
    EXPECT_EQ(CalcState.RunState, Idle);
    EXPECT_TRUE(form->BitBtnWriteToLog->isEnabled());
    EXPECT_TRUE(form->CBHeader->isEnabled());
    EXPECT_EQ(plot->statusText(), "Number of chips = 7644");
    // The status text is set although the plot window stays hidden; a result does not open it.
    EXPECT_FALSE(plot->isVisible());
}

TEST_F(MainWindow, CalculateGaugeRunsUpTo100)
{
    start();
    std::vector<int> seen;
    // Here for the pump interval its constructor sets; its own action is empty.
    DuringRun watch(1000000, [] {});
    QTimer probe;
    probe.setInterval(0);
    // Samples the gauge from inside the click, which does not return until the count is done.
    QObject::connect(&probe, &QTimer::timeout, [&] { seen.push_back(form->GaugeProgressCalc->Progress()); });
    probe.start();
    form->ButtonCalc->click();
    probe.stop();
    ASSERT_FALSE(seen.empty());
    // The last sample is 100 and the gauge reads 0 after the click, so messages are pumped once
    // more between the end of the count and the reset.
    EXPECT_EQ(seen.back(), 100);
    EXPECT_EQ(form->GaugeProgressCalc->Progress(), 0);
}

TEST_F(MainWindow, YieldIsAppliedTruncated)
{
    start();
    useChips(10000, 1000);
    type(form->SEYield, "85");
    form->ButtonCalc->click();
    // CalcState keeps the raw count and the yield enters just the label: 60 x 85 / 100 = 51.
    EXPECT_EQ(CalcState.NumberOfChips, 60);
    EXPECT_EQ(text(form->LabelCalcChips), "Number of chips = 51");
    type(form->SEYield, "0");
    form->ButtonCalc->click();
    EXPECT_EQ(text(form->LabelCalcChips), "Number of chips = 0");
}

TEST_F(MainWindow, SecondCalculateStopsTheCountWithThePartialCountInRed)
{
    start();
    DuringRun second(2, [&] { form->ButtonCalc->click(); });
    form->ButtonCalc->click();
    EXPECT_TRUE(second.done());
    // Strictly between 0 and the full count of 7644: the first click had begun counting and did
    // not finish.
    EXPECT_GT(CalcState.NumberOfChips, 0);
    EXPECT_LT(CalcState.NumberOfChips, 7644);
    EXPECT_EQ(text(form->LabelCalcChips), "Number of chips = " + std::to_string(CalcState.NumberOfChips));
    EXPECT_EQ(colour(form->LabelCalcChips), kRed);
    EXPECT_EQ(form->GaugeProgressCalc->Progress(), 0);
    EXPECT_EQ(CalcState.RunState, Idle);
}

// A count of 200 um chips times a yield still being typed (99999) overflows.
TEST_F(MainWindow, ACalculateThatFailsAfterItsCountLeavesTheNextClickToCount)
{
    // At 100 mm, 200 um chips number roughly 190,000; times 99999 that is about 1.9e10, far above
    // the 32-bit limit of 2147483647.
    start();
    useChips(200, 100);
    type(form->SEYield, "99999");
    form->ButtonCalc->click();
    ASSERT_EQ(errors, std::vector<std::string>{"Integer overflow"});
    // The state must be back to Idle although the command threw, or the next click would be taken
    // as a request to stop a run instead of starting one.
    EXPECT_EQ(CalcState.RunState, Idle);
    type(form->SEYield, "100");
    useChips(1000, 100);
    form->ButtonCalc->click();
    EXPECT_EQ(text(form->LabelCalcChips), "Number of chips = 7644");
    EXPECT_EQ(colour(form->LabelCalcChips), kNavy);
}

// An edge loss typed far past the rim (a negative one, too) has a usable area no
// label can show; the commands still judge and count the wafer the input gives.
TEST_F(MainWindow, AUsableWaferTooLargeToShowIsStillTheOneCounted)
{
    start();
    form->ButtonCalc->click();
    ASSERT_EQ(text(form->LabelCalcChips), "Number of chips = 7644");
    type(form->SEEdgeloss, "99999");
    ASSERT_EQ(errors, std::vector<std::string>{"Range check error"});
    // 100 - 2 x 99999 = -199898 mm. The diameter can still be shown, but its area, about 3.1e10,
    // does not fit 32 bits.
    EXPECT_EQ(text(form->EWS), "-199898");
    form->ButtonCalc->click();  // its repaint fails as the typing did
    EXPECT_EQ(CalcState.NumberOfChips, 0);
    EXPECT_EQ(CalcState.RunState, Idle);
    // A negative loss widens the wafer: 100 + 2 x 99999 = 200098 mm. With 1 mm chips that is far
    // more cells than the map holds, so the commands go disabled.
    type(form->SEEdgeloss, "-99999");
    EXPECT_EQ(text(form->EWS), "200098");
    EXPECT_TRUE(commandsDisabled());
}

// Each derived label shows the inputs as they are, or nothing: none is left
// describing the value before the one whose text failed.
TEST_F(MainWindow, AFailingDerivedTextLeavesNoLabelOfTheInputsBefore)
{
    start();
    pickWaferSize(6);  // 300 mm
    type(form->SEOffsetX, "900");
    form->ButtonCalc->click();
    type(form->SEEdgeloss, "123456");  // at 12345 the area still fits 32 bits
    ASSERT_EQ(errors, std::vector<std::string>{"Range check error"});
    // 300 - 2 x 123456 = -246612 mm.
    EXPECT_EQ(text(form->EWS), "-246612");
    EXPECT_EQ(text(form->EWA), "");
    form->BitBtnWriteToLog->click();
    // The three empty fields at the end are the area that failed and the two chip counts: the
    // count made before the edge loss was typed no longer belongs to these inputs.
    EXPECT_EQ(test::readFile(logPath()), "300,1000,1000,123456,100,900,0,-246612,,,\r\n");

    // With the edge loss still being typed every repaint fails on the area
    // again, the offset's one too: the rest follows the new chip all the same.
    const std::string centre = text(form->OffsetCenterXY);
    // The value is set directly, not typed, so guarded takes the error that the repaint throws; it
    // becomes the second entry in errors.
    guarded([&] { form->SEChipSizeX->setValue(500); });
    EXPECT_EQ(errors.size(), 2u);
    // The offset of 900 exceeds the new chip width of 500 and is pulled down to it.
    EXPECT_EQ(text(form->SEOffsetX), "500");
    // 500 um x 1000 um = 0.50 mm2.
    EXPECT_EQ(text(form->EditArea), "  0.50");
    EXPECT_NE(text(form->OffsetCenterXY), centre);
    EXPECT_EQ(text(form->OffsetCenterXY), CalcState.OffsetCenterText);
    EXPECT_EQ(text(form->EWA), "");
}

TEST_F(MainWindow, The3InchItemIs76Point2MmAndStays768InTheSettingsFile)
{
    start();
    pickWaferSize(1);
    EXPECT_EQ(CalcState.WaferSize, 76200);
    // The largest chip width follows the wafer's exact diameter in micrometres, not a rounded 76
    // mm.
    EXPECT_EQ(form->SEChipSizeX->MaxValue(), 76200);
    type(form->SEEdgeloss, "3");
    // 76.2 - 2 x 3 = 70.2, which has no exact binary form. The expected value goes through Real48
    // as well, so that both sides carry the same rounding.
    EXPECT_EQ(static_cast<double>(CalcState.EffectiveWaferSize), static_cast<double>(Real48(70.2L)));
    EXPECT_EQ(text(form->EWS), "70");
    EXPECT_EQ(text(form->EWA), "3870");  // 35.1 x 35.1 x pi = 3870.4
    EXPECT_EQ(CalcState.EffectiveWaferSizeText, "70");

    form->ButtonCalc->click();
    form->BitBtnWriteToLog->click();
    EXPECT_EQ(test::readFile(logPath()).substr(0, 3), "76,");
    form->close();
    // Read after the close, which is what writes the settings.
    EXPECT_EQ(IniFile(iniPath()).readString("Settings", "WaferSize", ""), "768");
    EXPECT_TRUE(errors.empty());
}

TEST_F(MainWindow, PlotWaferTogglesThePlotAndSavePlot)
{
    start();
    form->BitBtnWafer->click();
    EXPECT_TRUE(plot->isVisible());
    // Saving is possible just while the plot is open, so the button follows its visibility.
    EXPECT_TRUE(form->BitBtnSavePlot->isEnabled());
    EXPECT_EQ(plot->statusText(), "");  // no result yet
    form->BitBtnWafer->click();
    EXPECT_FALSE(plot->isVisible());
    EXPECT_FALSE(form->BitBtnSavePlot->isEnabled());

    form->ButtonCalc->click();
    // Cleared by hand, so that the text found below must have been set by opening the plot and not
    // left over from the count.
    plot->setStatusText("");
    form->BitBtnWafer->click();
    EXPECT_EQ(plot->statusText(), "Number of chips = 7644");
    // Closing the plot by its own window has to disable saving just as the toggle button does.
    plot->close();
    EXPECT_FALSE(plot->isVisible());
    EXPECT_FALSE(form->BitBtnSavePlot->isEnabled());
    form->BitBtnSavePlot->click();  // no command yet: nothing happens
    EXPECT_TRUE(errors.empty());
}

TEST_F(MainWindow, PlotStatusPrefersTheOptimizeResult)
{
    // The two texts are put straight into CalcState, which covers the combinations without running
    // a command for each.
    struct Case { const char* calc; const char* opt; const char* shown; };
    const Case cases[] = {{"7644", "7650", "Number of chips = 7650"},
                          {"7644", "", "Number of chips = 7644"},
                          {"", "7650", "Number of chips = 7650"}};
    start();
    for (const Case& c : cases) {
        CalcState.NumberOfChipsText = c.calc;
        CalcState.OptNumberOfChipsText = c.opt;
        plot->setStatusText("");
        form->BitBtnWafer->click();
        EXPECT_EQ(plot->statusText(), c.shown) << c.calc << "/" << c.opt;
        // Hides the plot again, so that the next case's click opens it and sets the status anew.
        form->BitBtnWafer->click();
    }
}

TEST_F(MainWindow, PlotShowsTheChipsOfTheLastCalculate)
{
    start();
    useChips(10000, 1000);
    form->ButtonCalc->click();
    form->BitBtnWafer->click();
    settle();
    const QImage& picture = plot->picture();
    ASSERT_EQ(picture.size(), plot->paintBoxSize());
    EXPECT_GT(bluePixels(picture), 0);
}

TEST_F(MainWindow, PlotShowsTheChipsOfTheOptimizedOffset)
{
    start();
    useChips(10000, 1000);
    form->BitBtnWafer->click();
    settle();
    ASSERT_EQ(bluePixels(plot->picture()), 0);  // the inputs changed: no chips until a count
    form->ButtonOptimize->click();
    settle();
    // There was no blue before the search, so these chips come from its result and no earlier
    // count.
    EXPECT_GT(bluePixels(plot->picture()), 0);
}

TEST_F(MainWindow, OptimizeFindsTheFirstBestOffset)
{
    start();
    useChips(10000, 1000);
    std::vector<std::string> provisional;
    DuringRun watch(1000000, [] {});
    QTimer probe;
    probe.setInterval(0);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const std::string t = text(form->LabelOptChips);
        // Red text is a provisional best; a repeated sample of the same text is dropped, which
        // leaves the sequence of improvements.
        if (colour(form->LabelOptChips) == kRed && !t.empty() && (provisional.empty() || provisional.back() != t))
            provisional.push_back(t);
    });
    probe.start();
    form->ButtonOptimize->click();
    probe.stop();

    EXPECT_EQ(CalcState.OptNumberOfChips, 62);
    // The fourth position of the raster in both directions, index 3 x step 1000.
    EXPECT_EQ(CalcState.OffsetX, 3000);
    EXPECT_EQ(CalcState.OffsetY, 3000);
    EXPECT_EQ(text(form->SEOffsetX), "3000");
    EXPECT_EQ(text(form->SEOffsetY), "3000");
    EXPECT_EQ(text(form->LabelOptChips), "Number of chips = 62");
    EXPECT_EQ(colour(form->LabelOptChips), kNavy);
    // A search that ran to its end leaves OptimizeDone, while a stopped one leaves Idle.
    EXPECT_EQ(CalcState.RunState, OptimizeDone);
    EXPECT_EQ(form->GaugeprogressOpt->Progress(), 0);
    EXPECT_EQ(plot->statusText(), "Number of chips = 62");
    EXPECT_TRUE(form->BitBtnWriteToLog->isEnabled());
    // The start offset gives 60, and the label passes through each better count on the way to 62.
    EXPECT_EQ(provisional, (std::vector<std::string>{"Number of chips = 60", "Number of chips = 61",
                                                      "Number of chips = 62"}));
    EXPECT_EQ(text(form->OffsetCenterXY), "(7000,7000)");  // repainted once the search is done
}

TEST_F(MainWindow, SecondOptimizeStopsWithTheBestSoFarInRed)
{
    start();
    useChips(10000, 1000);
    DuringRun second(5, [&] { form->ButtonOptimize->click(); });
    form->ButtonOptimize->click();
    EXPECT_TRUE(second.done());
    EXPECT_EQ(CalcState.RunState, Idle);
    // 60 is the count of the first candidate and 62 the best of the whole raster, so a search
    // stopped at some point must lie between them.
    EXPECT_GE(CalcState.OptNumberOfChips, 60);
    EXPECT_LE(CalcState.OptNumberOfChips, 62);
    EXPECT_EQ(text(form->LabelOptChips), "Number of chips = " + std::to_string(CalcState.OptNumberOfChips));
    EXPECT_EQ(colour(form->LabelOptChips), kRed);
    EXPECT_EQ(form->GaugeprogressOpt->Progress(), 0);
    // The offsets stay at the best candidate found so far.
    EXPECT_EQ(CalcState.OffsetX, CalcState.OptStepIndexX * 1000);
    // The stored index times the step of 1000 gives the offset, so the inputs and the best
    // candidate must agree.
    EXPECT_EQ(CalcState.OffsetY, CalcState.OptStepIndexY * 1000);
}

TEST_F(MainWindow, CalculateDuringASearchStopsIt)
{
    start();
    useChips(10000, 1000);
    int32_t offsetX = -1, offsetY = -1;
    DuringRun calculate(5, [&] {
        // Taken just before the click: these are the offsets the count will use, and the reference
        // count below needs the same ones.
        offsetX = CalcState.OffsetX;
        offsetY = CalcState.OffsetY;
        form->ButtonCalc->click();
    });
    form->ButtonOptimize->click();
    ASSERT_TRUE(calculate.done());
    EXPECT_EQ(CalcState.RunState, Idle);
    EXPECT_EQ(colour(form->LabelCalcChips), kNavy);  // the count ran in full
    int32_t expected = 0;
    // The reference count runs under Calculating, as the command's own does. It comes after the
    // RunState check because it changes that state itself, and Idle is put back for what follows.
    CalcState.RunState = Calculating;
    CountWholeChips(offsetX, offsetY, expected);
    CalcState.RunState = Idle;
    EXPECT_EQ(text(form->LabelCalcChips), "Number of chips = " + std::to_string(expected));
    EXPECT_EQ(colour(form->LabelOptChips), kRed);
}

TEST_F(MainWindow, OptimizeRunsRastersOfMoreCandidatesThanAPercentageOf32BitsHolds)
{
    start();
    pickWaferSize(6);  // 300 mm
    form->SEChipSizeX->setValue(32670);
    form->SEChipSizeY->setValue(700);
    form->SEStepX->setValue(1);
    form->SEStepY->setValue(1);
    // A step of 1 um gives 32670 + 1 by 700 + 1 positions, 22902370 after the subtraction. Times
    // 100 for a percentage that is 2290237000, above the 32-bit limit of 2147483647.
    ASSERT_EQ(text(form->LabelOptPoints), std::to_string(32671 * 701 - 1));
    for (int run = 0; run < 2; ++run) {  // the second click starts a search again
        form->ButtonOptimize->click();
        EXPECT_TRUE(errors.empty());
        // The first run leaves OptimizeDone behind, and the second click must start from that
        // state rather than take it for a running search to stop.
        EXPECT_EQ(CalcState.RunState, OptimizeDone);
        EXPECT_EQ(colour(form->LabelOptChips), kNavy);
        EXPECT_GT(CalcState.OptNumberOfChips, 0);
        EXPECT_EQ(form->GaugeprogressOpt->Progress(), 0);
    }
}

TEST_F(MainWindow, OptimizeDuringACountRunsAWholeSearch)
{
    start();
    useChips(10000, 1000);
    // The whole search runs nested inside a pump of the count, which resumes when the search
    // returns.
    DuringRun optimize(3, [&] { form->ButtonOptimize->click(); });
    form->ButtonCalc->click();
    ASSERT_TRUE(optimize.done());
    EXPECT_EQ(text(form->LabelOptChips), "Number of chips = 62");
    EXPECT_EQ(colour(form->LabelOptChips), kNavy);
    // The interrupted count went on with its own offsets (0, 0) to the end,
    // which the inputs no longer hold: it is no result to show or log.
    EXPECT_EQ(text(form->LabelCalcChips), "");
    EXPECT_EQ(CalcState.NumberOfChipsText, "");
    EXPECT_EQ(plot->statusText(), "Number of chips = 62");
    // Idle, not the OptimizeDone of a search on its own, because the outer count is the last to
    // finish.
    EXPECT_EQ(CalcState.RunState, Idle);

    // The map is the search's refill for the offsets the inputs now hold, with
    // no column of the interrupted count among it.
    const auto& s = CalcState;
    // A separate, zeroed buffer of ten map columns: the 100 mm wafer with 10 mm chips is ten
    // columns wide.
    std::vector<uint8_t> cells(size_t(kChipMapSize) * 10);
    const MapBlock best{cells.data(), kChipMapSize};
    // Counts again from the present inputs into that buffer, leaving CalcState's own map untouched
    // for the comparison.
    countWholeChips({s.ChipSizeX, s.ChipSizeY, s.OffsetX, s.OffsetY, s.EffectiveWaferSize, s.EffectiveWaferRadius},
                    &best);
    int wrong = 0;
    // ChipMap and column() are numbered from 1, while the column's cells are indexed from 0, hence
    // j - 1. Rows run to 100, well past those the grid needs, so that stray marks beyond it show
    // up too.
    for (int i = 1; i <= 10; ++i)
        for (int j = 1; j <= 100; ++j) wrong += s.ChipMap(i, j) != best.column(i)[j - 1];
    EXPECT_EQ(wrong, 0);
    EXPECT_FALSE(s.ClearPlot);
}

// Calculate and Write to Log share Alt+L: the first enabled one in the tab
// order is clicked, never just focused.
TEST_F(MainWindow, SharedAcceleratorClicksTheFirstEnabledButtonInTabOrder)
{
    start();
    form->activateWindow();
    // Key shortcuts reach just the active window, so the key presses have to wait for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    std::vector<std::string> clicked;
    for (QPushButton* b : {form->ButtonCalc, form->BitBtnWriteToLog})
        QObject::connect(b, &QAbstractButton::clicked, [&clicked, b] { clicked.push_back(b->objectName().toStdString()); });
    // A button clicked by its key shows itself pressed first, for as long as Qt likes.
    const auto settled = [&] {
        return !clicked.empty() && !form->ButtonCalc->isDown() && !form->BitBtnWriteToLog->isDown();
    };
    const auto altL = [&] {
        // Emptied before each press, or settled would be satisfied by the click of the press
        // before.
        clicked.clear();
        QTest::keyClick(form.get(), Qt::Key_L, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor(settled, 10000));
        return clicked;
    };
    ASSERT_FALSE(form->BitBtnWriteToLog->isEnabled());
    EXPECT_EQ(altL(), std::vector<std::string>{"ButtonCalc"});
    ASSERT_TRUE(form->BitBtnWriteToLog->isEnabled()) << "enabled by the count";
    // Pressed twice because Qt by itself passes an ambiguous shortcut round its holders in turn;
    // here the second press must hit the same button.
    for (int press = 0; press < 2; ++press) EXPECT_EQ(altL(), std::vector<std::string>{"ButtonCalc"}) << press;
    // With the first button disabled, the same key has to fall through to the next one in the tab
    // order.
    form->ButtonCalc->setEnabled(false);
    EXPECT_EQ(altL(), std::vector<std::string>{"BitBtnWriteToLog"});
    EXPECT_TRUE(errors.empty());
}

// Other size 100 mm with 20 um chips is exactly the map; 300 typed while a
// command runs makes the grid 15000 cells wide.
TEST_F(MainWindow, AGridThatOutgrowsTheMapDuringARunShowsNoResult)
{
    start();
    pickWaferSize(7);
    // 100 mm / 20 um = 5000 cells across, while 300 mm / 20 um = 15000.
    useChips(20, 10);
    ASSERT_TRUE(commandsEnabled());
    // Checks what both commands must leave behind: the label, the stored text and the plot status
    // empty, gauges at 0, and commands disabled because the grid no longer fits.
    const auto expectNoResult = [&](const TLabel* label, const std::string& resultText) {
        EXPECT_EQ(text(label), "");
        EXPECT_EQ(resultText, "");
        EXPECT_EQ(plot->statusText(), "");
        EXPECT_EQ(form->GaugeProgressCalc->Progress(), 0);
        EXPECT_EQ(form->GaugeprogressOpt->Progress(), 0);
        EXPECT_EQ(CalcState.RunState, Idle);
        EXPECT_TRUE(commandsDisabled());
        EXPECT_TRUE(errors.empty());
    };

    DuringRun typedInCount(3, [&] { type(form->SEWaferSize, "300"); });
    form->ButtonCalc->click();
    ASSERT_TRUE(typedInCount.done());
    expectNoResult(form->LabelCalcChips, CalcState.NumberOfChipsText);
    // The count without a result must not enable logging, as a finished one does.
    EXPECT_FALSE(form->BitBtnWriteToLog->isEnabled());

    // Back to a grid that fits; the count that follows shows that the abandoned run left nothing
    // in its way.
    type(form->SEWaferSize, "100");
    form->ButtonCalc->click();
    EXPECT_EQ(text(form->LabelCalcChips), "Number of chips = " + CalcState.NumberOfChipsText);

    DuringRun typedInSearch(1, [&] { type(form->SEWaferSize, "300"); });
    form->ButtonOptimize->click();
    ASSERT_TRUE(typedInSearch.done());
    expectNoResult(form->LabelOptChips, CalcState.OptNumberOfChipsText);
    // The record holds the inputs as they now are: 300 mm has an area of pi x 150 x 150 = 70686
    // mm2, and both chip counts are empty, including that of the count at 100 mm.
    form->BitBtnWriteToLog->click();
    EXPECT_EQ(test::readFile(logPath()), "300,20,20,0,100," + std::to_string(CalcState.OffsetX) + "," +
                                       std::to_string(CalcState.OffsetY) + ",300,70686,,\r\n");

    // Once the grid fits again, a click starts a fresh search.
    type(form->SEWaferSize, "100");
    form->ButtonOptimize->click();
    EXPECT_EQ(CalcState.RunState, OptimizeDone);
    EXPECT_EQ(text(form->LabelOptChips), "Number of chips = " + CalcState.OptNumberOfChipsText);
    EXPECT_EQ(colour(form->LabelOptChips), kNavy);
    EXPECT_EQ(plot->statusText(), "Number of chips = " + CalcState.OptNumberOfChipsText);
    EXPECT_TRUE(errors.empty());
}

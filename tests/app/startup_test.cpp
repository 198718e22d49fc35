/*
 * Starts the main window with different settings files and checks what its fields show, what
 * CalcState holds and what is written back at close. Most tests prepare the settings file, call
 * start() and then read the widgets; the order matters, because start() is what loads the file.
 * CalcState is shared by the whole program, so tests that start more than once from a clean state
 * drop both windows and reset it in between. The remaining tests compare layout, tab order, fonts
 * and focus with the design.
 */
#include "mainwindow.h"

#include <sys/stat.h>

#include "deadline.h"
#include "platform/designfont.h"
#include "platform/inifile.h"

#include <fstream>
#include <iterator>
#include <map>

#include <QApplication>

using namespace vantle;
using vantle::test::MainWindow;

TEST_F(MainWindow, StartsWithTheDefaultsWithoutASettingsFile)
{
    start();
    EXPECT_EQ(form->windowTitle(), "Vantle!");
    EXPECT_EQ(form->size(), QSize(587, 336));
    // Equal limits mean that the user cannot resize the window.
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
    EXPECT_EQ(form->focusWidget(), form->BitBtnCLOSE);

    EXPECT_EQ(text(form->SEChipSizeX), "1000");
    EXPECT_EQ(text(form->SEChipSizeY), "1000");
    EXPECT_EQ(text(form->SEStepX), "100");
    EXPECT_EQ(text(form->SEStepY), "100");
    EXPECT_EQ(text(form->SEOffsetX), "0");
    EXPECT_EQ(text(form->SEEdgeloss), "0");
    EXPECT_EQ(text(form->SEYield), "100");
    EXPECT_EQ(text(form->SEWaferSize), "100");
    EXPECT_EQ(form->RadioGroupWaferSize->ItemIndex(), 2);
    EXPECT_EQ(text(form->EditArea), " 1.000");
    EXPECT_EQ(text(form->EditRatio), "1.000");
    EXPECT_EQ(text(form->LabelOptPoints), "120");
    EXPECT_EQ(text(form->EWS), "100");
    // The area of a wafer of 100 mm in square millimetres: 50 x 50 x pi = 7853.98, rounded.
    EXPECT_EQ(text(form->EWA), "7854");
    EXPECT_EQ(text(form->OffsetCenterXY), "(0,0)");
    EXPECT_EQ(text(form->LabelCalcChips), "");
    EXPECT_EQ(text(form->LabelOptChips), "");
    EXPECT_TRUE(commandsEnabled());
    EXPECT_FALSE(form->BitBtnSavePlot->isEnabled());
    EXPECT_FALSE(form->BitBtnWriteToLog->isEnabled());
    EXPECT_FALSE(form->CBHeader->isEnabled());
    EXPECT_FALSE(plot->isVisible());
    EXPECT_TRUE(errors.empty());
}

// Builds the form without start(), so nothing is loaded. The fields hold the values of the design,
// and the zero in CalcState shows that setting them ran no change handler, which would have copied
// the 100 over.
TEST_F(MainWindow, DesignValuesFireNoHandler)
{
    form = std::make_unique<TVantleForm>();
    EXPECT_EQ(text(form->SEChipSizeX), "100");
    EXPECT_EQ(text(form->SEYield), "0");
    EXPECT_EQ(text(form->LabelCalcChips), "Text");
    EXPECT_EQ(text(form->EWS), "EWS");
    EXPECT_EQ(form->RadioGroupWaferSize->ItemIndex(), -1);
    EXPECT_EQ(CalcState.ChipSizeX, 0);
    EXPECT_FALSE(CalcState.ClearPlot);
}

TEST_F(MainWindow, StoredChipSizesOfTheDesignValueStillShowTheirArea)
{
    writeSettings("ChipSizeX=100\r\nChipSizeY=100\r\n");  // the inputs' own value: no chip-size handler runs
    start();
    // 100 um x 100 um is 10000 square micrometres, shown as 0.010 square millimetres.
    EXPECT_EQ(static_cast<double>(CalcState.ChipArea), 10000.0);
    EXPECT_EQ(text(form->EditArea), " 0.010");
    EXPECT_EQ(text(form->EditRatio), "1.000");
}

TEST_F(MainWindow, StoredWaferSizeSelectsItsItem)
{
    struct Case { const char* stored; int item; int32_t waferSize; const char* ews; int32_t chipMax; int32_t edgeMax; };
    // A stored other size is taken in the whole millimetres its field shows, and so are the limits
    // (123.4 mm is 123 mm, radius 61: with 62 its usable wafer would be negative).
    const Case cases[] = {
        {"WaferSize=768\r\n", 1, 76200, "76", 76200, 38},  // 3 inches, keyed 768 in the file
        {"WaferSize=1234\r\nWaferSizeOther=1500\r\n", 7, 150000, "150", 150000, 75},
        {"WaferSize=762\r\nWaferSizeOther=1250\r\n", 7, 125000, "125", 125000, 62},
        {"WaferSize=1234\r\nWaferSizeOther=1234\r\nEdgeloss=62\r\n", 7, 123000, "1", 123000, 61},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        writeSettings(c.stored);
        start();
        EXPECT_EQ(form->RadioGroupWaferSize->ItemIndex(), c.item);
        EXPECT_EQ(CalcState.WaferSize, c.waferSize);
        EXPECT_EQ(text(form->EWS), c.ews);
        EXPECT_EQ(form->SEChipSizeX->MaxValue(), c.chipMax);
        EXPECT_EQ(form->SEEdgeloss->MaxValue(), c.edgeMax);
    }
}

TEST_F(MainWindow, EnablingIsJudgedOnTheWaferTheStoredStateGives)
{
    // 100.4 mm would be 5020 cells of 20 um; the other-size field makes it 100 mm, exactly 5000.
    // Of 19 um it is 5264 cells, more than the map holds.
    struct Case { const char* chip; bool enabled; };
    // The two chip sizes lie on either side of what the map can hold, 5000 cells being accepted
    // and 5264 not. A check against the stored 100.4 mm would refuse both.
    for (const Case c : {Case{"20", true}, Case{"19", false}}) {
        SCOPED_TRACE(c.chip);
        writeSettings(std::string("WaferSize=1004\r\nWaferSizeOther=1004\r\nChipSizeX=") + c.chip +
                      "\r\nChipSizeY=" + c.chip + "\r\n");
        start();
        ASSERT_EQ(CalcState.WaferSize, 100000);
        EXPECT_TRUE(c.enabled ? commandsEnabled() : commandsDisabled());
        // Both windows go before the state is reset, so the second case starts from nothing but
        // its own file.
        form.reset();
        plot.reset();
        vantle::test::resetWholeCalcState();
    }
}

namespace {

// Ties a key of the settings file to the input that shows it and the CalcState field that computes
// with it. The member pointers let one loop check all inputs on any form.
struct Input {
    const char* key;
    TOrvSpinEdit* TVantleForm::*edit;
    int32_t TCalcState::*field;
};
// The eight plain number inputs. The wafer size is left out because its value comes from the
// selected item and the other-size field together; the tests check it on its own.
const Input kInputs[] = {
    {"ChipSizeX", &TVantleForm::SEChipSizeX, &TCalcState::ChipSizeX},
    {"ChipSizeY", &TVantleForm::SEChipSizeY, &TCalcState::ChipSizeY},
    {"Edgeloss", &TVantleForm::SEEdgeloss, &TCalcState::Edgeloss},
    {"OffsetX", &TVantleForm::SEOffsetX, &TCalcState::OffsetX},
    {"OffsetY", &TVantleForm::SEOffsetY, &TCalcState::OffsetY},
    {"StepX", &TVantleForm::SEStepX, &TCalcState::StepX},
    {"StepY", &TVantleForm::SEStepY, &TCalcState::StepY},
    {"Yield", &TVantleForm::SEYield, &TCalcState::Yield},
};

} // namespace

// Whatever a file holds, the window starts without an error, every input
// shows what the program computes with and accepts it, and close saves that;
// the next start from the saved file is the same again.
TEST_F(MainWindow, StartsCleanlyFromAnyStoredValuesAndSavesWhatItShows)
{
    struct Case {
        const char* stored;
        const char* key;  // one value that shows the correction
        const char* shown;
    };
    // Each correction follows from a limit: an edge loss of 30000 on a 100 mm wafer becomes its
    // radius 50, an offset of 2500 is cut to the chip size 100, and a chip of 9000 um to the 5 mm
    // wafer. An other size of 14 is 1.4 mm and shows as 1. SEWaferSize is not in the table of
    // inputs, so it has its own check further down.
    const Case cases[] = {
        // Too large to hold in micrometres: the default; the rest still loads and is corrected.
        {"WaferSize=30000000\r\nWaferSizeOther=1500\r\nChipSizeX=2000\r\nEdgeloss=-4\r\nStepX=-5\r\nYield=150\r\n",
         "SEWaferSize", "150"},
        {"StepX=0\r\nStepY=0\r\n", "StepX", "1"},
        {"WaferSize=999\r\nWaferSizeOther=0\r\n", "SEWaferSize", "1"},
        {"WaferSize=999\r\nWaferSizeOther=14\r\n", "SEWaferSize", "1"},
        {"Edgeloss=30000\r\n", "Edgeloss", "50"},
        {"WaferSize=3000\r\nEdgeloss=32670\r\n", "Edgeloss", "150"},
        {"ChipSizeX=100\r\nOffsetX=2500\r\nStepX=2500\r\n", "OffsetX", "100"},
        {"WaferSize=999\r\nWaferSizeOther=50\r\nChipSizeX=9000\r\n", "ChipSizeX", "5000"},
        {"WaferSize=20000000\r\nWaferSizeOther=400000\r\nEdgeloss=32000\r\n", "Edgeloss", "16335"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        writeSettings(c.stored);
        // The first run saves the corrected values and the second loads them. A correction that
        // changed its result when applied again would fail in the second run.
        for (int run = 0; run < 2; ++run) {
            SCOPED_TRACE(run == 0 ? "from the crafted file" : "from the file it saved");
            errors.clear();
            start();
            EXPECT_TRUE(errors.empty()) << errors.front();
            EXPECT_GE(form->RadioGroupWaferSize->ItemIndex(), 0);
            EXPECT_NE(text(form->EWS), "EWS");
            EXPECT_NE(text(form->OffsetCenterXY), "OffsetCenterXY");
            for (const Input& in : kInputs) {
                const TOrvSpinEdit* edit = form.get()->*in.edit;
                EXPECT_EQ(text(edit), std::to_string(CalcState.*in.field)) << in.key;
                // Clamping leaves the value as it is, so it lies within the limits the input has
                // now, including those that depend on the wafer or chip size.
                EXPECT_EQ(edit->ClampValue(edit->Value()), edit->Value()) << in.key;
                if (std::string(c.key) == in.key) {
                    EXPECT_EQ(text(edit), c.shown);
                }
            }
            EXPECT_EQ(std::to_string(CalcState.WaferSizeOther / 1000), text(form->SEWaferSize));
            if (std::string(c.key) == "SEWaferSize") {
                EXPECT_EQ(text(form->SEWaferSize), c.shown);
            }
            // Taken before closing, so the file is compared with what the user last saw.
            std::map<std::string, std::string> shown;
            for (const Input& in : kInputs) shown[in.key] = text(form.get()->*in.edit);
            const int32_t wafer = CalcState.WaferSize;

            ASSERT_TRUE(form->close());
            const IniFile ini(iniPath());
            for (const Input& in : kInputs) EXPECT_EQ(ini.readString("Settings", in.key, ""), shown[in.key]) << in.key;
            // Micrometres divided by 100 give the tenths of a millimetre used in the file: 150000
            // is saved as 1500.
            EXPECT_EQ(ini.readInteger("Settings", "WaferSizeOther", 0), CalcState.WaferSizeOther / 100);
            EXPECT_EQ(ini.readInteger("Settings", "WaferSize", 0), wafer / 100);
            // Removes what the first run left in memory, so the second can get its values from the
            // saved file alone.
            form.reset();
            plot.reset();
            vantle::test::resetWholeCalcState();
        }
    }
}

TEST_F(MainWindow, ATypedValueBeyondItsLimitIsSavedAsTheInputAcceptsIt)
{
    start();
    type(form->SEEdgeloss, "30000");  // on a 100 mm wafer, still being typed
    // While the text is being typed it stays as entered. The limit has not been applied yet, which
    // is the situation the close has to deal with.
    ASSERT_EQ(text(form->SEEdgeloss), "30000");
    type(form->SEYield, "150");
    ASSERT_TRUE(form->close());
    const IniFile ini(iniPath());
    // Half of the 100 mm wafer, the highest edge loss the input accepts.
    EXPECT_EQ(ini.readInteger("Settings", "Edgeloss", -1), 50);
    EXPECT_EQ(ini.readInteger("Settings", "Yield", -1), 100);
}

TEST_F(MainWindow, AnUnreadableSettingsFileIsReportedAndLeftAsItWas)
{
    const std::string stored = "[Settings]\r\nYield=" + std::string(IniFile::kMaxLine + 1, '5') + "\r\n";
    std::ofstream(iniPath(), std::ios::binary) << stored;
    start();
    ASSERT_EQ(errors.size(), 1u);
    // Compares only the start of the message, so the wording after it may change.
    EXPECT_EQ(errors[0].rfind("Unable to read " + iniPath() + ": a line is longer", 0), 0u) << errors[0];
    EXPECT_EQ(text(form->SEChipSizeX), "1000");
    EXPECT_EQ(text(form->SEYield), "100");
    EXPECT_EQ(form->RadioGroupWaferSize->ItemIndex(), 2);
    EXPECT_EQ(text(form->EWS), "100");
    // Changes a value first, so that a close that did write the file would be noticed. The later
    // comparison is byte for byte.
    form->SEYield->setValue(85);
    ASSERT_TRUE(form->close());
    std::ifstream in(iniPath(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), stored);
}

// A FIFO nobody writes to is no settings file to wait for: the window comes
// up with the defaults, says why, and leaves the FIFO alone at close.
TEST_F(MainWindow, ASettingsFifoWithoutAWriterIsReportedAndTheDefaultsApply)
{
    const test::Deadline deadline;
    ASSERT_EQ(mkfifo(iniPath().c_str(), 0600), 0);
    start();
    EXPECT_EQ(errors, std::vector<std::string>{"Unable to read " + iniPath() + ": a pipe with no writer"});
    EXPECT_EQ(text(form->SEChipSizeX), "1000");
    ASSERT_TRUE(form->close());
    // Still the error from start-up: the close neither tried to write the settings into the pipe
    // nor reported it a second time.
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_TRUE(std::filesystem::is_fifo(iniPath()));
}

TEST_F(MainWindow, ASettingsFileWithAByteOrderMarkIsReadAndKeepsOneSection)
{
    std::ofstream(iniPath(), std::ios::binary) << "\xEF\xBB\xBF[Settings]\r\nYield=50\r\nChipSizeX=2000\r\n";
    start();
    EXPECT_EQ(text(form->SEYield), "50");
    EXPECT_EQ(text(form->SEChipSizeX), "2000");
    ASSERT_TRUE(form->close());
    std::ifstream in(iniPath(), std::ios::binary);
    const std::string saved(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(saved.rfind("\xEF\xBB\xBF[Settings]\r\n", 0), 0u);
    // The mark takes three bytes, so the first section name starts at 3. Searching from 4 passes
    // over it and finds a match only if a second section was added, as would happen if the mark
    // hid the first.
    EXPECT_EQ(saved.find("[Settings]", 4), std::string::npos) << saved;
    EXPECT_EQ(IniFile(iniPath()).readInteger("Settings", "Yield", 0), 50);
}

TEST_F(MainWindow, StoredHeaderOptionChecksTheDisabledBox)
{
    writeSettings("LogIncludeHeader=1\r\n");
    start();
    EXPECT_TRUE(form->CBHeader->isChecked());
    // The stored option is taken over although the user cannot change the box at this point.
    EXPECT_FALSE(form->CBHeader->isEnabled());
    EXPECT_EQ(CalcState.LogIncludeHeader, 1);
}

TEST_F(MainWindow, ClosingSavesAllElevenKeysAndTakesThePlotAlong)
{
    start();
    form->BitBtnWafer->click();
    ASSERT_TRUE(plot->isVisible());
    form->BitBtnCLOSE->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(plot->isVisible());
    EXPECT_TRUE(errors.empty());

    const IniFile ini(iniPath());
    struct Key { const char* name; int32_t value; };
    const Key keys[] = {{"ChipSizeX", 1000}, {"ChipSizeY", 1000}, {"WaferSize", 1000}, {"WaferSizeOther", 1000},
                        {"Edgeloss", 0},      {"OffsetX", 0},      {"OffsetY", 0},       {"StepX", 100},
                        {"StepY", 100},       {"Yield", 100},      {"LogIncludeHeader", 0}};
    // The fallback of -7 is none of the expected values, so a key that was not written fails the
    // comparison.
    for (const auto& k : keys) EXPECT_EQ(ini.readInteger("Settings", k.name, -7), k.value) << k.name;
}

TEST_F(MainWindow, ClosingByTheTitleBarAlsoSaves)
{
    start();
    form->SEYield->setValue(85);
    // Closes the form directly, without the button, so the saving must not depend on the button's
    // click handler.
    EXPECT_TRUE(form->close());
    EXPECT_EQ(IniFile(iniPath()).readInteger("Settings", "Yield", -7), 85);
}

TEST_F(MainWindow, ControlsSitWhereTheDesignPutsThem)
{
    start();
    struct Case { QWidget* widget; QRect bounds; };
    const Case cases[] = {
        {form->SEEdgeloss, {112, 162, 57, 22}},
        {form->BitBtnCalc, {84, 116, 25, 45}},    {form->SEYield, {264, 164, 57, 22}},
        {form->RadioGroupWaferSize, {332, 64, 137, 169}},
        {form->ButtonCalc, {12, 260, 105, 30}},   {form->BitBtnCLOSE, {476, 296, 105, 30}},
        {form->CBHeader, {480, 184, 101, 17}},    {form->GaugeProgressCalc, {136, 268, 113, 17}},
        {form->LabelOptPoints, {178, 220, 60, 16}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.widget->geometry(), c.bounds) << c.widget->objectName().toStdString();
    EXPECT_EQ(form->ButtonCalc->text(), "Ca&lculate");
    EXPECT_EQ(form->BitBtnWafer->text(), "Plot &Wafer ");
    EXPECT_EQ(form->ButtonOptimize->toolTip(),
              "Find the maximum number of chips, using StepX/Y. Sets OffsetX/Y to best value.");
    EXPECT_EQ(form->BitBtnCLOSE->toolTip(), "Bye!");
    EXPECT_EQ(form->RadioGroupWaferSize->button(7)->text(), "             [mm]");
    EXPECT_EQ(form->RadioGroupWaferSize->button(6)->text(), "300  mm (12\")");
    // Right-aligned results keep the right edge their design caption gave them.
    EXPECT_EQ(form->EWS->geometry().right(), form->EWA->geometry().right());
    EXPECT_EQ(form->LabelCalcChips->x(), 280);
}

TEST_F(MainWindow, TabOrderFollowsTheDesign)
{
    start();
    const std::vector<QWidget*> expected = {
        form->BitBtnCLOSE, form->RadioGroupWaferSize->button(2), form->BitBtnHELP, form->ButtonCalc,
        form->ButtonOptimize, form->BitBtnWafer, form->BitBtnSavePlot, form->SEChipSizeX, form->SEChipSizeY,
        form->SEEdgeloss, form->SEYield, form->SEWaferSize, form->SEStepX, form->SEOffsetX, form->SEStepY,
        form->SEOffsetY, form->BitBtnWriteToLog, form->CBHeader, form->EditRatio, form->EditArea, form->BitBtnCalc,
        form->BitBtnPlanner,  // after the design's own
    };
    // Walks Qt's focus chain, which is a ring, once round from the close button. It also holds
    // widgets that Tab passes over, so those without the Tab policy are left out. The limit of 100
    // ends the loop if the chain does not lead back to the start.
    std::vector<QWidget*> chain;
    QWidget* w = form->BitBtnCLOSE;
    do {
        if (w->focusPolicy() & Qt::TabFocus) chain.push_back(w);
        w = w->nextInFocusChain();
    } while (w != form->BitBtnCLOSE && chain.size() < 100);
    EXPECT_EQ(chain, expected);
}

// The wafer-size group is one stop, entered at its selected item from either side.
TEST_F(MainWindow, TabEntersTheWaferSizeGroupAtTheSelectedItem)
{
    start();
    form->activateWindow();
    // The application has no focus widget until one of its windows is active, and the key presses
    // below are sent to that widget.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // Sends Tab to the widget that has the focus and returns the one that has it afterwards. With
    // Shift, Qt takes the same key as a step backwards.
    const auto press = [&](Qt::KeyboardModifiers modifiers) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
        return QApplication::focusWidget();
    };
    ASSERT_EQ(QApplication::focusWidget(), form->BitBtnCLOSE);
    EXPECT_EQ(press(Qt::NoModifier), form->RadioGroupWaferSize->button(2));  // 100 mm, as loaded
    EXPECT_EQ(press(Qt::NoModifier), form->BitBtnHELP);
    // The selection changes while the focus is outside the group, so the step back has to find the
    // new item and not the one visited before.
    form->RadioGroupWaferSize->setItemIndex(5);
    EXPECT_EQ(press(Qt::ShiftModifier), form->RadioGroupWaferSize->button(5));
    EXPECT_EQ(press(Qt::ShiftModifier), form->BitBtnCLOSE);
}

TEST_F(MainWindow, DesignFacesMapToInstalledFamilies)
{
    start();
    struct Case { QWidget* widget; FontDesign design; };
    const Case cases[] = {
        {form->EWS, {"System", 13, true}},
        {form->SEChipSizeX, {"MS Sans Serif", 11}},
        {form->EditArea, {"MS Sans Serif", 13}},
        {form->RadioGroupWaferSize, {"MS Sans Serif", 11, true}},
        {form->findChild<QLabel*>("Label14"), {"Arial", 16, true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.design.face);
        // The family is really there: Qt found it, not a substitute.
        const QFontInfo used(c.widget->font());
        const InstalledFont wanted = installedFont(c.design);
        EXPECT_EQ(used.family(), wanted.family);
        EXPECT_EQ(used.pixelSize(), wanted.pixelSize);
        EXPECT_EQ(used.bold(), c.design.bold);
        EXPECT_EQ(used.underline(), c.design.underline);
    }
}

TEST_F(MainWindow, TheButtonWithTheFocusAtStartShowsItsFocusFrame)
{
    start();
    // The button has to be exposed and hold the focus before it is grabbed, or both pictures would
    // show it without a frame.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    ASSERT_TRUE(form->BitBtnCLOSE->hasFocus());
    const QImage focused = form->BitBtnCLOSE->grab().toImage();
    form->BitBtnHELP->setFocus();
    // The same button once the focus has moved on. Nothing else was changed in between, so a
    // difference between the two pictures comes from the focus.
    const QImage unfocused = form->BitBtnCLOSE->grab().toImage();
    EXPECT_NE(focused, unfocused);
}

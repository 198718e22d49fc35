#include "mainwindow.h"

#include "platform/inifile.h"

using namespace vantle;
using vantle::test::MainWindow;

TEST_F(MainWindow, StartsWithTheDefaultsWithoutASettingsFile)
{
    start();
    EXPECT_EQ(form->windowTitle(), "Vantle!");
    EXPECT_EQ(form->size(), QSize(587, 336));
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

TEST_F(MainWindow, StoredWaferSizeSelectsItsItem)
{
    struct Case { const char* stored; int item; int32_t waferSize; const char* ews; };
    const Case cases[] = {
        {"WaferSize=768\r\n", 1, 76800, "77"},
        {"WaferSize=1234\r\nWaferSizeOther=1500\r\n", 7, 150000, "150"},
        {"WaferSize=762\r\nWaferSizeOther=1250\r\n", 7, 125000, "125"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        writeSettings(c.stored);
        start();
        EXPECT_EQ(form->RadioGroupWaferSize->ItemIndex(), c.item);
        EXPECT_EQ(CalcState.WaferSize, c.waferSize);
        EXPECT_EQ(text(form->EWS), c.ews);
        EXPECT_EQ(form->SEChipSizeX->MaxValue(), c.waferSize);
    }
}

TEST_F(MainWindow, OverflowingWaferSizeIsReportedAndEndsStartUp)
{
    writeSettings("WaferSize=30000000\r\nLogIncludeHeader=1\r\n");
    start();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Integer overflow");
    EXPECT_EQ(text(form->SEChipSizeX), "100");  // the design value: the inputs were never set
    EXPECT_EQ(form->RadioGroupWaferSize->ItemIndex(), -1);
    EXPECT_FALSE(form->CBHeader->isChecked());
    EXPECT_TRUE(form->isVisible());
}

TEST_F(MainWindow, StoredHeaderOptionChecksTheDisabledBox)
{
    writeSettings("LogIncludeHeader=1\r\n");
    start();
    EXPECT_TRUE(form->CBHeader->isChecked());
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
    for (const auto& k : keys) EXPECT_EQ(ini.readInteger("Settings", k.name, -7), k.value) << k.name;
}

TEST_F(MainWindow, ClosingByTheTitleBarAlsoSaves)
{
    start();
    form->SEYield->setValue(85);
    EXPECT_TRUE(form->close());
    EXPECT_EQ(IniFile(iniPath()).readInteger("Settings", "Yield", -7), 85);
}

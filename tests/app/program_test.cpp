// The whole program, headless, in a process of its own: start-up as the
// program entry does it, then a user's session from the settings file to
// the closed main window, the real dialogs answered as a user would.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "calc/derivedvalues.h"
#include "app/startup.h"
#include "app/tlabel.h"
#include "app/vantleform.h"
#include "engine/calcstate.h"
#include "gifcheck.h"
#include "modaldriver.h"
#include "platform/apppath.h"
#include "platform/inifile.h"
#include "platform/pictureformats.h"
#include "plot/waferform.h"
#include "tempfolder.h"
#include "textfile.h"
#include "ui/fmprogr.h"

using namespace vantle;
namespace fs = std::filesystem;

namespace {

void settle()
{
    for (int k = 0; k < 3; ++k) {
        QCoreApplication::processEvents();
        QTest::qWait(1);
    }
}

// Counts exact matches with opaque pure blue, the colour this test takes as the sign of a drawn
// chip.
int bluePixels(const QImage& picture)
{
    int n = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) n += picture.pixel(x, y) == qRgb(0, 0, 255);
    return n;
}

// Columns are numbered from 1, but the data inside a column starts at 0, hence j - 1. Entries
// other than 1 are not counted.
int wholeChipsInMap()
{
    int n = 0;
    for (int i = 1; i <= kChipMapSize; ++i)
        for (int j = 1; j <= kChipMapSize; ++j) n += CalcState.ChipMap.column(i)[j - 1] == 1;
    return n;
}

TEST(Program, SettingsCalculatePlotSaveLogAndClose)
{
    test::TempFolder folder;
    const fs::path maps = folder.path() / "maps";
    fs::create_directory(maps);
    // Set before the windows exist, so that start-up already finds the settings in the test's
    // folder.
    setExecutablePathForTesting((folder.path() / "vantle").string());
    // WaferSize is stored in tenths: 1500 here is the 150 of the log line further down.
    test::writeFile(folder.path() / "vantle.ini",
                    "[Settings]\r\nChipSizeX=7000\r\nChipSizeY=5000\r\nWaferSize=1500\r\nWaferSizeOther=1000\r\n"
                    "Edgeloss=3\r\nOffsetX=1200\r\nOffsetY=800\r\nStepX=500\r\nStepY=500\r\nYield=90\r\n"
                    "LogIncludeHeader=1\r\nLast directory for writing=" + maps.string() + "/\r\n");

    // Program entry.
    InitialiseModules();
    InitialiseApplication();
    // The format can be looked up between InitialiseModules() and FinaliseModules(); the end of
    // the test checks that it is gone again.
    const PictureFormat* gif = FindPictureFormat("gif");
    ASSERT_NE(gif, nullptr);
    EXPECT_EQ(gif->description, "GIF-Format");
    auto VantleForm = std::make_unique<TVantleForm>();
    auto WaferForm = std::make_unique<TWaferForm>();
    VantleForm->attachPlot(WaferForm.get());
    VantleForm->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(VantleForm.get()));
    settle();
    // Every modal window from here on is one the test expects; an error box is not.
    test::ModalDriver driver;

    VantleForm->ButtonCalc->click();
    const std::string shown = VantleForm->LabelCalcChips->text().toStdString();
    // rfind with position 0 matches at the very start or not at all, so this checks the prefix
    // before it is cut off.
    ASSERT_EQ(shown.rfind(kChipsCaption, 0), 0u) << shown;
    const std::string count = shown.substr(kChipsCaption.size());
    EXPECT_EQ(CalcState.NumberOfChips, wholeChipsInMap());
    // The label shows the count after the yield of 90 percent, in whole chips by integer division:
    // 101 chips would give 9090 / 100 = 90.
    EXPECT_EQ(count, std::to_string(CalcState.NumberOfChips * 90 / 100));
    ASSERT_GT(CalcState.NumberOfChips, 100);

    VantleForm->BitBtnWafer->click();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(WaferForm.get()));
    settle();
    const QImage plotted = WaferForm->picture();
    ASSERT_EQ(plotted.size(), WaferForm->paintBoxSize());
    ASSERT_GT(bluePixels(plotted), 0) << "the chips are drawn";
    EXPECT_EQ(WaferForm->statusText(), shown);

    QString startDir;
    // Queued before the click below, because that click returns after the dialog has closed. The
    // name is typed without an extension and the file is expected as wafer150.gif.
    driver.then<QFileDialog>([&](QFileDialog* dialog) {
        startDir = dialog->directory().absolutePath();
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText("wafer150");
        // accept() is protected in QFileDialog but public in QDialog, so the call goes through the
        // base class.
        static_cast<QDialog*>(dialog)->accept();
    });
    ASSERT_EQ(ProgressForm, nullptr) << "made on the first report";
    VantleForm->BitBtnSavePlot->click();
    EXPECT_EQ(startDir.toStdString(), maps.string());
    ASSERT_NE(ProgressForm, nullptr);
    // The window outlives the save and is merely hidden.
    EXPECT_FALSE(ProgressForm->isVisible());

    VantleForm->BitBtnWriteToLog->click();
    VantleForm->BitBtnCLOSE->click();
    settle();
    EXPECT_FALSE(VantleForm->isVisible());
    EXPECT_FALSE(WaferForm->isVisible());
    EXPECT_EQ(driver.pending(), 0);
    EXPECT_TRUE(driver.unexpected().empty()) << driver.unexpected().front();
    // Copied now, since the log is compared after the form has been destroyed.
    const std::string ews = VantleForm->EWS->text().toStdString();
    const std::string ewa = VantleForm->EWA->text().toStdString();
    // Here the plot window is destroyed before the main window, so the main window must let go of
    // its pointer first.
    VantleForm->attachPlot(nullptr);
    WaferForm.reset();
    VantleForm.reset();
    FinaliseModules();
    EXPECT_EQ(FindPictureFormat("gif"), nullptr);

    test::expectGifShows((maps / "wafer150.gif").string(), plotted);

    // The diameter less the edge loss on both sides: 150 - 2 * 3 = 144.
    EXPECT_EQ(ews, "144");
    // The header stands there because LogIncludeHeader is 1. The last field is empty because no
    // optimisation ran in this session.
    EXPECT_EQ(test::readFile(folder.path() / "vantle.log"),
              "WaferSize,ChipSizeX,ChipSizeY,Edgeloss,Yield,OffsetX,OffsetY,Eff.WaferSize,Eff.WaferArea,"
              "Numberofchips,Optimized Numberofchips\r\n"
              "150,7000,5000,3,90,1200,800," + ews + "," + ewa + "," + count + ",\r\n");

    const IniFile ini((folder.path() / "vantle.ini").string());
    // The closed session must leave these values as the file first had them; the default of -1
    // makes a lost key fail.
    const std::pair<const char*, int> keys[] = {
        {"ChipSizeX", 7000}, {"ChipSizeY", 5000}, {"WaferSize", 1500}, {"WaferSizeOther", 1000},
        {"Edgeloss", 3}, {"OffsetX", 1200}, {"OffsetY", 800}, {"StepX", 500}, {"StepY", 500},
        {"Yield", 90}, {"LogIncludeHeader", 1},
    };
    for (const auto& [key, value] : keys) EXPECT_EQ(ini.readInteger("Settings", key, -1), value) << key;
    EXPECT_EQ(ini.readString("Settings", "Last directory for writing", ""), maps.string() + "/");
    // The path is global to the process, so it is cleared before the folder goes.
    setExecutablePathForTesting("");
}

} // namespace

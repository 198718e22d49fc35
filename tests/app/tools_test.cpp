#include "mainwindow.h"

#include <filesystem>
#include <functional>

#include <sys/stat.h>

#include <QDir>
#include <QTimer>

#include "app/documentopener.h"
#include "deadline.h"
#include "textfile.h"

using namespace vantle;
using vantle::test::MainWindow;
using vantle::test::readFile;

namespace {

const std::string kDefaults = "100,1000,1000,0,100,0,0,100,7854,7644,\r\n";
const std::string kHeader =
    "WaferSize,ChipSizeX,ChipSizeY,Edgeloss,Yield,OffsetX,OffsetY,Eff.WaferSize,Eff.WaferArea,"
    "Numberofchips,Optimized Numberofchips\r\n";

} // namespace

TEST_F(MainWindow, AreaAndRatioGiveTheChipSizes)
{
    struct Case { int32_t x, y; const char* area; const char* ratio; int32_t newX, newY; };
    const Case cases[] = {
        {1000, 2000, "8", nullptr, 2000, 4000},
        {1000, 1000, "25", nullptr, 5000, 5000},
        {3000, 1000, nullptr, nullptr, 3002, 999},  // " 3.00" is no whole number; 0.333 is read
        {1000, 1000, "0.5", nullptr, 1000, 1000},
        {2000, 2000, "1", "1", 1000, 1000},
        // Both typed: the typed ratio shapes the typed area, whatever the shape before.
        {1000, 1000, "8", "2", 2000, 4000},
        {1000, 1000, "8", "2.000", 2000, 4000},
        {3000, 1000, "12", "1", 3464, 3464},
        {1000, 2000, "8", "0.5", 4000, 2000},
        {1000, 1000, "2000", "100", 100, 10000},  // the area does not fit: the typed ratio alone
        {3000, 1000, "12", nullptr, 6003, 1999},  // 6000 x 2000 from the area, then the ratio shown, 0.333
        {1000, 9000, "2000", "junk", 1000, 9000},  // Y of 134164 exceeds the wafer
        {9000, 1000, "2000", "junk", 9000, 1000},  // so does X
        // Halfway in Y but for the ratio's rounding to a 48-bit real, once down and once up.
        {1000, 1000, nullptr, "1.00300225", 999, 1001},
        {1000, 1000, nullptr, "1.01304225", 994, 1007},
        // A size the input clamps to the text it shows already: the program counts with what it shows.
        {10, 10, nullptr, "0.5", 14, 10},
        {100000, 1000, nullptr, "0.001", 100000, 316},
    };
    start();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.area ? c.area : "as shown") + " / " + (c.ratio ? c.ratio : "as shown"));
        form->SEChipSizeX->setValue(c.x);
        form->SEChipSizeY->setValue(c.y);
        if (c.area) form->EditArea->setText(c.area);
        if (c.ratio) form->EditRatio->setText(c.ratio);
        form->BitBtnCalc->click();
        EXPECT_EQ(CalcState.ChipSizeX, c.newX);
        EXPECT_EQ(CalcState.ChipSizeY, c.newY);
        EXPECT_EQ(text(form->SEChipSizeX), std::to_string(c.newX));
        EXPECT_EQ(text(form->SEChipSizeY), std::to_string(c.newY));
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(MainWindow, AreaEntryRewritesBothEdits)
{
    start();
    form->SEChipSizeY->setValue(2000);
    form->EditArea->setText("8");
    form->BitBtnCalc->click();
    EXPECT_EQ(text(form->EditArea), "  8.00");
    EXPECT_EQ(text(form->EditRatio), " 2.000");
}

TEST_F(MainWindow, AreaOf2148OverflowsAndChangesNothing)
{
    start();
    form->EditArea->setText("2148");
    form->EditRatio->setText("4");
    form->BitBtnCalc->click();
    ASSERT_EQ(errors, std::vector<std::string>{"Integer overflow"});
    EXPECT_EQ(CalcState.ChipSizeX, 1000);
    EXPECT_EQ(CalcState.ChipSizeY, 1000);
    EXPECT_EQ(text(form->EditArea), "2148");
}

// After the error the edits hold nothing of the previous size for the button
// to read, and the rest of the window follows the new size.
TEST_F(MainWindow, ChipAreaOverflowLeavesNoAreaOrRatioOfTheOldSize)
{
    start();
    pickWaferSize(6);
    form->SEChipSizeX->setValue(50000);
    CalcState.ClearPlot = false;
    type(form->SEChipSizeY, "50000");  // 2.5e9 square micrometres
    ASSERT_EQ(errors, std::vector<std::string>{"Integer overflow"});
    EXPECT_EQ(CalcState.ChipSizeY, 50000);
    EXPECT_EQ(text(form->EditArea), "");
    EXPECT_EQ(text(form->EditRatio), "");
    EXPECT_TRUE(CalcState.ClearPlot);
    EXPECT_EQ(text(form->LabelOptPoints), "251000");  // 501 x 501 - 1
    EXPECT_TRUE(commandsEnabled());

    form->BitBtnCalc->click();
    EXPECT_EQ(CalcState.ChipSizeX, 50000);
    EXPECT_EQ(CalcState.ChipSizeY, 50000);
    EXPECT_EQ(errors.size(), 1u);

    form->SEChipSizeY->setValue(2000);
    EXPECT_EQ(text(form->EditArea), "100.00");
    EXPECT_EQ(text(form->EditRatio), " 0.040");
}

TEST_F(MainWindow, AreaBeyondTheWaferIsNotTaken)
{
    start();
    form->EditArea->setText("2000");  // 44.7 mm chips fit a 100 mm wafer
    form->EditRatio->setText("junk");
    form->BitBtnCalc->click();
    EXPECT_EQ(CalcState.ChipSizeX, 44721);
    type(form->SEWaferSize, "40");
    pickWaferSize(7);
    form->SEChipSizeX->setValue(1000);
    form->SEChipSizeY->setValue(1000);
    form->EditArea->setText("2000");
    form->EditRatio->setText("junk");
    form->BitBtnCalc->click();
    EXPECT_EQ(CalcState.ChipSizeX, 1000);
    EXPECT_TRUE(errors.empty());
}

TEST_F(MainWindow, RatioOfZeroIsNeitherDividedByNorRooted)
{
    start();
    type(form->SEChipSizeY, "0");
    ASSERT_EQ(static_cast<double>(CalcState.ChipRatio), 0.0);
    form->EditArea->setText("8");
    form->BitBtnCalc->click();
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(CalcState.ChipSizeX, 1000);
    EXPECT_EQ(CalcState.ChipSizeY, 0);
}

TEST_F(MainWindow, WriteToLogAppendsTheShownResults)
{
    start();
    form->ButtonCalc->click();
    form->BitBtnWriteToLog->click();
    EXPECT_EQ(readFile(logPath()), kDefaults);

    form->CBHeader->click();
    EXPECT_EQ(CalcState.LogIncludeHeader, 1);
    form->BitBtnWriteToLog->click();
    form->BitBtnWriteToLog->click();
    EXPECT_EQ(readFile(logPath()), kDefaults + kHeader + kDefaults + kHeader + kDefaults);

    form->CBHeader->click();
    pickWaferSize(2);  // empties the labels, not the texts the log writes
    form->BitBtnWriteToLog->click();
    EXPECT_EQ(readFile(logPath()), kDefaults + kHeader + kDefaults + kHeader + kDefaults + kDefaults);
    EXPECT_TRUE(errors.empty());
}

// A folder in its place, or a FIFO nobody reads, which is never waited for.
TEST_F(MainWindow, LogThatCannotBeWrittenIsReported)
{
    const test::Deadline deadline;
    start();
    form->ButtonCalc->click();
    const std::pair<std::function<void()>, std::string> cases[] = {
        {[&] { std::filesystem::create_directory(logPath()); }, "File access denied"},
        {[&] { ASSERT_EQ(mkfifo(logPath().c_str(), 0600), 0); }, "a pipe with no reader"},
    };
    for (const auto& [make, reason] : cases) {
        SCOPED_TRACE(reason);
        errors.clear();
        std::filesystem::remove(logPath());
        make();
        form->BitBtnWriteToLog->click();
        EXPECT_EQ(errors, std::vector<std::string>{"Cannot write file " + logPath() + ": " + reason});
        form->BitBtnWriteToLog->click();  // still usable
        EXPECT_EQ(errors.size(), 2u);
    }
}

// Started from the menu the working directory is the user's, without the
// document: Help opens the installed one, and says so when it cannot. The
// desktop answers later; the window does not wait for it.
TEST_F(MainWindow, HelpOpensTheInstalledDocumentOrSaysWhyNot)
{
    const std::filesystem::path prefix = folder.path() / "usr";
    const std::filesystem::path data = prefix / "share" / "vantle";
    std::filesystem::create_directories(prefix / "bin");
    std::filesystem::create_directories(data);
    std::filesystem::create_directory(folder.path() / "home");
    test::writeFile(data / "vantle.rtf", "{\\rtf1 help}");
    setExecutablePathForTesting((prefix / "bin" / "vantle").string());
    const QString previousDir = QDir::currentPath();
    QDir::setCurrent(QString::fromStdString((folder.path() / "home").string()));
    start();
    std::vector<QString> handed;
    bool takes = true;
    int pending = 0;
    const DocumentOpener previous = setDocumentOpener([&](const QString& document, OpenOutcome outcome) {
        handed.push_back(document);
        ++pending;
        QTimer::singleShot(50, [&, outcome, opened = takes] {
            --pending;
            guarded([&] { outcome(opened); });
        });
    });
    const auto answered = [&] { return QTest::qWaitFor([&] { return pending == 0; }, 5000); };
    form->BitBtnHELP->click();
    form->BitBtnHELP->click();
    EXPECT_TRUE(answered());
    EXPECT_TRUE(errors.empty()) << "taken twice";
    takes = false;
    form->BitBtnHELP->click();
    EXPECT_TRUE(errors.empty()) << "not yet answered";
    EXPECT_TRUE(answered());
    const std::string installed = (data / "vantle.rtf").string();
    EXPECT_EQ(errors, std::vector<std::string>{"No program can open the help document " + installed});
    std::filesystem::remove(data / "vantle.rtf");
    errors.clear();
    form->BitBtnHELP->click();
    settle();
    setDocumentOpener(previous);
    QDir::setCurrent(previousDir);

    EXPECT_EQ(handed, std::vector<QString>(3, QString::fromStdString(installed)));
    EXPECT_EQ(errors, std::vector<std::string>{"Cannot find the help document vantle.rtf"});
}

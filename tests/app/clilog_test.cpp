// vantle-cli's CR LF records against the lines the window's Write to Log appends.
#include <QProcess>

#include "mainwindow.h"
#include "textfile.h"

using namespace vantle;
using vantle::test::MainWindow;
using vantle::test::readFile;

namespace {

std::string cli(const QStringList& args)
{
    QProcess p;
    p.start(VANTLE_CLI, args);
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput().toStdString();
}

const char* const kSettings[] = {
    "ChipSizeX=3000\r\nChipSizeY=1000\r\nWaferSize=768\r\nEdgeloss=3\r\nOffsetX=2500\r\nYield=85\r\n"
    "StepX=500\r\nStepY=250\r\nLogIncludeHeader=1\r\n",
    "ChipSizeX=10000\r\nChipSizeY=10000\r\nWaferSize=1000\r\nStepX=1000\r\nStepY=1000\r\nLogIncludeHeader=1\r\n",
};

// After a Calculate the record is count's; after an Optimize, optimize's.
TEST_F(MainWindow, CliCrLfRecordIsTheWindowsLogLine)
{
    for (const char* command : {"count", "optimize"}) {
        for (const char* settings : kSettings) {
            SCOPED_TRACE(std::string(command) + " with " + settings);
            std::filesystem::remove(logPath());
            vantle::test::resetWholeCalcState();  // a fresh program: no result shown yet
            writeSettings(settings);
            start();
            (std::string(command) == "count" ? form->ButtonCalc : form->ButtonOptimize)->click();
            form->BitBtnWriteToLog->click();
            ASSERT_TRUE(errors.empty());
            const std::string window = readFile(logPath());
            EXPECT_EQ(cli({command, "--settings", QString::fromStdString(iniPath()), "--csv", "--crlf", "--header"}),
                      window);
            form.reset();
            plot.reset();
        }
    }
}

} // namespace

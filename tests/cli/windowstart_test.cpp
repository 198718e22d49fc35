#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>

#include "cli/usageerror.h"
#include "cli/windowstart.h"

using namespace vantle;
using namespace vantle::cli;

namespace {

class WindowStart : public ::testing::Test {
protected:
    Layout start(const std::string& keys)
    {
        const std::string path = dir.filePath("vantle.ini").toStdString();
        std::ofstream(path) << "[Settings]\n" << keys;
        return windowStartLayout(path);
    }
    QTemporaryDir dir;
};

TEST_F(WindowStart, AnEmptyFileGivesTheDefaults)
{
    const Layout l = start("");
    const Layout d;
    EXPECT_EQ(l.waferUm, d.waferUm);
    EXPECT_EQ(l.edgeUm, 0);
    EXPECT_EQ(l.chipXUm, 1000);
    EXPECT_EQ(l.chipYUm, 1000);
    EXPECT_EQ(l.offsetXUm, 0);
    EXPECT_EQ(l.stepXUm, 100);
    EXPECT_EQ(l.stepYUm, 100);
    EXPECT_EQ(l.yieldPercent, 100);
}

TEST_F(WindowStart, CorrectsAndClampsAsTheWindow)
{
    struct Row {
        const char* keys;
        int32_t Layout::*field;
        int32_t expected;
    };
    const Row rows[] = {
        {"StepX=-5\n", &Layout::stepXUm, 10},
        {"StepX=0\n", &Layout::stepXUm, 0},  // the input shows 1 without firing its handler
        {"StepY=5000\n", &Layout::stepYUm, 1000},
        {"Yield=150\n", &Layout::yieldPercent, 100},
        {"Yield=0\n", &Layout::yieldPercent, 0},
        {"ChipSizeX=50000\n", &Layout::chipXUm, 32670},
        {"ChipSizeX=5\n", &Layout::chipXUm, 10},
        {"ChipSizeX=0x3E8\n", &Layout::chipXUm, 1000},
        {"ChipSizeX=2000\nOffsetX=2500\n", &Layout::offsetXUm, 2000},
        {"ChipSizeX=100\nOffsetX=2500\n", &Layout::offsetXUm, 2500},  // 100 is the input's own value: no limit set
        {"Edgeloss=-3\n", &Layout::edgeUm, 0},
        {"WaferSize=768\n", &Layout::waferUm, 76200},  // the 3-inch item
        {"WaferSize=508\n", &Layout::waferUm, 50800},
        {"WaferSize=3000\n", &Layout::waferUm, 300000},
        {"WaferSize=0\n", &Layout::waferUm, 100000},
        // No item matches: the other size, in whole millimetres.
        {"WaferSize=762\nWaferSizeOther=1234\n", &Layout::waferUm, 123000},
        {"WaferSize=999\nWaferSizeOther=0\n", &Layout::waferUm, 0},
        {"WaferSize=999\nWaferSizeOther=14\n", &Layout::waferUm, 1400},  // 1 mm is the field's own value
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.keys);
        EXPECT_EQ(start(r.keys).*r.field, r.expected);
    }
}

TEST_F(WindowStart, UnreadableOrOverflowingFilesAreUsageErrors)
{
    EXPECT_THROW(windowStartLayout(dir.filePath("missing.ini").toStdString()), EUsage);
    try {
        start("WaferSize=30000000\n");
        FAIL();
    } catch (const EUsage& e) {
        EXPECT_NE(e.message().find("Integer overflow"), std::string::npos) << e.message();
    }
}

} // namespace

/*
 * Checks how a settings file becomes the Layout the window would start with. A fixture writes the
 * given keys to a vantle.ini in a temporary folder and passes its path to windowStartLayout; the
 * tests then look at single fields of the result. They cover defaults, values that are corrected
 * or clamped, and files that cannot be read, which must raise EUsage.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>

#include "cli/usageerror.h"
#include "cli/windowstart.h"

using namespace vantle;
using namespace vantle::cli;
using namespace vantle::planning;

namespace {

class WindowStart : public ::testing::Test {
protected:
    // Takes only the key lines and adds the section header itself. Each call overwrites the file,
    // so no keys remain from the call before.
    Layout start(const std::string& keys)
    {
        const std::string path = dir.filePath("vantle.ini").toStdString();
        // The stream is a temporary: it closes at the end of this statement, so the text is on
        // disk before the next line reads it.
        std::ofstream(path) << "[Settings]\n" << keys;
        return windowStartLayout(path);
    }
    QTemporaryDir dir;
};

TEST_F(WindowStart, AnEmptyFileGivesTheDefaults)
{
    const Layout l = start("");
    // A default Layout supplies the expected wafer size; the other fields are held to fixed
    // numbers.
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
    // The member pointer lets each row name the one field it checks.
    struct Row {
        const char* keys;
        int32_t Layout::*field;
        int32_t expected;
    };
    // Limits depend on other keys. An offset ends at the chip size, so 2500 becomes 2000 or 100.
    // WaferSizeOther=50 is 5 mm, which holds a chip of 9000 to 5000.
    const Row rows[] = {
        {"StepX=-5\n", &Layout::stepXUm, 10},
        {"StepX=0\n", &Layout::stepXUm, 1},  // what the input shows
        {"StepY=5000\n", &Layout::stepYUm, 1000},
        {"Yield=150\n", &Layout::yieldPercent, 100},
        {"Yield=0\n", &Layout::yieldPercent, 0},
        {"ChipSizeX=50000\n", &Layout::chipXUm, 32670},
        {"ChipSizeX=5\n", &Layout::chipXUm, 10},
        {"ChipSizeX=0x3E8\n", &Layout::chipXUm, 1000},
        {"ChipSizeX=2000\nOffsetX=2500\n", &Layout::offsetXUm, 2000},
        {"ChipSizeX=100\nOffsetX=2500\n", &Layout::offsetXUm, 100},
        {"Edgeloss=30000\n", &Layout::edgeUm, 50000},  // the radius of the 100 mm wafer
        {"WaferSize=999\nWaferSizeOther=50\nChipSizeX=9000\n", &Layout::chipXUm, 5000},
        {"Edgeloss=-3\n", &Layout::edgeUm, 0},
        {"WaferSize=768\n", &Layout::waferUm, 76200},  // the 3-inch item
        {"WaferSize=508\n", &Layout::waferUm, 50800},
        {"WaferSize=3000\n", &Layout::waferUm, 300000},
        {"WaferSize=0\n", &Layout::waferUm, 100000},
        // No item matches: the other size, in whole millimetres.
        {"WaferSize=762\nWaferSizeOther=1234\n", &Layout::waferUm, 123000},
        {"WaferSize=999\nWaferSizeOther=0\n", &Layout::waferUm, 1000},  // the field shows 1 mm
        {"WaferSize=999\nWaferSizeOther=14\n", &Layout::waferUm, 1000},
        {"WaferSize=999\nWaferSizeOther=400000\n", &Layout::waferUm, 32670000},
        // Too large to hold: the default, and the other keys still load.
        {"WaferSize=30000000\nWaferSizeOther=1500\n", &Layout::waferUm, 100000},
        {"WaferSize=30000000\nStepX=-5\n", &Layout::stepXUm, 10},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.keys);
        // Loads the file anew for each row and reads the field through its pointer.
        EXPECT_EQ(start(r.keys).*r.field, r.expected);
    }
}

TEST_F(WindowStart, MissingOrUnreadableFilesAreUsageErrors)
{
    EXPECT_THROW(windowStartLayout(dir.filePath("missing.ini").toStdString()), EUsage);
    try {
        windowStartLayout("/dev/zero");
        // Reached only if nothing was thrown; without it a call that simply returned would pass.
        FAIL();
    } catch (const EUsage& e) {
        EXPECT_EQ(e.message(), "--settings: cannot read \"/dev/zero\": a line is longer than 65536 bytes");
    }
}

} // namespace

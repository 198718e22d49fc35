/*
 * Checks how the settings travel between the global CalcState and the ini file: which file is
 * chosen, how stored values are corrected on loading, and what a save changes or leaves alone.
 * Most tests write an ini text, call LoadSettings, perhaps change CalcState, call SaveSettings and
 * then look at the file or the state. The order matters, since whether a save writes at all
 * depends on how the load before it went. The fixture gives each test its own program folder and
 * user folder and resets the shared state around it.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <filesystem>
#include <optional>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "engine/calcstate.h"
#include "engine/settings.h"
#include "platform/apppath.h"
#include "platform/errors.h"
#include "platform/inifile.h"
#include "filesizelimit.h"
#include "messageof.h"
#include "scopedenv.h"
#include "tests/engine/enginestate.h"

using namespace vantle;
using namespace vantle::testing;

namespace {

// The program path, the environment and CalcState are shared by the whole process, so they are set
// before each test and the path and state are put back after it.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        setExecutablePathForTesting(dir_.filePath("vantle.exe").toStdString());
        // Points the user's settings into a temporary folder, so that no test reads or writes the
        // real ones.
        config_.emplace("XDG_CONFIG_HOME", xdg_.filePath("config").toStdString());
        resetCalcState();
    }
    void TearDown() override
    {
        setExecutablePathForTesting("");
        resetCalcState();
    }

    std::string iniPath() const { return dir_.filePath("vantle.ini").toStdString(); }
    std::string userIni() const { return xdg_.filePath("config/vantle/vantle.ini").toStdString(); }
    // Binary mode keeps \r\n and \n just as given. The stream is a temporary that closes at the
    // end of the statement, so the text is on disk before a load follows.
    void writeIni(const std::string& text) const { std::ofstream(iniPath(), std::ios::binary) << text; }
    std::string readIni() const
    {
        std::ifstream in(iniPath(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    QTemporaryDir dir_;
    QTemporaryDir xdg_;
    // Optional, so that a test can end this override and start another. Declared last, it is
    // destroyed before the two folders.
    std::optional<test::ScopedEnv> config_;
};

TEST_F(SettingsTest, TheFileSitsBesideTheProgram)
{
    EXPECT_EQ(settingsFilePath(), iniPath());
}

TEST_F(SettingsTest, WithoutAFileTheDefaultsApplyAndAllKeysAreWritten)
{
    LoadSettings();
    const TCalcState& s = CalcState;
    EXPECT_EQ(s.ChipSizeX, 1000);
    EXPECT_EQ(s.ChipSizeY, 1000);
    EXPECT_EQ(s.WaferSize, 100000);
    EXPECT_EQ(s.WaferSizeOther, 100000);
    EXPECT_EQ(s.Edgeloss, 0);
    EXPECT_EQ(s.OffsetX, 0);
    EXPECT_EQ(s.OffsetY, 0);
    EXPECT_EQ(s.StepX, 100);
    EXPECT_EQ(s.StepY, 100);
    EXPECT_EQ(s.Yield, 100);
    EXPECT_EQ(s.LogIncludeHeader, 0);

    SaveSettings();
    // The whole text is compared, so the order of the keys counts too. Diameters are held in
    // micrometres and stored in tenths of a millimetre: 100000 becomes 1000.
    EXPECT_EQ(readIni(),
              "[Settings]\n"
              "ChipSizeX=1000\nChipSizeY=1000\nWaferSize=1000\nWaferSizeOther=1000\nEdgeloss=0\n"
              "OffsetX=0\nOffsetY=0\nStepX=100\nStepY=100\nYield=100\nLogIncludeHeader=0\n");
}

TEST_F(SettingsTest, AMissingHeaderKeyKeepsTheHeldValue)
{
    // The default is 0, so a 1 that outlives the load shows that a missing key leaves this field
    // alone, where the other keys fall back to their defaults.
    CalcState.LogIncludeHeader = 1;
    LoadSettings();
    EXPECT_EQ(CalcState.LogIncludeHeader, 1);
    writeIni("[Settings]\nLogIncludeHeader=0\n");
    LoadSettings();
    EXPECT_EQ(CalcState.LogIncludeHeader, 0);
}

TEST_F(SettingsTest, StoredValuesAreCorrected)
{
    // The member pointer names the field that the key lands in, so one loop can check them all.
    // The last member is the value expected in CalcState after the load.
    struct Correction { const char* key; const char* stored; int32_t TCalcState::*field; int32_t held; };
    // Diameters are multiplied by 100 on loading: 508 gives 50800, and 21474836 gives 2147483600,
    // the largest that still fits 32 bits. Zero is corrected for some keys and kept for others:
    // WaferSize turns it into 100000, while WaferSizeOther and the steps hold it.
    const Correction cases[] = {
        {"ChipSizeX", "0", &TCalcState::ChipSizeX, 1000},
        {"ChipSizeX", "0x3E8", &TCalcState::ChipSizeX, 1000},
        {"ChipSizeX", "12ab", &TCalcState::ChipSizeX, 1000},
        {"ChipSizeX", "5", &TCalcState::ChipSizeX, 5},           // the input clamps it later
        {"ChipSizeY", "50000", &TCalcState::ChipSizeY, 50000},
        {"ChipSizeY", "-3", &TCalcState::ChipSizeY, 1000},
        {"WaferSize", "0", &TCalcState::WaferSize, 100000},
        {"WaferSize", "-7", &TCalcState::WaferSize, 100000},
        {"WaferSize", "508", &TCalcState::WaferSize, 50800},
        {"WaferSize", "762", &TCalcState::WaferSize, 76200},
        {"WaferSizeOther", "0", &TCalcState::WaferSizeOther, 0},
        {"WaferSizeOther", "-1", &TCalcState::WaferSizeOther, 100000},
        {"WaferSizeOther", "21474836", &TCalcState::WaferSizeOther, 2147483600},
        {"Edgeloss", "-2", &TCalcState::Edgeloss, 0},
        {"Edgeloss", "3", &TCalcState::Edgeloss, 3},
        {"OffsetX", "-1", &TCalcState::OffsetX, 0},
        {"OffsetY", "250", &TCalcState::OffsetY, 250},
        {"StepX", "-5", &TCalcState::StepX, 10},               // not the default 100
        {"StepX", "0", &TCalcState::StepX, 0},
        {"StepY", "-1", &TCalcState::StepY, 10},
        {"Yield", "150", &TCalcState::Yield, 100},
        {"Yield", "-1", &TCalcState::Yield, 100},
        {"Yield", "0", &TCalcState::Yield, 0},
        {"LogIncludeHeader", "1", &TCalcState::LogIncludeHeader, 1},
    };
    for (const Correction& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.key << "=" << c.stored);
        // The file holds one key at a time. The state isn't reset between rows, so the load itself
        // must replace what the last row left: ChipSizeY has to go from 50000 to 1000 for -3.
        writeIni(std::string("[Settings]\r\n") + c.key + "=" + c.stored + "\r\n");
        LoadSettings();
        EXPECT_EQ(CalcState.*c.field, c.held);
    }
}

TEST_F(SettingsTest, DiametersGoThroughTheFileInTenthsOfAMillimetre)
{
    // 762 would not come back unchanged as WaferSize: it loads as 76200, which is saved as 768.
    for (const char* stored : {"768", "508", "3000", "1234", "0"}) {
        SCOPED_TRACE(stored);
        writeIni(std::string("[Settings]\nWaferSize=") + stored + "\nWaferSizeOther=" + stored + "\n");
        LoadSettings();
        SaveSettings();
        const IniFile ini(iniPath());
        // Only WaferSize corrects a zero, to 100000 and so to 1000 in the file; WaferSizeOther
        // gives the zero back.
        const std::string expected = std::string(stored) == "0" ? "1000" : stored;
        EXPECT_EQ(ini.readString("Settings", "WaferSize", ""), expected);
        EXPECT_EQ(ini.readString("Settings", "WaferSizeOther", ""), stored);
    }
}

TEST_F(SettingsTest, The3InchItemIsStoredAs768)
{
    // Plain division by 100 would give 762 for both fields; only WaferSize has the special case.
    CalcState.WaferSize = 76200;
    CalcState.WaferSizeOther = 76200;  // no item: plain tenths
    SaveSettings();
    const IniFile ini(iniPath());
    EXPECT_EQ(ini.readString("Settings", "WaferSize", ""), "768");
    EXPECT_EQ(ini.readString("Settings", "WaferSizeOther", ""), "762");
}

TEST_F(SettingsTest, ADiameterTooLargeToHoldCountsAsMalformed)
{
    // Every other key still loads and is corrected.
    writeIni("[Settings]\nWaferSize=30000000\nWaferSizeOther=1500\nChipSizeX=2000\nEdgeloss=-4\nStepX=-5\n"
             "Yield=150\n");
    // 30000000 tenths would be 3000000000 micrometres, above the 32-bit limit of 2147483647. The
    // default takes its place, without an error.
    LoadSettings();
    const TCalcState& s = CalcState;
    EXPECT_EQ(s.WaferSize, 100000);
    EXPECT_EQ(s.WaferSizeOther, 150000);
    EXPECT_EQ(s.ChipSizeX, 2000);
    EXPECT_EQ(s.Edgeloss, 0);
    EXPECT_EQ(s.StepX, 10);
    EXPECT_EQ(s.Yield, 100);
    SaveSettings();
    EXPECT_EQ(IniFile(iniPath()).readInteger("Settings", "WaferSizeOther", 0), 1500);
    EXPECT_EQ(IniFile(iniPath()).readInteger("Settings", "WaferSize", 0), 1000);

    // One more than the largest value that fits: 2147483700 passes the limit by 53.
    writeIni("[Settings]\nWaferSizeOther=21474837\n");
    LoadSettings();
    EXPECT_EQ(CalcState.WaferSizeOther, 100000);
}

TEST_F(SettingsTest, AFileThatCannotBeReadLeavesTheDefaultsAndIsNotWritten)
{
    // The digits alone are one character over the longest line the reader takes. Yield=50 after it
    // is well formed, to show whether part of such a file is used.
    const std::string text = "[Settings]\nStepX=" + std::string(IniFile::kMaxLine + 1, '7') + "\nYield=50\n";
    writeIni(text);
    // Neither the default nor the stored value, so the 100 found below must have been set by the
    // failed load.
    CalcState.StepX = 3;
    try {
        LoadSettings();
        FAIL() << "no error";
    } catch (const EIniReadError& e) {
        // Only the start of the message is compared; the reason after the colon is left open.
        EXPECT_EQ(e.message().rfind("Unable to read " + iniPath() + ": ", 0), 0u) << e.message();
    }
    EXPECT_EQ(CalcState.StepX, 100);
    // Not 50: no key of an unreadable file is applied.
    EXPECT_EQ(CalcState.Yield, 100);
    // After a failed load a save does nothing and raises no error, so the user's text isn't
    // replaced by defaults.
    SaveSettings();
    EXPECT_EQ(readIni(), text);

    writeIni("[Settings]\nYield=50\n");  // readable again: saved again
    LoadSettings();
    SaveSettings();
    // The file had no StepX, so finding 100 proves that the save wrote again after a good load.
    EXPECT_EQ(IniFile(iniPath()).readInteger("Settings", "StepX", 0), 100);
}

TEST_F(SettingsTest, SavingKeepsEverythingElseInTheFile)
{
    writeIni("; kept\r\n[Other]\r\nChipSizeX=1\r\n\r\n[Settings]\r\nLast directory for writing=/home/u/plots\r\n"
             "ChipSizeX=5\r\nExtra=7\r\n");
    LoadSettings();
    CalcState.ChipSizeX = 2540;
    SaveSettings();
    const IniFile ini(iniPath());
    EXPECT_EQ(ini.readInteger("Settings", "ChipSizeX", 0), 2540);
    // The same key in another section must not be mistaken for the setting.
    EXPECT_EQ(ini.readInteger("Other", "ChipSizeX", 0), 1);
    EXPECT_EQ(ini.readInteger("Settings", "Extra", 0), 7);
    EXPECT_EQ(ini.readString("Settings", "Last directory for writing", ""), "/home/u/plots");
    // The fallback of -1 tells a key that was written as 0 from one that is absent.
    EXPECT_EQ(ini.readInteger("Settings", "LogIncludeHeader", -1), 0);
    EXPECT_EQ(readIni().rfind("; kept\r\n", 0), 0u);
}

TEST_F(SettingsTest, AFailedWriteNamesTheFile)
{
    // Nothing can be made beside the program (its folder is a regular file),
    // nor in the user's folder, which lies under a regular file too.
    std::ofstream(dir_.filePath("bin").toStdString()) << "not a folder";
    setExecutablePathForTesting(dir_.filePath("bin/vantle.exe").toStdString());
    // Ends the fixture's override before the next is made, so the two never overlap.
    config_.reset();
    config_.emplace("XDG_CONFIG_HOME", dir_.filePath("bin/config").toStdString());
    const std::string ini = dir_.filePath("bin/config/vantle/vantle.ini").toStdString();
    ASSERT_EQ(settingsFilePath(), ini);
    // A file that doesn't exist is no read error, so the save that follows is really attempted.
    LoadSettings();
    try {
        SaveSettings();
        FAIL() << "no error";
    } catch (const EIniFileException& e) {
        // The reason is the system's text for a path that leads through a regular file.
        EXPECT_EQ(e.message(), "Unable to write to " + ini + ": Not a directory");
    }
}

// A save is one replacement: one that fails leaves the old file whole, not
// some keys new and some old.
TEST_F(SettingsTest, AFailedSaveLeavesTheOldFileWhole)
{
    const std::string old = "[Settings]\nYield=50\n";
    writeIni(old);
    LoadSettings();
    CalcState.Yield = 60;
    std::string message;
    {
        // The old text is 20 bytes, so the limit is 40, while the full set of keys needs over 100.
        // The block ends the limit before the file is checked.
        const test::FileSizeLimit limit(old.size() + 20);  // room for a key or two
        ASSERT_TRUE(limit.active());
        message = test::messageOf([] { SaveSettings(); });
    }
    EXPECT_EQ(message, "Unable to write to " + iniPath() + ": File too large");
    EXPECT_EQ(readIni(), old);
}

// A file just within what the program reads stays so: a save that would
// take it past is refused, and the next start reads the old file.
TEST_F(SettingsTest, ASaveNeverMakesAFileTheProgramCannotRead)
{
    std::string text = "[Settings]\nYield=50\n";
    while (text.size() < 1048567) text += "; a comment line of no use\n";
    // Cuts the text and closes it with a newline at 1048567 bytes, 9 below the limit. It still
    // loads, but the missing keys can't be added: ChipSizeX=1000 with its newline alone takes 15.
    text.resize(1048566);
    text += "\n";
    writeIni(text);
    LoadSettings();
    EXPECT_EQ(CalcState.Yield, 50);
    CalcState.Yield = 60;
    EXPECT_EQ(test::messageOf([] { SaveSettings(); }),
              "Unable to write to " + iniPath() + ": the file would be larger than 1048576 bytes");
    EXPECT_EQ(readIni(), text);
    // The state still holds the refused 60, so the 50 must come from the file.
    LoadSettings();
    EXPECT_EQ(CalcState.Yield, 50);
}

// Root writes into any folder, but no one can make a temporary file whose
// name would be longer than the folder allows: the settings file is then
// written in place.
TEST_F(SettingsTest, AFolderWithoutRoomForATemporaryFileStillTakesTheSettings)
{
    const long nameMax = pathconf(dir_.path().toLocal8Bit().constData(), _PC_NAME_MAX);
    // Four characters are left for the extension, so the file name has exactly the longest length:
    // with a limit of 255, 251 and 4. Any longer temporary name fails.
    const std::string base(size_t(nameMax) - 4, 'v');
    setExecutablePathForTesting(dir_.filePath(QString::fromStdString(base + ".exe")).toStdString());
    const std::string ini = dir_.filePath(QString::fromStdString(base + ".ini")).toStdString();
    ASSERT_EQ(settingsFilePath(), ini);
    std::ofstream(ini) << "[Settings]\nStepX=100\nExtra=kept\n";
    LoadSettings();
    CalcState.StepX = 42;
    SaveSettings();
    EXPECT_EQ(IniFile(ini).readInteger("Settings", "StepX", 0), 42);
    EXPECT_EQ(IniFile(ini).readString("Settings", "Extra", ""), "kept");
    // The one entry is the ini file: no temporary file is left, and the program itself is only a
    // path that was never created.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(), 1);
}

// The installed program: the settings are the user's, in folders made when
// first written, and read back from there.
TEST_F(SettingsTest, TheUsersFileWhereTheProgramsFolderCannotBeWritten)
{
    // Creates the empty regular file that the program's path then uses as if it were a folder.
    writeIni("");
    // Under a regular file no folder can be written, by root either.
    setExecutablePathForTesting((iniPath() + "/bin/vantle").c_str());
    EXPECT_EQ(settingsFilePath(), userIni());
    EXPECT_EQ(startingSettingsPath(), userIni());
    LoadSettings();
    EXPECT_EQ(CalcState.StepX, 100);
    CalcState.StepX = 42;
    SaveSettings();
    // Overwrites the saved value in memory, so the 42 below can only have been read back from the
    // user's file.
    CalcState.StepX = 0;
    LoadSettings();
    EXPECT_EQ(CalcState.StepX, 42);
    EXPECT_EQ(readIni(), "") << "nothing beside the program";
}

} // namespace

/*
 * Checks reading and writing of ini files, byte for byte. The fixture gives each test a folder of
 * its own and a path where no file exists yet. A test puts raw text there with spit, works on it
 * through IniFile, and looks at the outcome with slurp, so line ends, comments and order count as
 * well as values. The failure tests compare the whole message and then check that the old bytes
 * are still there.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <fstream>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "deadline.h"
#include "filesizelimit.h"
#include "platform/apppath.h"
#include "platform/errors.h"
#include "platform/inifile.h"

using namespace vantle;

namespace {

std::string slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void spit(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// The path is built from dir, so dir has to be declared first. The folder and what is in it go
// when the test ends.
struct IniFileTest : ::testing::Test {
    QTemporaryDir dir;
    std::string path = QDir(dir.path()).filePath("vantle.ini").toStdString();
};

} // namespace

TEST_F(IniFileTest, MissingFileSectionOrKeyGivesDefaults)
{
    IniFile ini(path);
    EXPECT_EQ(ini.readInteger("Settings", "ChipSizeX", 1000), 1000);
    EXPECT_EQ(ini.readString("Settings", "Last directory for writing", "none"), "none");
    // The key exists, but in another section, which must not count.
    spit(path, "[Other]\nChipSizeX=5\n");
    EXPECT_EQ(ini.readInteger("Settings", "ChipSizeX", 1000), 1000);
}

TEST_F(IniFileTest, ReadsIntegersLikeTheRuntime)
{
    spit(path, "[Settings]\r\nA=0x3E8\r\nB= 42 \r\nC=abc\r\nD=12x\r\nE=-7\r\nF=$10\r\n");
    IniFile ini(path);
    EXPECT_EQ(ini.readInteger("Settings", "A", 0), 1000);
    // 0x3E8 is 3 x 256 + 14 x 16 + 8 = 1000. A leading $ marks hexadecimal as well, so $10 is 16.
    EXPECT_EQ(ini.readInteger("Settings", "B", 0), 42);
    EXPECT_EQ(ini.readInteger("Settings", "C", 9), 9);
    // A number with something behind it is no number: the default comes back, not 12.
    EXPECT_EQ(ini.readInteger("Settings", "D", 9), 9);
    EXPECT_EQ(ini.readInteger("settings", "e", 0), -7);  // names ignore case
    EXPECT_EQ(ini.readInteger("Settings", "F", 0), 16);
}

TEST_F(IniFileTest, CreatesFileAndSection)
{
    IniFile ini(path);
    ini.writeInteger("Settings", "ChipSizeX", 1000);
    ini.writeString("Settings", "Last directory for writing", "/tmp/plots/");
    // A file made from nothing gets plain line feeds, and keys follow in the order of writing.
    EXPECT_EQ(slurp(path), "[Settings]\nChipSizeX=1000\nLast directory for writing=/tmp/plots/\n");
    EXPECT_EQ(ini.readString("Settings", "Last directory for writing", ""), "/tmp/plots/");
}

TEST_F(IniFileTest, KeepsEverythingElseAndLineEnds)
{
    spit(path, "; comment\r\n[A]\r\nx=1\r\n\r\n[Settings]\r\nYield=50\r\nOther=keep\r\n\r\n[B]\r\ny=2\r\n");
    IniFile ini(path);
    ini.writeInteger("Settings", "Yield", 100);
    ini.writeInteger("Settings", "StepX", 10);
    // A changed value stays on its line. A new key goes behind the section's last key, before the
    // blank line that parts it from the next section, and takes the file's CR LF.
    EXPECT_EQ(slurp(path),
              "; comment\r\n[A]\r\nx=1\r\n\r\n[Settings]\r\nYield=100\r\nOther=keep\r\nStepX=10\r\n"
              "\r\n[B]\r\ny=2\r\n");
}

TEST_F(IniFileTest, AByteOrderMarkIsReadPastAndKept)
{
    const std::string bom = "\xEF\xBB\xBF";
    spit(path, bom + "[Settings]\r\nYield=50\r\n");
    // If the mark were taken as part of the first line, the header would not be found, and a write
    // would add a second [Settings].
    IniFile ini(path);
    EXPECT_EQ(ini.readInteger("Settings", "Yield", 0), 50);
    ini.writeInteger("Settings", "Yield", 100);
    ini.writeInteger("Settings", "StepX", 10);
    EXPECT_EQ(slurp(path), bom + "[Settings]\r\nYield=100\r\nStepX=10\r\n");
}

TEST_F(IniFileTest, AHeaderWithACommentIsFoundAndNotWrittenAgain)
{
    spit(path, "[Settings] ; of the window\nYield=50\n");
    IniFile ini(path);
    EXPECT_EQ(ini.readInteger("Settings", "Yield", 0), 50);
    ini.writeInteger("Settings", "StepX", 10);
    EXPECT_EQ(slurp(path), "[Settings] ; of the window\nYield=50\nStepX=10\n");
}

TEST_F(IniFileTest, AFileThatCannotBeReadIsAnErrorNamingIt)
{
    const std::string longLine = path + ".long";
    // The value alone fills the limit, so with "Yield=" the line is 6 bytes over it. The StepX
    // behind it must not be returned, and neither must the default of 7: either would hide that
    // the file was not read.
    spit(longLine, "[Settings]\nYield=" + std::string(IniFile::kMaxLine, '5') + "\nStepX=1\n");
    const std::string manyLines = path + ".many";
    std::string lines = "[Settings]\n";
    while (int64_t(lines.size()) <= IniFile::kMaxSize) lines += "; a comment line of no use\n";
    spit(manyLines, lines);
    // FIFOs: one nobody writes to, and one whose writer sends nothing.
    const test::Deadline deadline;
    const std::string noWriter = path + ".fifo", silent = path + ".silent";
    ASSERT_EQ(mkfifo(noWriter.c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(silent.c_str(), 0600), 0);
    // Opened for both directions, a FIFO does not wait for a partner on Linux. This end counts as
    // a writer, so the reader sees neither data nor an end.
    const int silentWriter = open(silent.c_str(), O_RDWR);
    ASSERT_GE(silentWriter, 0);
    struct Case { std::string file, reason; };
    const std::string tooLong = "a line is longer than " + std::to_string(IniFile::kMaxLine) + " bytes";
    const Case cases[] = {
        {dir.path().toStdString(), "Is a directory"},
        {"/dev/zero", tooLong},  // an endless line
        {longLine, tooLong},
        {manyLines, "the file is larger than " + std::to_string(IniFile::kMaxSize) + " bytes"},
        {noWriter, "a pipe with no writer"},
        {silent, "nothing more came for 2 seconds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        try {
            IniFile(c.file).readInteger("Settings", "StepX", 7);
            FAIL() << "no error";
        } catch (const EIniReadError& e) {
            EXPECT_EQ(e.message(), "Unable to read " + c.file + ": " + c.reason);
        }
    }
    close(silentWriter);
    // Its other lines would be lost: it is not written either.
    const std::string before = slurp(longLine);
    EXPECT_THROW(IniFile(longLine).writeInteger("Settings", "StepX", 2), EIniFileException);
    EXPECT_EQ(slurp(longLine), before);
}

// A pipe is read once, to its end, whatever the keys looked up.
TEST_F(IniFileTest, AFifoIsReadToItsWritersEnd)
{
    const test::Deadline deadline;
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    // Opening both ways returns at once and gives the FIFO its writer before the reader comes. The
    // 28 bytes fit in the pipe, so the write below finishes without a reader.
    const int writer = open(path.c_str(), O_RDWR);
    ASSERT_GE(writer, 0);
    const std::string text = "[Settings]\nYield=50\nStepX=7\n";
    ASSERT_EQ(write(writer, text.data(), text.size()), ssize_t(text.size()));
    // The end comes 200 ms after the data, so the reader has to wait for it rather than stop when
    // the pipe is empty for a moment. That is well within the 2 seconds after which a silent
    // writer is an error.
    std::thread ending([writer] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        close(writer);
    });
    // One read feeds both lookups, since bytes taken from a pipe cannot be read a second time.
    const IniContent content = IniFile(path).read();
    ending.join();
    EXPECT_EQ(content.readInteger("Settings", "Yield", 0), 50);
    EXPECT_EQ(content.readInteger("Settings", "StepX", 0), 7);
}

// What the program writes it can read again: a change that would take the
// file past the reader's bounds is refused, and the file kept.
TEST_F(IniFileTest, AWriteBeyondWhatCanBeReadIsRefused)
{
    std::string text = "[Settings]\n";
    while (int64_t(text.size()) < IniFile::kMaxSize - 9) text += "; a comment line of no use\n";
    // Cut to 10 bytes under the limit, then the 9 bytes of the Yield line with its leading line
    // feed bring it to 1 under. A value of 10 fills the limit exactly, and 100 would be one byte
    // too many.
    text.resize(size_t(IniFile::kMaxSize - 10));
    text += "\nYield=5\n";
    ASSERT_EQ(int64_t(text.size()), IniFile::kMaxSize - 1);
    spit(path, text);
    IniFile ini(path);
    ASSERT_EQ(ini.readInteger("Settings", "Yield", 0), 5);
    ini.writeInteger("Settings", "Yield", 10);  // the same size: taken
    EXPECT_EQ(ini.readInteger("Settings", "Yield", 0), 10);
    const std::string before = slurp(path);
    try {
        ini.writeInteger("Settings", "Yield", 100);
        FAIL() << "no error";
    } catch (const EIniFileException& e) {
        EXPECT_EQ(e.message(), "Unable to write to " + path + ": the file would be larger than 1048576 bytes");
    }
    EXPECT_EQ(slurp(path), before);
    EXPECT_EQ(ini.readInteger("Settings", "Yield", 0), 10);
}

// Failures root meets as well: no folder where the file should be, a folder
// in its place, a file in place of its folder, a file that may not grow.
TEST_F(IniFileTest, FailedWriteRaisesAndLeavesFileAlone)
{
    const std::string old = "[Settings]\nYield=50\n";
    spit(path, old);
    const std::string folderInstead = QDir(dir.path()).filePath("folder.ini").toStdString();
    // A folder under the file's name, and further down the ini file itself used as a folder: both
    // fail for root too, whom permissions would not stop.
    QDir(dir.path()).mkdir("folder.ini");
    const std::string missingFolder = dir.path().toStdString() + "/missing/vantle.ini";
    const std::pair<std::string, std::string> cases[] = {
        {folderInstead, "Is a directory"},
        {path + "/vantle.ini", "Not a directory"},
        {missingFolder, "No such file or directory"},
    };
    for (const auto& [target, reason] : cases) {
        SCOPED_TRACE(target);
        try {
            IniFile(target).writeInteger("Settings", "Yield", 100);
            FAIL() << "no error";
        } catch (const EIniFileException& e) {
            EXPECT_EQ(e.message(), "Unable to write to " + target + ": " + reason);
        }
    }

    std::string message = "no error";
    {
        // The old text is 20 bytes long, and 100 in place of 50 makes it 21, so the limit is
        // passed by a single byte.
        const test::FileSizeLimit limit(old.size());
        ASSERT_TRUE(limit.active());
        try {
            IniFile(path).writeInteger("Settings", "Yield", 100);
        } catch (const EIniFileException& e) {
            message = e.message();
        }
    }
    // Compared only after the block, so that a failure is not reported while the file-size limit
    // is in force.
    EXPECT_EQ(message, "Unable to write to " + path + ": File too large");
    EXPECT_EQ(slurp(path), old);
    EXPECT_TRUE(QDir(folderInstead.c_str()).exists());
}

TEST(AppPath, ChangeFileExt)
{
    EXPECT_EQ(changeFileExt("/opt/vantle/vantle", ".ini"), "/opt/vantle/vantle.ini");
    // The dot belongs to a folder, so the name has no extension and the new one is added at the
    // end.
    EXPECT_EQ(changeFileExt("/opt/v.1/vantle", ".log"), "/opt/v.1/vantle.log");
    EXPECT_EQ(changeFileExt("/opt/vantle.exe", ".ini"), "/opt/vantle.ini");
    EXPECT_FALSE(executablePath().empty());
}

/*
 * Checks where the result log goes, what a record holds and what is left on disk when a write
 * fails. The fixture sets the program's path inside a fresh folder and fills the global CalcState
 * with one known result; writeDataLog appends that state to the file dataLogPath names, and the
 * tests read the bytes back. Path, state and environment belong to the whole process, so each test
 * starts from SetUp and scoped objects limit the other changes.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

#include "calc/datalog.h"
#include "engine/calcstate.h"
#include "deadline.h"
#include "filesizelimit.h"
#include "platform/apppath.h"
#include "platform/errors.h"
#include "scopedenv.h"
#include "tempfolder.h"
#include "textfile.h"

using namespace vantle;
using vantle::test::readFile;
using vantle::test::writeFile;

namespace {

// Ten values and an empty eleventh, which is why the record ends in a comma.
const std::string kDefaults = "100,1000,1000,0,100,0,0,100,7854,7644,";

class DataLog : public ::testing::Test {
protected:
    void SetUp() override
    {
        setExecutablePathForTesting((folder.path() / "vantle").string());
        auto& s = CalcState;
        // Kept in micrometres but logged in millimetres: 100000 becomes the leading 100 of
        // kDefaults.
        s.WaferSize = 100000;
        s.ChipSizeX = s.ChipSizeY = 1000;
        s.Edgeloss = 0;
        s.Yield = 100;
        s.OffsetX = s.OffsetY = 0;
        // These results are logged as the texts held here; nothing in these tests calculates them,
        // so they need not follow from the sizes above.
        s.EffectiveWaferSizeText = "100";
        s.EffectiveWaferAreaText = "7854";
        s.NumberOfChipsText = "7644";
        s.OptNumberOfChipsText = "";
        s.LogIncludeHeader = 0;
    }
    // The path outlives the fixture and would otherwise still point into a folder that is gone.
    void TearDown() override { setExecutablePathForTesting(""); }

    std::filesystem::path logFile() const { return folder.path() / "vantle.log"; }

    test::TempFolder folder;
};

} // namespace

TEST_F(DataLog, PathIsTheExecutablesWithLogExtension)
{
    EXPECT_EQ(dataLogPath(), logFile().string());
}

TEST_F(DataLog, RecordHoldsElevenFieldsAsShown)
{
    EXPECT_EQ(dataLogRecord(CalcState), kDefaults);
    // 76.8 mm is logged as 77 and 50.8 mm as 51, so the size is rounded, not cut off. An empty
    // count keeps its place between two commas.
    CalcState.WaferSize = 76800;
    CalcState.OffsetX = 250;
    CalcState.NumberOfChipsText = "";
    CalcState.OptNumberOfChipsText = "12";
    EXPECT_EQ(dataLogRecord(CalcState), "77,1000,1000,0,100,250,0,100,7854,,12");
    CalcState.WaferSize = 50800;
    EXPECT_EQ(dataLogRecord(CalcState).substr(0, 3), "51,");
}

TEST_F(DataLog, MissingFileIsCreatedAndGrowsByCrLfLines)
{
    writeDataLog(CalcState);
    EXPECT_EQ(readFile(logFile()), kDefaults + "\r\n");
    writeDataLog(CalcState);
    EXPECT_EQ(readFile(logFile()), kDefaults + "\r\n" + kDefaults + "\r\n");
}

TEST_F(DataLog, ANewLogMayBeWrittenByAllTheUmaskAllows)
{
    // With 002 a file opened for 0666 ends as 0664, so a mode that denies the group writing would
    // show. The mask is put back before the checks, which may leave the test early.
    const mode_t mask = ::umask(002);
    writeDataLog(CalcState);
    ::umask(mask);
    struct stat st {};
    ASSERT_EQ(::stat(logFile().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0664u);
}

TEST_F(DataLog, HeaderBeforeEveryRecordWhileOn)
{
    CalcState.LogIncludeHeader = 1;
    writeDataLog(CalcState);
    writeDataLog(CalcState);
    const std::string header =
        "WaferSize,ChipSizeX,ChipSizeY,Edgeloss,Yield,OffsetX,OffsetY,Eff.WaferSize,Eff.WaferArea,"
        "Numberofchips,Optimized Numberofchips\r\n";
    EXPECT_EQ(readFile(logFile()), header + kDefaults + "\r\n" + header + kDefaults + "\r\n");
}

TEST_F(DataLog, UncreatableFileRaisesTheInputOutputError)
{
    // A program folder that cannot be written sends the log to the user's
    // data folder, here one that cannot be made.
    writeFile(folder.path() / "file", "");
    // A plain file can have no folder below it, whoever runs the test; permission bits alone would
    // not stop root.
    const test::ScopedEnv data("XDG_DATA_HOME", (folder.path() / "file" / "data").string());
    setExecutablePathForTesting((folder.path() / "missing" / "vantle").string());
    EXPECT_THROW(writeDataLog(CalcState), EInOutError);
    std::filesystem::create_directory(logFile());  // a folder where the file should be
    // Back to a folder that can be written, so the log path is the one just taken by a folder and
    // no fallback hides the error.
    setExecutablePathForTesting((folder.path() / "vantle").string());
    EXPECT_THROW(writeDataLog(CalcState), EInOutError);
}

// The installed program: its folder is no place for the user's files.
TEST_F(DataLog, WhereTheProgramsFolderCannotBeWrittenTheLogIsTheUsers)
{
    writeFile(folder.path() / "file", "");
    setExecutablePathForTesting((folder.path() / "file" / "vantle").string());
    const test::ScopedEnv home("HOME", (folder.path() / "home").string());
    {
        // Unset, the variable gives way to .local/share under HOME. The block ends before the
        // second case sets it.
        const test::ScopedEnv data("XDG_DATA_HOME", std::nullopt);
        EXPECT_EQ(dataLogPath(), (folder.path() / "home/.local/share/vantle/vantle.log").string());
        // The test makes none of these folders; the write has to create the whole chain.
        writeDataLog(CalcState);
        EXPECT_EQ(readFile(folder.path() / "home/.local/share/vantle/vantle.log"), kDefaults + "\r\n");
    }
    // HOME is still set here, so this also shows that XDG_DATA_HOME goes first.
    const test::ScopedEnv data("XDG_DATA_HOME", (folder.path() / "xdg" / "data").string());
    writeDataLog(CalcState);
    writeDataLog(CalcState);
    EXPECT_EQ(readFile(folder.path() / "xdg/data/vantle/vantle.log"), kDefaults + "\r\n" + kDefaults + "\r\n");
}

// What a read-only log gives a user, a folder in its place gives root too.
TEST_F(DataLog, ALogThatCannotBeOpenedIsReportedAsAccessDeniedAndKept)
{
    std::filesystem::create_directory(logFile());
    // A file inside shows that the folder is neither emptied nor replaced.
    writeFile(logFile() / "old.log", "old line\r\n");
    try {
        writeDataLog(CalcState);
        // FAIL returns from the test rather than throwing, so the handler below does not catch it.
        FAIL() << "no error";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.errorCode, 5);
        EXPECT_EQ(e.message(), "Cannot write file " + logFile().string() + ": File access denied");
    }
    EXPECT_EQ(readFile(logFile() / "old.log"), "old line\r\n");
}

TEST_F(DataLog, FailedWriteKeepsTheLinesBefore)
{
    const std::string old = "1,2,3\r\n4,5,6\r\n";
    writeFile(logFile(), old);
    CalcState.LogIncludeHeader = 1;
    // The file may grow by a few bytes only: the write stops part-way.
    std::string message = "(no error)";
    {
        // The old text is 14 bytes, so the limit is 24. The header alone is longer than the 10
        // bytes left, and whatever part of it gets in must be taken out again for the file to
        // equal the old text.
        const test::FileSizeLimit limit(old.size() + 10);
        ASSERT_TRUE(limit.active());
        try {
            writeDataLog(CalcState);
        } catch (const EInOutError& e) {
            message = e.message();
        }
    }
    // Checked outside the block, once the limit on file size is lifted.
    EXPECT_EQ(message, "Cannot write file " + logFile().string() + ": File too large");
    EXPECT_EQ(readFile(logFile()), old);
}

// A last line without its end, as another program may leave it, stays a
// line of its own.
TEST_F(DataLog, ARecordStartsOnANewLine)
{
    // The last line lacks its CR LF; the writer adds it first, or the record would run on as
    // a,b100.
    writeFile(logFile(), "1,2,3\r\na,b");
    writeDataLog(CalcState);
    EXPECT_EQ(readFile(logFile()), "1,2,3\r\na,b\r\n" + kDefaults + "\r\n");
}

// A log that is a FIFO nobody reads is reported at once, not waited for.
TEST_F(DataLog, AFifoWithoutAReaderIsReportedNotWaitedFor)
{
    // Opening a FIFO for writing normally blocks until a reader comes, so a mistake here would
    // hang the test instead of failing it.
    const test::Deadline deadline;
    ASSERT_EQ(mkfifo(logFile().c_str(), 0600), 0);
    try {
        writeDataLog(CalcState);
        FAIL() << "no error";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.message(), "Cannot write file " + logFile().string() + ": a pipe with no reader");
    }
    // The pipe must still be there, not replaced by an ordinary file.
    EXPECT_TRUE(std::filesystem::is_fifo(logFile()));
}

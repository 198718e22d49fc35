/*
 * Checks MemoryStream and the ways of putting bytes into a file. An ordinary file is replaced
 * through a temporary one, so that a failure leaves the old content. Where that cannot work or
 * would break something, as with a name too long for a temporary one, a second hard link, a FIFO,
 * a device or an open descriptor, the target itself is written. The helpers show which way was
 * taken: inodeOf tells a file written in place from a new one, and entriesIn finds temporary files
 * left behind. Failures come from real system limits, and their texts are compared in full.
 */
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/errors.h"
#include "platform/filewrite.h"
#include "platform/memorystream.h"
#include "tests/support/deadline.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/messageof.h"

using namespace vantle;
using vantle::test::messageOf;

namespace {

std::string contentOf(const std::string& fileName)
{
    std::ifstream in(fileName, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string underFileSizeLimit(rlim_t bytes, const std::function<void()>& action)
{
    const test::FileSizeLimit limit(bytes);
    // This text matches none of the expected messages, so a test fails where the limit could not
    // be set instead of passing without it.
    if (!limit.active()) return "(no file-size limit)";
    return messageOf(action);
}

// Counts the folder's direct entries only; what lies in a subfolder is not included.
size_t entriesIn(const QTemporaryDir& dir)
{
    const std::filesystem::directory_iterator entries(dir.path().toStdString());
    return size_t(std::distance(begin(entries), end(entries)));
}

// A name as long as the folder allows: no temporary name, which must be
// longer, fits beside it, while the file itself can be written.
std::string longestName(const QTemporaryDir& dir)
{
    // The limit belongs to the file system and is asked for this folder; 255 is common. It counts
    // bytes, and the letter takes one byte, so the length in characters fits it.
    const long max = pathconf(dir.path().toLocal8Bit().constData(), _PC_NAME_MAX);
    return dir.filePath(QString(int(max), QChar('n'))).toStdString();
}

// The structure starts zeroed, so a name that cannot be looked up gives 0.
ino_t inodeOf(const std::string& fileName)
{
    struct stat st {};
    stat(fileName.c_str(), &st);
    return st.st_ino;
}

} // namespace

TEST(MemoryStream, ReadsAndWritesAtItsPosition)
{
    MemoryStream s;
    s.write("abcdef", 6);
    EXPECT_EQ(s.size(), 6);
    EXPECT_EQ(s.position(), 6);
    s.setPosition(2);
    // Writing inside the content replaces bytes and leaves the size at 6.
    s.write("XY", 2);
    char buffer[8] = {};
    s.setPosition(0);
    EXPECT_EQ(s.read(buffer, 8), 6);  // fewer at the end, no error
    EXPECT_EQ(std::string(buffer, 6), "abXYef");
    EXPECT_EQ(s.read(buffer, 1), 0);

    // A position past the end is allowed. The write at 8 then fills the gap at 6 and 7 with zeros
    // and makes the size 9.
    s.setPosition(8);
    s.write("Z", 1);
    EXPECT_EQ(s.size(), 9);
    s.setPosition(6);
    EXPECT_EQ(s.read(buffer, 3), 3);
    EXPECT_EQ(std::string(buffer, 3), std::string("\0\0Z", 3));

    s.setSize(3);
    // The position was 9 after the last read; shrinking pulls it back to the new end.
    EXPECT_EQ(s.position(), 3);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.data()), 3), "abX");
}

TEST(WriteWholeFile, CreatesOrReplacesTheFile)
{
    QTemporaryDir dir;
    const std::string name = dir.filePath("out.bin").toStdString();
    writeWholeFile(name, "first", 5);
    EXPECT_EQ(contentOf(name), "first");
    // A new file gets the usual permissions, not the temporary file's private ones.
    const mode_t mask = umask(0);
    // The mask can only be read by setting another, so it is put back at once. With a mask of 022
    // a new file gets 0644.
    umask(mask);
    struct stat st {};
    ASSERT_EQ(stat(name.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0666u & ~mask);
    // A mode that differs from the one a new file gets under the common masks, so that keeping it
    // can be told from making it anew.
    chmod(name.c_str(), 0640);
    MemoryStream s;
    s.write("second", 6);
    s.setPosition(2);
    s.saveToFile(name);  // the whole content, whatever the position
    EXPECT_EQ(contentOf(name), "second");
    ASSERT_EQ(stat(name.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "the replaced file's permissions are kept";
    // A null pointer is accepted when the size is 0, and the file is left empty.
    writeWholeFile(name, nullptr, 0);
    EXPECT_EQ(contentOf(name), "");
}

TEST(WriteWholeFile, FileThatCannotBeCreatedIsACreateError)
{
    QTemporaryDir dir;
    const std::string name = dir.filePath("no/such/dir/out.bin").toStdString();
    EXPECT_EQ(messageOf([&] { writeWholeFile(name, "x", 1); }), "Cannot create file " + name + ": No such file or directory");
    // A folder's name counts as a create error as well, not as a write error.
    EXPECT_THROW(writeWholeFile(dir.path().toStdString(), "x", 1), EFCreateError);
}

TEST(WriteWholeFile, FailedWriteLeavesTheOldFileAndNoTemporaryBehind)
{
    QTemporaryDir dir;
    const std::string name = dir.filePath("out.bin").toStdString();
    writeWholeFile(name, "old", 3);
    const std::string big(100000, 'n');
    // The limit of 1000 bytes stops the 100000 partway, after the output has been opened, so this
    // is a write error and not a create error.
    const std::string message =
        underFileSizeLimit(1000, [&] { writeWholeFile(name, big.data(), int64_t(big.size())); });
    EXPECT_EQ(message, "Cannot write file " + name + ": File too large");
    EXPECT_EQ(contentOf(name), "old");
    // The one entry is out.csv itself: the half-written temporary file is gone.
    EXPECT_EQ(entriesIn(dir), 1u);
}

TEST(WriteWholeFile, WithoutRoomForATemporaryFileWritesTheFileItself)
{
    QTemporaryDir dir;
    const std::string name = longestName(dir);
    writeWholeFile(name, "created", 7);
    EXPECT_EQ(contentOf(name), "created");
    const ino_t inode = inodeOf(name);
    chmod(name.c_str(), 0640);
    // Longer, shorter, then empty: in place, the file must also be cut to its new length.
    // Otherwise "short" would leave "shortr than before".
    for (const std::string& text : {std::string("longer than before"), std::string("short"), std::string()}) {
        writeWholeFile(name, text.data(), int64_t(text.size()));
        EXPECT_EQ(contentOf(name), text);
    }
    EXPECT_EQ(inodeOf(name), inode) << "written in place, not replaced";
    struct stat st {};
    stat(name.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(entriesIn(dir), 1u);
}

TEST(WriteWholeFile, AWriteThatFailsInPlaceTooKeepsTheOldContent)
{
    QTemporaryDir dir;
    const std::string name = longestName(dir);
    writeWholeFile(name, "old", 3);
    const std::string big(100000, 'n');
    // There is no temporary file here that could simply be thrown away, so the three old bytes
    // have to outlast the failed write in the file itself.
    EXPECT_EQ(underFileSizeLimit(1000, [&] { writeWholeFile(name, big.data(), int64_t(big.size())); }),
              "Cannot write file " + name + ": File too large");
    EXPECT_EQ(contentOf(name), "old");

    // A new file that cannot be written completely is not left behind half done.
    std::filesystem::remove(name);
    EXPECT_EQ(underFileSizeLimit(1000, [&] { writeWholeFile(name, big.data(), int64_t(big.size())); }),
              "Cannot write file " + name + ": File too large");
    EXPECT_EQ(entriesIn(dir), 0u);
}

TEST(WriteWholeFile, ALinkKeepsPointingAtTheReplacedFile)
{
    QTemporaryDir dir;
    const std::string file = dir.filePath("file.gif").toStdString();
    const std::string link = dir.filePath("link.gif").toStdString();
    writeWholeFile(file, "old", 3);
    std::filesystem::create_symlink(file, link);
    writeWholeFile(link, "new", 3);
    // Putting a new file under the link's own name would turn the link into a file and leave
    // file.gif with the old text.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(contentOf(file), "new");

    // A link to a file not yet there makes that file, through a chain of
    // links and a relative one too.
    const std::string dangling = dir.filePath("dangling.gif").toStdString();
    const std::string chain = dir.filePath("chain.gif").toStdString();
    std::filesystem::create_directory(dir.filePath("maps").toStdString());
    // The relative target counts from the folder of the link, not from the one the tests run in.
    std::filesystem::create_symlink("maps/new.gif", dangling);
    std::filesystem::create_symlink(dangling, chain);
    writeWholeFile(chain, "made", 4);
    EXPECT_TRUE(std::filesystem::is_symlink(chain));
    EXPECT_TRUE(std::filesystem::is_symlink(dangling));
    EXPECT_EQ(contentOf(dir.filePath("maps/new.gif").toStdString()), "made");
    // Two links from above or below do not add targets of their own: the entries are file.gif,
    // link.gif, dangling.gif, chain.gif and maps. The made file lies inside maps.
    EXPECT_EQ(entriesIn(dir), 5u);
}

// Root replacing another user's file leaves it that user's, as it was.
TEST(WriteWholeFile, AReplacedFileKeepsItsOwnerGroupAndMode)
{
    QTemporaryDir dir;
    const std::string name = dir.filePath("theirs.csv").toStdString();
    writeWholeFile(name, "old", 3);
    // Giving a file to another user takes root's rights, so the test stops here without them. A
    // replacement made by root would belong to root unless the owner is set again.
    ASSERT_EQ(chown(name.c_str(), 12345, 12346), 0) << "the tests run as root";
    ASSERT_EQ(chmod(name.c_str(), 0640), 0);
    writeWholeFile(name, "new", 3);
    struct stat st {};
    ASSERT_EQ(stat(name.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 12345u);
    EXPECT_EQ(st.st_gid, 12346u);
    // The mask takes in the set-id and sticky bits too, so none may appear.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(contentOf(name), "new");
    EXPECT_EQ(entriesIn(dir), 1u);
}

// A file known by two names is written in place, as editors do, so both
// names show the new content; a failed write leaves the old bytes.
TEST(WriteWholeFile, AFileWithTwoNamesIsWrittenInPlace)
{
    QTemporaryDir dir;
    const std::string name = dir.filePath("log.csv").toStdString();
    const std::string other = dir.filePath("other.csv").toStdString();
    writeWholeFile(name, "old", 3);
    ASSERT_EQ(link(name.c_str(), other.c_str()), 0);
    writeWholeFile(name, "new", 3);
    EXPECT_EQ(contentOf(other), "new");
    // Replacing the file would give `name` a new inode and leave the old content under `other`.
    EXPECT_EQ(inodeOf(name), inodeOf(other));
    const std::string big(100000, 'n');
    EXPECT_EQ(underFileSizeLimit(1000, [&] { writeWholeFile(name, big.data(), int64_t(big.size())); }),
              "Cannot write file " + name + ": File too large");
    // "new" is the content from before the failed write, read through the second name.
    EXPECT_EQ(contentOf(other), "new");
    EXPECT_EQ(entriesIn(dir), 2u);
}

TEST(WriteWholeFile, AFifoIsWrittenNotReplaced)
{
    QTemporaryDir dir;
    const std::string fifo = dir.filePath("pipe").toStdString();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The reading end is open before the write, so that a writer that never
    // comes shows as a timeout, not as a test that waits for ever.
    const int in = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(in, 0);
    // A Linux pipe holds 65536 bytes by default, so the writer has to wait for the reader partway.
    // That is why it runs in a thread of its own.
    const std::string block(200000, 'g');  // more than a pipe holds at once
    std::string message;
    std::thread writer([&] { message = messageOf([&] { writeWholeFile(fifo, block.data(), int64_t(block.size())); }); });
    std::string received;
    char buffer[65536];
    // Waits up to 10 seconds for each portion. On Linux an end that no writer has opened yet does
    // not report a hang-up, so the loop waits for the first one instead of taking its absence for
    // the end. EAGAIN only means that nothing is there now, and polling goes on.
    for (pollfd ready{in, POLLIN, 0}; poll(&ready, 1, 10000) > 0;) {
        const ssize_t n = read(in, buffer, sizeof buffer);
        if (n > 0) received.append(buffer, size_t(n));
        else if (n == 0 || errno != EAGAIN) break;  // the writer has closed it
    }
    // Joined before `message` is read, which the thread sets last.
    writer.join();
    close(in);
    EXPECT_EQ(message, "(no error)");
    EXPECT_EQ(received, block);
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    EXPECT_EQ(entriesIn(dir), 1u);
}

// Nobody at the other end is an error at once, and a reader that takes
// nothing one after the patience: the window never waits on a FIFO.
TEST(WriteWholeFile, AFifoWithoutAReaderIsNeverWaitedFor)
{
    const test::Deadline deadline;
    QTemporaryDir dir;
    const std::string fifo = dir.filePath("pipe").toStdString();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // With no reading end open, the failure comes on opening and is worded as a create error. With
    // the idle reader below, the opening works and the writing fails.
    EXPECT_EQ(messageOf([&] { writeWholeFile(fifo, "x", 1); }), "Cannot create file " + fifo + ": a pipe with no reader");
    const int idle = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);  // a reader that never reads
    ASSERT_GE(idle, 0);
    // One mebibyte, far more than a pipe holds by default, so the write gets stuck once the pipe
    // is full.
    const std::string block(1 << 20, 'g');
    EXPECT_EQ(messageOf([&] { writeWholeFile(fifo, block.data(), int64_t(block.size())); }),
              "Cannot write file " + fifo + ": its reader took nothing for 2 seconds");
    close(idle);
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

TEST(WriteWholeFile, DevicesAreWrittenNotReplaced)
{
    writeWholeFile("/dev/null", "x", 1);
    // Root could put an ordinary file in the device's place, so it is checked that the device is
    // still one.
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
    // This device opens normally and refuses every write for lack of space, which gives a write
    // error without filling a disk.
    EXPECT_EQ(messageOf([] { writeWholeFile("/dev/full", "x", 1); }), "Cannot write file /dev/full: No space left on device");
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

// A redirected standard output goes on in the file the shell opened.
TEST(WriteWholeFile, ADescriptorsNameWritesOnInItsFile)
{
    QTemporaryDir dir;
    const std::string name = dir.filePath("redirected.txt").toStdString();
    writeWholeFile(name, "before,", 7);
    const ino_t inode = inodeOf(name);
    // Opened for appending, as a shell does for >>, so both writes belong behind the 7 bytes
    // already there. Replacing the file or cutting it to nothing would lose "before,".
    const int fd = open(name.c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(fd, 0);
    writeWholeFile("/dev/fd/" + std::to_string(fd), "one,", 4);
    writeWholeFile("/proc/self/fd/" + std::to_string(fd), "two", 3);
    close(fd);
    EXPECT_EQ(contentOf(name), "before,one,two");
    // The same inode: the descriptor still leads to the file that the name shows.
    EXPECT_EQ(inodeOf(name), inode);
    EXPECT_EQ(entriesIn(dir), 1u);
}

TEST(FileReplacement, NothingChangesWithoutACommit)
{
    QTemporaryDir dir;
    const std::string name = dir.filePath("out.csv").toStdString();
    writeWholeFile(name, "old", 3);
    // The first target exists and would go through a temporary file. The second does not exist and
    // has a name that leaves no room for one, so this way too must leave nothing without a commit.
    for (const std::string& target : {name, longestName(dir)}) {
        SCOPED_TRACE(target.size());
        {
            FileReplacement file(target);
            file.write("part", 4);
        }
        EXPECT_EQ(std::filesystem::exists(target) ? contentOf(target) : "(none)",
                  target == name ? "old" : "(none)");
        // Only out.csv remains in both rounds.
        EXPECT_EQ(entriesIn(dir), 1u);
    }
    FileReplacement file(name);
    file.write("ne", 2);
    file.write("w", 1);
    // Both pieces are written by now, yet the name still shows the old content; commit makes the
    // change visible as a whole.
    EXPECT_EQ(contentOf(name), "old");
    file.commit();
    EXPECT_EQ(contentOf(name), "new");
}

// Each caller words a failure its own way, from the errno and the name.
TEST(FileOutput, ErrorsCarryTheErrnoAndTheFileName)
{
    QTemporaryDir dir;
    const std::string regular = dir.filePath("file").toStdString();
    writeWholeFile(regular, "x", 1);
    // A path below an ordinary file cannot be opened, even by root, and gives ENOTDIR.
    const std::string underFile = regular + "/out";
    struct Case { const char* what; std::function<void()> action; std::string fileName; int err; };
    // Replacing and appending each fail once on opening and once on writing. The append cases show
    // that the constructor already opens the file, since the first of them fails without an
    // append.
    const Case cases[] = {
        {"replace, create", [&] { writeWholeFile(underFile, "x", 1); }, underFile, ENOTDIR},
        {"replace, write", [] { writeWholeFile("/dev/full", "x", 1); }, "/dev/full", ENOSPC},
        {"append, create", [&] { FileAppend(underFile, PipeWait::Never); }, underFile, ENOTDIR},
        {"append, write", [] { FileAppend("/dev/full", PipeWait::Never).append("x\n"); }, "/dev/full", ENOSPC},
    };
    for (const Case& c : cases) {
        try {
            c.action();
            // Reports the missing error and goes on, so that one case does not hide the others.
            ADD_FAILURE() << c.what << ": no error";
        } catch (const EStreamError& e) {
            // The common base type of create and write errors carries both values, so a caller can
            // word its own message without taking the text apart.
            EXPECT_EQ(e.fileName, c.fileName) << c.what;
            EXPECT_EQ(e.errorNumber, c.err) << c.what;
        }
    }
}

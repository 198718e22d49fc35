#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <sys/resource.h>

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/errors.h"
#include "platform/filewrite.h"
#include "platform/memorystream.h"

using namespace vantle;

namespace {

std::string contentOf(const std::string& fileName)
{
    std::ifstream in(fileName, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string messageOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no error)";
}

} // namespace

TEST(MemoryStream, ReadsAndWritesAtItsPosition)
{
    MemoryStream s;
    s.write("abcdef", 6);
    EXPECT_EQ(s.size(), 6);
    EXPECT_EQ(s.position(), 6);
    s.setPosition(2);
    s.write("XY", 2);
    char buffer[8] = {};
    s.setPosition(0);
    EXPECT_EQ(s.read(buffer, 8), 6);  // fewer at the end, no error
    EXPECT_EQ(std::string(buffer, 6), "abXYef");
    EXPECT_EQ(s.read(buffer, 1), 0);

    s.setPosition(8);
    s.write("Z", 1);
    EXPECT_EQ(s.size(), 9);
    s.setPosition(6);
    EXPECT_EQ(s.read(buffer, 3), 3);
    EXPECT_EQ(std::string(buffer, 3), std::string("\0\0Z", 3));

    s.setSize(3);
    EXPECT_EQ(s.position(), 3);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.data()), 3), "abX");
}

TEST(WriteWholeFile, CreatesOrReplacesTheFile)
{
    QTemporaryDir dir;
    const std::string name = dir.filePath("out.bin").toStdString();
    writeWholeFile(name, "first", 5);
    EXPECT_EQ(contentOf(name), "first");
    MemoryStream s;
    s.write("second", 6);
    s.setPosition(2);
    s.saveToFile(name);  // the whole content, whatever the position
    EXPECT_EQ(contentOf(name), "second");
    writeWholeFile(name, nullptr, 0);
    EXPECT_EQ(contentOf(name), "");
}

TEST(WriteWholeFile, FileThatCannotBeCreatedIsACreateError)
{
    QTemporaryDir dir;
    const std::string name = dir.filePath("no/such/dir/out.bin").toStdString();
    EXPECT_EQ(messageOf([&] { writeWholeFile(name, "x", 1); }), "Cannot create file " + name);
    EXPECT_THROW(writeWholeFile(dir.path().toStdString(), "x", 1), EFCreateError);
}

TEST(WriteWholeFile, FailedWriteLeavesTheOldFileAndNoTemporaryBehind)
{
    QTemporaryDir dir;
    const std::string name = dir.filePath("out.bin").toStdString();
    writeWholeFile(name, "old", 3);
    const std::string big(100000, 'n');
    std::string message;
    {
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        auto* handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit tight = saved;
        tight.rlim_cur = 1000;
        setrlimit(RLIMIT_FSIZE, &tight);
        message = messageOf([&] { writeWholeFile(name, big.data(), int64_t(big.size())); });
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, handler);
    }
    EXPECT_EQ(message, "Stream write error");
    EXPECT_EQ(contentOf(name), "old");
    const std::filesystem::directory_iterator entries(dir.path().toStdString());
    EXPECT_EQ(std::distance(begin(entries), end(entries)), 1);
}

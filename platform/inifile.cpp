/*
 * Reads an INI file into an IniContent and writes one back, with limits on line length and total
 * size in both directions. A change runs through readForWriting(), an edit in memory and write(),
 * which hands the bytes to writeWholeFile(). Failures on the way to a write are raised as
 * EIniFileException, those of a plain read as EIniReadError.
 */
#include "platform/inifile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/errors.h"
#include "platform/fileio.h"
#include "platform/filewrite.h"

namespace vantle {

namespace {

std::string tooLong() { return "a line is longer than " + std::to_string(IniFile::kMaxLine) + " bytes"; }
std::string tooLarge() { return "the file is larger than " + std::to_string(IniFile::kMaxSize) + " bytes"; }

// The whole file, or nothing when there is none; bounded, as the name may
// stand for an endless source, and never waiting for a writer that may not
// come.
std::string readText(const std::string& fileName)
{
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // A missing file reads as empty, so lookups give their defaults and a first write can
        // create it.
        if (errno == ENOENT || errno == ENOTDIR) return {};
        throw EIniReadError(fileName, std::strerror(errno));
    }
    struct stat st {};
    const bool pipe = ::fstat(fd, &st) == 0 && S_ISFIFO(st.st_mode);
    std::string text;
    std::string reason;
    char buffer[65536];
    for (size_t lineStart = 0;;) {
        const ssize_t n = readSome(fd, buffer, sizeof buffer);
        if (n < 0) {
            reason = errno == EAGAIN ? "nothing more came for " + std::to_string(kPipePatience.count()) + " seconds"
                                     : std::strerror(errno);
            break;
        }
        // A FIFO nobody writes to ends at once, as if it were empty.
        if (n == 0 && pipe && text.empty()) reason = "a pipe with no writer";
        if (n == 0) break;
        text.append(buffer, size_t(n));
        const auto newline = text.rfind('\n');
        // Start of the line still unfinished: after "ab\ncd" it is 3, leaving 2 bytes to measure.
        if (newline != std::string::npos && newline >= lineStart) lineStart = newline + 1;
        // Measures just the unfinished line, to stop a source that sends no line end. A long line
        // that ended inside a block is caught by read().
        if (int64_t(text.size() - lineStart) > IniFile::kMaxLine) {
            reason = tooLong();
            break;
        }
        if (int64_t(text.size()) > IniFile::kMaxSize) {
            reason = tooLarge();
            break;
        }
    }
    ::close(fd);
    // Thrown only after the descriptor is closed; the text read so far is dropped.
    if (!reason.empty()) throw EIniReadError(fileName, reason);
    return text;
}

// Why the file cannot be replaced, or empty.
std::string unwritable(const std::string& fileName)
{
    struct stat st {};
    // No objection when stat fails: the file may simply not exist yet, and other errors show up in
    // the read or the write that follows.
    if (::stat(fileName.c_str(), &st) != 0) return {};
    if (S_ISDIR(st.st_mode)) return std::strerror(EISDIR);
    if (!S_ISREG(st.st_mode)) return "not a regular file";
    if (::access(fileName.c_str(), W_OK) != 0) return std::strerror(errno);
    return {};
}

} // namespace

IniContent IniFile::read() const
{
    IniContent content(readText(fileName_));
    if (int64_t(content.longestLine()) > kMaxLine) throw EIniReadError(fileName_, tooLong());
    return content;
}

IniContent IniFile::readForWriting() const
{
    // Checked before reading, so that a pipe is refused without taking anything out of it.
    if (const std::string reason = unwritable(fileName_); !reason.empty()) throw EIniFileException(fileName_, reason);
    try {
        return read();
    } catch (const EIniReadError& e) {
        // The read was a step of a write, so its reason is passed on as a write failure.
        throw EIniFileException(fileName_, e.reason);
    }
}

void IniFile::write(const IniContent& content)
{
    // What the program writes, it must be able to read again.
    const std::string bytes = content.text();
    // Both limits are checked before the file is touched, so content that is too large leaves the
    // old file as it was.
    if (int64_t(bytes.size()) > kMaxSize)
        throw EIniFileException(fileName_, "the file would be larger than " + std::to_string(kMaxSize) + " bytes");
    if (int64_t(content.longestLine()) > kMaxLine)
        throw EIniFileException(fileName_, "a line would be longer than " + std::to_string(kMaxLine) + " bytes");
    try {
        writeWholeFile(fileName_, bytes.data(), int64_t(bytes.size()));
    } catch (const EStreamError& e) {
        throw EIniFileException(fileName_, e.reason);
    }
}

void IniFile::writeInteger(const std::string& section, const std::string& key, int32_t value)
{
    writeString(section, key, std::to_string(value));
}

void IniFile::writeString(const std::string& section, const std::string& key, const std::string& value)
{
    // Each call reads and replaces the whole file. For several keys, one readForWriting() and one
    // write() around the changes do it in a single replacement.
    IniContent content = readForWriting();
    content.writeString(section, key, value);
    write(content);
}

} // namespace vantle

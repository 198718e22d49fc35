/*
 * Turns the calculation state into one comma-separated record and appends it to the log file.
 * writeDataLog builds the whole text first, header included, makes the folders and hands
 * everything to appendDataLog in one piece. That lets a failed write be undone as a unit, by
 * cutting the file back to the size it had before.
 */
#include "calc/datalog.h"

#include <cerrno>
#include <iterator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/calcstate.h"
#include "platform/errors.h"
#include "platform/numformat.h"
#include "platform/userfiles.h"

namespace vantle {

std::string dataLogPath() { return programFilePath(".log", UserFolder::Data); }

std::string dataLogRecord(const DataLogFields& f)
{
    // The order must match the columns of kDataLogHeader. The wafer size is logged in whole
    // millimetres: 300000 becomes 300.
    const std::string fields[] = {
        intToStr(roundInt(f.waferSizeUm * kMilli)), intToStr(f.chipSizeX), intToStr(f.chipSizeY),
        f.edgelossText.empty() ? intToStr(f.edgelossMm) : f.edgelossText, intToStr(f.yield), intToStr(f.offsetX), intToStr(f.offsetY),
        f.effectiveWaferSizeText, f.effectiveWaferAreaText, f.numberOfChipsText, f.optNumberOfChipsText,
    };
    std::string line = fields[0];
    // Fields are joined without quoting, so a text holding a comma would shift the columns after
    // it.
    for (size_t i = 1; i < std::size(fields); ++i) line += "," + fields[i];
    return line;
}

std::string dataLogRecord(const TCalcState& s)
{
    // Filled by position, so it depends on the member order of DataLogFields. edgelossText stays
    // empty, which selects the whole-millimetre Edgeloss.
    return dataLogRecord(DataLogFields{s.WaferSize, s.ChipSizeX, s.ChipSizeY, s.Edgeloss, s.Yield, s.OffsetX,
                                       s.OffsetY, s.EffectiveWaferSizeText, s.EffectiveWaferAreaText,
                                       s.NumberOfChipsText, s.OptNumberOfChipsText});
}

namespace {

[[noreturn]] void raiseInOut(int err) { throw EInOutError(EInOutError::codeFromErrno(err)); }

// Owns one open descriptor and closes it on every way out, exceptions included. Copies are deleted
// because two owners would close the same number twice.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { if (fd_ >= 0) ::close(fd_); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    // Closing can report a failed write of its own.
    void close()
    {
        const int fd = fd_;
        // Cleared before the close, so the destructor does not close it again when the error is
        // raised.
        fd_ = -1;
        if (::close(fd) != 0 && errno != EINTR) raiseInOut(errno);
    }

private:
    int fd_;
};

} // namespace

void appendDataLog(const std::string& path, const std::string& lines)
{
    FileDescriptor file(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644));
    if (file.get() < 0) raiseInOut(errno);
    struct stat before{};
    // The size is taken before the first write, as the point to cut back to.
    if (::fstat(file.get(), &before) != 0) raiseInOut(errno);

    size_t written = 0;
    // write may take fewer bytes than asked; the loop goes on from where it stopped.
    while (written < lines.size()) {
        const ssize_t n = ::write(file.get(), lines.data() + written, lines.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Saved before ftruncate can overwrite errno. A write of 0 bytes sets no errno and is
            // reported as a full disk.
            const int err = n < 0 ? errno : ENOSPC;
            // A part of a record would be a damaged last line: take it back.
            [[maybe_unused]] const int undone = ::ftruncate(file.get(), before.st_size);
            raiseInOut(err);
        }
        written += static_cast<size_t>(n);
    }
    // Closed explicitly because the destructor drops the result of its close.
    file.close();
}

void writeDataLog(const TCalcState& state)
{
    std::string lines;
    // Written before every record while the option is on, not just at the top of a new file.
    if (state.LogIncludeHeader == 1) lines += kDataLogHeader + "\r\n";
    lines += dataLogRecord(state) + "\r\n";
    const std::string path = dataLogPath();
    // O_CREAT makes the file but not its folders, so this comes before the open.
    makeParentFolders(path);
    appendDataLog(path, lines);
}

} // namespace vantle

#include "calc/datalog.h"

#include <cerrno>
#include <iterator>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/calcstate.h"
#include "platform/errors.h"
#include "platform/fileio.h"
#include "platform/numformat.h"
#include "platform/userfiles.h"

namespace vantle {

std::string dataLogPath() { return programFilePath(".log", UserFolder::Data); }

std::string dataLogRecord(const DataLogFields& f)
{
    const std::string fields[] = {
        intToStr(roundInt(f.waferSizeUm * kMilli)), intToStr(f.chipSizeX), intToStr(f.chipSizeY),
        f.edgelossText.empty() ? intToStr(f.edgelossMm) : f.edgelossText, intToStr(f.yield), intToStr(f.offsetX), intToStr(f.offsetY),
        f.effectiveWaferSizeText, f.effectiveWaferAreaText, f.numberOfChipsText, f.optNumberOfChipsText,
    };
    std::string line = fields[0];
    for (size_t i = 1; i < std::size(fields); ++i) line += "," + fields[i];
    return line;
}

std::string dataLogRecord(const TCalcState& s)
{
    return dataLogRecord(DataLogFields{s.WaferSize, s.ChipSizeX, s.ChipSizeY, s.Edgeloss, s.Yield, s.OffsetX,
                                       s.OffsetY, s.EffectiveWaferSizeText, s.EffectiveWaferAreaText,
                                       s.NumberOfChipsText, s.OptNumberOfChipsText});
}

namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { if (fd_ >= 0) ::close(fd_); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    // Closing can report a failed write of its own.
    bool close() { return ::close(std::exchange(fd_, -1)) == 0 || errno == EINTR; }

private:
    int fd_;
};

// Never waits for a FIFO's reader. A regular file is opened for reading too,
// to see how it ends.
int openForAppending(const std::string& path)
{
    constexpr int flags = O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    struct stat st {};
    const bool regular = ::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode);
    const int fd = regular ? ::open(path.c_str(), O_RDWR | flags, 0644) : -1;
    return fd >= 0 ? fd : ::open(path.c_str(), O_WRONLY | flags, 0644);
}

} // namespace

void appendDataLog(const std::string& path, const std::string& lines)
{
    const auto fail = [&] { throw EInOutError(path, errno); };
    FileDescriptor file(openForAppending(path));
    if (file.get() < 0) fail();
    // A last line without its end would take the first record into it.
    const std::string bytes = (textEndOf(file.get()).unterminated ? "\r\n" : "") + lines;
    if (!appendWhole(file.get(), bytes) || !file.close()) fail();
}

void writeDataLog(const TCalcState& state)
{
    std::string lines;
    if (state.LogIncludeHeader == 1) lines += kDataLogHeader + "\r\n";
    lines += dataLogRecord(state) + "\r\n";
    const std::string path = dataLogPath();
    makeParentFolders(path);
    appendDataLog(path, lines);
}

} // namespace vantle

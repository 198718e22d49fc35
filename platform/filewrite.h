#pragma once
// Writing a named file so that a failure never costs its old content:
// replaced whole on success, or added to a record at a time.
#include <cstdint>
#include <string>

#include "platform/fileio.h"

#include <sys/stat.h>

namespace vantle {

// What a file the program creates may be, less the umask.
inline constexpr mode_t kNewFileMode = 0666;

// How a FIFO (or device) with nobody at the other end is met.
enum class PipeWait {
    Never,      // the window: no reader is an error, and so is one that takes nothing for kPipePatience
    ForReader,  // as a shell's redirection: waits for a reader and for room
};

// Creates or replaces a file with what is written through it.
// - A regular file (or a new one) is written to a temporary file beside it,
//   which replaces it at commit with the old file's owner, group and mode.
// - Where no temporary file can be made (a folder that takes no new entries),
//   or it would break the file's other hard links or lose its owner, the file
//   itself is written at commit, and its old content is put back when that
//   fails.
// - Anything else (a FIFO, a device, a terminal) is written directly and
//   never replaced; so is whatever an open descriptor's name (/dev/stdout,
//   /dev/fd/N) leads to, a regular file at its end.
// - A symbolic link stays: the file it names, existing or not, is written.
// Without a commit, the target is left as it was.
class FileReplacement {
public:
    // Raises EFCreateError when the file can be neither replaced nor written.
    explicit FileReplacement(std::string fileName, PipeWait wait = PipeWait::Never);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Raises EWriteError when the bytes cannot be written.
    void write(const void* data, int64_t size);
    // The file now holds exactly what was written, or EWriteError.
    void commit();
    // The file that giving up removes (the temporary file, or a new file
    // written in place), for a caller that must remove it from a signal
    // handler; empty when there is none.
    const std::string& removedWhenDiscarded() const { return mode_ == Mode::NewInPlace ? target_ : temporary_; }

private:
    enum class Mode { Direct, Temporary, NewInPlace, InPlace };
    void openDirect(bool regular, PipeWait wait);
    bool openTemporary(const struct ::stat* old);
    void discard();
    [[noreturn]] void failWrite();

    std::string name_;  // as given, for messages
    std::string target_;
    std::string temporary_;
    std::string pending_;  // InPlace: everything, written at commit
    Mode mode_ = Mode::Direct;
    int fd_ = -1;
    unsigned permissions_ = 0;  // of the file being replaced
};

// Adds records at the end of a file, creating it when missing. A FIFO or
// device is written as it comes.
class FileAppend {
public:
    // Raises EFCreateError when the file cannot be opened.
    FileAppend(std::string fileName, PipeWait wait);
    ~FileAppend();
    FileAppend(const FileAppend&) = delete;
    FileAppend& operator=(const FileAppend&) = delete;

    // How the file ended when it was opened.
    const TextEnd& textEnd() const { return end_; }
    // One record in one piece, the first on a line of its own (ended as the
    // record ends its first line). What went in only in part is taken back;
    // EWriteError.
    void append(const std::string& record);
    // Closing can report a failed write of its own: EWriteError.
    void close();

private:
    std::string name_;
    int fd_ = -1;
    TextEnd end_;
};

// The whole block through a FileReplacement.
void writeWholeFile(const std::string& fileName, const void* data, int64_t size);

} // namespace vantle

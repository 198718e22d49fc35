#pragma once
// Where a command's results go. Standard output ("-" or no file), FIFOs and
// devices are written directly; a file is replaced only when the command has
// succeeded, so a failed or interrupted run leaves the old file as it was.
// Appending writes each record with one write and takes back a record that
// went in only in part; the first starts on a new line when the file's last
// line has no end.
#include <memory>
#include <optional>
#include <string>

#include "platform/errors.h"

namespace vantle {
class FileAppend;
class FileReplacement;
}

namespace vantle::cli {

class OutputFile {
public:
    // Opens the target at once, so that an unwritable file is reported before
    // a long search. No name or "-" is standard output.
    OutputFile(const std::optional<std::string>& file, bool append);
    ~OutputFile();  // without commit(): the old file stays, and nothing new is left
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // One whole record (or picture); a failure raises the system's reason.
    void write(const std::string& bytes);
    // The work is done: the new file takes the old one's place.
    void commit();

    // Whether the file appended to ends its lines with CR LF, as the
    // window's log does; false for a new or empty file.
    bool endsInCrLf() const { return endsInCrLf_; }

private:
    [[noreturn]] void failed(const std::string& reason) const;
    [[noreturn]] void failed(const EStreamError& e) const;

    std::string shown_;  // the target, for messages
    std::unique_ptr<FileReplacement> replacement_;
    std::unique_ptr<FileAppend> appended_;  // neither: standard output
    bool appending_ = false;
    bool endsInCrLf_ = false;
    bool committed_ = false;
};

} // namespace vantle::cli

#pragma once
// Where a command's results go. Standard output ("-" or no file), FIFOs and
// devices are written directly. A regular file is written to a temporary file
// beside it that replaces it only when the command has succeeded, so a failed
// or interrupted run leaves the old file as it was. Appending writes each
// record with one write and takes back a record that went in only in part.
#include <optional>
#include <string>

namespace vantle::cli {

class OutputFile {
public:
    // Opens the target at once, so that an unwritable file is reported before
    // a long search. An empty name or "-" is standard output.
    OutputFile(const std::optional<std::string>& file, bool append);
    ~OutputFile();  // without commit(): the temporary file goes, the old file stays
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // One whole record (or picture); a failure raises the system's reason.
    void write(const std::string& bytes);
    // The work is done: the new file takes the old one's place.
    void commit();

    // Whether the file appended to ends its last line with CR LF, as the
    // window's log does; false for a new or empty file.
    bool endsInCrLf() const { return endsInCrLf_; }
    bool toStandardOutput() const { return fd_ == 1; }

private:
    [[noreturn]] void failed(int err) const;

    std::string name_;       // as the user gave it
    std::string shown_;      // for messages
    std::string temporary_;  // while a regular file is being replaced
    std::string buffer_;     // while the folder takes no temporary file
    bool buffered_ = false;
    int fd_ = 1;
    bool append_ = false;
    bool endsInCrLf_ = false;
    bool committed_ = false;
};

} // namespace vantle::cli

#pragma once
// Where the results go: standard output, or a file opened before the work
// starts, so that an unwritable file is reported before a long search; "-"
// is standard output.
#include <cstdio>
#include <optional>
#include <string>

namespace vantle::cli {

// No file, or "-".
bool isStandardOutput(const std::optional<std::string>& file);

class ResultSink {
public:
    ResultSink(const std::optional<std::string>& file, bool append);
    ~ResultSink();
    ResultSink(const ResultSink&) = delete;
    ResultSink& operator=(const ResultSink&) = delete;

    // Writes and closes; a failed write raises the system's reason.
    void finish(const std::string& text);

private:
    std::string name_;
    std::FILE* file_;
    bool own_;
};

} // namespace vantle::cli

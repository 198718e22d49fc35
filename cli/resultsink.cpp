/*
 * Writes a command's finished text to standard output or to a file of its own. The constructor
 * opens the file and finish writes, flushes and closes it, so either step can raise an Exception
 * naming the target.
 */
#include "cli/resultsink.h"

#include <cerrno>
#include <cstring>

#include "platform/errors.h"

namespace vantle::cli {

namespace {

[[noreturn]] void failed(const std::string& name, int err)
{
    throw Exception("cannot write " + name + ": " + std::strerror(err));
}

} // namespace

bool isStandardOutput(const std::optional<std::string>& file) { return !file || *file == "-"; }

ResultSink::ResultSink(const std::optional<std::string>& file, bool append)
    : name_(isStandardOutput(file) ? "standard output" : "\"" + *file + "\""),
      file_(stdout),
      own_(!isStandardOutput(file))
{
    if (!own_) return;
    file_ = std::fopen(file->c_str(), append ? "ab" : "wb");
    if (!file_) failed(name_, errno);
}

ResultSink::~ResultSink()
{
    // Closes the file when finish was never reached, as after an exception; finish nulls file_ to
    // prevent a second close.
    if (own_ && file_) std::fclose(file_);
}

void ResultSink::finish(const std::string& text)
{
    // Cleared so that an older error is not reported as this write's reason; if the calls leave it
    // at zero, EIO stands in.
    errno = 0;
    const bool written = std::fwrite(text.data(), 1, text.size(), file_) == text.size();
    const bool flushed = std::fflush(file_) == 0;
    int err = errno;
    if (own_) {
        const bool closed = std::fclose(file_) == 0;
        if (!closed && !err) err = errno;
        file_ = nullptr;
        if (!closed) failed(name_, err ? err : EIO);
    }
    if (!written || !flushed) failed(name_, err ? err : EIO);
}

} // namespace vantle::cli

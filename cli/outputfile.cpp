#include "cli/outputfile.h"

#include <utility>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "cli/echo.h"
#include "cli/inprocess.h"
#include "platform/errors.h"
#include "platform/fileio.h"
#include "platform/filewrite.h"

namespace vantle::cli {

namespace {

// The file that an unfinished replacement leaves behind, removed by a signal
// that ends the program, so an interrupted run leaves nothing new.
char g_leftover[PATH_MAX + 1];

void removeLeftoverAndDie(int sig)
{
    if (g_leftover[0]) ::unlink(g_leftover);
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void guardLeftover(const std::string& path)
{
    if (path.empty() || path.size() > PATH_MAX) return;
    std::memcpy(g_leftover, path.c_str(), path.size() + 1);
    for (const int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGABRT}) {
        struct sigaction old {};
        ::sigaction(sig, nullptr, &old);
        if (old.sa_handler == SIG_IGN) continue;  // as the caller wished, e.g. nohup
        struct sigaction act {};
        act.sa_handler = removeLeftoverAndDie;
        sigemptyset(&act.sa_mask);
        ::sigaction(sig, &act, nullptr);
    }
}

void releaseLeftover() { g_leftover[0] = '\0'; }

// The line end of the first line of bytes: what a record ends its lines with.
const char* lineEndOf(const std::string& bytes)
{
    const size_t newline = bytes.find('\n');
    return newline != std::string::npos && newline > 0 && bytes[newline - 1] == '\r' ? "\r\n" : "\n";
}

} // namespace

OutputFile::OutputFile(const std::optional<std::string>& file, bool append)
    : shown_(!file || *file == "-" ? "standard output" : inQuotes(*file))
{
    if (!file || *file == "-") return;
    struct stat st {};
    const bool exists = ::stat(file->c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) failed(std::strerror(EISDIR));
    if (append) {
        // Read access only to see how a file ends its lines: a FIFO opened for
        // reading as well would not wait for its reader, and lose the records.
        fd_ = -1;
        if (!exists || S_ISREG(st.st_mode))
            fd_ = ::open(file->c_str(), O_RDWR | O_APPEND | O_CREAT | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd_ < 0) fd_ = ::open(file->c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd_ < 0) failed(std::strerror(errno));
        const TextEnd end = textEndOf(fd_);
        endsInCrLf_ = end.crlf;
        unterminated_ = end.unterminated;
        return;
    }
    fd_ = -1;
    try {
        // A FIFO is written as a shell's redirection would: once its reader comes.
        replacement_ = std::make_unique<FileReplacement>(*file, PipeWait::ForReader);
    } catch (const EStreamError& e) {
        failed(e.reason);
    }
    guardLeftover(replacement_->removedWhenDiscarded());
}

OutputFile::~OutputFile()
{
    if (fd_ > 1) ::close(fd_);
    replacement_.reset();
    releaseLeftover();
}

void OutputFile::failed(const std::string& reason) const
{
    throw Exception("cannot write " + shown_ + ": " + (reason.empty() ? std::strerror(EIO) : reason));
}

void OutputFile::write(const std::string& bytes)
{
    if (replacement_) {
        try {
            replacement_->write(bytes.data(), int64_t(bytes.size()));
        } catch (const EStreamError& e) {
            failed(e.reason);
        }
        return;
    }
    if (std::string* memory = fd_ == 1 ? capturedOutput() : nullptr) {
        *memory += bytes;
        return;
    }
    // The first record starts a line of its own; one that went in only in
    // part is taken back.
    const std::string record = (std::exchange(unterminated_, false) ? lineEndOf(bytes) : "") + bytes;
    const bool written = fd_ > 1 ? appendWhole(fd_, record) : writeAll(fd_, record.data(), int64_t(record.size()));
    if (!written) failed(std::strerror(errno));
}

void OutputFile::commit()
{
    if (committed_) return;
    committed_ = true;
    if (replacement_) {
        try {
            replacement_->commit();
        } catch (const EStreamError& e) {
            releaseLeftover();
            failed(e.reason);
        }
        releaseLeftover();
        return;
    }
    if (fd_ <= 1) return;
    if (::close(std::exchange(fd_, -1)) != 0 && errno != EINTR) failed(std::strerror(errno));
}

} // namespace vantle::cli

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
#include "platform/errors.h"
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

bool writeAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        data += n;
        size -= size_t(n);
    }
    return true;
}

bool lastLineEndsInCrLf(int fd)
{
    const off_t size = ::lseek(fd, 0, SEEK_END);
    char last[2];
    return size >= 2 && ::pread(fd, last, 2, size - 2) == 2 && last[0] == '\r' && last[1] == '\n';
}

// The platform's file errors carry no reason; errno still holds it.
int reasonOf(int err) { return err ? err : EIO; }

} // namespace

OutputFile::OutputFile(const std::optional<std::string>& file, bool append)
    : shown_(!file || *file == "-" ? "standard output" : inQuotes(*file))
{
    if (!file || *file == "-") return;
    struct stat st {};
    const bool exists = ::stat(file->c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) failed(EISDIR);
    if (append) {
        // Read access only to see how a file ends its lines: a FIFO opened for
        // reading as well would not wait for its reader, and lose the records.
        fd_ = -1;
        if (!exists || S_ISREG(st.st_mode))
            fd_ = ::open(file->c_str(), O_RDWR | O_APPEND | O_CREAT | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd_ < 0) fd_ = ::open(file->c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd_ < 0) failed(errno);
        endsInCrLf_ = lastLineEndsInCrLf(fd_);
        return;
    }
    fd_ = -1;
    errno = 0;
    try {
        replacement_ = std::make_unique<FileReplacement>(*file);
    } catch (const EStreamError&) {
        failed(reasonOf(errno));
    }
    guardLeftover(replacement_->removedWhenDiscarded());
}

OutputFile::~OutputFile()
{
    if (fd_ > 1) ::close(fd_);
    replacement_.reset();
    releaseLeftover();
}

void OutputFile::failed(int err) const
{
    throw Exception("cannot write " + shown_ + ": " + std::strerror(err));
}

void OutputFile::write(const std::string& bytes)
{
    if (replacement_) {
        errno = 0;
        try {
            replacement_->write(bytes.data(), int64_t(bytes.size()));
        } catch (const EStreamError&) {
            failed(reasonOf(errno));
        }
        return;
    }
    off_t before = -1;
    struct stat st {};
    if (fd_ > 1 && ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode)) before = st.st_size;
    if (writeAll(fd_, bytes.data(), bytes.size())) return;
    const int err = errno;
    // A record that went in only in part is taken back.
    if (before >= 0) (void)!::ftruncate(fd_, before);
    failed(err);
}

void OutputFile::commit()
{
    if (committed_) return;
    committed_ = true;
    if (replacement_) {
        errno = 0;
        try {
            replacement_->commit();
        } catch (const EStreamError&) {
            releaseLeftover();
            failed(reasonOf(errno));
        }
        releaseLeftover();
        return;
    }
    if (fd_ <= 1) return;
    if (::close(std::exchange(fd_, -1)) != 0 && errno != EINTR) failed(errno);
}

} // namespace vantle::cli

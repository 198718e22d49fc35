#include "cli/outputfile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "cli/echo.h"
#include "platform/errors.h"

namespace vantle::cli {

namespace {

// The temporary file of the replacement under way, removed by a signal that
// ends the program, so an interrupted run leaves nothing behind.
char g_temporary[PATH_MAX + 1];

void removeTemporaryAndDie(int sig)
{
    if (g_temporary[0]) unlink(g_temporary);
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};

void guardTemporary(const std::string& path)
{
    if (path.size() > PATH_MAX) return;
    std::memcpy(g_temporary, path.c_str(), path.size() + 1);
    for (const int sig : kEndingSignals) {
        struct sigaction old {};
        sigaction(sig, nullptr, &old);
        if (old.sa_handler == SIG_IGN) continue;  // as the caller wished, e.g. nohup
        struct sigaction act {};
        act.sa_handler = removeTemporaryAndDie;
        sigemptyset(&act.sa_mask);
        sigaction(sig, &act, nullptr);
    }
}

void releaseTemporary()
{
    g_temporary[0] = '\0';
}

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

mode_t newFileMode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

std::string folderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

OutputFile::OutputFile(const std::optional<std::string>& file, bool append)
    : name_(file.value_or("-")), shown_(name_ == "-" ? "standard output" : quoted(name_)), append_(append)
{
    if (name_ == "-") return;
    struct stat st {};
    const bool exists = ::stat(name_.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) failed(EISDIR);
    const bool regular = !exists || S_ISREG(st.st_mode);
    if (append || !regular) {
        // FIFOs and devices are the reader's: written as they are, never replaced.
        const int flags = O_CREAT | O_CLOEXEC | (append ? O_APPEND : 0);
        // Read access only to see how an appended file ends its lines.
        fd_ = append && regular ? ::open(name_.c_str(), O_RDWR | flags, 0666) : -1;
        if (fd_ < 0) fd_ = ::open(name_.c_str(), O_WRONLY | flags, 0666);
        if (fd_ < 0) failed(errno);
        if (append && regular) {
            char last[2];
            endsInCrLf_ = ::pread(fd_, last, 2, std::max<off_t>(0, lseek(fd_, 0, SEEK_END) - 2)) == 2 &&
                          last[0] == '\r' && last[1] == '\n';
        }
        return;
    }
    if (exists && ::access(name_.c_str(), W_OK) != 0) failed(errno);
    const std::string base = name_.substr(name_.rfind('/') + 1);
    std::string pattern = folderOf(name_) + "/." + base + ".XXXXXX";
    fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ < 0 && exists && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        // A folder that takes no new file: the file itself is rewritten once
        // the results are complete.
        buffered_ = true;
        return;
    }
    if (fd_ < 0) failed(errno);
    temporary_ = pattern;
    guardTemporary(temporary_);
    ::fchmod(fd_, exists ? (st.st_mode & 07777) : newFileMode());
}

OutputFile::~OutputFile()
{
    if (fd_ > 1) ::close(fd_);
    if (!temporary_.empty() && !committed_) {
        ::unlink(temporary_.c_str());
        releaseTemporary();
    }
}

void OutputFile::failed(int err) const
{
    throw Exception("cannot write " + shown_ + ": " + std::strerror(err));
}

void OutputFile::write(const std::string& bytes)
{
    if (buffered_) {
        buffer_ += bytes;
        return;
    }
    off_t before = -1;
    struct stat st {};
    if (append_ && ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode)) before = st.st_size;
    if (writeAll(fd_, bytes.data(), bytes.size())) return;
    const int err = errno;
    // A record that went in only in part is taken back.
    if (before >= 0) (void)::ftruncate(fd_, before);
    failed(err);
}

void OutputFile::commit()
{
    if (committed_) return;
    committed_ = true;
    if (buffered_) {
        fd_ = ::open(name_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        if (fd_ < 0) failed(errno);
        buffered_ = false;
        write(buffer_);
    }
    if (fd_ == 1) return;
    const int fd = fd_;
    fd_ = -1;
    if (temporary_.empty()) {
        if (::close(fd) != 0) failed(errno);
        return;
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0 || ::rename(temporary_.c_str(), name_.c_str()) != 0) {
        const int err = errno;
        ::unlink(temporary_.c_str());
        releaseTemporary();
        failed(err);
    }
    releaseTemporary();
}

} // namespace vantle::cli

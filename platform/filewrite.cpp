#include "platform/filewrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <new>
#include <utility>

#include "platform/errors.h"
#include "platform/fileio.h"

namespace vantle {

namespace {

// Moves all size bytes with the call, piece by piece; false on an error.
template <typename Byte, typename Call>
bool whole(Byte* data, int64_t size, Call call)
{
    for (int64_t done = 0; done < size;) {
        const ssize_t n = call(data + done, size_t(std::min<int64_t>(size - done, 1 << 30)), done);
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = EIO;
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

bool writeAllAt(int fd, const char* data, int64_t size, int64_t at)
{
    return whole(data, size, [=](const char* p, size_t n, int64_t done) { return ::pwrite(fd, p, n, off_t(at + done)); });
}

bool readAllAt(int fd, char* data, int64_t size, int64_t at)
{
    return whole(data, size, [=](char* p, size_t n, int64_t done) { return ::pread(fd, p, n, off_t(at + done)); });
}

// The names of descriptors the program already has open.
bool namesOpenDescriptor(const std::string& name)
{
    if (name == "/dev/stdout" || name == "/dev/stderr") return true;
    return name.rfind("/dev/fd/", 0) == 0 || name.rfind("/proc/self/fd/", 0) == 0;
}

// The file a chain of links ends at, whether it exists or not: a link is
// kept, and the file it names is the one written.
std::string linkTarget(const std::string& fileName)
{
    namespace fs = std::filesystem;
    fs::path path = fileName;
    for (int hops = 0; hops < 40; ++hops) {  // the system's own bound on a chain
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(path, ec))) break;
        const fs::path next = fs::read_symlink(path, ec);
        if (ec) break;
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return path.string();
}

unsigned newFilePermissions()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return kNewFileMode & ~mask;
}

// Puts the file back to the old bytes it started with; the best that can be
// done once a write in place has failed.
void restore(int fd, const std::string& old, int64_t oldSize)
{
    const int err = errno;
    writeAllAt(fd, old.data(), int64_t(old.size()), 0);
    while (::ftruncate(fd, off_t(oldSize)) != 0 && errno == EINTR) {
    }
    errno = err;
}

// The line end of the first line of bytes: what a record ends its lines with.
const char* lineEndOf(const std::string& bytes)
{
    const size_t newline = bytes.find('\n');
    return newline != std::string::npos && newline > 0 && bytes[newline - 1] == '\r' ? "\r\n" : "\n";
}

// Appends bytes in one piece: what went into a regular file only in part is
// taken back. false with errno set.
bool appendWhole(int fd, const std::string& bytes)
{
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (writeAll(fd, bytes.data(), int64_t(bytes.size()))) return true;
    const int err = errno;
    if (regular) (void)!::ftruncate(fd, st.st_size);
    errno = err;
    return false;
}

int nonblockingFor(PipeWait wait) { return wait == PipeWait::Never ? O_NONBLOCK : 0; }

} // namespace

FileReplacement::FileReplacement(std::string fileName, PipeWait wait) : name_(std::move(fileName)), target_(name_)
{
    struct stat st {};
    const bool exists = ::stat(target_.c_str(), &st) == 0;
    if (!exists && errno != ENOENT) throw EFCreateError(name_, errno);
    if (exists && S_ISDIR(st.st_mode)) throw EFCreateError(name_, EISDIR);
    if (exists && (!S_ISREG(st.st_mode) || namesOpenDescriptor(target_))) {
        openDirect(S_ISREG(st.st_mode), wait);
        return;
    }

    // A file the user has made read-only stays as it is.
    if (exists && ::access(target_.c_str(), W_OK) != 0) throw EFCreateError(name_, errno);
    target_ = linkTarget(target_);
    permissions_ = exists ? (st.st_mode & 07777) : newFilePermissions();
    // A replacement would leave the file's other names with the old content.
    if ((!exists || st.st_nlink == 1) && openTemporary(exists ? &st : nullptr)) return;

    // The file itself is written.
    if (exists) {
        mode_ = Mode::InPlace;
        fd_ = ::open(target_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    } else {
        mode_ = Mode::NewInPlace;
        fd_ = ::open(target_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, kNewFileMode);
    }
    if (fd_ < 0) throw EFCreateError(name_, errno);
}

// A FIFO or device: what is written goes to it as it comes. A file behind an
// open descriptor (a redirected standard output) goes on at its end, as the
// descriptor would.
void FileReplacement::openDirect(bool regular, PipeWait wait)
{
    mode_ = Mode::Direct;
    const int append = regular ? O_APPEND : 0;
    fd_ = ::open(target_.c_str(), O_WRONLY | append | nonblockingFor(wait) | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) throw EFCreateError(name_, errno);
}

// A temporary file beside the target that can take its place with the old
// file's owner and group; false where there is none.
bool FileReplacement::openTemporary(const struct ::stat* old)
{
    std::string pattern = target_ + ".XXXXXX";
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return false;
    struct stat made {};
    const bool sameOwner = !old || (::fstat(fd, &made) == 0 && made.st_uid == old->st_uid && made.st_gid == old->st_gid);
    if (!sameOwner && ::fchown(fd, old->st_uid, old->st_gid) != 0) {
        ::close(fd);
        ::unlink(pattern.c_str());
        return false;
    }
    mode_ = Mode::Temporary;
    fd_ = fd;
    temporary_ = pattern;
    return true;
}

FileReplacement::~FileReplacement() { discard(); }

void FileReplacement::discard()
{
    if (fd_ < 0) return;
    const int err = errno;
    ::close(fd_);
    fd_ = -1;
    if (mode_ == Mode::Temporary) ::unlink(temporary_.c_str());
    if (mode_ == Mode::NewInPlace) ::unlink(target_.c_str());
    errno = err;
}

void FileReplacement::failWrite()
{
    const int err = errno;
    discard();
    throw EWriteError(name_, err);
}

void FileReplacement::write(const void* data, int64_t size)
{
    if (fd_ < 0) throw EWriteError();
    if (size <= 0) return;
    if (mode_ == Mode::InPlace) {
        try {
            pending_.append(static_cast<const char*>(data), size_t(size));
        } catch (const std::bad_alloc&) {
            errno = ENOMEM;
            failWrite();
        } catch (const std::length_error&) {
            errno = ENOMEM;
            failWrite();
        }
        return;
    }
    if (!writeAll(fd_, data, size)) failWrite();
}

void FileReplacement::commit()
{
    if (fd_ < 0) throw EWriteError();
    switch (mode_) {
    case Mode::Direct: {
        const int fd = std::exchange(fd_, -1);
        if (::close(fd) != 0 && errno != EINTR) throw EWriteError(name_, errno);
        return;
    }
    case Mode::Temporary:
    case Mode::NewInPlace: {
        if (::fchmod(fd_, permissions_) != 0 || ::fsync(fd_) != 0) failWrite();
        const bool closed = ::close(std::exchange(fd_, -1)) == 0;
        if (!closed || (mode_ == Mode::Temporary && ::rename(temporary_.c_str(), target_.c_str()) != 0)) {
            const int err = errno;
            ::unlink(removedWhenDiscarded().c_str());
            throw EWriteError(name_, err);
        }
        return;
    }
    case Mode::InPlace:
        break;
    }

    // In place: the new bytes beyond the old end go first, so that a full
    // disk shows before any old byte is overwritten; the overwritten bytes
    // are kept until the file is safely down.
    struct stat st {};
    if (::fstat(fd_, &st) != 0) failWrite();
    const int64_t oldSize = st.st_size;
    const int64_t newSize = int64_t(pending_.size());
    const int64_t common = std::min(oldSize, newSize);
    std::string old;
    try {
        old.resize(size_t(common));
    } catch (const std::exception&) {
        errno = ENOMEM;
        failWrite();
    }
    if (!readAllAt(fd_, old.data(), common, 0)) failWrite();
    if (newSize > oldSize && !writeAllAt(fd_, pending_.data() + oldSize, newSize - oldSize, oldSize)) {
        restore(fd_, {}, oldSize);
        failWrite();
    }
    if (!writeAllAt(fd_, pending_.data(), common, 0) || (newSize < oldSize && ::ftruncate(fd_, off_t(newSize)) != 0) ||
        ::fsync(fd_) != 0) {
        restore(fd_, old, oldSize);
        failWrite();
    }
    pending_.clear();
    if (::close(std::exchange(fd_, -1)) != 0) throw EWriteError(name_, errno);
}

FileAppend::FileAppend(std::string fileName, PipeWait wait) : name_(std::move(fileName))
{
    const int flags = O_APPEND | O_CREAT | nonblockingFor(wait) | O_NOCTTY | O_CLOEXEC;
    struct stat st {};
    const bool exists = ::stat(name_.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) throw EFCreateError(name_, EISDIR);
    // Read access only to see how a file ends its lines: a FIFO opened for
    // reading as well would not wait for its reader, and lose the records.
    if (!exists || S_ISREG(st.st_mode)) fd_ = ::open(name_.c_str(), O_RDWR | flags, kNewFileMode);
    if (fd_ < 0) fd_ = ::open(name_.c_str(), O_WRONLY | flags, kNewFileMode);
    if (fd_ < 0) throw EFCreateError(name_, errno);
    end_ = textEndOf(fd_);
}

FileAppend::~FileAppend()
{
    if (fd_ >= 0) ::close(fd_);
}

void FileAppend::append(const std::string& record)
{
    if (fd_ < 0) throw EWriteError();
    const bool newLine = std::exchange(end_.unterminated, false);
    if (!appendWhole(fd_, (newLine ? lineEndOf(record) : "") + record)) throw EWriteError(name_, errno);
}

void FileAppend::close()
{
    if (fd_ < 0) return;
    if (::close(std::exchange(fd_, -1)) != 0 && errno != EINTR) throw EWriteError(name_, errno);
}

void writeWholeFile(const std::string& fileName, const void* data, int64_t size)
{
    FileReplacement file(fileName);
    file.write(data, size);
    file.commit();
}

} // namespace vantle

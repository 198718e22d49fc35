#include "platform/filewrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <new>
#include <utility>

#include "platform/errors.h"

namespace vantle {

namespace {

// Moves all size bytes with the call, piece by piece; false on an error.
template <typename Byte, typename Call>
bool whole(Byte* data, int64_t size, Call call)
{
    for (int64_t done = 0; done < size;) {
        const ssize_t n = call(data + done, size_t(std::min<int64_t>(size - done, 1 << 30)), done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

bool writeAll(int fd, const char* data, int64_t size)
{
    return whole(data, size, [fd](const char* p, size_t n, int64_t) { return ::write(fd, p, n); });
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

// A link to a file is kept: the file it names is the one replaced.
std::string resolved(const std::string& fileName)
{
    struct stat link {};
    if (::lstat(fileName.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return fileName;
    char path[PATH_MAX];
    return ::realpath(fileName.c_str(), path) ? std::string(path) : fileName;
}

unsigned newFilePermissions()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Puts the file back to the old bytes it started with; the best that can be
// done once a write in place has failed.
void restore(int fd, const std::string& old, int64_t oldSize)
{
    writeAllAt(fd, old.data(), int64_t(old.size()), 0);
    while (::ftruncate(fd, off_t(oldSize)) != 0 && errno == EINTR) {
    }
}

} // namespace

FileReplacement::FileReplacement(std::string fileName) : target_(std::move(fileName))
{
    struct stat st {};
    const bool exists = ::stat(target_.c_str(), &st) == 0;
    if (!exists && errno != ENOENT) throw EFCreateError(target_);
    if (exists && S_ISDIR(st.st_mode)) throw EFCreateError(target_);
    const bool descriptor = namesOpenDescriptor(target_);
    if (exists && (!S_ISREG(st.st_mode) || descriptor)) {
        // A FIFO or device: what is written goes to it as it comes. A file
        // behind an open descriptor (a redirected standard output) goes on
        // at its end, as the descriptor would.
        mode_ = Mode::Direct;
        const int append = S_ISREG(st.st_mode) ? O_APPEND : 0;
        fd_ = ::open(target_.c_str(), O_WRONLY | append | O_NOCTTY | O_CLOEXEC);
        if (fd_ < 0) throw EFCreateError(target_);
        return;
    }

    // A file the user has made read-only stays as it is.
    if (exists && ::access(target_.c_str(), W_OK) != 0) throw EFCreateError(target_);
    const std::string name = target_;
    if (exists) target_ = resolved(target_);
    permissions_ = exists ? (st.st_mode & 07777) : newFilePermissions();
    std::string pattern = target_ + ".XXXXXX";
    fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ >= 0) {
        mode_ = Mode::Temporary;
        temporary_ = pattern;
        return;
    }

    // No temporary file beside it: the file itself is written.
    if (exists) {
        mode_ = Mode::InPlace;
        fd_ = ::open(target_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    } else {
        mode_ = Mode::NewInPlace;
        fd_ = ::open(target_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
    }
    if (fd_ < 0) throw EFCreateError(name);
}

FileReplacement::~FileReplacement() { discard(); }

void FileReplacement::discard()
{
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
    if (mode_ == Mode::Temporary) ::unlink(temporary_.c_str());
    if (mode_ == Mode::NewInPlace) ::unlink(target_.c_str());
}

void FileReplacement::write(const void* data, int64_t size)
{
    if (fd_ < 0) throw EWriteError();
    if (size <= 0) return;
    if (mode_ == Mode::InPlace) {
        try {
            pending_.append(static_cast<const char*>(data), size_t(size));
        } catch (const std::bad_alloc&) {
            throw EWriteError();
        } catch (const std::length_error&) {
            throw EWriteError();
        }
        return;
    }
    if (!writeAll(fd_, static_cast<const char*>(data), size)) {
        discard();
        throw EWriteError();
    }
}

void FileReplacement::commit()
{
    if (fd_ < 0) throw EWriteError();
    const auto fail = [this] {
        discard();
        throw EWriteError();
    };
    switch (mode_) {
    case Mode::Direct: {
        const int fd = std::exchange(fd_, -1);
        if (::close(fd) != 0 && errno != EINTR) throw EWriteError();
        return;
    }
    case Mode::Temporary:
    case Mode::NewInPlace: {
        if (::fchmod(fd_, permissions_) != 0 || ::fsync(fd_) != 0) fail();
        const bool closed = ::close(std::exchange(fd_, -1)) == 0;
        if (!closed || (mode_ == Mode::Temporary && ::rename(temporary_.c_str(), target_.c_str()) != 0)) {
            ::unlink(removedWhenDiscarded().c_str());
            throw EWriteError();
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
    if (::fstat(fd_, &st) != 0) fail();
    const int64_t oldSize = st.st_size;
    const int64_t newSize = int64_t(pending_.size());
    const int64_t common = std::min(oldSize, newSize);
    std::string old;
    try {
        old.resize(size_t(common));
    } catch (const std::exception&) {
        fail();
    }
    if (!readAllAt(fd_, old.data(), common, 0)) fail();
    if (newSize > oldSize && !writeAllAt(fd_, pending_.data() + oldSize, newSize - oldSize, oldSize)) {
        restore(fd_, {}, oldSize);
        fail();
    }
    if (!writeAllAt(fd_, pending_.data(), common, 0) || (newSize < oldSize && ::ftruncate(fd_, off_t(newSize)) != 0) ||
        ::fsync(fd_) != 0) {
        restore(fd_, old, oldSize);
        fail();
    }
    pending_.clear();
    if (::close(std::exchange(fd_, -1)) != 0) throw EWriteError();
}

void writeWholeFile(const std::string& fileName, const void* data, int64_t size)
{
    FileReplacement file(fileName);
    file.write(data, size);
    file.commit();
}

} // namespace vantle

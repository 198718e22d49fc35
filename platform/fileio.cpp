/*
 * Moves bytes through a descriptor, retrying after signals and, on a non-blocking one, polling
 * until the other end is ready or the patience runs out. Failures are left in errno, which
 * systemReason can put into words.
 */
#include "platform/fileio.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace vantle {

namespace {

// Whether the other end got ready within the patience; false with errno EAGAIN.
bool awaited(int fd, short events)
{
    pollfd ready{fd, events, 0};
    const int waitMs = int(std::chrono::milliseconds(kPipePatience).count());
    int n;
    while ((n = ::poll(&ready, 1, waitMs)) < 0 && errno == EINTR) {
    }
    // A poll that times out sets no errno; a poll that fails keeps its own.
    if (n == 0) errno = EAGAIN;
    return n > 0;
}

} // namespace

bool writeAll(int fd, const void* data, int64_t size)
{
    const char* bytes = static_cast<const char*>(data);
    for (int64_t done = 0; done < size;) {
        const ssize_t n = ::write(fd, bytes + done, size_t(std::min<int64_t>(size - done, 1 << 30)));
        if (n > 0) {
            done += n;
            continue;
        }
        // A write that moves nothing reports no error itself, so one is set before the loop gives
        // up instead of spinning.
        if (n == 0) errno = EIO;
        if (n < 0 && errno == EINTR) continue;
        // Each wait gets the full patience again, so a slow reader that keeps taking bytes is
        // never cut off.
        if (n < 0 && errno == EAGAIN && awaited(fd, POLLOUT)) continue;
        return false;
    }
    return true;
}

ssize_t readSome(int fd, void* buffer, size_t size)
{
    for (;;) {
        const ssize_t n = ::read(fd, buffer, size);
        if (n >= 0) return n;
        if (errno == EINTR) continue;
        if (errno == EAGAIN && awaited(fd, POLLIN)) continue;
        return -1;
    }
}

TextEnd textEndOf(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) return {};
    char tail[65536];
    // Only the last 64 KiB are read; with no line end among them, crlf stays false. Reading by
    // pread leaves the descriptor's position alone.
    const off_t from = std::max<off_t>(0, st.st_size - off_t(sizeof tail));
    const ssize_t n = ::pread(fd, tail, size_t(st.st_size - from), from);
    if (n <= 0) return {};
    const std::string_view text(tail, size_t(n));
    const size_t lastEnd = text.rfind('\n');
    TextEnd end;
    end.unterminated = text.back() != '\n';
    // For "a\r\nb" the last newline is at 2 with a CR at 1: crlf is true, and so is unterminated.
    end.crlf = lastEnd != std::string_view::npos && lastEnd > 0 && text[lastEnd - 1] == '\r';
    return end;
}

std::string systemReason(int err)
{
    switch (err) {
    case ENXIO: return "a pipe with no reader";
    case EAGAIN: return "its reader took nothing for " + std::to_string(kPipePatience.count()) + " seconds";
    default: return std::strerror(err);
    }
}

} // namespace vantle

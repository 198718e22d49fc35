#pragma once
// Reads and writes on a file descriptor. On one opened with O_NONBLOCK (a
// FIFO the window uses), a transfer waits for the other end at most
// kPipePatience at a time, so that a pipe nobody serves never holds the
// program up.
#include <chrono>
#include <cstdint>
#include <string>

#include <sys/types.h>

namespace vantle {

inline constexpr std::chrono::seconds kPipePatience{2};

// All size bytes, or false with errno set (EAGAIN: the reader took nothing
// for kPipePatience).
bool writeAll(int fd, const void* data, int64_t size);

// Some bytes, 0 at the end, or -1 with errno set (EAGAIN: nothing came for
// kPipePatience).
ssize_t readSome(int fd, void* buffer, size_t size);

// How a regular file's text ends, from its last line end.
struct TextEnd {
    bool unterminated = false;  // its last line has no line end
    bool crlf = false;          // its last line end is CR LF
};
TextEnd textEndOf(int fd);

// The system's reason for a failed file operation, in words a user knows.
std::string systemReason(int err);

} // namespace vantle

#pragma once
// A byte stream with a position, as pictures are read from and written to.
#include <cstdint>

namespace vantle {

class Stream {
public:
    virtual ~Stream() = default;
    // Up to count bytes; fewer at the end, never an error.
    virtual int64_t read(void* buffer, int64_t count) = 0;
    // All count bytes, or an error.
    virtual void write(const void* buffer, int64_t count) = 0;
    virtual int64_t position() const = 0;
    virtual void setPosition(int64_t position) = 0;
    virtual int64_t size() const = 0;
};

} // namespace vantle

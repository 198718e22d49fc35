/*
 * Keeps a stream's bytes in one vector, with a position that may lie past the end. Reading there
 * gives nothing, while writing first enlarges the vector, whose new bytes are zero. Growth by
 * write and by setSize goes through grow, which reports lack of memory as EStreamError.
 */
#include "platform/memorystream.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/errors.h"
#include "platform/filewrite.h"

namespace vantle {

int64_t MemoryStream::read(void* buffer, int64_t count)
{
    // With size 10 and position 8, a request for 5 gives 2; a position past the end or a negative
    // count gives 0.
    const int64_t n = std::clamp<int64_t>(size() - position_, 0, std::max<int64_t>(count, 0));
    if (n > 0) std::memcpy(buffer, bytes_.data() + position_, size_t(n));
    position_ += n;
    return n;
}

void MemoryStream::write(const void* buffer, int64_t count)
{
    if (count <= 0) return;
    if (position_ + count > size()) grow(position_ + count);
    std::memcpy(bytes_.data() + position_, buffer, size_t(count));
    position_ += count;
}

void MemoryStream::setPosition(int64_t position)
{
    position_ = std::max<int64_t>(position, 0);
}

void MemoryStream::setSize(int64_t size)
{
    size = std::max<int64_t>(size, 0);
    if (size > this->size())
        grow(size);
    else
        bytes_.resize(size_t(size));
    // Shrinking from 10 to 4 with the position at 7 moves it to 4.
    position_ = std::min(position_, size);
}

void MemoryStream::grow(int64_t size)
{
    try {
        bytes_.resize(size_t(size));
    } catch (const std::bad_alloc&) {
        throw EStreamError("Out of memory while expanding memory stream");
    } catch (const std::length_error&) {
        throw EStreamError("Out of memory while expanding memory stream");
    }
}

void MemoryStream::saveToFile(const std::string& fileName) const
{
    writeWholeFile(fileName, bytes_.data(), size());
}

} // namespace vantle

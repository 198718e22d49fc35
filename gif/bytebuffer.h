#pragma once
// Bytes held as a chain of chunks of at most 255 bytes, one chunk per data
// sub-block of a GIF file. A buffer is filled (AddByte and a final Flush, or
// AddChunk) and afterwards read (GetChunk, or StartReading and ReadByte).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vantle {

class TByteBuffer {
public:
    static constexpr int32_t kChunkSize = 255;

    int32_t Size() const { return size_; }
    int32_t CurrentCount() const { return currentCount_; }

    // The 256th byte of a chunk starts the next one.
    void AddByte(uint8_t value)
    {
        if (currentCount_ == kChunkSize) StartNextChunk();
        current_[size_t(currentCount_++)] = char(value);
        ++size_;
    }
    // The bytes in order, as AddByte would take them one by one.
    void AddBytes(const uint8_t* bytes, int32_t count)
    {
        if (currentCount_ + count <= kChunkSize) [[likely]] {
            for (int32_t k = 0; k < count; ++k) current_[size_t(currentCount_ + k)] = char(bytes[k]);
            currentCount_ += count;
            size_ += count;
        } else {
            for (int32_t k = 0; k < count; ++k) AddByte(bytes[k]);
        }
    }
    // A finished chunk of 1 to 255 bytes, as read from a file; others are a range error.
    void AddChunk(std::string text);
    void Clear();
    // Takes back the last byte that AddByte appended.
    void RemoveLast();
    // Closes the chunk being filled; called once, when filling is finished.
    void Flush();

    // The first byte of the last finished chunk, or of the chunk being filled.
    uint8_t FirstByte() const;
    // The last byte of the chunk being filled.
    uint8_t LastByte() const;
    // Chunks are numbered from 1; others raise the list's index error.
    const std::string& GetChunk(int32_t number) const;
    int32_t ChunkCount() const { return int32_t(chunks_.size()); }

    void StartReading();
    // The next byte in chunk order; past the last chunk the list's index error,
    // which tells a reader that the data has run out.
    uint8_t ReadByte();

private:
    void StartNextChunk();

    int32_t size_ = 0;
    std::vector<std::string> chunks_;
    std::array<char, kChunkSize> current_{};  // the chunk being filled: its first currentCount_ bytes
    int32_t currentCount_ = 0;
    int32_t readChunk_ = 0;
    int32_t readPos_ = 0;
};

} // namespace vantle

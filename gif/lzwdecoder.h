#pragma once
// The LZW decompression of one image's data into its rows. Codes are read
// least significant bit first across the chunks of the data, which run on as
// one byte sequence; widths grow from the minimum code size + 1 to 12 bits.
#include <array>
#include <cstdint>

#include "gif/bytearrays.h"
#include "gif/bytebuffer.h"

namespace vantle {

class TGifSubImage;

// Codes of a given width from the chunks of a buffer, kNoMoreData once the
// bits left are fewer than the width.
class LzwCodeReader {
public:
    static constexpr int32_t kNoMoreData = -1;

    explicit LzwCodeReader(const TByteBuffer& data) : data_(data) {}

    int32_t Read(uint32_t width)
    {
        if (bitCount_ < width) [[unlikely]] {
            Refill();
            if (bitCount_ < width) return kNoMoreData;
        }
        const auto code = int32_t(bits_ & ((uint64_t(1) << width) - 1));
        bits_ >>= width;
        bitCount_ -= width;
        return code;
    }

private:
    void Refill();
    bool NextChunk();

    const TByteBuffer& data_;
    int32_t chunk_ = 0;  // number of the chunk being read, from 1
    const uint8_t* next_ = nullptr;
    const uint8_t* end_ = nullptr;
    uint64_t bits_ = 0;
    uint32_t bitCount_ = 0;
};

// Collects decoded pixels into the row buffer and hands every completed row
// to the image: progress for tall images, a message pump, the row copied
// into Pixels, then the next row in plain or interlaced order.
class LzwRowWriter {
public:
    explicit LzwRowWriter(TGifSubImage& image);

    // Room for count pixels in the current row, or nullptr when they would
    // not fit; Commit(count) then accepts the pixels written there.
    uint8_t* Room(int32_t count) { return count <= width_ - column_ ? rowData_ + column_ : nullptr; }
    void Commit(int32_t count)
    {
        column_ += count;
        if (column_ == width_) CompleteRow();
    }
    // Pixels that may run over into the following rows.
    void Put(const uint8_t* pixels, int32_t count);

private:
    void CompleteRow();

    TGifSubImage& image_;
    TBigByteArray rowBuffer_;
    uint8_t* rowData_;
    int32_t width_;
    int32_t height_;
    int32_t column_ = 0;  // from 0
    int32_t row_ = 0;     // from 0
    int32_t pass_ = 1;
};

// One call's decoding state: the dictionary and the output stack live here.
class LzwDecoder {
public:
    explicit LzwDecoder(TGifSubImage& image);
    void Run();

private:
    static constexpr int32_t kTableSize = 4096;

    // The per-code steps, kept inline in the loop.
    void Clear();
    void StartAfterClear(int32_t code);
    [[gnu::always_inline]] void Add(uint16_t prefix, uint16_t firstPixel);
    [[gnu::always_inline]] void Emit(int32_t code);

    LzwCodeReader reader_;
    LzwRowWriter rows_;
    uint32_t codeSize_;
    int32_t clearCode_;
    int32_t endCode_;
    int32_t highestLiteral_;
    uint32_t codeWidth_ = 0;
    int32_t nextCode_ = 0;
    int32_t limit_ = 0;
    int32_t oldCode_ = 0;
    std::array<uint16_t, kTableSize> prefix_;
    std::array<uint8_t, kTableSize> suffix_;
    std::array<uint16_t, kTableSize> first_;   // the literal that starts the code's string
    std::array<uint16_t, kTableSize> length_;  // pixels in the code's string
    std::array<uint8_t, kTableSize> stack_;
};

} // namespace vantle

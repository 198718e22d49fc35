#pragma once
// The LZW compression of GIF image data: codes from the minimum code size + 1
// up to 12 bits, a clear code the moment the table is full, least significant
// bit first, in chunks of 255 bytes.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "gif/bytearrays.h"
#include "gif/bytebuffer.h"
#include "platform/errors.h"

namespace vantle {

// The pixels row after row, in interlaced row order when asked.
std::unique_ptr<TBigByteArray> SerializePixels(const TByteArray2D& pixels, bool interlaced);

// The string table. Entry k stands for the string of code Prefix[k] followed
// by the pixel Suffix[k]; every (prefix, pixel) pair is entered at most once,
// so an index beside the arrays finds an entry without a search. For few
// pixel values a direct table of (code, pixel) that also links each entry
// to the one that adds the same pixel once more, so runs go two pixels a
// step; for many, a direct table of the one-pixel codes and a 32 KB hash.
class TCodeTable {
public:
    static constexpr int32_t kSize = 4096;

    std::array<uint16_t, kSize> Suffix{};
    std::array<uint16_t, kSize> Prefix{};
    uint8_t CodeSize = 0;  // width of the next code to be written
    bool IsFull = false;   // code 4095 has been given out
    uint16_t FirstFree = 0;
    uint16_t NextCode = 0;

    // Empties the table for codes of initialWidth (1 to 12) bits.
    void Reset(uint8_t initialWidth);
    // Once per code written: kept inline in the encoder's loop.
    [[gnu::always_inline]] void Add(uint16_t prefixCode, uint16_t suffixPixel)
    {
        if (NextCode >= kSize || prefixCode >= kSize || suffixPixel >= rootCount_) [[unlikely]] throw ERangeError();
        Suffix[NextCode] = suffixPixel;
        Prefix[NextCode] = prefixCode;
        if (!hashed_) {
            links_[childIndex(prefixCode, suffixPixel)] = NextCode;
            // An entry that repeats the last pixel of its prefix is two steps from the prefix's prefix.
            if (prefixCode >= FirstFree && Suffix[prefixCode] == suffixPixel)
                links_[childIndex(Prefix[prefixCode], suffixPixel)] |= uint32_t(NextCode) << 16;
        } else if (prefixCode < rootCount_) {
            rootChildren_[childIndex(prefixCode, suffixPixel)] = NextCode;
        } else {
            hash_[freeSlot(prefixCode, suffixPixel)] = hashKey(prefixCode, suffixPixel) << 12 | NextCode;
        }
        ++NextCode;
        if (NextCode == kSize)
            IsFull = true;
        else if (NextCode > (1 << CodeSize))
            ++CodeSize;
    }
    // The entry for code followed by the last byte of scratch; on success
    // code and foundCode become it.
    bool Find(const TByteBuffer& scratch, uint16_t& code, uint16_t& foundCode) const;
    // The entry for code followed by pixel, or 0 when there is none.
    uint16_t EntryFor(uint16_t code, uint16_t pixel) const { return uint16_t(Links(code, pixel)); }
    // In the low 16 bits EntryFor(code, pixel); in the high 16 bits, when
    // known, the entry for code followed by pixel twice, or 0.
    [[gnu::always_inline]] uint32_t Links(uint16_t code, uint16_t pixel) const
    {
        if (code >= kSize || pixel >= rootCount_) [[unlikely]] return 0;
        if (!hashed_) return links_[childIndex(code, pixel)];
        if (code < rootCount_) return rootChildren_[childIndex(code, pixel)];
        const uint32_t key = hashKey(code, pixel);
        for (uint32_t slot = firstSlot(key);; slot = (slot + 1) & kSlotMask) {
            const uint32_t e = hash_[slot];
            if (e >> 12 == key) return e & 0xFFF;
            if (e == kEmptySlot) return 0;
        }
    }

private:
    static constexpr uint8_t kMaxDirectRootBits = 4;  // a direct table of 4096 x 16 entries
    static constexpr uint32_t kSlotBits = 13;
    static constexpr uint32_t kSlotMask = (1u << kSlotBits) - 1;
    static constexpr uint32_t kEmptySlot = 0xFFFFFFFF;  // no entry has prefix 4095 with code 4095

    // One array of codes per pixel value: runs of one colour stay in one array.
    size_t childIndex(uint16_t code, uint16_t pixel) const { return size_t(pixel) << codeBits_ | code; }
    static uint32_t hashKey(uint16_t code, uint16_t pixel) { return uint32_t(code) << 8 | pixel; }
    static uint32_t firstSlot(uint32_t key) { return uint32_t((key * 0x9E3779B97F4A7C15u) >> (64 - kSlotBits)); }
    uint32_t freeSlot(uint16_t code, uint16_t pixel) const
    {
        uint32_t slot = firstSlot(hashKey(code, pixel));
        while (hash_[slot] != kEmptySlot) slot = (slot + 1) & kSlotMask;
        return slot;
    }

    uint16_t rootCount_ = 0;  // pixel values a string can hold: at most 256
    uint8_t rootBits_ = 0;
    bool hashed_ = false;
    uint8_t codeBits_ = 0;               // codes per pixel value in the direct tables
    std::vector<uint32_t> links_;        // Links of (code, pixel), by pixel then code
    std::vector<uint16_t> rootChildren_;  // when hashed: the entry for (root code, pixel)
    std::vector<uint32_t> hash_;         // when hashed: (code << 8 | pixel) << 12 | entry, open addressing
};

// Packs codes of changing width into bytes, the oldest bit lowest. Whole
// bytes go to Output four at a time; Finish writes the rest.
class TEncodedBytes {
public:
    std::unique_ptr<TByteBuffer> Output = std::make_unique<TByteBuffer>();
    uint8_t BitCount = 0;  // 0 to 31 between calls
    uint64_t BitBuffer = 0;

    void AddCode(uint16_t code, uint8_t width)
    {
        BitBuffer |= uint64_t(code) << BitCount;
        BitCount += width;
        if (BitCount >= 32) {
            const uint8_t bytes[4] = {uint8_t(BitBuffer), uint8_t(BitBuffer >> 8), uint8_t(BitBuffer >> 16),
                                      uint8_t(BitBuffer >> 24)};
            Output->AddBytes(bytes, 4);
            BitBuffer >>= 32;
            BitCount -= 32;
        }
    }
    // The last code, the bits left over, and the last chunk closed.
    void Finish(uint16_t code, uint8_t width);
};

// The LZW stream of the pixels (at least one, each below 2^minCodeSize).
// Reports 0 first, the position reached at every table reset, 1 at the end.
std::unique_ptr<TByteBuffer> EncodePixels(const TBigByteArray& pixels, uint8_t minCodeSize);

} // namespace vantle

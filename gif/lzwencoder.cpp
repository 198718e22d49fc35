/*
 * Turns a picture's pixels into the LZW code stream of a GIF image. Encode passes the pixel
 * matrix, or a copy reordered for interlacing, to EncodePixels. That loop follows the longest
 * known string through TCodeTable's links, writes its code through TEncodedBytes, then enters the
 * string plus the next pixel as a new entry. Table and packer last for one call, and codes take
 * the width the table has at that moment.
 */
#include "gif/lzwencoder.h"

#include <algorithm>
#include <cstring>

#include "gif/gifmodel.h"
#include "gif/interlace.h"
#include "gif/progress.h"
#include "platform/errors.h"

namespace vantle {

std::unique_ptr<TBigByteArray> SerializePixels(const TByteArray2D& pixels, bool interlaced)
{
    auto stream = std::make_unique<TBigByteArray>(pixels.Bytes().Count());
    if (stream->Count() == 0) return stream;
    if (!interlaced) {
        std::memcpy(stream->Data(), pixels.Bytes().Data(), size_t(stream->Count()));
        return stream;
    }
    const int32_t columns = pixels.Columns();
    int32_t row = 0;
    int32_t pass = 1;
    for (int32_t k = 0; k < pixels.Rows(); ++k) {
        std::memcpy(stream->Data() + size_t(k) * size_t(columns), pixels.RowData(row + 1), size_t(columns));
        row = NextInterlacedRow(row, pixels.Rows(), pass);
    }
    return stream;
}

void TCodeTable::Reset(uint8_t initialWidth)
{
    if (initialWidth < 1 || initialWidth > 12) throw ERangeError();
    const uint8_t rootBits = std::min<uint8_t>(initialWidth - 1, 8);
    const bool sameLayout = rootBits == rootBits_ && (!links_.empty() || !rootChildren_.empty());
    rootBits_ = rootBits;
    rootCount_ = uint16_t(1 << rootBits);
    hashed_ = rootBits > kMaxDirectRootBits;
    codeBits_ = hashed_ ? rootBits : 12;
    const size_t direct = size_t(rootCount_) << codeBits_;
    if (hashed_) {
        hash_.assign(size_t(1) << kSlotBits, kEmptySlot);
        if (!sameLayout) rootChildren_.assign(direct, 0);
        // Only the cells of the old entries are cleared, so this must run while Prefix, Suffix,
        // FirstFree and NextCode still describe them.
        for (uint16_t k = FirstFree; sameLayout && k < NextCode; ++k)
            if (Prefix[k] < rootCount_) rootChildren_[childIndex(Prefix[k], Suffix[k])] = 0;
    } else {
        if (!sameLayout) links_.assign(direct, 0);
        // A two-pixel link shares its cell with the entry for the first of those pixels, so it is
        // wiped along with it.
        for (uint16_t k = FirstFree; sameLayout && k < NextCode; ++k) links_[childIndex(Prefix[k], Suffix[k])] = 0;
    }
    Suffix.fill(0);
    Prefix.fill(0);
    CodeSize = initialWidth;
    // The clear and end codes follow the roots: width 9 gives 256 and 257, so entries start at
    // 258.
    FirstFree = NextCode = uint16_t((1 << (initialWidth - 1)) + 2);
    IsFull = false;
}

bool TCodeTable::Find(const TByteBuffer& scratch, uint16_t& code, uint16_t& foundCode) const
{
    const uint16_t entry = EntryFor(code, scratch.LastByte());
    if (entry == 0) return false;
    code = foundCode = entry;
    return true;
}

void TEncodedBytes::Finish(uint16_t code, uint8_t width)
{
    AddCode(code, width);
    // With 11 bits left, two bytes go out, the second holding 3 bits with zeros above.
    for (; BitCount > 0; BitCount = BitCount > 8 ? BitCount - 8 : 0) {
        Output->AddByte(uint8_t(BitBuffer));
        BitBuffer >>= 8;
    }
    Output->Flush();
}

namespace {

// A pixel at or above the clear code would be written as a control code.
void checkPixelRange(const TBigByteArray& pixels, uint8_t minCodeSize)
{
    if (minCodeSize > 11) throw ERangeError();
    if (minCodeSize >= 8) return;
    const uint8_t* p = pixels.Data();
    const size_t n = size_t(pixels.Count());
    uint64_t bits = 0;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t word;
        std::memcpy(&word, p + i, 8);
        bits |= word;
    }
    for (; i < n; ++i) bits |= p[i];
    // For code size 4 each byte of the mask is 0xF0, so one test finds a pixel of 16 or more.
    const uint64_t highBits = 0x0101010101010101u * uint8_t(0xFF << minCodeSize);
    if (bits & highBits) throw ERangeError();
}

} // namespace

std::unique_ptr<TByteBuffer> EncodePixels(const TBigByteArray& pixels, uint8_t minCodeSize)
{
    checkPixelRange(pixels, minCodeSize);
    const int32_t n = pixels.Count();
    const uint8_t* px = pixels.Data();
    const uint16_t clearCode = uint16_t(1 << minCodeSize);
    const uint16_t endCode = clearCode + 1;
    const uint8_t initialWidth = minCodeSize + 1;

    TCodeTable table;
    table.Reset(initialWidth);
    TEncodedBytes packer;
    packer.AddCode(clearCode, table.CodeSize);
    uint16_t out = pixels.GetValue(1);
    packer.AddCode(out, table.CodeSize);
    int32_t i = 2;  // the next pixel, from 1
    ProgressCallback(0.0f);
    while (i <= n) {
        const uint16_t lead = px[i - 1];
        ++i;
        // The entry exists before the next code is written, one step earlier than in a decoder, so
        // Add widens the codes one entry late to match.
        table.Add(out, lead);
        uint16_t cur = lead;
        while (i <= n) {
            const uint8_t pixel = px[i - 1];
            const uint32_t links = table.Links(cur, pixel);
            if (links == 0) break;
            // The upper half is zero when the table is hashed; px[i] is the pixel after this one,
            // hence the test i < n.
            if (links >> 16 != 0 && i < n && px[i] == pixel) {
                cur = uint16_t(links >> 16);  // two equal pixels in one step
                i += 2;
            } else {
                cur = uint16_t(links);
                ++i;
            }
        }
        out = cur;
        packer.AddCode(out, table.CodeSize);
        // The next Add would throw on a full table; with no pixels left, the end code follows
        // without a clear.
        if (table.IsFull && i <= n) {
            packer.AddCode(clearCode, table.CodeSize);
            table.Reset(initialWidth);
            out = px[i - 1];
            packer.AddCode(out, table.CodeSize);
            ++i;
            ProgressCallback(ProgressFraction(i, n));
        }
    }
    packer.Finish(endCode, table.CodeSize);
    ProgressCallback(1.0f);
    // A member is not moved implicitly on return, and a unique_ptr cannot be copied.
    return std::move(packer.Output);
}

void TGifSubImage::Encode()
{
    if (!Pixels) throw EIndexOutOfBounds();
    // Rows in file order are the matrix itself; only interlacing needs a copy.
    if (!Interlaced) {
        EncodedData = EncodePixels(Pixels->Bytes(), MinCodeSize);
        return;
    }
    const auto stream = SerializePixels(*Pixels, true);
    EncodedData = EncodePixels(*stream, MinCodeSize);
}

} // namespace vantle

#include "gif/lzwdecoder.h"

#include <algorithm>
#include <cstring>

#include "gif/gifexception.h"
#include "gif/gifmodel.h"
#include "gif/interlace.h"
#include "gif/progress.h"
#include "platform/application.h"

namespace vantle {

// Eight bytes at a time inside a chunk: bits above the count are the bytes
// that follow, which the next refill puts in the same places again.
void LzwCodeReader::Refill()
{
    if (end_ - next_ >= 8) {
        uint64_t word;
        std::memcpy(&word, next_, 8);  // x86 only: little-endian
        bits_ |= word << bitCount_;
        const uint32_t bytes = (63 - bitCount_) / 8;
        next_ += bytes;
        bitCount_ += 8 * bytes;
        return;
    }
    while (bitCount_ <= 56) {
        if (next_ == end_ && !NextChunk()) return;
        bits_ |= uint64_t(*next_++) << bitCount_;
        bitCount_ += 8;
    }
}

bool LzwCodeReader::NextChunk()
{
    if (chunk_ >= data_.ChunkCount()) return false;
    const std::string& chunk = data_.GetChunk(++chunk_);
    next_ = reinterpret_cast<const uint8_t*>(chunk.data());
    end_ = next_ + chunk.size();
    return true;
}

LzwRowWriter::LzwRowWriter(TGifSubImage& image)
    : image_(image), rowBuffer_(image.Width), rowData_(rowBuffer_.Data()), width_(image.Width), height_(image.Height)
{
}

void LzwRowWriter::Put(const uint8_t* pixels, int32_t count)
{
    while (count > 0) {
        if (width_ == 0) throw EIndexOutOfBounds();
        const int32_t n = std::min(count, width_ - column_);
        std::memcpy(rowData_ + column_, pixels, size_t(n));
        pixels += n;
        count -= n;
        Commit(n);
    }
}

void LzwRowWriter::CompleteRow()
{
    if (height_ > 200) ProgressCallback(ProgressFraction(row_ + 1, height_));
    Application::instance().processMessages();
    image_.Pixels->SetRow(row_ + 1, rowBuffer_);
    row_ = image_.Interlaced ? NextInterlacedRow(row_, height_, pass_) : row_ + 1;
    column_ = 0;
}

LzwDecoder::LzwDecoder(TGifSubImage& image)
    : reader_(*image.EncodedData),
      rows_(image),
      codeSize_(image.MinCodeSize),
      clearCode_(1 << codeSize_),
      endCode_(clearCode_ + 1),
      highestLiteral_(clearCode_ - 1)
{
    for (int32_t literal = 0; literal <= highestLiteral_; ++literal) {
        first_[size_t(literal)] = uint16_t(literal);
        length_[size_t(literal)] = 1;
    }
    Clear();
}

void LzwDecoder::Clear()
{
    codeWidth_ = codeSize_ + 1;
    nextCode_ = endCode_ + 1;
    limit_ = 1 << codeWidth_;
}

// Data that does not start with a clear code is read as if it did.
void LzwDecoder::Run()
{
    int32_t code = reader_.Read(codeWidth_);
    if (code == LzwCodeReader::kNoMoreData) return;
    if (code != clearCode_ && code != endCode_) {
        StartAfterClear(code);
        code = reader_.Read(codeWidth_);
    }
    while (code != endCode_ && code != LzwCodeReader::kNoMoreData) {
        if (code == clearCode_) {
            Clear();
            do code = reader_.Read(codeWidth_);
            while (code == clearCode_);
            // Encoders may close the data with a clear code before the end code.
            if (code == LzwCodeReader::kNoMoreData || code == endCode_) return;
            StartAfterClear(code);
        } else if (code < nextCode_) {
            Emit(code);
            Add(uint16_t(oldCode_), first_[size_t(code)]);
            oldCode_ = code;
        } else if (code == nextCode_) {
            Add(uint16_t(oldCode_), first_[size_t(oldCode_)]);
            Emit(code);
            oldCode_ = code;
        } else {
            throw EGifException("Bad code");
        }
        code = reader_.Read(codeWidth_);
    }
}

// A code beyond the dictionary here stands for pixel 0.
void LzwDecoder::StartAfterClear(int32_t code)
{
    if (code >= nextCode_) code = 0;
    Emit(code);
    oldCode_ = code;
}

// A full dictionary stops growing: the codes stay 12 bits wide and the
// entries they name stay valid until the encoder chooses to clear.
inline void LzwDecoder::Add(uint16_t prefix, uint16_t firstPixel)
{
    if (nextCode_ == kTableSize) return;
    const auto entry = size_t(nextCode_);
    prefix_[entry] = prefix;
    suffix_[entry] = uint8_t(firstPixel);
    first_[entry] = first_[prefix];
    length_[entry] = uint16_t(length_[prefix] + 1);
    ++nextCode_;
    if (nextCode_ >= limit_ && codeWidth_ < 12) {
        limit_ *= 2;
        ++codeWidth_;
    }
}

// The string is written from its last pixel back to its first, straight into
// the row when it fits there.
inline void LzwDecoder::Emit(int32_t code)
{
    // Only a code size of 9 has literals that are no pixel value.
    if (first_[size_t(code)] > 255) throw ERangeError();
    const int32_t count = length_[size_t(code)];
    uint8_t* room = rows_.Room(count);
    uint8_t* out = (room ? room : stack_.data()) + count - 1;
    while (code > highestLiteral_) {
        *out-- = suffix_[size_t(code)];
        code = prefix_[size_t(code)];
    }
    *out = uint8_t(code);
    if (room)
        rows_.Commit(count);
    else
        rows_.Put(stack_.data(), count);
}

void TGifSubImage::Decode()
{
    if (MinCodeSize < 2 || MinCodeSize > 9) throw EGifException("Bad code Size");
    EncodedData->StartReading();  // data without any chunk: the list's index error
    LzwDecoder decoder(*this);
    decoder.Run();
}

} // namespace vantle

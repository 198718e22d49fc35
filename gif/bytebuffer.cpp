/*
 * Fills, trims and reads back the chunk chain. New bytes gather in current_ and move to chunks_
 * when more arrive than it holds or on Flush, while size_ counts both; reading walks the finished
 * chunks alone, so bytes not yet flushed are not seen.
 */
#include "gif/bytebuffer.h"

#include "platform/errors.h"

namespace vantle {

void TByteBuffer::StartNextChunk()
{
    chunks_.emplace_back(current_.data(), size_t(currentCount_));
    currentCount_ = 0;
}

void TByteBuffer::AddChunk(std::string text)
{
    if (text.empty() || text.size() > size_t(kChunkSize)) throw ERangeError();
    size_ += int32_t(text.size());
    chunks_.push_back(std::move(text));
}

void TByteBuffer::Clear()
{
    chunks_.clear();
    currentCount_ = 0;
    size_ = 0;
}

void TByteBuffer::RemoveLast()
{
    // With nothing in the chunk being filled, the last finished one is reopened; finished chunks
    // hold at least one byte, so the count can then drop by one.
    if (currentCount_ == 0) {
        if (chunks_.empty()) throw EListError(-1);
        const std::string& last = chunks_.back();
        currentCount_ = int32_t(last.size());
        last.copy(current_.data(), last.size());
        chunks_.pop_back();
    }
    --currentCount_;
    --size_;
}

void TByteBuffer::Flush()
{
    // currentCount_ is left as it is, so LastByte still works afterwards, but a second call would
    // append the same chunk again.
    if (currentCount_ > 0) chunks_.emplace_back(current_.data(), size_t(currentCount_));
}

uint8_t TByteBuffer::FirstByte() const
{
    if (!chunks_.empty()) return uint8_t(chunks_.back().front());
    if (currentCount_ == 0) throw ERangeError();
    return uint8_t(current_[0]);
}

uint8_t TByteBuffer::LastByte() const
{
    if (currentCount_ == 0) throw ERangeError();
    return uint8_t(current_[size_t(currentCount_ - 1)]);
}

const std::string& TByteBuffer::GetChunk(int32_t number) const
{
    if (number < 1 || number > ChunkCount()) throw EListError(number - 1);
    return chunks_[size_t(number - 1)];
}

void TByteBuffer::StartReading()
{
    readChunk_ = 1;
    readPos_ = 1;
    // Called for its index test: a buffer without finished chunks raises the error here.
    GetChunk(readChunk_);
}

uint8_t TByteBuffer::ReadByte()
{
    if (readPos_ > int32_t(GetChunk(readChunk_).size())) {
        ++readChunk_;
        readPos_ = 1;
    }
    return uint8_t(GetChunk(readChunk_)[size_t(readPos_++ - 1)]);
}

} // namespace vantle

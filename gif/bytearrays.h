#pragma once
// The pixel containers of the GIF code: a fixed-length byte array and a
// row-major byte matrix on top of it, both indexed from 1 and bounds-tested.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "platform/errors.h"

namespace vantle {

struct EIndexOutOfBounds : Exception {
    EIndexOutOfBounds() : Exception("Dynamic array index out of bounds") {}
};

struct ENotEnoughMemory : Exception {
    explicit ENotEnoughMemory(int32_t count);
};

class TBigByteArray {
public:
    // The bytes start as 0.
    explicit TBigByteArray(int32_t count);
    TBigByteArray(const TBigByteArray&) = delete;
    TBigByteArray& operator=(const TBigByteArray&) = delete;

    int32_t Count() const { return count_; }
    uint8_t* Data() { return data_.get(); }
    const uint8_t* Data() const { return data_.get(); }

    uint8_t GetValue(int32_t index) const { return data_[offset(index)]; }
    void SetValue(int32_t index, uint8_t value) { data_[offset(index)] = value; }

private:
    size_t offset(int32_t index) const
    {
        if (index < 1 || index > count_) throw EIndexOutOfBounds();
        return size_t(index - 1);
    }
    struct Free {
        void operator()(uint8_t* p) const { std::free(p); }
    };
    int32_t count_;
    std::unique_ptr<uint8_t[], Free> data_;
};

class TByteArray2D {
public:
    TByteArray2D(int32_t columns, int32_t rows);

    int32_t Columns() const { return columns_; }
    int32_t Rows() const { return rows_; }
    TBigByteArray& Bytes() { return *bytes_; }
    const TBigByteArray& Bytes() const { return *bytes_; }

    // Only the flat index (Row - 1) * Columns + Column is tested, so column 0
    // of a row is the last element of the row before it.
    uint8_t GetValue(int32_t column, int32_t row) const { return bytes_->GetValue(flatIndex(column, row)); }
    void SetValue(int32_t column, int32_t row, uint8_t value) { bytes_->SetValue(flatIndex(column, row), value); }

    // A copy of the row, the caller's from then on.
    std::unique_ptr<TBigByteArray> GetRow(int32_t row) const;
    void SetRow(int32_t row, const TBigByteArray& rowArray);
    // The first byte of a row, for loops that fill whole rows.
    uint8_t* RowData(int32_t row);
    const uint8_t* RowData(int32_t row) const;

private:
    int32_t flatIndex(int32_t column, int32_t row) const;
    int32_t rowOffset(int32_t row) const;

    std::unique_ptr<TBigByteArray> bytes_;
    int32_t columns_;
    int32_t rows_;
};

} // namespace vantle

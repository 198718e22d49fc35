/*
 * Allocates zeroed byte storage and lays a row-major matrix over it. Single elements go through
 * flatIndex and the array's own bounds test, whole rows through rowOffset, which tests the row and
 * yields a zero-based offset for memcpy or a raw pointer.
 */
#include "gif/bytearrays.h"

#include <cstring>
#include <string>

#include "platform/checked.h"

namespace vantle {

ENotEnoughMemory::ENotEnoughMemory(int32_t count)
    : Exception("error in TBigByteArray.create: Not enough contiguous memory available\r\n requested memory block: " +
                std::to_string(count) + " bytes")
{
}

TBigByteArray::TBigByteArray(int32_t count) : count_(count)
{
    if (count < 0) throw ENotEnoughMemory(count);
    // An empty array keeps a null pointer, which is why the row copies below skip memcpy when
    // there are no columns.
    if (count == 0) return;
    data_.reset(static_cast<uint8_t*>(std::calloc(size_t(count), 1)));
    if (!data_) throw ENotEnoughMemory(count);
}

static int32_t elementCount(int32_t columns, int32_t rows)
{
    // Tested one by one because two negative counts would multiply to a positive size.
    if (columns < 0 || rows < 0) throw ERangeError();
    return checkedMul(columns, rows);
}

TByteArray2D::TByteArray2D(int32_t columns, int32_t rows)
    : bytes_(std::make_unique<TBigByteArray>(elementCount(columns, rows))), columns_(columns), rows_(rows)
{
}

int32_t TByteArray2D::flatIndex(int32_t column, int32_t row) const
{
    // With 4 columns, column 3 of row 2 gives (2 - 1) * 4 + 3 = 7, counted from 1.
    return checkedAdd(checkedMul(checkedSub(row, 1), columns_), column);
}

int32_t TByteArray2D::rowOffset(int32_t row) const
{
    if (row < 1 || row > rows_) throw EIndexOutOfBounds();
    // Cannot overflow: the result is at most columns * rows, which elementCount has already
    // checked.
    return (row - 1) * columns_;
}

std::unique_ptr<TBigByteArray> TByteArray2D::GetRow(int32_t row) const
{
    const int32_t offset = rowOffset(row);
    auto copy = std::make_unique<TBigByteArray>(columns_);
    if (columns_ > 0) std::memcpy(copy->Data(), bytes_->Data() + offset, size_t(columns_));
    return copy;
}

void TByteArray2D::SetRow(int32_t row, const TBigByteArray& rowArray)
{
    const int32_t offset = rowOffset(row);
    if (rowArray.Count() != columns_) throw Exception("Row doesn't have equal number of elements as Matrix row");
    if (columns_ > 0) std::memcpy(bytes_->Data() + offset, rowArray.Data(), size_t(columns_));
}

uint8_t* TByteArray2D::RowData(int32_t row)
{
    const int32_t offset = rowOffset(row);
    return bytes_->Data() + offset;
}

const uint8_t* TByteArray2D::RowData(int32_t row) const
{
    const int32_t offset = rowOffset(row);
    return bytes_->Data() + offset;
}

} // namespace vantle

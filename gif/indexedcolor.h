#pragma once
// Reduction of a bitmap to a colour table and one colour index per pixel.
// The table lists the colours in the order they first occur, rows from the
// top, each row from the left, and is rounded up to a GIF table size.
#include <cstdint>
#include <memory>
#include <span>

#include "gif/bytearrays.h"
#include "gif/colortable.h"
#include "platform/bitmap.h"
#include "platform/checked.h"

namespace vantle {

inline constexpr const char* kDeepBitmapWarning =
    "Warning: the bitmap color depth is more than 8 bits per pixel\r\n"
    "This is now converted to 8 bits per pixel";

struct TIndexedPicture {
    std::unique_ptr<TColorTable> ColorTable;
    std::unique_ptr<TByteArray2D> Pixels;
};

using TPaletteEntries = FixedArray<PaletteEntry, 0, 255>;

// Bitmaps of 15 to 32 bits are first reduced to 8 bits in place, with a
// warning through ShowNotice. More than 256 colours raise the range error.
// Progress: 0, then after every row the rows done / height.
TIndexedPicture ConvertBitmap(Bitmap& bitmap);
// An 8-bit bitmap through its palette; colours that differ only in the
// palette entries' flags bytes are different colours.
std::unique_ptr<TByteArray2D> ConvertPaletteBitmap(const Bitmap& bitmap, TColorTable& colorTable);
// Copies up to maxIndex + 1 entries from index 0; returns how many.
int32_t ReadPaletteEntries(std::span<const PaletteEntry> palette, TPaletteEntries& entries, int32_t maxIndex);

} // namespace vantle

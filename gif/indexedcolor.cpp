/*
 * Converts a bitmap into a matrix of palette indexes and a colour table of at most 256 colours.
 * Deep bitmaps are first reduced to 8 bits; 8-bit ones are then translated through their palette,
 * and other formats colour by colour. Both ways number the colours in the order they first appear,
 * from the top row down, and finish by rounding the table and filling its entries.
 */
#include "gif/indexedcolor.h"

#include <array>
#include <vector>

#include "gif/notice.h"
#include "gif/progress.h"
#include "platform/errors.h"

namespace vantle {

namespace {

// A row is at most this many bytes on the palette path.
constexpr int32_t kMaxPaletteRow = 32768;

// Finds a colour in the table or appends it. The table never holds a colour
// twice, so a hash beside it gives the same index as a search of the table.
class ColorIndexer {
public:
    // The table must be empty at this point: colours already in it are not entered into the hash
    // and would be appended again.
    explicit ColorIndexer(TColorTable& table) : table_(table) { slots_.fill(kEmpty); }

    uint8_t indexOf(uint32_t color)
    {
        // The top 10 bits of the product select one of the 1024 slots.
        size_t slot = size_t((uint64_t(color) * 0x9E3779B97F4A7C15u) >> (64 - kSlotBits));
        // Steps on to the next slot, wrapping at the end. At most 256 slots are ever filled, so an
        // empty one is always found.
        for (; slots_[slot] != kEmpty; slot = (slot + 1) & (kSlots - 1))
            if (slots_[slot] >> 8 == color) return uint8_t(slots_[slot]);
        const int32_t index = table_.Count;
        table_.Colors[index] = color;  // the 257th colour is a range error
        table_.Count = index + 1;
        // The index is below 256 and fits under the colour: colour 0xFF at index 3 is kept as
        // 0xFF03.
        slots_[slot] = uint64_t(color) << 8 | uint64_t(index);
        return uint8_t(index);
    }

private:
    static constexpr int kSlotBits = 10;
    static constexpr size_t kSlots = size_t(1) << kSlotBits;
    static constexpr uint64_t kEmpty = ~uint64_t(0);  // colour << 8 | index never sets the top bits
    TColorTable& table_;
    std::array<uint64_t, kSlots> slots_;  // colour << 8 | its index
};

bool isDeep(PixelFormat format)
{
    return format == pf15bit || format == pf16bit || format == pf24bit || format == pf32bit;
}

std::unique_ptr<TByteArray2D> convertPixelByPixel(const Bitmap& bitmap, TColorTable& colorTable)
{
    const int32_t width = bitmap.width();
    const int32_t height = bitmap.height();
    ColorIndexer indexer(colorTable);
    uint64_t remembered = uint64_t(1) << 32;  // no pixel has this colour
    uint8_t rememberedIndex = 0;
    ProgressCallback(0.0f);
    auto pixels = std::make_unique<TByteArray2D>(width, height);
    std::vector<uint32_t> colors(static_cast<size_t>(width));
    for (int32_t y = 1; y <= height; ++y) {
        bitmap.rowColors(y - 1, colors.data());
        uint8_t* row = pixels->RowData(y);
        for (int32_t x = 0; x < width; ++x) {
            // Neighbouring pixels often share a colour, so a run of equal ones costs a single
            // lookup.
            if (colors[size_t(x)] != remembered) {
                remembered = colors[size_t(x)];
                rememberedIndex = indexer.indexOf(colors[size_t(x)]);
            }
            row[x] = rememberedIndex;
        }
        ProgressCallback(ProgressFraction(y, height));
    }
    // Rounding comes first, so that with 5 colours entries 5 to 7 are also filled from Colors.
    colorTable.RoundCountUp();
    colorTable.ColorsToEntries();
    return pixels;
}

} // namespace

int32_t ReadPaletteEntries(std::span<const PaletteEntry> palette, TPaletteEntries& entries, int32_t maxIndex)
{
    // Worked out in 64 bits, so the largest maxIndex does not overflow when 1 is added. A palette
    // of 16 with maxIndex 255 gives 16; a negative maxIndex copies nothing and returns 0.
    const int32_t count = std::min<int64_t>(int64_t(palette.size()), int64_t(maxIndex) + 1);
    for (int32_t i = 0; i < count; ++i) entries[i] = palette[size_t(i)];
    return std::max(count, 0);
}

std::unique_ptr<TByteArray2D> ConvertPaletteBitmap(const Bitmap& bitmap, TColorTable& colorTable)
{
    const int32_t width = bitmap.width();
    const int32_t height = bitmap.height();
    colorTable.Count = 0;
    TPaletteEntries entries;
    ReadPaletteEntries(bitmap.palette(), entries, 255);
    auto pixels = std::make_unique<TByteArray2D>(width, height);
    ProgressCallback(0.0f);
    ColorIndexer indexer(colorTable);
    std::array<int16_t, 256> indexOfByte;
    // -1 marks a byte value not met yet, which is why the type is wider than the index.
    indexOfByte.fill(-1);
    for (int32_t y = 1; y <= height; ++y) {
        if (width > kMaxPaletteRow) throw ERangeError();
        const uint8_t* line = bitmap.scanLine(y - 1);
        uint8_t* row = pixels->RowData(y);
        for (int32_t x = 0; x < width; ++x) {
            int16_t& index = indexOfByte[line[x]];
            // Each byte value is looked up once. Two palette entries of the same colour get one
            // index, and unused entries never reach the table.
            if (index < 0) index = indexer.indexOf(entries[line[x]].value());
            row[x] = uint8_t(index);
        }
        ProgressCallback(ProgressFraction(y, height));
    }
    colorTable.RoundCountUp();
    colorTable.ColorsToEntries();
    return pixels;
}

TIndexedPicture ConvertBitmap(Bitmap& bitmap)
{
    TIndexedPicture picture;
    picture.ColorTable = std::make_unique<TColorTable>(0);
    if (isDeep(bitmap.pixelFormat())) {
        // This changes the caller's bitmap itself, not a copy.
        bitmap.setPixelFormat(pf8bit);
        ShowNotice(kDeepBitmapWarning);
    }
    // The format is asked for again because the step above may have changed it. On the
    // pixel-by-pixel way a picture with more than 256 colours ends in a range error.
    picture.Pixels = bitmap.pixelFormat() == pf8bit ? ConvertPaletteBitmap(bitmap, *picture.ColorTable)
                                                    : convertPixelByPixel(bitmap, *picture.ColorTable);
    return picture;
}

} // namespace vantle

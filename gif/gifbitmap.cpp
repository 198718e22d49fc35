/*
 * Loads a GIF by way of a BMP built in memory. The GIF is parsed into a local file object, its
 * first image is checked against what the platform takes, and that image is then written as
 * headers, palette and rows into a memory stream. The base class loads that stream as its last
 * step, so earlier errors never touch the picture.
 */
#include "gif/gifbitmap.h"

#include <algorithm>
#include <vector>

#include "gif/progress.h"
#include "platform/pictureformats.h"

namespace vantle {

namespace {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kPaletteSize = 256 * 4;
constexpr uint32_t kPixelOffset = kFileHeaderSize + kInfoHeaderSize + kPaletteSize;  // 1078

class LittleEndianBytes {
public:
    void put16(uint16_t value) { putBytes(value, 2); }
    void put32(uint32_t value) { putBytes(value, 4); }
    void putText(const char* text) { while (*text) bytes.push_back(uint8_t(*text++)); }
    std::vector<uint8_t> bytes;

private:
    void putBytes(uint32_t value, int count)
    {
        // Lowest byte first: put32(1078), which is 0x436, appends 36 04 00 00.
        for (int k = 0; k < count; ++k) bytes.push_back(uint8_t(value >> (8 * k)));
    }
};

// Rounds the width up to a multiple of 4: 5 gives 8, and 8 stays 8.
uint32_t strideOf(const TGifSubImage& image) { return (uint32_t(image.Width) + 3) & ~uint32_t(3); }

void writeFileHeader(MemoryStream& stream, uint32_t fileSize)
{
    LittleEndianBytes b;
    b.putText("BM");
    b.put32(fileSize);
    b.put16(0);
    b.put16(0);
    b.put32(kPixelOffset);
    stream.write(b.bytes.data(), int64_t(b.bytes.size()));
}

void writeInfoHeader(MemoryStream& stream, const TBmpInfoHeader& h)
{
    LittleEndianBytes b;
    b.put32(h.Size);
    b.put32(uint32_t(h.Width));
    b.put32(uint32_t(h.Height));
    b.put16(h.Planes);
    b.put16(h.BitCount);
    b.put32(h.Compression);
    b.put32(h.SizeImage);
    b.put32(uint32_t(h.XPelsPerMeter));
    b.put32(uint32_t(h.YPelsPerMeter));
    b.put32(h.ClrUsed);
    b.put32(h.ClrImportant);
    stream.write(b.bytes.data(), int64_t(b.bytes.size()));
}

// An image without a file of its own has only its own table.
const TColorTable& colorTableOf(const TGifSubImage& image)
{
    return image.HasLocalColorTable || !image.Owner ? *image.LocalColorTable : *image.Owner->GlobalColorTable;
}

void writePalette(MemoryStream& stream, const TColorTable& table)
{
    uint8_t quads[kPaletteSize];
    // All 256 quads are written whatever the table's Count is, because the pixel offset in the
    // file header is fixed. BMP wants blue first, and the fourth byte is reserved.
    for (int i = 0; i < 256; ++i) {
        const TColorEntry& e = table.Entries[i];
        quads[4 * i] = e.Blue;
        quads[4 * i + 1] = e.Green;
        quads[4 * i + 2] = e.Red;
        quads[4 * i + 3] = 0;
    }
    stream.write(quads, kPaletteSize);
}

void writeRows(MemoryStream& stream, const TGifSubImage& image)
{
    const int32_t width = image.Width;
    const int32_t height = image.Height;
    // Only the first width bytes are overwritten for each row, so the padding at the end stays
    // zero throughout.
    std::vector<uint8_t> row(strideOf(image), 0);
    // Row 1 is the top one and a positive BMP height means bottom-up, so the last row goes first.
    for (int32_t k = height; k >= 1; --k) {
        if (width > 0) std::copy_n(image.Pixels->RowData(k), width, row.begin());
        stream.write(row.data(), int64_t(row.size()));
        // With 1000 rows the first call reports 0.001 and the last one 1.0.
        if (height > 500) ProgressCallback(float(1.0L - static_cast<long double>(k - 1) / height));
    }
}

} // namespace

TBmpInfoHeader FillBmpInfoHeader(const TGifSubImage& image)
{
    TBmpInfoHeader header;
    header.Width = image.Width;
    header.Height = image.Height;
    return header;
}

void SubImageToBmp(const TGifSubImage& image, MemoryStream& stream)
{
    // Fits in 32 bits even for the largest image: 65535 rows of 65536 bytes plus 1078 is
    // 4294902838.
    const uint32_t fileSize = kPixelOffset + uint32_t(image.Height) * strideOf(image);
    stream.setPosition(0);
    if (stream.size() < fileSize) stream.setSize(fileSize);  // one allocation for the whole file
    writeFileHeader(stream, fileSize);
    writeInfoHeader(stream, FillBmpInfoHeader(image));
    writePalette(stream, colorTableOf(image));
    writeRows(stream, image);
    stream.setPosition(0);
}

void TGifBitmap::LoadFromStream(Stream& stream)
{
    const ProgressOperation operation;
    TGifFile file;
    file.LoadFromStream(stream);
    const TGifSubImage& image = file.GetSubImage(1);
    // No BMP of up to 4 GB is built for a loader that will refuse it.
    if (!TakesIndexedPictureOf(image.Width, image.Height)) throw EInvalidGraphic("Bitmap image is not valid");
    MemoryStream bmp;
    SubImageToBmp(image, bmp);
    LoadableBitmap::LoadFromStream(bmp);
}

void RegisterGifFormat() { RegisterPictureFormat<TGifBitmap>("gif", "GIF-Format"); }

void UnregisterGifFormat() { UnregisterPictureClass<TGifBitmap>(); }

} // namespace vantle

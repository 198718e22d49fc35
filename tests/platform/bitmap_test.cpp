/*
 * Checks the bitmap class through its pixel formats: how images map to them, how colours and
 * palette indices are stored, and what a change of format does to both. Colours are integers with
 * red in the low byte, while rows of palette formats hold indices. The halftone tests measure
 * nearness by squared distance and search the whole palette for the best value to compare with.
 */
#include <random>

#include <gtest/gtest.h>

#include "platform/bitmap.h"
#include "platform/errors.h"
#include "platform/halftone.h"

using namespace vantle;

namespace {

int squaredDistance(const PaletteEntry& e, uint32_t c)
{
    // The casts to int keep the differences signed; unsigned ones would wrap when the entry is the
    // darker. The largest sum, 3 * 255 * 255 = 195075, fits an int.
    const int dr = e.red - int(c & 0xFF), dg = e.green - int(c >> 8 & 0xFF), db = e.blue - int(c >> 16 & 0xFF);
    return dr * dr + dg * dg + db * db;
}

} // namespace

TEST(Bitmap, PixelFormatFollowsTheImageLayout)
{
    const std::pair<QImage::Format, PixelFormat> cases[] = {
        {QImage::Format_Mono, pf1bit},       {QImage::Format_MonoLSB, pf1bit}, {QImage::Format_Indexed8, pf8bit},
        {QImage::Format_RGB555, pf15bit},    {QImage::Format_RGB16, pf16bit},  {QImage::Format_RGB888, pf24bit},
        {QImage::Format_RGB32, pf32bit},     {QImage::Format_ARGB32, pf32bit}, {QImage::Format_Grayscale8, pfCustom},
    };
    for (auto [qt, ours] : cases) {
        QImage image(3, 2, qt);
        if (image.colorCount() == 0 && (qt == QImage::Format_Indexed8 || qt == QImage::Format_Mono || qt == QImage::Format_MonoLSB))
            image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
        const Bitmap b = Bitmap::fromImage(image);
        EXPECT_EQ(b.pixelFormat(), ours) << qt;
        EXPECT_EQ(b.width(), 3);
        EXPECT_EQ(b.height(), 2);
    }
    // The same QImage format gives pf32bit through fromImage, but pfDevice when it comes from the
    // screen.
    EXPECT_EQ(Bitmap::fromScreen(QImage(4, 4, QImage::Format_ARGB32)).pixelFormat(), pfDevice);
}

TEST(Bitmap, PixelColoursHaveRedLowAndNoFlags)
{
    for (PixelFormat f : {pfDevice, pf24bit, pf32bit, pfCustom}) {
        Bitmap b(2, 1, f);
        b.setPixel(1, 0, colorValue(10, 20, 30));
        // Pixel 0 was never set, so this also shows that a new bitmap starts out black.
        EXPECT_EQ(b.pixel(0, 0), 0u) << f;
        EXPECT_EQ(b.pixel(1, 0), colorValue(10, 20, 30)) << f;
        uint32_t row[2];
        b.rowColors(0, row);
        EXPECT_EQ(row[1], colorValue(10, 20, 30)) << f;
    }
    // Columns and rows run from 0 to 1 here, so 2 is the first value out of range. A format
    // without a palette refuses indices.
    Bitmap b(2, 2, pfDevice);
    EXPECT_THROW(b.pixel(2, 0), ERangeError);
    EXPECT_THROW(b.scanLine(2), ERangeError);
    EXPECT_THROW(b.setPixelIndex(0, 0, 1), Exception);
}

TEST(Bitmap, PaletteEntriesKeepTheirFlagsAndRowsHoldIndices)
{
    Bitmap b(3, 1, pf8bit);
    EXPECT_EQ(b.palette().size(), 256u);
    // The new palette replaces all 256 entries, leaving indices from 2 up without a colour.
    b.setPalette({{1, 2, 3, 4}, {5, 6, 7, 0}});
    ASSERT_EQ(b.palette().size(), 2u);
    EXPECT_EQ(b.palette()[0], (PaletteEntry{1, 2, 3, 4}));
    // The bytes go from red at the bottom to flags at the top: 1, 2, 3, 4 gives 0x04030201.
    EXPECT_EQ(b.palette()[0].value(), 0x04030201u);
    b.setPixelIndex(0, 0, 1);
    // The row keeps 200 as written; only reading it as a colour gives black.
    b.setPixelIndex(2, 0, 200);  // beyond the palette
    EXPECT_EQ(b.scanLine(0)[0], 1);
    EXPECT_EQ(b.scanLine(0)[2], 200);
    EXPECT_EQ(b.pixel(0, 0), colorValue(5, 6, 7));
    EXPECT_EQ(b.pixel(1, 0), colorValue(1, 2, 3));  // no flags byte
    EXPECT_EQ(b.pixel(2, 0), 0u);
    // A palette format takes indices only, so setting a colour throws.
    EXPECT_THROW(b.setPixel(0, 0, 0), Exception);
    EXPECT_TRUE(Bitmap(2, 2, pfDevice).palette().empty());
    EXPECT_EQ(Bitmap(2, 2, pf4bit).palette().size(), 16u);
    EXPECT_EQ(Bitmap(2, 2, pf4bit).palette()[9], (PaletteEntry{255, 0, 0, 0}));
    EXPECT_EQ(Bitmap(2, 2, pf1bit).palette()[1], (PaletteEntry{255, 255, 255, 0}));
}

TEST(Bitmap, ReductionTo8BitsMapsEveryPixelToItsNearestHalftoneColour)
{
    std::mt19937 rng(3);
    Bitmap b(64, 64, pf24bit);
    std::vector<uint32_t> colors;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            colors.push_back(rng() & 0xFFFFFF);
            b.setPixel(x, y, colors.back());
        }
    b.setPixelFormat(pf8bit);
    EXPECT_EQ(b.pixelFormat(), pf8bit);
    const auto& halftone = halftonePalette();
    // With both ends given, std::equal also fails when the palettes differ in length.
    ASSERT_TRUE(std::equal(b.palette().begin(), b.palette().end(), halftone.begin(), halftone.end()));
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const uint32_t c = colors[size_t(y * 64 + x)];
            int best = INT32_MAX;
            for (const PaletteEntry& e : halftone) best = std::min(best, squaredDistance(e, c));
            // Distances are compared, not indices, because two entries can be equally near and
            // either is a right answer.
            ASSERT_EQ(squaredDistance(halftone[b.scanLine(y)[x]], c), best) << x << ", " << y;
        }
}

TEST(Bitmap, HalftonePaletteHoldsPrimariesAndGreys)
{
    for (uint32_t c : {colorValue(0, 0, 0), colorValue(255, 255, 255), colorValue(255, 0, 0), colorValue(0, 0, 255),
                       colorValue(192, 192, 192), colorValue(128, 128, 128)}) {
        const uint8_t i = nearestHalftoneIndex(uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16));
        // The limit of 48 is the squared distance of a colour that is off by 4 in red, green and
        // blue.
        EXPECT_LE(squaredDistance(halftonePalette()[i], c), 3 * 4 * 4) << std::hex << c;
    }
}

TEST(Bitmap, PaletteFormatsKeepIndicesWhenWidenedTo8Bits)
{
    // Nine pixels of one bit need a second byte, so pixel 8 shows whether the widening steps on to
    // it correctly.
    Bitmap mono(9, 1, pf1bit);
    mono.setPixelIndex(8, 0, 1);
    mono.setPixelFormat(pf8bit);
    EXPECT_EQ(mono.scanLine(0)[8], 1);
    EXPECT_EQ(mono.scanLine(0)[7], 0);
    // Widening keeps the two entries and does not bring in the halftone palette, as the reduction
    // from 24 bits does.
    EXPECT_EQ(mono.palette().size(), 2u);
    EXPECT_EQ(mono.pixel(8, 0), colorValue(255, 255, 255));

    Bitmap four(2, 1, pf4bit);
    four.setPixelIndex(1, 0, 12);
    four.setPixelFormat(pf8bit);
    EXPECT_EQ(four.pixel(1, 0), colorValue(0, 0, 255));

    // Index 12 is resolved to blue before the palette goes. The way back to 4 bits is refused.
    four.setPixelFormat(pf24bit);
    EXPECT_TRUE(four.palette().empty());
    EXPECT_EQ(four.pixel(1, 0), colorValue(0, 0, 255));
    EXPECT_THROW(four.setPixelFormat(pf4bit), Exception);
}

TEST(Bitmap, EmptyBitmapsKeepTheirSize)
{
    Bitmap b(0, 5, pfDevice);
    EXPECT_EQ(b.width(), 0);
    EXPECT_EQ(b.height(), 5);
    // Row 4 is within the height, so there is no range error, but a row of no pixels has no memory
    // to point to.
    EXPECT_EQ(b.scanLine(4), nullptr);
    b.setPixelFormat(pf8bit);
    EXPECT_EQ(b.height(), 5);
}

/*
 * Follows a picture from GIF bytes to pixels. GifBytes assembles the input and readGif parses it;
 * SubImageToBmp then turns one image into an 8-bit BMP whose bytes are checked at fixed offsets,
 * while TGifBitmap does the whole load from a stream. Those offsets rest on 54 bytes of headers
 * followed by 256 palette entries of 4 bytes, which puts the first pixel at 1078.
 */
#include <gtest/gtest.h>

#include "gif/gifbitmap.h"
#include "gifbuilder.h"
#include "platform/memorystream.h"
#include "readtesthelpers.h"

using namespace vantle;
using vantle::test::GifBytes;
using vantle::test::ProgressRecorder;
using vantle::test::rampColors;
using vantle::test::readGif;
using vantle::test::RGB;
using vantle::test::streamOf;

namespace {

// BMP fields are little-endian. Each byte is widened to unsigned before the shift, since a high
// byte of 128 or more would overflow a signed int. The caller must make sure that four bytes exist
// at the offset.
uint32_t dwordAt(const std::vector<uint8_t>& b, size_t at)
{
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

uint16_t wordAt(const std::vector<uint8_t>& b, size_t at) { return uint16_t(b[at] | b[at + 1] << 8); }

std::vector<uint8_t> bmpOf(const TGifSubImage& image)
{
    MemoryStream stream;
    SubImageToBmp(image, stream);
    // The stream has to come back rewound, ready to be read from its start.
    EXPECT_EQ(stream.position(), 0);
    return {stream.data(), stream.data() + stream.size()};
}

// Values run from 1 to modulo and start over, so no pixel is zero and none can pass for a padding
// byte. That holds up to a modulo of 255; at 256 the cast would wrap to 0.
std::vector<uint8_t> counting(size_t n, int modulo)
{
    std::vector<uint8_t> p(n);
    for (size_t i = 0; i < n; ++i) p[i] = uint8_t(1 + i % size_t(modulo));
    return p;
}

RGB paletteEntry(const std::vector<uint8_t>& bmp, int index)
{
    // The palette follows 14 bytes of file header and 40 of info header, so entry 1 is at 58.
    // Entries are stored blue, green, red, which is why the bytes are taken in reverse.
    const size_t at = 54 + 4 * size_t(index);
    return {bmp[at + 2], bmp[at + 1], bmp[at]};
}

} // namespace

TEST(SubImageToBmp, HeadersOfA5x3Image)
{
    GifBytes b;
    b.header("GIF89a").screen(5, 3, 0x83).colors(rampColors(4)).image(5, 3, 4, counting(15, 15)).trailer();
    const auto file = readGif(b.bytes);
    const auto bmp = bmpOf(file->GetSubImage(1));
    // Each row of 5 pixels is padded to 8 bytes, so the size is 1078 + 3 * 8 = 1102.
    ASSERT_EQ(bmp.size(), 1102u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(dwordAt(bmp, 2), 1102u);
    EXPECT_EQ(dwordAt(bmp, 6), 0u);
    EXPECT_EQ(dwordAt(bmp, 10), 1078u);
    // The positive height marks a bottom-up bitmap.
    const uint32_t info[] = {40, 5, 3};
    for (size_t k = 0; k < 3; ++k) EXPECT_EQ(dwordAt(bmp, 14 + 4 * k), info[k]) << k;
    EXPECT_EQ(wordAt(bmp, 26), 1);
    EXPECT_EQ(wordAt(bmp, 28), 8);
    // From offset 30: no compression, an image size of 0 as BMP permits for uncompressed data, the
    // two resolutions, and two zero colour counts, which mean the full palette of 256.
    const uint32_t rest[] = {0, 0, 143, 143, 0, 0};
    for (size_t k = 0; k < 6; ++k) EXPECT_EQ(dwordAt(bmp, 30 + 4 * k), rest[k]) << k;

    const TBmpInfoHeader h = FillBmpInfoHeader(file->GetSubImage(1));
    EXPECT_EQ(h.Size, 40u);
    EXPECT_EQ(h.Width, 5);
    EXPECT_EQ(h.Height, 3);
    EXPECT_EQ(h.XPelsPerMeter, 143);
    EXPECT_EQ(h.YPelsPerMeter, 143);
}

TEST(SubImageToBmp, RowsBottomUpPaddedToFourBytes)
{
    // Widths 5 and 1 need three padding bytes and 3 needs one, while 8 and 4 need none and would
    // reveal a row padded without need.
    for (int width : {5, 8, 1, 3, 4}) {
        const int height = 3;
        const auto pixels = counting(size_t(width * height), 250);
        GifBytes b;
        b.header("GIF89a").screen(uint16_t(width), height, 0x87).colors(rampColors(8));
        b.image(uint16_t(width), height, 8, pixels).trailer();
        // The parsed file is a temporary that lives to the end of this statement, so the image is
        // still valid while it is converted.
        const auto bmp = bmpOf(readGif(b.bytes)->GetSubImage(1));
        const size_t stride = (size_t(width) + 3) / 4 * 4;
        ASSERT_EQ(bmp.size(), 1078 + stride * height) << width;
        EXPECT_EQ(dwordAt(bmp, 2), bmp.size()) << width;
        for (int k = 0; k < height; ++k) {
            // The first row in the file is the bottom row of the image.
            const size_t at = 1078 + stride * size_t(k);
            // For height 3, file row 0 takes image row 2, which starts at 2 * width.
            const auto imageRow = pixels.begin() + ptrdiff_t((height - 1 - k) * width);
            EXPECT_TRUE(std::equal(imageRow, imageRow + width, bmp.begin() + ptrdiff_t(at))) << width << " " << k;
            for (size_t pad = size_t(width); pad < stride; ++pad) EXPECT_EQ(bmp[at + pad], 0) << width << " " << k;
        }
    }
}

TEST(SubImageToBmp, ColourTableFromTheLocalOrTheGlobalTable)
{
    const auto global = rampColors(8);
    const std::vector<RGB> local{{10, 20, 30}, {40, 50, 60}, {70, 80, 90}, {100, 110, 120}};
    GifBytes b;
    b.header("GIF89a").screen(2, 1, 0x87).colors(global).image(2, 1, 8, {1, 2});
    // The flags 0x81 announce a local table of 4 colours, which replaces the global one for this
    // image only.
    b.descriptor(0, 0, 2, 1, 0x81).colors(local).data(2, vantle::test::literalData({1, 2}, 2)).trailer();
    const auto file = readGif(b.bytes);
    ASSERT_EQ(file->SubImages.size(), 2u);

    const auto fromGlobal = bmpOf(file->GetSubImage(1));
    for (int i = 0; i < 256; ++i) EXPECT_EQ(paletteEntry(fromGlobal, i), global[size_t(i)]) << i;

    // Beyond its 4 colours the local table holds the grey ramp it was made with.
    const auto fromLocal = bmpOf(file->GetSubImage(2));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(paletteEntry(fromLocal, i), local[size_t(i)]) << i;
    for (int i = 4; i < 256; ++i) EXPECT_EQ(paletteEntry(fromLocal, i), (RGB{uint8_t(i), uint8_t(i), uint8_t(i)})) << i;
    EXPECT_EQ(paletteEntry(fromLocal, 200), (RGB{200, 200, 200}));

    // The fourth byte of a palette entry is reserved and has to be zero.
    for (const auto* bmp : {&fromGlobal, &fromLocal})
        for (int i = 0; i < 256; ++i) EXPECT_EQ((*bmp)[54 + 4 * size_t(i) + 3], 0) << i;
}

TEST(SubImageToBmp, FileWithoutAnyTableGivesBlackAndWhite)
{
    GifBytes b;
    // Flags of zero mean no global table, and the image brings none either, so the colours come
    // from the default table.
    b.header("GIF87a").screen(2, 1, 0x00).image(2, 1, 2, {0, 1}).trailer();
    const auto bmp = bmpOf(readGif(b.bytes)->GetSubImage(1));
    EXPECT_EQ(paletteEntry(bmp, 0), (RGB{0, 0, 0}));
    EXPECT_EQ(paletteEntry(bmp, 1), (RGB{255, 255, 255}));
    for (int i = 2; i < 256; ++i) EXPECT_EQ(paletteEntry(bmp, i), (RGB{0, 0, 0})) << i;
}

TEST(SubImageToBmp, ProgressAfterEveryRowFrom501Rows)
{
    // 500 rows is the last height without reports, 501 the first with them.
    for (int height : {500, 501}) {
        GifBytes b;
        b.header("GIF87a").screen(1, uint16_t(height), 0x80).colors(rampColors(1));
        b.image(1, uint16_t(height), 2, std::vector<uint8_t>(size_t(height), 1)).trailer();
        const auto file = readGif(b.bytes);
        // Created after the file is read, so it records the conversion alone.
        ProgressRecorder progress;
        bmpOf(file->GetSubImage(1));
        if (height == 500) {
            EXPECT_TRUE(progress.values.empty());
            continue;
        }
        ASSERT_EQ(progress.values.size(), 501u);
        EXPECT_EQ(progress.values.front(), float(1 / 501.0L));
        // After the second row 499 of 501 are left, so the value is 1 - 499/501, about 0.004.
        EXPECT_EQ(progress.values[1], float(1 - 499 / 501.0L));
        EXPECT_EQ(progress.values.back(), 1.0f);
        EXPECT_TRUE(std::is_sorted(progress.values.begin(), progress.values.end()));
    }
}

TEST(TGifBitmap, LoadsTheFirstImageInItsOwnSizeAndColours)
{
    const auto global = rampColors(2, 3);
    GifBytes b;
    // Screen size, image offset and the transparent index 2 should all leave no trace: the bitmap
    // is 3 by 2, and pixels of colour 2 keep their colour.
    b.header("GIF89a").screen(100, 100, 0x81).colors(global).graphicControl(0x01, 0, 2);
    b.descriptor(10, 20, 3, 2).data(2, vantle::test::literalData({0, 1, 2, 3, 2, 1}, 2));
    // A second image of another size would show up in the width and height if it were loaded
    // instead of the first.
    b.image(5, 5, 2, std::vector<uint8_t>(25, 3)).trailer();
    MemoryStream stream = streamOf(b.bytes);
    TGifBitmap bitmap;
    bitmap.LoadFromStream(stream);
    ASSERT_EQ(bitmap.width(), 3);
    ASSERT_EQ(bitmap.height(), 2);
    EXPECT_EQ(bitmap.pixelFormat(), pf8bit);
    // Row 0 is the top row here, unlike in the BMP bytes.
    const uint8_t expected[2][3] = {{0, 1, 2}, {3, 2, 1}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            const RGB c = global[expected[y][x]];
            // Transparency plays no part: every pixel is opaque.
            EXPECT_EQ(bitmap.pixel(x, y), colorValue(c.r, c.g, c.b)) << x << "," << y;
            EXPECT_EQ(bitmap.scanLine(y)[x], expected[y][x]) << x << "," << y;
        }
}

TEST(TGifBitmap, FailedLoadKeepsTheEarlierPicture)
{
    GifBytes good;
    good.header("GIF89a").screen(2, 2, 0x80).colors(rampColors(1)).image(2, 2, 2, {0, 1, 1, 0}).trailer();
    TGifBitmap bitmap;
    MemoryStream goodStream = streamOf(good.bytes);
    bitmap.LoadFromStream(goodStream);
    // An empty stream gives the same error as a file without images: it fails when the first image
    // is asked for, not while reading. The other two fail during reading, at the version and at
    // the code size.
    const struct {
        std::vector<uint8_t> bytes;
        std::string error;
    } cases[] = {
        {GifBytes().header("GIF89a").screen(2, 2, 0).trailer().bytes, "List index out of bounds (0)"},
        {{}, "List index out of bounds (0)"},
        {GifBytes().header("GIF90a").bytes, "Gif Version must be 87a or 89a"},
        {GifBytes().header("GIF89a").screen(2, 2, 0).descriptor(0, 0, 2, 2).data(12, {1}).bytes, "Bad code Size"},
    };
    for (const auto& c : cases) {
        MemoryStream stream = streamOf(c.bytes);
        try {
            bitmap.LoadFromStream(stream);
            ADD_FAILURE() << "no error for " << c.error;
        } catch (const std::exception& e) {
            EXPECT_EQ(e.what(), c.error);
        }
        // One bitmap serves all the cases, so it has to hold the good picture after every failure,
        // not just the first.
        ASSERT_EQ(bitmap.width(), 2);
        const RGB one = rampColors(1)[1];
        EXPECT_EQ(bitmap.pixel(1, 0), colorValue(one.r, one.g, one.b));
    }
}

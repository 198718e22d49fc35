/*
 * Checks how bitmaps become a colour table and a matrix of indices. ConvertBitmap is tried on
 * device, palette and deep formats, and ConvertPaletteBitmap is called directly where palette
 * flags or row width matter. The tests pin down the order of the table, its padding to a power of
 * two, the limit of 256 colours, and the notices and progress reported on the way. Small helpers
 * build bitmaps from colour lists and flatten the index matrix for comparison.
 */
#include <random>

#include <gtest/gtest.h>

#include "gif/indexedcolor.h"
#include "giftesthelpers.h"
#include "platform/halftone.h"

using namespace vantle;
using vantle::test::NoticeRecorder;
using vantle::test::ProgressRecorder;

namespace {

constexpr uint32_t kRed = colorValue(255, 0, 0);
constexpr uint32_t kBlue = colorValue(0, 0, 255);

// Takes colors row by row and needs at least width * height of them.
std::unique_ptr<Bitmap> deviceBitmap(int width, int height, const std::vector<uint32_t>& colors)
{
    auto b = std::make_unique<Bitmap>(width, height, pfDevice);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) b->setPixel(x, y, colors[size_t(y * width + x)]);
    return b;
}

std::vector<uint8_t> indicesOf(const TByteArray2D& m)
{
    return {m.Bytes().Data(), m.Bytes().Data() + m.Bytes().Count()};
}

// One pixel of each of count distinct colours, in a row.
std::unique_ptr<Bitmap> distinctColors(int count)
{
    std::vector<uint32_t> colors;
    // The high bits of i go into green, so colour 256 is (0, 1, 200) and differs from colour 0.
    // Blue is always 200, so no colour can be mistaken for the black padding.
    for (int i = 0; i < count; ++i) colors.push_back(colorValue(uint8_t(i), uint8_t(i >> 8), 200));
    return deviceBitmap(count, 1, colors);
}

} // namespace

TEST(ConvertBitmap, ColoursAreIndexedInOrderOfFirstOccurrence)
{
    auto bitmap = deviceBitmap(2, 2, {kRed, kRed, kBlue, kRed});
    const TIndexedPicture p = ConvertBitmap(*bitmap);
    EXPECT_EQ(p.ColorTable->Count, 2);
    EXPECT_EQ(p.ColorTable->Colors[0], kRed);
    EXPECT_EQ(p.ColorTable->Colors[1], kBlue);
    EXPECT_EQ(p.ColorTable->Entries[0], (TColorEntry{255, 0, 0}));
    EXPECT_EQ(p.ColorTable->Entries[1], (TColorEntry{0, 0, 255}));
    EXPECT_EQ(p.Pixels->Columns(), 2);
    EXPECT_EQ(p.Pixels->Rows(), 2);
    // The indices lie row by row: the third one is the blue pixel at column 0 of the second row.
    EXPECT_EQ(indicesOf(*p.Pixels), (std::vector<uint8_t>{0, 0, 1, 0}));
}

TEST(ConvertBitmap, CountIsRoundedUpWithBlackEntries)
{
    // Counts go up to the next power of two, but a single colour still gets 2 entries. 128 and 256
    // already fit and gain no padding.
    const std::pair<int, int> cases[] = {{1, 2}, {2, 2}, {3, 4}, {5, 8}, {17, 32}, {128, 128}, {129, 256}, {256, 256}};
    for (auto [colors, tableSize] : cases) {
        auto bitmap = distinctColors(colors);
        const TIndexedPicture p = ConvertBitmap(*bitmap);
        EXPECT_EQ(p.ColorTable->Count, tableSize) << colors;
        for (int i = colors; i < tableSize; ++i) EXPECT_EQ(p.ColorTable->Entries[i], (TColorEntry{0, 0, 0}));
        // GetValue counts columns and rows from 1, unlike setPixel, so pixel i is read at column i
        // + 1.
        for (int i = 0; i < colors; ++i) ASSERT_EQ(p.Pixels->GetValue(i + 1, 1), i);
    }
}

TEST(ConvertBitmap, EmptyBitmapKeepsAnEmptyTable)
{
    Bitmap empty(0, 0, pfDevice);
    const TIndexedPicture p = ConvertBitmap(empty);
    // No padding happens here: the count stays 0 instead of rising to 2. Saving such a bitmap as a
    // GIF fails with an error that names this 0.
    EXPECT_EQ(p.ColorTable->Count, 0);
    EXPECT_EQ(p.Pixels->Bytes().Count(), 0);
}

TEST(ConvertBitmap, The257thColourIsARangeError)
{
    // 256 colours use up the whole range of a one-byte index, so this is the last count that
    // works.
    EXPECT_NO_THROW(ConvertBitmap(*distinctColors(256)));
    EXPECT_THROW(ConvertBitmap(*distinctColors(257)), ERangeError);
    EXPECT_THROW(ConvertBitmap(*distinctColors(300)), ERangeError);
}

TEST(ConvertBitmap, LowDepthPaletteBitmapsAreReadPixelByPixel)
{
    Bitmap four(3, 1, pf4bit);
    // Palette index 12 comes first in the row and so becomes table index 0: the table follows the
    // order of the pixels, not that of the palette.
    four.setPixelIndex(0, 0, 12);  // blue
    four.setPixelIndex(1, 0, 9);   // red
    four.setPixelIndex(2, 0, 12);
    const TIndexedPicture p = ConvertBitmap(four);
    EXPECT_EQ(p.ColorTable->Count, 2);
    EXPECT_EQ(p.ColorTable->Colors[0], kBlue);
    EXPECT_EQ(p.ColorTable->Colors[1], kRed);
    EXPECT_EQ(indicesOf(*p.Pixels), (std::vector<uint8_t>{0, 1, 0}));

    Bitmap mono(2, 2, pf1bit);
    // The two pixels not set here keep palette index 0, whose colour takes table index 0 as the
    // first one met.
    mono.setPixelIndex(1, 0, 1);
    mono.setPixelIndex(0, 1, 1);
    const TIndexedPicture m = ConvertBitmap(mono);
    EXPECT_EQ(m.ColorTable->Colors[1], colorValue(255, 255, 255));
    EXPECT_EQ(indicesOf(*m.Pixels), (std::vector<uint8_t>{0, 1, 1, 0}));
}

TEST(ConvertPaletteBitmap, EqualPaletteColoursMergeOnlyWithEqualFlags)
{
    Bitmap b(4, 1, pf8bit);
    // Entries 0 and 1 are equal in colour and flags and share index 0. Entry 2 has the same colour
    // but flags 4, so it gets index 1, and entry 3 gets index 2.
    b.setPalette({{10, 20, 30, 0}, {10, 20, 30, 0}, {10, 20, 30, 4}, {1, 2, 3, 0}});
    for (int x = 0; x < 4; ++x) b.setPixelIndex(x, 0, uint8_t(x));
    TColorTable table(0);
    const auto pixels = ConvertPaletteBitmap(b, table);
    EXPECT_EQ(table.Count, 4);  // three colours, rounded up
    EXPECT_EQ(table.Colors[0], colorValue(10, 20, 30));
    // Colors keeps the flags in its top byte, while Entries holds just red, green and blue.
    EXPECT_EQ(table.Colors[1], colorValue(10, 20, 30) | 0x04000000u);
    EXPECT_EQ(table.Colors[2], colorValue(1, 2, 3));
    EXPECT_EQ(table.Entries[1], (TColorEntry{10, 20, 30}));
    EXPECT_EQ(indicesOf(*pixels), (std::vector<uint8_t>{0, 0, 1, 2}));
}

TEST(ConvertPaletteBitmap, RowsWiderThan32768BytesAreARangeError)
{
    // One byte per pixel makes this row 32769 bytes, one past the limit; the bitmap below sits
    // exactly on it.
    Bitmap wide(32769, 1, pf8bit);
    TColorTable table(0);
    EXPECT_THROW(ConvertPaletteBitmap(wide, table), ERangeError);
    Bitmap widest(32768, 1, pf8bit);
    EXPECT_NO_THROW(ConvertPaletteBitmap(widest, table));
}

TEST(ConvertBitmap, DeepBitmapIsReducedInPlaceAfterOneWarning)
{
    // The fixed seed gives the same pixels on each run.
    std::mt19937 rng(5);
    const int w = 40, h = 30;
    auto deep = std::make_unique<Bitmap>(w, h, pf24bit);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) deep->setPixel(x, y, rng() & 0xFFFFFF);
    // Copied before ConvertBitmap runs, because that call changes deep itself. Reducing the copy
    // separately gives a result to compare with.
    Bitmap expectedReduced = *deep;
    expectedReduced.setPixelFormat(pf8bit);

    NoticeRecorder notices;
    const TIndexedPicture p = ConvertBitmap(*deep);
    EXPECT_EQ(notices.messages, std::vector<std::string>{kDeepBitmapWarning});
    EXPECT_EQ(std::string(kDeepBitmapWarning),
              "Warning: the bitmap color depth is more than 8 bits per pixel\r\nThis is now converted to 8 bits per pixel");
    EXPECT_EQ(deep->pixelFormat(), pf8bit);

    TColorTable table(0);
    const auto pixels = ConvertPaletteBitmap(expectedReduced, table);
    EXPECT_EQ(p.ColorTable->Count, table.Count);
    for (int i = 0; i < table.Count; ++i) EXPECT_EQ(p.ColorTable->Colors[i], table.Colors[i]);
    EXPECT_EQ(indicesOf(*p.Pixels), indicesOf(*pixels));
    // Converting the bitmap that is already reduced must not warn again.
    EXPECT_EQ(notices.messages.size(), 1u);
}

TEST(ConvertBitmap, EveryDeepFormatWarnsAndTheOthersDoNot)
{
    for (PixelFormat f : {pf15bit, pf16bit, pf24bit, pf32bit}) {
        NoticeRecorder notices;
        Bitmap b(2, 1, f);
        // One red pixel beside one left unset gives the two colours expected below.
        b.setPixel(1, 0, kRed);
        EXPECT_EQ(ConvertBitmap(b).ColorTable->Count, 2) << f;
        EXPECT_EQ(notices.messages.size(), 1u) << f;
    }
    for (PixelFormat f : {pfDevice, pf1bit, pf4bit, pf8bit, pfCustom}) {
        NoticeRecorder notices;
        Bitmap b(2, 1, f);
        ConvertBitmap(b);
        EXPECT_TRUE(notices.messages.empty()) << f;
        EXPECT_EQ(b.pixelFormat(), f);
    }
}

TEST(ConvertBitmap, ProgressIsZeroThenEveryRowEndingAtOne)
{
    // Device and palette bitmaps must report the same steps.
    for (PixelFormat f : {pfDevice, pf8bit}) {
        Bitmap b(3, 7, f);
        ProgressRecorder progress;
        ConvertBitmap(b);
        std::vector<float> expected{0.0f};
        // The values are compared exactly, so the division is done in long double and then
        // narrowed to float; dividing in float could round differently. The last step, 7 / 7, is
        // exactly 1.
        for (int y = 1; y <= 7; ++y) expected.push_back(float(static_cast<long double>(y) / 7));
        EXPECT_EQ(progress.values, expected) << f;
        EXPECT_EQ(progress.values.back(), 1.0f);
    }
}

TEST(ReadPaletteEntries, CopiesUpToMaxIndexPlusOne)
{
    const std::vector<PaletteEntry> palette{{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}};
    TPaletteEntries entries;
    // The result is the smaller of the palette size and the highest index plus one: 3 entries for
    // a limit of 255, 2 for a limit of 1. Entries past that number keep their default value.
    EXPECT_EQ(ReadPaletteEntries(palette, entries, 255), 3);
    EXPECT_EQ(entries[2], (PaletteEntry{9, 10, 11, 12}));
    EXPECT_EQ(entries[3], PaletteEntry{});
    TPaletteEntries two;
    EXPECT_EQ(ReadPaletteEntries(palette, two, 1), 2);
    EXPECT_EQ(two[2], PaletteEntry{});
    EXPECT_EQ(ReadPaletteEntries({}, two, 255), 0);
}

// Files of our writer and of giflib's encoder, read back by our reader.
#include <random>
#include <set>

#include <gtest/gtest.h>

#include "gif/gifbitmap.h"
#include "gif/gifmodel.h"
#include "gifbuilder.h"
#include "giftesthelpers.h"
#include "platform/memorystream.h"
#include "readtesthelpers.h"

using namespace vantle;
using vantle::test::decodeWithGiflib;
using vantle::test::encodeWithGiflib;
using vantle::test::GiflibImage;
using vantle::test::pixelsOf;
using vantle::test::readGif;
using vantle::test::rampColors;
using vantle::test::RGB;

namespace {

MemoryStream saved(TGifFile& f)
{
    MemoryStream stream;
    f.SaveToStream(stream);
    return stream;
}

std::vector<RGB> colorsOf(const TColorTable& table)
{
    std::vector<RGB> colors;
    // Takes Count entries rather than the whole array, so unused ones do not enter the comparison.
    for (int i = 0; i < table.Count; ++i) colors.push_back({table.Entries[i].Red, table.Entries[i].Green, table.Entries[i].Blue});
    return colors;
}

std::vector<uint8_t> noise(size_t n, int colors, unsigned seed, int maxRun = 1)
{
    std::mt19937 rng(seed);
    std::vector<uint8_t> p(n);
    for (size_t i = 0; i < n;) {
        const auto v = uint8_t(rng() % unsigned(colors));
        // Runs may be cut at n. With maxRun 1 the remainder is 0, so each run is one pixel, though
        // a random number is still drawn for it.
        for (size_t run = 1 + rng() % unsigned(maxRun); run > 0 && i < n; --run) p[i++] = v;
    }
    return p;
}

// A device bitmap of count distinct colours in runs.
std::unique_ptr<Bitmap> colourBitmap(int width, int height, int count, int maxRun, unsigned seed)
{
    std::mt19937 rng(seed);
    std::set<uint32_t> seen;
    std::vector<uint32_t> colors;
    // The set rejects repeated colours, so the list holds exactly count different 24-bit values.
    // count must not exceed 256, because the indices that pick them are bytes.
    while (int(colors.size()) < count)
        if (const uint32_t c = rng() & 0xFFFFFF; seen.insert(c).second) colors.push_back(c);
    // Indices are drawn at random, so a tiny bitmap may use fewer colours than count.
    const auto indices = noise(size_t(width) * size_t(height), count, seed, maxRun);
    auto bitmap = std::make_unique<Bitmap>(width, height, pfDevice);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) bitmap->setPixel(x, y, colors[indices[size_t(y) * size_t(width) + size_t(x)]]);
    return bitmap;
}

void expectSameColours(const Bitmap& original, const TGifFile& f, const TGifSubImage& image)
{
    // A local table takes the place of the global one, as GIF prescribes.
    const TColorTable& table = image.HasLocalColorTable ? *image.LocalColorTable : *f.GlobalColorTable;
    for (int y = 0; y < original.height(); ++y)
        for (int x = 0; x < original.width(); ++x) {
            // Compared by colour and not by index, because the writer decides the order of its
            // table. Pixels counts columns and rows from 1, the bitmap from 0.
            const TColorEntry& e = table.Entries[image.Pixels->GetValue(x + 1, y + 1)];
            ASSERT_EQ(colorValue(e.Red, e.Green, e.Blue), original.pixel(x, y)) << x << "," << y;
        }
}

void expectSameAsGiflib(const std::vector<uint8_t>& bytes)
{
    const auto theirs = decodeWithGiflib(bytes);
    const auto ours = readGif(bytes);
    EXPECT_EQ(ours->ScreenWidth, theirs.screenWidth);
    EXPECT_EQ(ours->ScreenHeight, theirs.screenHeight);
    EXPECT_EQ(ours->HasGlobalColorTable, !theirs.globalColors.empty());
    if (ours->HasGlobalColorTable) {
        EXPECT_EQ(colorsOf(*ours->GlobalColorTable), theirs.globalColors);
    }
    // ASSERT here leaves only this helper, not the calling test, but it does keep the loop below
    // from indexing a missing image.
    ASSERT_EQ(ours->SubImages.size(), theirs.images.size());
    for (size_t k = 0; k < theirs.images.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "image " << k + 1);
        const TGifSubImage& image = *ours->SubImages[k];
        const auto& expected = theirs.images[k];
        EXPECT_EQ(image.Left, expected.left);
        EXPECT_EQ(image.Top, expected.top);
        ASSERT_EQ(image.Width, expected.width);
        ASSERT_EQ(image.Height, expected.height);
        EXPECT_EQ(image.Interlaced, expected.interlaced);
        EXPECT_EQ(image.HasLocalColorTable, !expected.localColors.empty());
        if (image.HasLocalColorTable) {
            EXPECT_EQ(colorsOf(*image.LocalColorTable), expected.localColors);
        }
        // Both sides hold rows from top to bottom, also for interlaced images, so the arrays can
        // be compared directly.
        EXPECT_EQ(pixelsOf(image), expected.pixels);
    }
}

} // namespace

TEST(ReadRoundTrip, WrittenBitmapsReadBackToTheSamePixelsAndColours)
{
    // The counts include 3, 5, 17, 129 and 255, which are no powers of two: a GIF table for 17
    // colours must have 32 entries. The sizes include single columns and very flat or narrow
    // images.
    const struct {
        int width, height, count, maxRun;
    } cases[] = {
        {1, 2, 2, 1},   {2, 2, 2, 1},     {37, 29, 3, 1},    {300, 200, 16, 5}, {1000, 2, 255, 1},
        {2, 900, 17, 3}, {640, 480, 256, 1}, {500, 500, 5, 300}, {255, 3, 129, 2},
    };
    unsigned seed = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << ", " << c.count << " colours");
        auto bitmap = colourBitmap(c.width, c.height, c.count, c.maxRun, seed++);
        // AddBitmap takes ownership of the bitmap, so a copy is kept to compare with.
        const Bitmap original = *bitmap;
        TGifFile written;
        written.AddBitmap(std::move(bitmap));
        MemoryStream stream = saved(written);
        const auto f = readGif(stream);
        ASSERT_EQ(f->SubImages.size(), 1u);
        // First the raw indices and the tables, then the colours they lead to; a failure in only
        // one of them tells which side went wrong.
        EXPECT_EQ(pixelsOf(f->GetSubImage(1)), pixelsOf(written.GetSubImage(1)));
        EXPECT_EQ(colorsOf(*f->GlobalColorTable), colorsOf(*written.GlobalColorTable));
        expectSameColours(original, *f, f->GetSubImage(1));

        // And through the picture format, as the platform would load it.
        TGifBitmap loaded;
        loaded.LoadFromStream(stream);
        ASSERT_EQ(loaded.width(), c.width);
        // Checks a few whole rows to save time: for 480 rows the step is 69, which gives 7 rows,
        // while for 2 rows it is 1 and both are checked.
        for (int y = 0; y < c.height; y += 1 + c.height / 7)
            for (int x = 0; x < c.width; ++x) ASSERT_EQ(loaded.pixel(x, y), original.pixel(x, y)) << x << "," << y;
    }
}

TEST(ReadRoundTrip, WrittenFileWithTwoBitmapsAndOneWrittenAgainAfterReading)
{
    auto first = colourBitmap(50, 40, 7, 4, 21);
    auto second = colourBitmap(30, 60, 100, 2, 22);
    // Copied before the moves below, which leave first and second empty.
    const Bitmap a = *first, b = *second;
    TGifFile written;
    written.AddBitmap(std::move(first));
    written.AddBitmap(std::move(second));
    MemoryStream stream = saved(written);
    const auto f = readGif(stream);
    ASSERT_EQ(f->SubImages.size(), 2u);
    // The global table belongs to the first bitmap, so the second, with its own colours, needs a
    // local one.
    EXPECT_TRUE(f->GetSubImage(2).HasLocalColorTable);
    expectSameColours(a, *f, f->GetSubImage(1));
    expectSameColours(b, *f, f->GetSubImage(2));

    // The data as read is written unchanged.
    MemoryStream again = saved(*f);
    // Must hold before the bytes are compared, since std::equal would read past the end of a
    // shorter stream.
    ASSERT_EQ(again.size(), stream.size());
    EXPECT_TRUE(std::equal(again.data(), again.data() + again.size(), stream.data()));
}

TEST(ReadRoundTrip, WrittenImagesOfEveryCodeSizeInBothRowOrders)
{
    unsigned seed = 5;
    for (int bits = 1; bits <= 8; ++bits)
        for (bool interlaced : {false, true})
            for (auto [width, height] : {std::pair{1, 1}, {1, 9}, {13, 1}, {37, 29}, {300, 250}}) {
                SCOPED_TRACE(testing::Message() << bits << " bits, " << width << " x " << height
                                                << (interlaced ? ", interlaced" : ""));
                // Code sizes 3 and 6 get runs of up to 9 pixels, the others pure noise, so both
                // long and short strings are covered.
                const auto values = noise(size_t(width) * size_t(height), 1 << bits, seed++, bits % 3 == 0 ? 9 : 1);
                TGifFile written;
                written.GlobalColorTable = std::make_unique<TColorTable>(uint16_t(1 << bits));
                RaiseBitsToFit(1 << bits, written.GlobalTableBits);
                // Assembled by hand, since the test itself has to set the row order and the table
                // size. The colours do not matter; only indices are compared.
                auto image = std::make_unique<TGifSubImage>(uint16_t(1 << bits), &written);
                image->Width = uint16_t(width);
                image->Height = uint16_t(height);
                image->Interlaced = interlaced;
                image->Pixels = vantle::test::matrixOf(width, height, values);
                written.SubImages.push_back(std::move(image));
                MemoryStream stream = saved(written);
                const auto f = readGif(stream);
                ASSERT_EQ(f->SubImages.size(), 1u);
                EXPECT_EQ(f->GetSubImage(1).Interlaced, interlaced);
                EXPECT_EQ(pixelsOf(f->GetSubImage(1)), values);
            }
}

TEST(ReadRoundTrip, GiflibFilesReadToTheSamePixels)
{
    const auto global = rampColors(8);
    // Interlaced, of several heights, with and without a local table.
    for (int height : {1, 2, 3, 5, 8, 9, 17, 100}) {
        SCOPED_TRACE(testing::Message() << "interlaced, " << height << " rows");
        const auto pixels = noise(size_t(23 * height), 256, unsigned(height));
        // At the end of the image come the transparent index, the disposal method and the comment;
        // -1, 0 and an empty text yield an image without extensions.
        const auto bytes = encodeWithGiflib(23, height, global, {{0, 0, 23, height, true, {}, pixels, -1, 0, ""}});
        // Makes sure the file itself is right, so that a difference found next must come from our
        // reader.
        ASSERT_EQ(decodeWithGiflib(bytes).images.at(0).pixels, pixels);
        expectSameAsGiflib(bytes);
    }
    // 89a with a graphic control, a comment and an application block;
    // several images at their places, with local tables of other sizes.
    const std::vector<GiflibImage> images{
        {0, 0, 64, 48, false, {}, noise(64 * 48, 256, 1, 6), 3, 2, "first"},
        {10, 20, 17, 9, false, rampColors(2, 50), noise(17 * 9, 4, 2), -1, 0, ""},
        {3, 4, 40, 33, true, rampColors(5, 9), noise(40 * 33, 32, 3, 3), 0, 1, "third"},
        {0, 0, 1, 1, false, rampColors(1, 77), {1}, -1, 0, ""},
    };
    const auto bytes = encodeWithGiflib(100, 80, global, images, true);
    expectSameAsGiflib(bytes);
    const auto f = readGif(bytes);
    ASSERT_EQ(f->SubImages.size(), 4u);
    EXPECT_EQ(std::string(f->Version.begin(), f->Version.end()), "89a");
    const TGifSubImage& first = f->GetSubImage(1);
    // Extensions belong to the image that follows them, so those written ahead of the first image
    // are found there in file order.
    ASSERT_EQ(first.Extensions->Count(), 3);  // application, comment, graphic control
    EXPECT_EQ(first.Extensions->Items(0).ExtensionKind(), etApplication);
    EXPECT_EQ(std::get<TComment>(first.Extensions->Items(1).Payload).CommentBlocks, TSubBlocks{"first"});
    EXPECT_EQ(first.DisposalMethod, 2);
    EXPECT_TRUE(first.IsTransparent);
    EXPECT_EQ(std::get<TGraphicControl>(first.Extensions->Items(2).Payload).TransparentIndex, 3);
    // The graphic control of image 1 applies to that image alone and must not carry over.
    EXPECT_EQ(f->GetSubImage(2).Extensions->Count(), 0);
    EXPECT_EQ(f->GetSubImage(3).DisposalMethod, 1);
}

TEST(ReadRoundTrip, LargeGiflibPicturesWithFullDictionaries)
{
    const struct {
        int width, height, colors, maxRun;
        bool interlaced;
    } cases[] = {
        {1000, 1000, 256, 1, false}, {999, 601, 2, 1, true}, {1200, 700, 16, 40, false}, {700, 1200, 100, 3, true},
    };
    unsigned seed = 40;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << ", " << c.colors << " colours");
        int bits = 1;
        while ((1 << bits) < c.colors) ++bits;
        const auto pixels = noise(size_t(c.width) * size_t(c.height), c.colors, seed++, c.maxRun);
        // A million pixels of 256-colour noise fill the dictionary many times, so this also covers
        // the clears that giflib writes when it is full.
        expectSameAsGiflib(encodeWithGiflib(c.width, c.height, rampColors(bits),
                                            {{0, 0, c.width, c.height, c.interlaced, {}, pixels, -1, 0, ""}}));
    }
}

// Streams of other encoders: data closed by a clear code and the end code, and
// data that goes on coding with a full dictionary and never clears.
TEST(ReadRoundTrip, StreamsClosedByAClearOrCodingOnWithAFullDictionaryReadAsGiflibReadsThem)
{
    using vantle::test::LzwClose;
    // The 4 x 3 and 16 x 11 images end long before the dictionary is full and test only the
    // closing codes; the larger ones also go on coding with a full dictionary.
    const struct {
        int width, height, bits, maxRun;
        LzwClose close;
    } cases[] = {
        {4, 3, 1, 1, LzwClose::ClearThenEnd},   {16, 11, 4, 2, LzwClose::ClearThenEnd},
        {300, 200, 2, 3, LzwClose::End},        {300, 200, 2, 3, LzwClose::ClearThenEnd},
        {250, 240, 8, 1, LzwClose::End},        {500, 400, 5, 4, LzwClose::ClearThenEnd},
    };
    unsigned seed = 70;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << ", " << c.bits << " bits"
                                        << (c.close == LzwClose::End ? "" : ", clear and end"));
        // One-bit images are coded with size 2, the smallest that GIF allows, while their colour
        // table still has two entries.
        const int minCodeSize = std::max(c.bits, 2);
        const auto pixels = noise(size_t(c.width) * size_t(c.height), 1 << c.bits, seed++, c.maxRun);
        const auto codes = vantle::test::neverClearingCodes(pixels, minCodeSize, c.close);
        if (c.width > 100) {
            // After a clear each code but the first adds an entry, so 4096 codes are more than
            // enough to fill the dictionary; the 100 beyond that are coded while it is full.
            ASSERT_GT(codes.size(), 4096u + 100) << "the dictionary fills and coding goes on";
        }
        // The low bits of the screen flags hold the table size as bits - 1: 4 bits give 0x83 and a
        // table of 16 colours, which must match the colours written next.
        const auto bytes = vantle::test::GifBytes()
                               .header("GIF89a")
                               .screen(uint16_t(c.width), uint16_t(c.height), uint8_t(0x80 | (c.bits - 1)))
                               .colors(rampColors(c.bits))
                               .descriptor(0, 0, uint16_t(c.width), uint16_t(c.height))
                               .data(uint8_t(minCodeSize), vantle::test::packCodes(codes))
                               .trailer()
                               .bytes;
        // The stream comes from a test helper and not from a real encoder, so giflib first
        // confirms that it decodes to the intended pixels.
        ASSERT_EQ(decodeWithGiflib(bytes).images.at(0).pixels, pixels);
        expectSameAsGiflib(bytes);
    }
}

/*
 * Builds small bitmaps, saves them through TGifFile to memory or into a temporary folder, and
 * compares the result with bytes worked out by hand or with what giflib decodes. AddBitmap queues
 * a bitmap as a sub-image; the first successful save converts it, drops the source and sets the
 * owner, and later saves reuse the encoded data. The failure tests check the message together with
 * what is left behind: the queued sub-image, the old file on disk or the screen cursor.
 */
#include <filesystem>

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "gif/gifexception.h"
#include "gif/gifmodel.h"
#include "giftesthelpers.h"
#include "platform/application.h"
#include "platform/memorystream.h"
#include "tests/support/filesizelimit.h"
#include "tests/support/messageof.h"

using namespace vantle;
using vantle::test::decodeWithGiflib;
using vantle::test::FileSizeLimit;
using vantle::test::messageOf;
using vantle::test::ProgressRecorder;
using vantle::test::readFile;
using vantle::test::writeFile;

namespace {

constexpr uint32_t kRed = colorValue(255, 0, 0);
constexpr uint32_t kBlue = colorValue(0, 0, 255);

// count distinct colours, one per pixel, then the first colour again.
std::unique_ptr<Bitmap> colorRow(int count, int width)
{
    auto b = std::make_unique<Bitmap>(width, 1, pfDevice);
    // Blue keeps the colours apart when the red byte wraps. With a count of 257, x = 256 gives red
    // 0 again but blue 128, while x = 0 has blue 0, so all 257 colours differ.
    for (int x = 0; x < width; ++x) b->setPixel(x, 0, colorValue(uint8_t(x % count), 100, uint8_t(x % count / 2)));
    return b;
}

// Read row by row, the pixels are red, red, blue, red. Red is met first and gets index 0, so the
// encoder sees 0, 0, 1, 0.
std::unique_ptr<Bitmap> redBlue()
{
    auto b = std::make_unique<Bitmap>(2, 2, pfDevice);
    b->setPixel(0, 0, kRed);
    b->setPixel(1, 0, kRed);
    b->setPixel(0, 1, kBlue);
    b->setPixel(1, 1, kRed);
    return b;
}

std::vector<uint8_t> save(TGifFile& f)
{
    MemoryStream stream;
    f.SaveToStream(stream);
    return {stream.data(), stream.data() + stream.size()};
}

std::vector<uint8_t> savedBitmap(std::unique_ptr<Bitmap> bitmap)
{
    TGifFile f;
    f.AddBitmap(std::move(bitmap));
    return save(f);
}

// Counts every entry of the folder, so that a temporary file left over from a failed save would
// show up.
size_t filesIn(const QTemporaryDir& dir)
{
    const std::filesystem::directory_iterator entries(dir.path().toStdString());
    return size_t(std::distance(begin(entries), end(entries)));
}

} // namespace

TEST(GifWriter, TwoByTwoRedBlueBitmapIsExactly36Bytes)
{
    // The data bytes 04 02 05 hold, lowest bit first, the codes 4 (clear), 0, 0, 1 at 3 bits and
    // then 0, 5 (end) at 4 bits, because the decoder's table reaches 8 entries after the 1. That
    // makes 20 bits, padded to 3 bytes.
    const std::vector<uint8_t> expected{
        0x47, 0x49, 0x46, 0x38, 0x37, 0x61,        // GIF87a
        0x02, 0x00, 0x02, 0x00, 0x80, 0x00, 0x00,  // screen 2 x 2, global table of 2
        0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF,        // red, blue
        0x2C, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x02, 0x00, 0x00,
        0x02, 0x03, 0x04, 0x02, 0x05, 0x00,        // code size 2, one sub-block
        0x3B,
    };
    EXPECT_EQ(savedBitmap(redBlue()), expected);

    QTemporaryDir dir;
    const std::string name = dir.filePath("plot.gif").toStdString();
    TGifFile f;
    f.AddBitmap(redBlue());
    f.SaveToFile(name);
    EXPECT_EQ(readFile(name), expected);
}

TEST(GifWriter, TableSizeFlagsAndCodeSizeFollowTheColourCount)
{
    // With n table bits the screen flags are 0x80 + (n - 1) * 0x11: 3 colours need 2 bits, giving
    // 0x91, and 200 need 8, giving 0xF7. The code size is n too, except that GIF allows no less
    // than 2, which the two-colour case shows.
    const struct {
        int colors;
        int tableEntries;
        uint8_t screenFlags;
        uint8_t codeSize;
    } cases[] = {{2, 2, 0x80, 2}, {3, 4, 0x91, 2}, {5, 8, 0xA2, 3}, {200, 256, 0xF7, 8}, {256, 256, 0xF7, 8}};
    for (const auto& c : cases) {
        // The three extra pixels repeat the first colours, so a table sized by pixels instead of
        // distinct colours would fail, as with 256 colours in 259 pixels.
        const auto bytes = savedBitmap(colorRow(c.colors, c.colors + 3));
        // The signature and screen descriptor take 13 bytes. With 3 colours the table has 4
        // entries, so the image descriptor starts at 13 + 12 = 25.
        const size_t afterTable = 13 + size_t(c.tableEntries) * 3;
        ASSERT_GT(bytes.size(), afterTable + 11);
        EXPECT_EQ(bytes[10], c.screenFlags) << c.colors;
        EXPECT_EQ(bytes[afterTable], 0x2C) << c.colors;           // no extension block
        EXPECT_EQ(bytes[afterTable + 9], 0x00) << c.colors;       // no local table, not interlaced
        EXPECT_EQ(bytes[afterTable + 10], c.codeSize) << c.colors;
        // Entries past the last colour must be zero: with 3 colours these are bytes 22 to 24.
        for (size_t k = 13 + size_t(c.colors) * 3; k < afterTable; ++k) EXPECT_EQ(bytes[k], 0) << c.colors;
        EXPECT_EQ(bytes.back(), 0x3B);
    }
}

TEST(GifWriter, SecondBitmapGetsALocalTableAndTheScreenCoversBoth)
{
    auto first = std::make_unique<Bitmap>(100, 50, pfDevice);
    auto second = std::make_unique<Bitmap>(80, 120, pfDevice);
    // Pixels that are not set add a colour of their own to the red and blue, hence the global
    // table of 4 entries expected below.
    for (int x = 0; x < 100; ++x) first->setPixel(x, x % 50, x % 3 == 0 ? kRed : kBlue);
    for (int y = 0; y < 120; ++y) second->setPixel(y % 80, y, colorValue(uint8_t(y % 5), 9, 9));
    TGifFile f;
    f.AddBitmap(std::move(first));
    f.AddBitmap(std::move(second));
    const auto bytes = save(f);

    ASSERT_EQ(f.SubImages.size(), 2u);
    // GetSubImage counts from 1, while the images decoded by giflib count from 0.
    EXPECT_EQ(f.GetSubImage(1).Width, 100);
    EXPECT_EQ(f.GetSubImage(2).Height, 120);
    EXPECT_FALSE(f.GetSubImage(1).HasLocalColorTable);
    // The top bit announces a local table, and the low bits hold its bit count less one: 2 stands
    // for 3 bits, or 8 entries.
    EXPECT_EQ(f.GetSubImage(2).DescriptorFlags, 0x80 + 3 - 1);  // 6 colours: 8 entries

    const auto gif = decodeWithGiflib(bytes);
    EXPECT_EQ(gif.screenWidth, 100);
    EXPECT_EQ(gif.screenHeight, 120);
    ASSERT_EQ(gif.images.size(), 2u);
    EXPECT_EQ(gif.globalColors.size(), 4u);
    EXPECT_EQ(gif.images[0].width, 100);
    EXPECT_EQ(gif.images[0].height, 50);
    EXPECT_TRUE(gif.images[0].localColors.empty());
    EXPECT_EQ(gif.images[1].width, 80);
    EXPECT_EQ(gif.images[1].height, 120);
    EXPECT_EQ(gif.images[1].localColors.size(), 8u);
    for (const auto& image : gif.images) {
        EXPECT_EQ(image.left, 0);
        EXPECT_EQ(image.top, 0);
    }
}

TEST(GifWriter, SavingAgainWritesTheSameBytesWithoutConvertingOrEncoding)
{
    TGifFile f;
    f.AddBitmap(colorRow(7, 50));
    const auto once = save(f);
    EXPECT_EQ(f.GetSubImage(1).SourceBitmap, nullptr);
    EXPECT_EQ(f.GetSubImage(1).Owner, &f);
    TByteBuffer* data = f.GetSubImage(1).EncodedData.get();

    // Installed after the first save, so any value recorded comes from the second one.
    ProgressRecorder progress;
    const auto twice = save(f);
    EXPECT_EQ(twice, once);
    EXPECT_TRUE(progress.values.empty());
    EXPECT_EQ(f.GetSubImage(1).EncodedData.get(), data);
}

TEST(GifWriter, NoBitmapFailsAtOnceAndWritesNothing)
{
    QTemporaryDir dir;
    const std::string name = dir.filePath("none.gif").toStdString();
    TGifFile f;
    EXPECT_EQ(messageOf([&] { f.SaveToFile(name); }), "List index out of bounds (0)");
    EXPECT_FALSE(std::filesystem::exists(name));
    EXPECT_EQ(Application::instance().screenCursor(), crDefault);
}

TEST(GifWriter, SingleColourBitmapIsWrittenWithATwoEntryTable)
{
    auto blue = std::make_unique<Bitmap>(5, 3, pfDevice);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) blue->setPixel(x, y, kBlue);
    const std::vector<uint8_t> bytes = savedBitmap(std::move(blue));
    // The 30 bytes compared are 13 of header, 6 of table, 10 of image descriptor and the code
    // size; a shorter result must stop the test before the range is taken.
    ASSERT_GE(bytes.size(), 30u);
    const std::vector<uint8_t> head(bytes.begin(), bytes.begin() + 30);
    EXPECT_EQ(head, (std::vector<uint8_t>{'G', 'I', 'F', '8', '7', 'a', 5, 0, 3, 0, 0x80, 0, 0,  // 1 table bit
                                          0, 0, 255, 0, 0, 0,                                  // blue, black
                                          0x2C, 0, 0, 0, 0, 5, 0, 3, 0, 0x00, 2}));
    const vantle::test::DecodedGif gif = decodeWithGiflib(bytes);
    ASSERT_EQ(gif.images.size(), 1u);
    EXPECT_EQ(gif.images[0].pixels, std::vector<uint8_t>(15, 0));
    ASSERT_EQ(gif.globalColors.size(), 2u);
    EXPECT_EQ(gif.globalColors[0], (vantle::test::RGB{0, 0, 255}));
}

TEST(GifWriter, BitmapWithoutPixelsIsRejectedAndLeavesTheFileAlone)
{
    QTemporaryDir dir;
    const std::string name = dir.filePath("old.gif").toStdString();
    writeFile(name, {1, 2, 3});
    TGifFile f;
    f.AddBitmap(std::make_unique<Bitmap>(0, 0, pfDevice));
    EXPECT_EQ(messageOf([&] { f.SaveToFile(name); }), "Number of colors (0) wrong; must be a power of 2");
    // No sub-image remains after this failure, unlike after too many colours, where the bitmap
    // stays queued.
    EXPECT_TRUE(f.SubImages.empty());
    EXPECT_EQ(readFile(name), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(Application::instance().screenCursor(), crDefault);
}

TEST(GifWriter, TooManyColoursLeaveTheBitmapQueued)
{
    TGifFile f;
    f.AddBitmap(colorRow(257, 257));
    MemoryStream stream;
    EXPECT_THROW(f.SaveToStream(stream), ERangeError);
    ASSERT_EQ(f.SubImages.size(), 1u);
    // A null owner together with a source that is still there marks a sub-image not yet converted;
    // after a successful save both are the other way round.
    EXPECT_EQ(f.GetSubImage(1).Owner, nullptr);
    EXPECT_NE(f.GetSubImage(1).SourceBitmap, nullptr);
}

TEST(GifWriter, CursorIsBusyWhileSavingAndRestoredAfterwards)
{
    TGifFile f;
    f.AddBitmap(colorRow(4, 10));
    std::vector<int> cursors;
    {
        // The recorder is here to put the earlier handler back at the end of the block, since the
        // lambda set next refers to locals of this test.
        ProgressRecorder progress;
        ProgressCallback = [&](float) { cursors.push_back(Application::instance().screenCursor()); };
        save(f);
    }
    // Without any report the loop below would pass without having checked a cursor.
    ASSERT_FALSE(cursors.empty());
    for (int c : cursors) EXPECT_EQ(c, crHourGlass);
    EXPECT_EQ(Application::instance().screenCursor(), crDefault);
}

TEST(GifWriter, DataIsWrittenInSubBlocksOfItsChunks)
{
    TGifFile f;
    f.Version = {'8', '9', 'a'};
    f.GlobalColorTable->Count = 4;
    f.GlobalTableBits = 2;
    // The sub-image is put together by hand, so its data is known in advance: 600 bytes, which
    // must come out as 255 + 255 + 90.
    auto image = std::make_unique<TGifSubImage>(4, &f);
    image->Width = image->Height = 1;
    for (int i = 0; i < 600; ++i) image->EncodedData->AddByte(uint8_t(i));
    image->EncodedData->Flush();
    f.SubImages.push_back(std::move(image));
    const auto bytes = save(f);

    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "GIF89a");
    // Skips the header, the table of 4 colours at 3 bytes each and the image descriptor.
    size_t at = 13 + 12 + 10;
    EXPECT_EQ(bytes[at++], 2);  // code size
    for (int length : {255, 255, 90}) {
        ASSERT_EQ(bytes[at], length);
        at += 1 + size_t(length);
    }
    EXPECT_EQ(bytes[at - 1], uint8_t(599));
    EXPECT_EQ(bytes[at], 0x00);
    EXPECT_EQ(bytes[at + 1], 0x3B);
    EXPECT_EQ(bytes.size(), at + 2);
}

TEST(GifWriter, FileThatCannotBeCreatedIsACreateError)
{
    QTemporaryDir dir;
    const std::string name = dir.filePath("missing/plot.gif").toStdString();
    TGifFile f;
    f.AddBitmap(redBlue());
    EXPECT_EQ(messageOf([&] { f.SaveToFile(name); }), "Cannot create file " + name + ": No such file or directory");
}

TEST(GifWriter, FailedWriteLeavesTheExistingFileUnchanged)
{
    QTemporaryDir dir;
    const std::string name = dir.filePath("plot.gif").toStdString();
    writeFile(name, {9, 8, 7, 6});
    auto noisy = std::make_unique<Bitmap>(200, 200, pfDevice);
    // The red values cover 0 to 199, so the colour table alone takes 768 bytes, far beyond the 64
    // that the limit lets through.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) noisy->setPixel(x, y, colorValue(uint8_t((x * 7 + y * 13) % 200), 0, 0));
    TGifFile f;
    f.AddBitmap(std::move(noisy));
    std::string message;
    {
        FileSizeLimit limit(64);
        ASSERT_TRUE(limit.active());
        message = messageOf([&] { f.SaveToFile(name); });
    }
    EXPECT_EQ(message, "Cannot write file " + name + ": File too large");
    EXPECT_EQ(readFile(name), (std::vector<uint8_t>{9, 8, 7, 6}));
    // The old file is the sole entry, so the failed save left no partial file beside it.
    EXPECT_EQ(filesIn(dir), 1u);

    f.SaveToFile(name);  // the built file writes once the disk takes it
    EXPECT_GT(readFile(name).size(), 64u);
}

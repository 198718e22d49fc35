/*
 * Checks the in-memory GIF model without any stream: the state of new files and images, the
 * packing and unpacking of the two flag bytes, what attached extensions do to an image, and the
 * byte buffer that holds encoded data in chunks. The flag bytes are separate from the fields they
 * describe, so the tests set fields and call an Update method, or set the byte and call a Decode
 * method, before they compare.
 */
#include <gtest/gtest.h>

#include "gif/gifexception.h"
#include "gif/gifmodel.h"
#include "giftesthelpers.h"

using namespace vantle;
using vantle::test::chunkSizes;

// A new file says it has a global table while that table counts 0 entries and ScreenFlags is still
// 0: the flag byte does not follow the fields until UpdateScreenFlags runs.
TEST(TGifFile, NewFileIsAnEmptyGif87a)
{
    TGifFile f;
    EXPECT_EQ(std::string(f.Signature.begin(), f.Signature.end()), "GIF");
    EXPECT_EQ(std::string(f.Version.begin(), f.Version.end()), "87a");
    EXPECT_TRUE(f.HasGlobalColorTable);
    EXPECT_EQ(f.GlobalTableBits, 1);
    EXPECT_EQ(f.GlobalColorTable->Count, 0);
    EXPECT_EQ(f.ScreenWidth, 0);
    EXPECT_EQ(f.ScreenFlags, 0);
    EXPECT_TRUE(f.SubImages.empty());
}

// Images are numbered from 1 but the error text gives the index from 0, so asking an empty file
// for image 1 reports 0. Asking for image 0 must raise too.
TEST(TGifFile, GetSubImageCountsFromOneAndRaisesTheListError)
{
    TGifFile f;
    try {
        f.GetSubImage(1);
        ADD_FAILURE() << "no error";
    } catch (const EListError& e) {
        EXPECT_STREQ(e.what(), "List index out of bounds (0)");
    }
    f.AddBitmap(std::make_unique<Bitmap>(2, 2, pfDevice));
    EXPECT_EQ(&f.GetSubImage(1), f.SubImages[0].get());
    EXPECT_THROW(f.GetSubImage(2), EListError);
    EXPECT_THROW(f.GetSubImage(0), EListError);
}

// The raw pointer is taken before the move to show that the same bitmap is queued, not a copy.
// Width stays 0 although the bitmap is 5 wide, so a queued image's size has to come from
// SourceBitmap.
TEST(TGifFile, AddBitmapQueuesTheBitmapWithoutLookingAtIt)
{
    TGifFile f;
    auto bitmap = std::make_unique<Bitmap>(5, 7, pf24bit);
    const Bitmap* raw = bitmap.get();
    f.AddBitmap(std::move(bitmap));
    const TGifSubImage& queued = f.GetSubImage(1);
    EXPECT_EQ(queued.SourceBitmap.get(), raw);
    EXPECT_EQ(queued.Owner, nullptr);
    EXPECT_EQ(queued.EncodedData, nullptr);
    EXPECT_EQ(queued.Pixels, nullptr);
    EXPECT_EQ(queued.LocalColorTable, nullptr);
    EXPECT_EQ(queued.Width, 0);
    EXPECT_EQ(raw->pixelFormat(), pf24bit);
}

// Bits are the base 2 logarithm of the count. The code size equals them except for 2 colours,
// where it is 2, the smallest GIF allows.
TEST(TGifSubImage, ColorCountGivesBitsAndMinimumCodeSize)
{
    TGifFile f;
    const struct {
        uint16_t colors;
        int bits, codeSize;
    } cases[] = {{2, 1, 2}, {4, 2, 2}, {8, 3, 3}, {16, 4, 4}, {32, 5, 5}, {64, 6, 6}, {128, 7, 7}, {256, 8, 8}};
    for (const auto& c : cases) {
        TGifSubImage image(c.colors, &f);
        EXPECT_EQ(image.BitsPerPixel, c.bits) << c.colors;
        EXPECT_EQ(image.MinCodeSize, c.codeSize) << c.colors;
        EXPECT_EQ(image.LocalColorTable->Count, c.colors);
        EXPECT_EQ(image.Owner, &f);
        EXPECT_EQ(image.EncodedData->Size(), 0);
        EXPECT_EQ(image.Extensions->Count(), 0);
        EXPECT_EQ(image.Pixels->Columns(), 0);
        EXPECT_EQ(image.DescriptorFlags, 0);
    }
    EXPECT_EQ(TGifSubImage(16, &f).LocalColorTable->Entries[9], (TColorEntry{255, 0, 0}));
}

TEST(TGifSubImage, ColorCountThatIsNoTableSizeIsRejected)
{
    TGifFile f;
    // 1 and 512 are powers of two and still refused: a table has 2 to 256 entries.
    for (uint16_t bad : {0, 1, 3, 12, 257, 512}) {
        try {
            TGifSubImage image(bad, &f);
            ADD_FAILURE() << bad << " accepted";
        } catch (const EGifException& e) {
            EXPECT_EQ(e.message(), "Number of colors (" + std::to_string(bad) + ") wrong; must be a power of 2");
        }
    }
}

TEST(TGifSubImage, DescriptorFlags)
{
    TGifFile f;
    TGifSubImage image(256, &f);
    // The byte is 0x80 for a local table, 0x40 for interlacing and bits - 1 below: 256 colours
    // with both give 0xC7. Without a local table the size bits are left at 0 as well.
    const struct {
        bool local, interlaced;
        uint8_t flags;
    } cases[] = {{true, true, 0xC7}, {false, false, 0x00}, {false, true, 0x40}, {true, false, 0x87}};
    for (const auto& c : cases) {
        image.HasLocalColorTable = c.local;
        image.Interlaced = c.interlaced;
        image.UpdateDescriptorFlags();
        EXPECT_EQ(image.DescriptorFlags, c.flags);
    }

    // 0x42 is the interlace bit plus a size field of 2, hence 3 bits and 8 entries.
    image.DescriptorFlags = 0x42;
    image.DecodeDescriptorFlags();
    EXPECT_FALSE(image.HasLocalColorTable);
    EXPECT_TRUE(image.Interlaced);
    EXPECT_EQ(image.BitsPerPixel, 3);
    EXPECT_EQ(image.LocalColorTable->Count, 8);  // set also without the local flag
}

TEST(TGifFile, ScreenFlagsFollowTheGlobalTable)
{
    TGifFile f;
    // The count and the table bits go to different fields. For count 4 with 8 bits, the count
    // gives (2 - 1) << 4 = 0x10 and the bits give 8 - 1 = 7, which with 0x80 makes 0x97.
    const struct {
        int count, bits;
        uint8_t flags;
    } cases[] = {{16, 4, 0xB3}, {2, 1, 0x80}, {256, 8, 0xF7}, {4, 8, 0x97}};
    for (const auto& c : cases) {
        f.GlobalColorTable->Count = c.count;
        f.GlobalTableBits = uint8_t(c.bits);
        f.UpdateScreenFlags();
        EXPECT_EQ(f.ScreenFlags, c.flags) << c.count;
    }
    f.HasGlobalColorTable = false;
    f.GlobalColorTable->Count = 2;
    f.GlobalTableBits = 1;
    f.UpdateScreenFlags();
    EXPECT_EQ(f.ScreenFlags, 0x00);

    f.HasGlobalColorTable = true;
    f.GlobalColorTable->Count = 12;
    try {
        f.UpdateScreenFlags();
        ADD_FAILURE() << "count 12 accepted";
    } catch (const EGifException& e) {
        EXPECT_STREQ(e.what(), "unexpected number of colors");
    }
    // The byte was 0x00 before the failed call, so the table bit is already stored when the count
    // is refused.
    EXPECT_EQ(f.ScreenFlags, 0x80);
}

TEST(TGifFile, DecodeScreenFlags)
{
    TGifFile f;
    f.ScreenFlags = 0x00;
    f.DecodeScreenFlags();
    EXPECT_FALSE(f.HasGlobalColorTable);
    EXPECT_EQ(f.GlobalTableBits, 1);
    EXPECT_EQ(f.GlobalColorTable->Count, 2);
    f.ScreenFlags = 0xF7;
    f.DecodeScreenFlags();
    EXPECT_TRUE(f.HasGlobalColorTable);
    EXPECT_EQ(f.GlobalTableBits, 8);
    EXPECT_EQ(f.GlobalColorTable->Count, 256);
}

// Bits rise to the smallest power of two that holds the count, so 17 needs 5. There is no cap at
// 8: 257 gives 9.
TEST(RaiseBitsToFit, RaisesButNeverLowers)
{
    const struct {
        int count, from, to;
    } cases[] = {{16, 1, 4}, {16, 6, 6}, {17, 4, 5}, {2, 1, 1}, {0, 1, 1}, {256, 1, 8}, {257, 1, 9}};
    for (const auto& c : cases) {
        uint8_t bits = uint8_t(c.from);
        RaiseBitsToFit(c.count, bits);
        EXPECT_EQ(bits, c.to) << c.count << " from " << c.from;
    }
}

namespace {

// Bit 0 of the flags is transparency and the disposal method starts at bit 2: 0x09 is 2 << 2 plus
// 1.
std::unique_ptr<TExtension> graphicControl(uint8_t flags)
{
    auto e = std::make_unique<TExtension>();
    e->Payload = TGraphicControl{4, flags, 10, 3, 0};
    return e;
}

std::unique_ptr<TExtension> comment(std::string text)
{
    auto e = std::make_unique<TExtension>();
    e->Payload = TComment{{std::move(text)}};
    return e;
}

} // namespace

TEST(TGifSubImage, AttachExtensionsTakesTheLastGraphicControl)
{
    TGifFile f;
    TGifSubImage image(4, &f);
    auto list = std::make_unique<TExtensionList>();
    list->Add(graphicControl(0x09));  // disposal 2, transparent
    list->Add(comment("hello"));
    list->Add(graphicControl(0x0C));  // disposal 3, opaque
    TExtensionList* raw = list.get();
    image.AttachExtensions(std::move(list));
    EXPECT_EQ(image.Extensions.get(), raw);
    EXPECT_EQ(image.DisposalMethod, 3);
    EXPECT_FALSE(image.IsTransparent);
    EXPECT_EQ(raw->Items(1).ExtensionKind(), etComment);
    EXPECT_EQ(raw->Items(0).ExtensionKind(), etGraphicControl);
    EXPECT_THROW(raw->Items(3), EListError);

    auto one = std::make_unique<TExtensionList>();
    one->Add(graphicControl(0x09));
    image.AttachExtensions(std::move(one));
    EXPECT_EQ(image.DisposalMethod, 2);
    EXPECT_TRUE(image.IsTransparent);

    // Attaching replaces the earlier list and its effects, so an empty list puts disposal and
    // transparency back to their defaults.
    image.AttachExtensions(std::make_unique<TExtensionList>());
    EXPECT_EQ(image.DisposalMethod, 0);
    EXPECT_FALSE(image.IsTransparent);
}

// A full chunk stays open until one more byte arrives. After 510 bytes one chunk is finished and
// the second 255 still wait, and Flush closes them without adding an empty chunk.
TEST(TByteBuffer, AddByteCutsChunksOf255WhenThe256thByteArrives)
{
    const struct {
        int bytes;
        std::vector<int> chunksBeforeFlush, chunksAfterFlush;
    } cases[] = {
        {1, {}, {1}},
        {255, {}, {255}},
        {256, {255}, {255, 1}},
        {510, {255}, {255, 255}},
        {600, {255, 255}, {255, 255, 90}},
    };
    for (const auto& c : cases) {
        TByteBuffer b;
        for (int i = 0; i < c.bytes; ++i) b.AddByte(uint8_t(i));
        EXPECT_EQ(chunkSizes(b), c.chunksBeforeFlush) << c.bytes;
        b.Flush();
        EXPECT_EQ(chunkSizes(b), c.chunksAfterFlush) << c.bytes;
        EXPECT_EQ(b.Size(), c.bytes);
        const auto bytes = vantle::test::bytesOf(b);
        for (int i = 0; i < c.bytes; ++i) ASSERT_EQ(bytes[size_t(i)], uint8_t(i));
    }
}

TEST(TByteBuffer, RemoveLastTakesBackAFinishedChunk)
{
    TByteBuffer b;
    for (int i = 0; i < 256; ++i) b.AddByte(uint8_t(i));
    EXPECT_EQ(b.ChunkCount(), 1);
    EXPECT_EQ(b.CurrentCount(), 1);
    EXPECT_EQ(b.LastByte(), 255);
    EXPECT_EQ(b.FirstByte(), 0);  // of the last finished chunk
    b.RemoveLast();
    EXPECT_EQ(b.CurrentCount(), 0);
    EXPECT_EQ(b.Size(), 255);
    // The open part is empty now, so the finished chunk of 0 to 254 is reopened and loses its last
    // byte, leaving 254 bytes that end in 253.
    b.RemoveLast();
    EXPECT_EQ(b.ChunkCount(), 0);
    EXPECT_EQ(b.CurrentCount(), 254);
    EXPECT_EQ(b.Size(), 254);
    EXPECT_EQ(b.LastByte(), 253);
    b.AddByte(7);
    b.Flush();
    EXPECT_EQ(chunkSizes(b), std::vector<int>{255});
    EXPECT_EQ(b.GetChunk(1).back(), 7);
}

TEST(TByteBuffer, ClearEmptiesAndFirstByteReadsTheChunkBeingFilled)
{
    TByteBuffer b;
    b.AddChunk("abc");
    b.Clear();
    EXPECT_EQ(b.Size(), 0);
    EXPECT_EQ(b.ChunkCount(), 0);
    b.AddByte(42);
    b.AddByte(43);
    EXPECT_EQ(b.FirstByte(), 42);
    EXPECT_EQ(b.LastByte(), 43);
}

TEST(TByteBuffer, ReadingRunsAcrossChunksAndEndsWithTheListError)
{
    TByteBuffer b;
    b.AddChunk("\x01\x02\x03");
    b.AddChunk("\x04\x05\x06\x07");
    EXPECT_EQ(b.Size(), 7);
    EXPECT_EQ(b.CurrentCount(), 0);
    b.StartReading();
    for (int expected = 1; expected <= 7; ++expected) EXPECT_EQ(b.ReadByte(), expected);
    EXPECT_THROW(b.ReadByte(), EListError);
    EXPECT_THROW(b.GetChunk(3), EListError);

    // StartReading needs a chunk to start on, so an empty buffer fails here and not at the first
    // ReadByte.
    TByteBuffer empty;
    EXPECT_THROW(empty.StartReading(), EListError);
}

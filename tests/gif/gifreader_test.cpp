/*
 * Runs the GIF reader over streams built in memory and checks the file model it fills, including
 * what is left after an error or an early end of the data. Most tests extend the bytes from head,
 * pass them to load and look at the returned Loaded, which holds both the file and the error text.
 * The expected results draw a line the reader has to keep: a stream that merely stops, or has an
 * unknown block byte, ends quietly with the images read so far, while a wrong version, an unknown
 * extension label or image data that cannot be decoded raises an error.
 */
#include <gtest/gtest.h>

#include "gif/gifexception.h"
#include "gif/gifmodel.h"
#include "gif/gifreader.h"
#include "gifbuilder.h"
#include "platform/application.h"
#include "platform/memorystream.h"
#include "readtesthelpers.h"

using namespace vantle;
using vantle::test::chunkSizes;
using vantle::test::GifBytes;
using vantle::test::pixelsOf;
using vantle::test::rampColors;
using vantle::test::RGB;

namespace {

// Indexes for a 2 x 2 image in a table of two colours. They are encoded with code size 2, since
// GIF has no smaller one even for two colours.
const std::vector<uint8_t> kFourPixels{0, 1, 1, 0};

// The file is made before loading starts and is kept when loading throws, so tests can check what
// was stored up to the error.
struct Loaded {
    std::unique_ptr<TGifFile> file = std::make_unique<TGifFile>();
    std::string error = "(no error)";
    const TGifSubImage& image(int n) const { return file->GetSubImage(n); }
    int count() const { return int(file->SubImages.size()); }
};

Loaded load(const std::vector<uint8_t>& bytes, int64_t position = 0)
{
    Loaded result;
    MemoryStream stream = vantle::test::streamOf(bytes);
    stream.setPosition(position);
    try {
        result.file->LoadFromStream(stream);
    } catch (const std::exception& e) {
        result.error = e.what();
    }
    return result;
}

// GIF89a, a 2 x 2 screen with a global table of 2 colours.
GifBytes head(const std::string& header = "GIF89a")
{
    // These are 19 bytes: 6 of header, 7 of screen descriptor and 6 for two colours. Tests that
    // cut or patch the stream count on it.
    GifBytes b;
    b.header(header).screen(2, 2, 0x80).colors(rampColors(1));
    return b;
}

std::string text(const std::array<char, 3>& a) { return {a.begin(), a.end()}; }

} // namespace

TEST(GifReader, OnlyTheVersionIsTested)
{
    // The letter of the version may be in either case, and the first three bytes are stored but
    // not compared, so XYZ89a loads. They are stored even when the version is then refused.
    const struct {
        std::string header;
        std::string error;
    } cases[] = {
        {"GIF87a", "(no error)"}, {"GIF89a", "(no error)"}, {"GIF89A", "(no error)"}, {"GIF87A", "(no error)"},
        {"XYZ89a", "(no error)"}, {"gif87a", "(no error)"}, {"GIF90a", "Gif Version must be 87a or 89a"},
        {"GIF89b", "Gif Version must be 87a or 89a"},   {"GIF8 a", "Gif Version must be 87a or 89a"},
    };
    for (const auto& c : cases) {
        const auto loaded = load(head(c.header).image(2, 2, 2, kFourPixels).trailer().bytes);
        EXPECT_EQ(loaded.error, c.error) << c.header;
        EXPECT_EQ(text(loaded.file->Signature), c.header.substr(0, 3)) << c.header;
        EXPECT_EQ(loaded.count(), c.error == "(no error)" ? 1 : 0) << c.header;
    }
}

TEST(GifReader, ReadsFromTheStartOfTheStreamWhateverItsPosition)
{
    const auto bytes = head().image(2, 2, 2, kFourPixels).trailer().bytes;
    // 13 is the start of the colour table and the last value is the end of the stream, so a reader
    // that began at the current position would fail on both.
    for (int64_t position : {int64_t(0), int64_t(13), int64_t(bytes.size())}) {
        const auto loaded = load(bytes, position);
        ASSERT_EQ(loaded.count(), 1) << position;
        EXPECT_EQ(pixelsOf(loaded.image(1)), kFourPixels) << position;
    }
}

TEST(GifReader, ScreenDescriptorAndGlobalTable)
{
    // Flags 0x00: no table follows, and the image comes straight after.
    GifBytes none;
    // Width 300 needs both of its bytes, 0x2C and 0x01. With flags 0x00 the model still reports 1
    // bit and 2 entries, and background index 7 is kept although it lies beyond them.
    none.header("GIF87a").screen(300, 2, 0x00, 7, 49).image(2, 2, 2, kFourPixels).trailer();
    const auto plain = load(none.bytes);
    ASSERT_EQ(plain.count(), 1);
    EXPECT_EQ(plain.file->ScreenWidth, 300);
    EXPECT_EQ(plain.file->ScreenHeight, 2);
    EXPECT_EQ(plain.file->BackgroundIndex, 7);
    EXPECT_EQ(plain.file->AspectRatio, 49);
    EXPECT_FALSE(plain.file->HasGlobalColorTable);
    EXPECT_EQ(plain.file->GlobalTableBits, 1);
    EXPECT_EQ(plain.file->GlobalColorTable->Count, 2);
    EXPECT_EQ(pixelsOf(plain.image(1)), kFourPixels);

    // 0xB2: 8 entries, colour resolution 4 bits (not kept, only the raw byte).
    GifBytes eight;
    // The low three bits of 0xB2 are 2, which announces 2^3 = 8 entries. The pixels go up to 7, so
    // the code size has to be 3.
    eight.header("GIF87a").screen(2, 2, 0xB2).colors(rampColors(3)).image(2, 2, 3, {7, 6, 5, 4}).trailer();
    const auto withTable = load(eight.bytes);
    ASSERT_EQ(withTable.count(), 1);
    EXPECT_EQ(withTable.file->ScreenFlags, 0xB2);
    EXPECT_EQ(withTable.file->GlobalTableBits, 3);
    EXPECT_EQ(withTable.file->GlobalColorTable->Count, 8);
    for (int i = 0; i < 8; ++i) {
        const RGB c = rampColors(3)[size_t(i)];
        EXPECT_EQ(withTable.file->GlobalColorTable->Entries[i], (TColorEntry{c.r, c.g, c.b})) << i;
    }
    // Entries beyond the count keep what the table was made with.
    EXPECT_EQ(withTable.file->GlobalColorTable->Entries[8], (TColorEntry{0, 0, 0}));
    EXPECT_EQ(pixelsOf(withTable.image(1)), (std::vector<uint8_t>{7, 6, 5, 4}));
}

TEST(GifReader, ImageDescriptorLocalTableAndData)
{
    GifBytes b = head();
    // Flags 0x81 announce a local table of 2^2 = 4 entries, so the colours must stand between the
    // descriptor and the data. Seed 9 makes them differ from the global table, and the position
    // lies outside the 2 x 2 screen to show that it is taken as it is.
    b.descriptor(10, 20, 2, 2, 0x81).colors(rampColors(2, 9)).data(2, vantle::test::literalData({3, 2, 1, 0}, 2));
    const auto loaded = load(b.trailer().bytes);
    ASSERT_EQ(loaded.count(), 1);
    const TGifSubImage& image = loaded.image(1);
    EXPECT_EQ(image.Owner, loaded.file.get());
    EXPECT_EQ(image.Left, 10);
    EXPECT_EQ(image.Top, 20);
    EXPECT_TRUE(image.HasLocalColorTable);
    EXPECT_FALSE(image.Interlaced);
    EXPECT_EQ(image.BitsPerPixel, 2);
    EXPECT_EQ(image.LocalColorTable->Count, 4);
    // Entry 3 with seed 9 is 30, 252, 53: 3 * 7 + 9, 255 - 3 and 3 * 13 + 5 + 9.
    EXPECT_EQ(image.LocalColorTable->Entries[3], (TColorEntry{rampColors(2, 9)[3].r, rampColors(2, 9)[3].g, rampColors(2, 9)[3].b}));
    EXPECT_EQ(image.MinCodeSize, 2);
    EXPECT_EQ(pixelsOf(image), (std::vector<uint8_t>{3, 2, 1, 0}));
}

TEST(GifReader, DataSubBlocksBecomeTheChunksAsRead)
{
    const auto pixels = std::vector<uint8_t>(500, 1);
    auto lzw = vantle::test::literalData(pixels, 2);
    GifBytes b = head();
    // The code size byte is written by hand because data would cut the blocks at 255 itself.
    b.descriptor(0, 0, 25, 20).byte(2);
    // Sub-blocks of 1, 100, 255 and the rest, as an encoder might cut them.
    ASSERT_GT(lzw.size(), 356u);
    ASSERT_LT(lzw.size(), 356u + 255u);
    // The first three blocks take 356 bytes, and the two assertions above leave 1 to 254 for the
    // last, so its length fits in one byte and is not 0.
    const std::vector<int> sizes{1, 100, 255, int(lzw.size()) - 356};
    std::vector<std::string> blocks;
    for (size_t at = 0; int size : sizes) {
        blocks.emplace_back(lzw.begin() + ptrdiff_t(at), lzw.begin() + ptrdiff_t(at) + size);
        at += size_t(size);
    }
    b.subBlocks(blocks);
    const auto loaded = load(b.trailer().bytes);
    ASSERT_EQ(loaded.count(), 1);
    EXPECT_EQ(chunkSizes(*loaded.image(1).EncodedData), sizes);
    EXPECT_EQ(pixelsOf(loaded.image(1)), pixels);
}

TEST(GifReader, GraphicControlGivesDisposalAndTransparencyTheLastOneWinning)
{
    GifBytes one = head();
    // 0x09 is disposal 2 with the transparency bit. A delay of 300 shows that both bytes are read,
    // and index 5 is kept although the table has two colours.
    one.graphicControl(0x09, 300, 5).image(2, 2, 2, kFourPixels).trailer();
    const auto single = load(one.bytes);
    ASSERT_EQ(single.count(), 1);
    EXPECT_EQ(single.image(1).DisposalMethod, 2);
    EXPECT_TRUE(single.image(1).IsTransparent);
    ASSERT_EQ(single.image(1).Extensions->Count(), 1);
    const auto& control = std::get<TGraphicControl>(single.image(1).Extensions->Items(0).Payload);
    EXPECT_EQ(control.BlockSize, 4);
    EXPECT_EQ(control.Flags, 0x09);
    EXPECT_EQ(control.DelayTime, 300);
    EXPECT_EQ(control.TransparentIndex, 5);
    EXPECT_EQ(control.Terminator, 0);

    GifBytes two = head();
    // 0x04 is disposal 1 without transparency. The second control must also clear the transparency
    // set by the first, while both stay in the list.
    two.graphicControl(0x09).graphicControl(0x04).image(2, 2, 2, kFourPixels).trailer();
    const auto second = load(two.bytes);
    ASSERT_EQ(second.count(), 1);
    EXPECT_EQ(second.image(1).DisposalMethod, 1);
    EXPECT_FALSE(second.image(1).IsTransparent);
    EXPECT_EQ(second.image(1).Extensions->Count(), 2);
}

TEST(GifReader, FixedSizesAreReadWhateverTheSizeByteSays)
{
    // A graphic control block claiming 9 bytes is still 6 bytes after its
    // label; the block byte after them starts the image.
    GifBytes b = head();
    // Put in by hand because graphicControl writes a size of 4. A reader that trusted the 9 would
    // skip into the image descriptor and lose the image.
    b.bytes.insert(b.bytes.end(), {0x21, 0xF9, 9, 0x08, 0, 0, 0, 0});
    b.image(2, 2, 2, kFourPixels).trailer();
    const auto loaded = load(b.bytes);
    ASSERT_EQ(loaded.count(), 1);
    EXPECT_EQ(loaded.image(1).DisposalMethod, 2);
    EXPECT_EQ(std::get<TGraphicControl>(loaded.image(1).Extensions->Items(0).Payload).BlockSize, 9);
}

TEST(GifReader, ApplicationCommentAndPlainTextBlocksAreKept)
{
    GifBytes b = head();
    // The length 3 is given because the data ends in a zero byte, where a plain C string would
    // stop.
    b.application("NETSCAPE2.0", {std::string("\x01\x05\x00", 3)})
        .comment({"made by", "hand"})
        .plainText({"Hello"})
        .image(2, 2, 2, kFourPixels)
        .trailer();
    const auto loaded = load(b.bytes);
    ASSERT_EQ(loaded.count(), 1);
    const TExtensionList& list = *loaded.image(1).Extensions;
    ASSERT_EQ(list.Count(), 3);
    const auto& app = std::get<TApplicationExtension>(list.Items(0).Payload);
    // The stored header is 12 bytes, as it includes the size byte 0x0B in front of the name.
    EXPECT_EQ(std::string(app.AppHeader.begin(), app.AppHeader.end()), "\x0bNETSCAPE2.0");
    EXPECT_EQ(app.AppBlocks, (TSubBlocks{std::string("\x01\x05\x00", 3)}));
    EXPECT_EQ(std::get<TComment>(list.Items(1).Payload).CommentBlocks, (TSubBlocks{"made by", "hand"}));
    const auto& plain = std::get<TPlainText>(list.Items(2).Payload);
    EXPECT_EQ(plain.TextHeader[0], 12);
    EXPECT_EQ(plain.TextHeader[5], 40);
    EXPECT_EQ(plain.TextBlocks, (TSubBlocks{"Hello"}));
    EXPECT_EQ(list.Items(2).ExtensionKind(), etPlainText);
    EXPECT_EQ(loaded.image(1).DisposalMethod, 0);
}

TEST(GifReader, TwoImagesEachWithTheExtensionsBeforeIt)
{
    // Extensions collect until an image takes them, and the next image starts with an empty list.
    // The second image therefore has disposal 0 again, and the comment before the trailer belongs
    // to no image.
    GifBytes b = head();
    b.comment({"first"}).graphicControl(0x08).image(2, 2, 2, kFourPixels);
    b.comment({"second"}).image(2, 1, 2, {1, 1});
    b.comment({"before the trailer"}).trailer();
    const auto loaded = load(b.bytes);
    ASSERT_EQ(loaded.count(), 2);
    EXPECT_EQ(loaded.image(1).Extensions->Count(), 2);
    EXPECT_EQ(loaded.image(1).DisposalMethod, 2);
    EXPECT_EQ(std::get<TComment>(loaded.image(1).Extensions->Items(0).Payload).CommentBlocks, TSubBlocks{"first"});
    ASSERT_EQ(loaded.image(2).Extensions->Count(), 1);
    EXPECT_EQ(std::get<TComment>(loaded.image(2).Extensions->Items(0).Payload).CommentBlocks, TSubBlocks{"second"});
    EXPECT_EQ(loaded.image(2).DisposalMethod, 0);
    EXPECT_EQ(pixelsOf(loaded.image(2)), (std::vector<uint8_t>{1, 1}));
}

TEST(GifReader, UnknownExtensionLabelIsAnErrorKeepingTheImagesBefore)
{
    GifBytes b = head();
    // The error stops the load at the label, so the image after it is not read, but the one before
    // it stays in the file.
    b.image(2, 2, 2, kFourPixels).byte(0x21).byte(0x2A).subBlocks({"x"}).image(2, 2, 2, kFourPixels).trailer();
    const auto loaded = load(b.bytes);
    EXPECT_EQ(loaded.error, "Unrecognized extension block.\r\nCode = $2A");
    EXPECT_EQ(loaded.count(), 1);
    EXPECT_EQ(load(head().byte(0x21).byte(0xF8).bytes).error, "Unrecognized extension block.\r\nCode = $F8");
    // The code is shown with two hexadecimal digits, so 0x0B keeps its leading zero.
    EXPECT_EQ(load(head().byte(0x21).byte(0x0B).bytes).error, "Unrecognized extension block.\r\nCode = $0B");
}

TEST(GifReader, QuietEndings)
{
    const auto image = [] { return GifBytes().image(2, 2, 2, kFourPixels).bytes; }();
    // Joins the parts behind a fresh head, which lets each case below list just the bytes that
    // make it end.
    auto with = [&](std::initializer_list<std::vector<uint8_t>> parts) {
        std::vector<uint8_t> bytes = head().bytes;
        for (const auto& p : parts) bytes.insert(bytes.end(), p.begin(), p.end());
        return load(bytes);
    };
    // An unknown block byte acts like a trailer, unlike an unknown extension label, which is an
    // error. Extensions read before such an ending are dropped with no image to hold them, and an
    // image cut off right after its separator is not counted.
    const struct {
        const char* what;
        Loaded loaded;
        int images;
    } cases[] = {
        {"a block byte 0x00", with({image, {0x00}, image, {0x3B}}), 1},
        {"an unknown block byte after extensions", with({image, {0x21, 0xFE, 1, 'c', 0, 0x07}, image}), 1},
        {"no trailer", with({image, image}), 2},
        {"nothing after the trailer is read", with({image, {0x3B}, image}), 1},
        {"the stream ends after the screen descriptor", with({}), 0},
        {"the stream ends inside an extension", with({image, {0x21, 0xF9, 4, 0x09}}), 1},
        {"the stream ends inside a comment", with({image, {0x21, 0xFE, 20, 'a', 'b'}}), 1},
        {"the stream ends after an extension introducer", with({image, {0x21}}), 1},
        {"the stream ends after an image separator", with({image, {0x2C}}), 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.loaded.error, "(no error)") << c.what;
        EXPECT_EQ(c.loaded.count(), c.images) << c.what;
    }
}

TEST(GifReader, ShortStreamsKeepTheValuesOfANewFile)
{
    const auto empty = load({});
    EXPECT_EQ(empty.error, "(no error)");
    EXPECT_EQ(empty.count(), 0);
    EXPECT_EQ(text(empty.file->Signature), "GIF");
    EXPECT_EQ(text(empty.file->Version), "87a");
    EXPECT_EQ(empty.file->ScreenWidth, 0);
    // A new file starts with this set to true. Loading turns it off even from an empty stream,
    // which is what decoding a flag byte of 0 gives.
    EXPECT_FALSE(empty.file->HasGlobalColorTable);

    const auto partHeader = load({'G', 'I', 'F', '8'});
    EXPECT_EQ(partHeader.error, "(no error)");
    EXPECT_EQ(text(partHeader.file->Version), "87a");

    // The height gets just its low byte; the high one keeps the 0 of a new file, so the result is
    // 5.
    const auto partScreen = load({'G', 'I', 'F', '8', '9', 'a', 0x34, 0x12, 5});
    EXPECT_EQ(partScreen.error, "(no error)");
    EXPECT_EQ(partScreen.file->ScreenWidth, 0x1234);
    EXPECT_EQ(partScreen.file->ScreenHeight, 5);

    // Flags 0x81 announce four entries, or 12 bytes, but two are written and two bytes cut off.
    // The four that remain fill entry 0 and the red of entry 1.
    auto partTable = GifBytes().header("GIF89a").screen(2, 2, 0x81).colors({{1, 2, 3}, {4, 5, 6}}).bytes;
    partTable.resize(partTable.size() - 2);
    const auto cutTable = load(partTable);
    EXPECT_EQ(cutTable.error, "(no error)");
    // The white of a new file's table is overwritten as far as the bytes go.
    EXPECT_EQ(cutTable.file->GlobalColorTable->Entries[1], (TColorEntry{4, 255, 255}));
    EXPECT_EQ(cutTable.count(), 0);
}

TEST(GifReader, FileCutInsideTheImageDataIsDecodedAsFarAsItGoes)
{
    std::vector<uint8_t> pixels(40 * 10);
    // Values run from 1 to 3 and avoid 0, so a 0 in the result can only be a pixel that was not
    // decoded.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(1 + i % 3);
    // The sums below follow the stream: 13 bytes of header and screen, 6 of table, 10 of
    // descriptor, the code size, a length byte and then data. The shorter cut leaves 100 data
    // bytes, and their 800 bits hold the clear code and 127 pixels: three rows of 40 and seven
    // pixels over.
    const auto whole = head().image(40, 10, 2, pixels).bytes;
    // Cut in the second sub-block, and cut inside the first one.
    for (size_t keep : {size_t(13 + 6 + 10 + 1 + 1 + 255 + 1 + 20), size_t(13 + 6 + 10 + 1 + 1 + 100)}) {
        const auto loaded = load(std::vector<uint8_t>(whole.begin(), whole.begin() + ptrdiff_t(keep)));
        EXPECT_EQ(loaded.error, "(no error)") << keep;
        ASSERT_EQ(loaded.count(), 1) << keep;
        const auto got = pixelsOf(loaded.image(1));
        // Some rows come out whole and the rest stay 0.
        const size_t rows = size_t(std::find(got.begin(), got.end(), 0) - got.begin()) / 40;
        EXPECT_GT(rows, 0u) << keep;
        EXPECT_LT(rows, 10u) << keep;
        // Everything past the whole rows must be 0, so the pixels of a row that was begun but not
        // finished may not show up in the result.
        EXPECT_TRUE(std::equal(got.begin(), got.begin() + ptrdiff_t(rows * 40), pixels.begin())) << keep;
        EXPECT_TRUE(std::all_of(got.begin() + ptrdiff_t(rows * 40), got.end(), [](uint8_t v) { return v == 0; }));
    }
}

TEST(GifReader, FileEndingAfterTheCodeSizeByteIsTheListIndexError)
{
    GifBytes b = head();
    // A cut inside the data is accepted, but no data at all is an error: the buffer has no first
    // chunk to read from. The image before it is kept.
    b.image(2, 2, 2, kFourPixels).descriptor(0, 0, 2, 2).byte(2);
    const auto loaded = load(b.bytes);
    EXPECT_EQ(loaded.error, "List index out of bounds (0)");
    EXPECT_EQ(loaded.count(), 1);
    // A zero-length first block is no data either.
    EXPECT_EQ(load(head().descriptor(0, 0, 2, 2).byte(2).byte(0).trailer().bytes).error,
              "List index out of bounds (0)");
}

TEST(GifReader, DecodingErrorsPropagateAndTheImageIsDropped)
{
    GifBytes b = head();
    // Code size 1 is below GIF's minimum of 2. One data byte is supplied so that the failure comes
    // from the size and not from missing data.
    b.image(2, 2, 2, kFourPixels).descriptor(0, 0, 2, 2).data(1, {0x00}).trailer();
    const auto loaded = load(b.bytes);
    EXPECT_EQ(loaded.error, "Bad code Size");
    EXPECT_EQ(loaded.count(), 1);
}

TEST(GifReader, BusyCursorWhileReadingRestoredOnEveryPath)
{
    ASSERT_EQ(Application::instance().screenCursor(), crDefault);
    std::vector<int> cursors;
    vantle::test::ProgressRecorder progress;
    // The callback lets the test see the cursor in the middle of a load. It is expected once per
    // row, hence 201 entries for an image 201 rows high.
    ProgressCallback = [&](float) { cursors.push_back(Application::instance().screenCursor()); };
    const auto tall = load(head().image(1, 201, 2, std::vector<uint8_t>(201, 1)).trailer().bytes);
    EXPECT_EQ(tall.count(), 1);
    ASSERT_EQ(cursors.size(), 201u);
    EXPECT_EQ(cursors.front(), crHourGlass);
    EXPECT_EQ(Application::instance().screenCursor(), crDefault);

    // Three ways to fail at different depths: in the header, at an extension label and inside an
    // image. The cursor must be back to the default after each.
    for (const auto& bytes : {head("GIF90a").bytes, head().byte(0x21).byte(0x2A).bytes,
                              head().descriptor(0, 0, 1, 1).byte(12).bytes}) {
        EXPECT_NE(load(bytes).error, "(no error)");
        EXPECT_EQ(Application::instance().screenCursor(), crDefault);
    }
}

TEST(ReadSubBlocks, BlocksUpToTheTerminatorOrTheEndOfTheStream)
{
    auto read = [](std::vector<uint8_t> bytes) {
        MemoryStream stream = vantle::test::streamOf(bytes);
        // Set to the start so that the positions returned below count from the first byte.
        stream.setPosition(0);
        TSubBlocks blocks = ReadSubBlocks(stream);
        return std::pair{blocks, stream.position()};
    };
    // The blocks take 1 + 2 and 1 + 1 bytes and the terminator one, so reading stops at 6 and
    // leaves the 9 for the caller. A block that promises 5 bytes and gets 2 is kept with those 2,
    // and a missing terminator is no error.
    EXPECT_EQ(read({2, 'a', 'b', 1, 'c', 0, 9}), (std::pair{TSubBlocks{"ab", "c"}, int64_t(6)}));
    EXPECT_EQ(read({0, 9}), (std::pair{TSubBlocks{}, int64_t(1)}));
    EXPECT_EQ(read({5, 'a', 'b'}), (std::pair{TSubBlocks{"ab"}, int64_t(3)}));
    EXPECT_EQ(read({2, 'a', 'b'}), (std::pair{TSubBlocks{"ab"}, int64_t(3)}));
    EXPECT_EQ(read({}), (std::pair{TSubBlocks{}, int64_t(0)}));
}

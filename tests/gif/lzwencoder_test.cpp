/*
 * Checks the LZW encoder, its code table and the row order of interlaced images. EncodePixels is
 * compared bit for bit with referenceCodes, a slow but simple compressor, and its output is also
 * read back with readCodes to look at where clears fall, how wide codes are and how many pixels
 * each one covers. Small inputs with bytes worked out by hand pin down the start, the end and the
 * first width change. The remaining tests exercise TCodeTable, NextInterlacedRow, SerializePixels
 * and TGifSubImage::Encode directly.
 */
#include <random>

#include <gtest/gtest.h>

#include "gif/gifmodel.h"
#include "gif/interlace.h"
#include "gif/lzwencoder.h"
#include "giftesthelpers.h"

using namespace vantle;
using vantle::test::arrayOf;
using vantle::test::bytesOf;
using vantle::test::chunkSizes;
using vantle::test::Code;
using vantle::test::packCodes;
using vantle::test::ProgressRecorder;
using vantle::test::readCodes;

namespace {

std::vector<uint8_t> encode(const std::vector<uint8_t>& pixels, int minCodeSize)
{
    return bytesOf(*EncodePixels(*arrayOf(pixels), uint8_t(minCodeSize)));
}

std::vector<uint8_t> noise(size_t n, int colors, unsigned seed)
{
    // The C++ standard fixes the output sequence of mt19937, so a seed gives the same pixels on
    // every platform; the tests can rely on where clears fall.
    std::mt19937 rng(seed);
    std::vector<uint8_t> p(n);
    for (auto& v : p) v = uint8_t(rng() % unsigned(colors));
    return p;
}

// Positions (from 0) of the clear codes after the first.
std::vector<size_t> laterClears(const std::vector<Code>& codes, int minCodeSize)
{
    std::vector<size_t> at;
    // Starts at 1 because the code at 0 is the clear that opens the stream.
    for (size_t k = 1; k < codes.size(); ++k)
        if (codes[k].code == 1 << minCodeSize) at.push_back(k);
    return at;
}

// The compression as first written down: the table searched by a plain scan.
std::vector<std::pair<int, int>> referenceCodes(const std::vector<uint8_t>& pixels, int minCodeSize)
{
    // For code size 2: clear 4, end 5, first free code 6, initial width 3.
    const int clear = 1 << minCodeSize, firstFree = clear + 2;
    std::vector<int> prefix(4096), suffix(4096);
    int nextCode = firstFree, width = minCodeSize + 1;
    bool full = false;
    auto reset = [&] { nextCode = firstFree; width = minCodeSize + 1; full = false; };
    auto add = [&](int p, int s) {
        prefix[size_t(nextCode)] = p;
        suffix[size_t(nextCode)] = s;
        // The encoder adds an entry before it writes the code that completes it, so the width
        // grows only when entry 2^width exists, not when it is merely next. With width 3, adding
        // entry 7 makes nextCode 8 and changes nothing; adding entry 8 makes it 9 and the width 4.
        // At 4096 the table is full and the width stays 12.
        if (++nextCode == 4096) full = true;
        else if (nextCode > 1 << width) ++width;
    };
    auto find = [&](int& code, int pixel) {
        // An entry is always numbered higher than its prefix, so the scan can start just after
        // code. On success code moves on to the longer string; on failure it is left alone, which
        // the matching loop needs.
        for (int k = std::max(firstFree, code + 1); k < nextCode; ++k)
            if (prefix[size_t(k)] == code && suffix[size_t(k)] == pixel) return code = k, true;
        return false;
    };
    std::vector<std::pair<int, int>> codes{{clear, width}};
    const size_t n = pixels.size();
    // Needs at least one pixel. The first one is written as a literal and adds no entry, as there
    // is no string before it.
    int out = pixels[0];
    codes.push_back({out, width});
    for (size_t i = 1; i < n;) {
        const int lead = pixels[i++];
        // The entry is added before the match starts, so the match may already use it. For 0, 0,
        // 0, 0 entry 6 = (0, 0) is made from the first two pixels and used at once for pixels two
        // and three.
        add(out, lead);
        int cur = lead;
        while (i < n && find(cur, pixels[i])) ++i;
        // The string just written becomes the prefix of the next entry, so out must be updated
        // here.
        codes.push_back({out = cur, width});
        // A table that fills with the very last match is not cleared, since no pixel is left to
        // code.
        if (full && i < n) {
            // The order matters: the clear is written with the old 12-bit width, and only then
            // does reset take the width back for the literal that follows.
            codes.push_back({clear, width});
            reset();
            codes.push_back({out = pixels[i++], width});
        }
    }
    // No entry is added for the end code, so it has the width of the code before it.
    codes.push_back({clear + 1, width});
    return codes;
}

// Runs of random length of random values below 2^bits.
std::vector<uint8_t> runs(size_t n, int bits, size_t maxRun, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<uint8_t> p;
    while (p.size() < n) p.insert(p.end(), 1 + rng() % maxRun, uint8_t(rng() % (1u << bits)));
    // The last run may overshoot n; this cuts it so the length is exact.
    p.resize(n);
    return p;
}

} // namespace

TEST(EncodePixels, WritesTheCodesOfTheTableSearchedByScanning)
{
    for (int bits = 1; bits <= 8; ++bits) {
        // GIF has no code size 1, so two-colour pixels are coded with size 2 as well.
        const int minCodeSize = std::max(bits, 2);
        // Noise fills the table fastest, runs give longer matches, and at most four colours in
        // short runs give deep chains. The single-valued input makes each string one pixel longer
        // than the last: 373 strings cover 69751 pixels and a shorter one the remaining 249.
        const std::vector<std::vector<uint8_t>> inputs{
            noise(30000, 1 << bits, unsigned(bits)),
            runs(60000, bits, 40, unsigned(bits)),
            runs(60000, std::min(bits, 2), 3, unsigned(bits)),
            std::vector<uint8_t>(70000, uint8_t((1 << bits) - 1)),
        };
        for (size_t k = 0; k < inputs.size(); ++k)
            ASSERT_EQ(encode(inputs[k], minCodeSize), packCodes(referenceCodes(inputs[k], minCodeSize)))
                << bits << " bits, input " << k;
    }
}

TEST(EncodePixels, FourZeroPixels)
{
    const auto bytes = encode({0, 0, 0, 0}, 2);
    // Packed from the lowest bit up: 4 + (0 << 3) + (6 << 6) + (0 << 9) + (5 << 12) = 0x5184,
    // stored low byte first.
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0x84, 0x51}));
    // The end code keeps the width of the code before it.
    EXPECT_EQ(bytes, packCodes({{4, 3}, {0, 3}, {6, 3}, {0, 3}, {5, 3}}));
}

TEST(EncodePixels, OnePixel)
{
    const auto buffer = EncodePixels(*arrayOf({1}), 2);
    // Codes 4, 1 and 5 with 3 bits each: 4 + (1 << 3) + (5 << 6) = 0x14C. The nine bits need a
    // second byte.
    EXPECT_EQ(bytesOf(*buffer), (std::vector<uint8_t>{0x4C, 0x01}));
    EXPECT_EQ(chunkSizes(*buffer), std::vector<int>{2});
}

// In the first input the last two pixels, 0 and 1, match entry 6, so six pixels take only five
// codes between clear and end.
TEST(EncodePixels, FourthCodeAfterTheClearIsTheFirstOfFourBits)
{
    // Entries 6, 7 and 8 are added before codes 2, 3 and 4; entry 8 needs 4 bits.
    EXPECT_EQ(encode({0, 1, 2, 3, 0, 1}, 2), packCodes({{4, 3}, {0, 3}, {1, 3}, {2, 3}, {3, 4}, {6, 4}, {5, 4}}));
    // The 2 x 2 picture of the writer: codes 4, 0, 0, 1 with 3 bits, 0 and 5 with 4.
    EXPECT_EQ(encode({0, 0, 1, 0}, 2), (std::vector<uint8_t>{0x04, 0x02, 0x05}));
}

TEST(EncodePixels, FullTableIsClearedWithTwelveBitsAndRestartsAtNine)
{
    const auto pixels = noise(20000, 256, 1);
    const auto bytes = encode(pixels, 8);
    const auto codes = readCodes(bytes, 8);
    const auto clears = laterClears(codes, 8);
    ASSERT_GE(clears.size(), 2u);
    // A clear, one pixel, then one code per entry 258..4095.
    EXPECT_EQ(clears[0], size_t(1 + 1 + (4095 - 258 + 1)));
    // The second stretch has the same length in codes, 3840, because it also holds a clear, one
    // literal and 3838 codes that each add an entry.
    EXPECT_EQ(clears[1] - clears[0], clears[0]);
    for (size_t at : clears) {
        EXPECT_EQ(codes[at - 1].width, 12);
        EXPECT_EQ(codes[at].width, 12);
        EXPECT_EQ(codes[at + 1].width, 9);
        EXPECT_LT(codes[at + 1].code, 256);
        EXPECT_EQ(codes[at + 1].pixels, 1);
    }
    EXPECT_EQ(codes.back().code, 257);
    // Clear and end codes cover no pixels, so the sum over all codes must equal the input length;
    // a lost or repeated pixel around a clear would show here.
    size_t total = 0;
    for (const Code& c : codes) total += size_t(c.pixels);
    EXPECT_EQ(total, pixels.size());
}

TEST(EncodePixels, TableFilledByTheLastMatchIsNotClearedBeforeTheEnd)
{
    const auto pixels = noise(20000, 256, 2);
    const auto codes = readCodes(encode(pixels, 8), 8);
    const size_t clear = laterClears(codes, 8).at(0);
    size_t consumed = 0;
    // Counts the pixels coded before the first later clear, which is the length at which the table
    // is full and the input can end.
    for (size_t k = 0; k < clear; ++k) consumed += size_t(codes[k].pixels);

    const std::vector<uint8_t> prefix(pixels.begin(), pixels.begin() + ptrdiff_t(consumed));
    const auto ending = readCodes(encode(prefix, 8), 8);
    // The same codes up to where the clear stood, then the end code in its place.
    ASSERT_EQ(ending.size(), clear + 1);
    for (size_t k = 0; k < clear; ++k) ASSERT_EQ(ending[k], codes[k]) << k;
    EXPECT_EQ(ending.back(), (Code{257, 12, 0}));
}

TEST(EncodePixels, ProgressIsReportedAtStartAtEveryResetAndAtTheEnd)
{
    const auto pixels = noise(30000, 256, 3);
    std::vector<uint8_t> bytes;
    // The recorder must exist before encode runs, or the report at the start would be missed.
    ProgressRecorder progress;
    bytes = encode(pixels, 8);
    const auto codes = readCodes(bytes, 8);
    std::vector<float> expected{0.0f};
    size_t consumed = 0;
    // Begins after the opening clear, which has no report of its own; the 0 already in expected
    // stands for the start.
    for (size_t k = 1; k < codes.size(); ++k) {
        if (codes[k].code == 256) {
            // i is the pixel after the one coded right after the clear, from 1.
            const size_t i = consumed + 1 + 1;
            expected.push_back(float(static_cast<long double>(i) / pixels.size()));
        }
        consumed += size_t(codes[k].pixels);
    }
    expected.push_back(1.0f);
    // Start, end and at least two resets; with fewer the test would say little about the reports
    // in between.
    EXPECT_GE(expected.size(), 4u);
    EXPECT_EQ(progress.values, expected);
}

TEST(EncodePixels, StreamsOf255And256BytesAreChunked255And255Plus1)
{
    // Code widths depend on the code count alone, so each code size skips
    // some stream lengths; between them they give 255 and 256.
    bool found255 = false, found256 = false;
    for (int bits = 2; bits <= 8; ++bits) {
        const auto pixels = noise(4000, 1 << bits, unsigned(bits));
        for (size_t n = 1; n <= pixels.size(); ++n) {
            const auto buffer = EncodePixels(*arrayOf({pixels.begin(), pixels.begin() + ptrdiff_t(n)}), uint8_t(bits));
            if (buffer->Size() == 255) {
                found255 = true;
                EXPECT_EQ(chunkSizes(*buffer), std::vector<int>{255});
            } else if (buffer->Size() == 256) {
                found256 = true;
                EXPECT_EQ(chunkSizes(*buffer), (std::vector<int>{255, 1}));
            }
            // Adding pixels does not make the stream shorter, so no longer prefix can come back to
            // 255 or 256 bytes.
            if (buffer->Size() > 256) break;
        }
    }
    EXPECT_TRUE(found255);
    EXPECT_TRUE(found256);
}

TEST(EncodePixels, NoPixelIsAnIndexErrorAndAPixelAboveTheTableARangeError)
{
    EXPECT_THROW(EncodePixels(*arrayOf({}), 2), EIndexOutOfBounds);
    // With code size 2 the literals are 0 to 3; a pixel of 4 would be read as the clear code. With
    // code size 3 the limit is 7, with 8 it is 255.
    EXPECT_THROW(EncodePixels(*arrayOf({0, 4}), 2), ERangeError);
    EXPECT_THROW(EncodePixels(*arrayOf({9}), 3), ERangeError);
    EXPECT_NO_THROW(EncodePixels(*arrayOf({255}), 8));
}

TEST(TGifSubImage, FailedEncodeLeavesEncodedDataAsItWas)
{
    TGifFile f;
    TGifSubImage image(4, &f);
    // The address is compared, so the test fails even if Encode puts an equal but new buffer in
    // its place before throwing.
    TByteBuffer* before = image.EncodedData.get();
    EXPECT_THROW(image.Encode(), EIndexOutOfBounds);
    EXPECT_EQ(image.EncodedData.get(), before);

    image.Pixels = vantle::test::matrixOf(2, 2, {0, 0, 0, 0});
    image.Encode();
    EXPECT_EQ(bytesOf(*image.EncodedData), (std::vector<uint8_t>{0x84, 0x51}));
    // Encoding leaves the pixel array in place and readable.
    EXPECT_EQ(image.Pixels->GetValue(2, 2), 0);
}

TEST(NextInterlacedRow, GivesEveryRowOnceInTheStandardOrder)
{
    const std::pair<int, std::vector<int>> cases[] = {
        {10, {0, 8, 4, 2, 6, 1, 3, 5, 7, 9}},
        {8, {0, 4, 2, 6, 1, 3, 5, 7}},
        {3, {0, 2, 1}},
        {2, {0, 1}},
        {1, {0}},
    };
    for (const auto& [height, order] : cases) {
        std::vector<int> rows{0};
        int32_t pass = 1;
        // Rows count from 0 here. The function moves pass on through its reference parameter, so
        // one variable must be carried through all calls of an image.
        for (int k = 1; k < height; ++k) rows.push_back(NextInterlacedRow(rows.back(), height, pass));
        EXPECT_EQ(rows, order) << height;
        // Once all rows are given, the result lies beyond the image; this is how a caller can tell
        // the end.
        EXPECT_GE(NextInterlacedRow(rows.back(), height, pass), height) << height;
    }
    // Beyond the fixed examples, each height up to 40 must hit each row exactly once, including
    // small heights where whole passes are empty.
    for (int height = 1; height <= 40; ++height) {
        std::vector<int> seen(size_t(height), 0);
        int32_t pass = 1;
        for (int k = 0, row = 0; k < height; ++k, row = NextInterlacedRow(row, height, pass)) ++seen[size_t(row)];
        EXPECT_EQ(seen, std::vector<int>(size_t(height), 1)) << height;
    }
}

TEST(SerializePixels, RowsInFileOrder)
{
    std::vector<uint8_t> values;
    // Row r holds r and r + 10, so both a wrong row order and swapped columns would show.
    for (int row = 0; row < 5; ++row) values.insert(values.end(), {uint8_t(row), uint8_t(row + 10)});
    const auto m = vantle::test::matrixOf(2, 5, values);
    const auto plain = SerializePixels(*m, false);
    EXPECT_EQ(std::vector<uint8_t>(plain->Data(), plain->Data() + 10), values);
    const auto interlaced = SerializePixels(*m, true);
    EXPECT_EQ(std::vector<uint8_t>(interlaced->Data(), interlaced->Data() + 10),
              (std::vector<uint8_t>{0, 10, 4, 14, 2, 12, 1, 11, 3, 13}));
}

TEST(TCodeTable, WidthGrowsWhenEntryTwoToTheWidthExistsAndFullAt4096)
{
    TCodeTable t;
    // The argument is the code width, one more than the code size: 9 means 256 literals, clear
    // 256, end 257 and first free code 258.
    t.Reset(9);
    EXPECT_EQ(t.FirstFree, 258);
    EXPECT_EQ(t.NextCode, 258);
    std::vector<std::pair<int, int>> widthAt;
    for (int entry = 258; entry < 4096; ++entry) {
        t.Add(uint16_t(entry % 256), uint16_t(entry / 256));
        if (entry == 511 || entry == 512 || entry == 1024 || entry == 2048 || entry == 4094)
            widthAt.push_back({entry, t.CodeSize});
        // The table is full with entry 4095 and not one entry earlier; a further Add is refused
        // instead of overwriting anything.
        ASSERT_EQ(t.IsFull, entry == 4095);
    }
    EXPECT_EQ(widthAt, (std::vector<std::pair<int, int>>{{511, 9}, {512, 10}, {1024, 11}, {2048, 12}, {4094, 12}}));
    EXPECT_EQ(t.CodeSize, 12);
    EXPECT_THROW(t.Add(1, 1), ERangeError);
}

TEST(TCodeTable, FindExtendsACodeByTheLastScratchByte)
{
    TCodeTable t;
    t.Reset(3);  // roots 0..3, clear 4, end 5
    t.Add(0, 1);  // 6
    t.Add(6, 1);  // 7
    t.Add(1, 0);  // 8
    TByteBuffer scratch;
    scratch.AddByte(1);
    uint16_t code = 0, found = 0;
    EXPECT_TRUE(t.Find(scratch, code, found));
    // Code 0 extended by 1 is entry 6. The next call starts from 6 and finds 7 = (6, 1); nothing
    // extends 7, so the third call fails and leaves code at 7.
    EXPECT_EQ(code, 6);
    EXPECT_EQ(found, 6);
    EXPECT_TRUE(t.Find(scratch, code, found));
    EXPECT_EQ(code, 7);
    EXPECT_FALSE(t.Find(scratch, code, found));
    EXPECT_EQ(code, 7);
    EXPECT_EQ(t.Suffix[8], 0);
    EXPECT_EQ(t.Prefix[8], 1);

    t.Reset(3);
    code = 0;
    // The same lookup that succeeded before now fails: Reset forgets the entries and zeroes their
    // fields, so old strings cannot match in a new stretch.
    EXPECT_FALSE(t.Find(scratch, code, found));
    EXPECT_EQ(t.Prefix[6], 0);
    EXPECT_EQ(t.Suffix[6], 0);
    EXPECT_EQ(t.NextCode, 6);
}

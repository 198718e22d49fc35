/*
 * Feeds hand-built LZW code streams to TGifSubImage::Decode and compares the pixel array and the
 * exception text with exact expectations. Codes are written as pairs of value and bit width, which
 * packCodes turns into bytes; decode() cuts those into chunks, runs the decoder and returns a
 * Decoding, so a failure is compared as data instead of ending the test. Rows reach the pixel
 * array whole, so a test that wants to see each pixel picks a width that its stream fills exactly.
 * The last two tests watch side effects: progress reports and message pumping between rows.
 */
#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include "gif/gifmodel.h"
#include "gif/lzwencoder.h"
#include "gifbuilder.h"
#include "giftesthelpers.h"
#include "platform/application.h"

using namespace vantle;
using vantle::test::literalCodes;
using vantle::test::literalData;
using vantle::test::packCodes;
using vantle::test::ProgressRecorder;

namespace {

using Codes = std::vector<std::pair<int, int>>;

// error keeps its default text when Decode returns normally; pixels is filled in both cases.
struct Decoding {
    std::string error = "(no error)";
    std::vector<uint8_t> pixels;  // all of Pixels, rows top to bottom
};

Decoding decode(int width, int height, int minCodeSize, const std::vector<uint8_t>& data, bool interlaced = false,
                size_t chunkSize = 255)
{
    TGifFile file;
    TGifSubImage image(4, &file);
    image.Width = uint16_t(width);
    image.Height = uint16_t(height);
    image.Interlaced = interlaced;
    image.MinCodeSize = uint8_t(minCodeSize);
    // Decode stores into this array, and its bounds are what the out-of-bounds tests run into, so
    // it gets the size of the image beforehand.
    image.Pixels = std::make_unique<TByteArray2D>(width, height);
    // 255 bytes is the most a GIF sub-block can hold; a smaller chunkSize puts chunk borders
    // inside codes. Empty data adds no chunk at all, which NoDataAtAllIsTheListIndexError relies
    // on.
    for (size_t at = 0; at < data.size(); at += chunkSize)
        image.EncodedData->AddChunk(std::string(data.begin() + ptrdiff_t(at),
                                                data.begin() + ptrdiff_t(std::min(data.size(), at + chunkSize))));
    Decoding result;
    try {
        image.Decode();
    } catch (const std::exception& e) {
        result.error = e.what();
    }
    // Copied after an exception too, so that tests can check which rows were stored before the
    // failure. A width of 0 gives an empty result.
    const uint8_t* bytes = image.Pixels->Bytes().Data();
    result.pixels.assign(bytes, bytes + size_t(width) * size_t(height));
    return result;
}

Decoding decodeCodes(int width, int height, int minCodeSize, const Codes& codes, bool interlaced = false)
{
    return decode(width, height, minCodeSize, packCodes(codes), interlaced);
}

std::vector<uint8_t> ramp(size_t count, int modulo)
{
    std::vector<uint8_t> p(count);
    // ramp(6, 4) gives 0, 3, 2, 1, 0, 0. The i / 5 term shifts the pattern every five pixels;
    // modulo must not exceed 256 or the cast would cut values.
    for (size_t i = 0; i < count; ++i) p[i] = uint8_t((i * 7 + i / 5) % unsigned(modulo));
    return p;
}

std::vector<uint8_t> bytesOfEncoded(const std::vector<uint8_t>& pixels)
{
    return vantle::test::bytesOf(*EncodePixels(*vantle::test::arrayOf(pixels), 8));
}

// Literals after a clear (9-bit codes first) until the next free code is 4096.
Codes literalsFillingTheDictionary(std::vector<uint8_t>& pixels)
{
    Codes codes{{256, 9}};
    int width = 9;
    for (int next = 258, k = 0; next < 4096; ++k) {
        pixels.push_back(uint8_t(k % 256));
        codes.push_back({k % 256, width});
        // The first literal after a clear adds no entry, each later one adds one. At k = 254 next
        // becomes 512 and the width 10, so 255 literals have 9 bits. The loop ends after 3839
        // literals, when entry 4095 exists; codes in GIF have at most 12 bits.
        if (k > 0 && ++next == 1 << width && width < 12) ++width;
    }
    return codes;
}

} // namespace

TEST(LzwDecoder, OnlyCodeSizes2To9AreAccepted)
{
    for (int size : {0, 1, 10, 11, 255}) EXPECT_EQ(decode(2, 1, size, {0x00, 0x00}).error, "Bad code Size") << size;
    for (int size : {2, 8, 9}) {
        // Values below 4 are literals for each of the three code sizes, so the same pixels serve
        // them all.
        const auto pixels = ramp(6, 4);
        EXPECT_EQ(decode(3, 2, size, literalData(pixels, size)).pixels, pixels) << size;
    }
}

TEST(LzwDecoder, CodeBeingDefinedRepeatsThePreviousStringWithItsFirstPixel)
{
    // With code size 2, clear is 4, end is 5 and the first free code 6. Code 6 arrives while entry
    // 6 is still open: it means the previous string (1) plus its own first pixel, (1, 1), which
    // makes three ones in total.
    EXPECT_EQ(decodeCodes(3, 1, 2, {{4, 3}, {1, 3}, {6, 3}, {5, 3}}).pixels, (std::vector<uint8_t>{1, 1, 1}));
}

TEST(LzwDecoder, StringsGrowAndTheWidthGrowsAsSoonAsTheNextCodeNoLongerFits)
{
    // 6 = (1,1), 7 = (1,1,0) and then 4-bit codes: 8 = (0,1).
    const Codes codes{{4, 3}, {1, 3}, {6, 3}, {0, 3}, {7, 4}, {8, 4}, {5, 4}};
    // Code 0 completes entry 7, so the next free code is 8, which no longer fits 3 bits; code 7 is
    // therefore already read with 4. The strings are 1 | 1 1 | 0 | 1 1 0 | 0 1.
    EXPECT_EQ(decodeCodes(9, 1, 2, codes).pixels, (std::vector<uint8_t>{1, 1, 1, 0, 1, 1, 0, 0, 1}));
}

TEST(LzwDecoder, DataWithoutALeadingClearCodeDecodesAsIfItHadOne)
{
    const Codes withClear{{4, 3}, {1, 3}, {6, 3}, {0, 3}, {7, 4}, {8, 4}, {5, 4}};
    // Dropping the first pair removes the clear code and leaves the widths as they were, so the
    // decoder must start with an empty dictionary and 3-bit codes by itself.
    const Codes withoutClear(withClear.begin() + 1, withClear.end());
    EXPECT_EQ(decodeCodes(9, 1, 2, withoutClear).pixels, decodeCodes(9, 1, 2, withClear).pixels);

    // A longer stream with code size 8, where the entries outgrow 9-bit codes, so a wrong starting
    // state would also show in a later width change.
    const auto pixels = ramp(3000, 200);
    const Codes literals = literalCodes(pixels, 8);
    const auto expected = decodeCodes(100, 30, 8, literals);
    EXPECT_EQ(expected.pixels, pixels);
    EXPECT_EQ(decodeCodes(100, 30, 8, Codes(literals.begin() + 1, literals.end())).pixels, pixels);
}

TEST(LzwDecoder, MalformedCodeSequences)
{
    // The code numbers are those of code size 2: literals 0 to 3, clear 4, end 5, first free code
    // 6. Zeros at the end of pixels are rows that were not reached. A code beyond the dictionary
    // is an error only when a string precedes it; as the first code it yields one pixel of value
    // 0.
    const struct {
        const char* what;
        Codes codes;
        std::string error;
        std::vector<uint8_t> pixels;
    } cases[] = {
        {"clear then end", {{4, 3}, {5, 3}}, "(no error)", {0, 0, 0}},
        {"clears then end", {{4, 3}, {4, 3}, {4, 3}, {5, 3}}, "(no error)", {0, 0, 0}},
        {"pixels, clear, end", {{4, 3}, {1, 3}, {2, 3}, {4, 3}, {5, 3}}, "(no error)", {1, 2, 0}},
        {"pixels, clear, end, more", {{4, 3}, {1, 3}, {4, 3}, {5, 3}, {3, 3}}, "(no error)", {1, 0, 0}},
        {"code above the next free code", {{4, 3}, {1, 3}, {7, 3}, {5, 3}}, "Bad code", {1, 0, 0}},
        {"first code after a clear beyond the dictionary", {{4, 3}, {7, 3}, {2, 3}, {5, 3}}, "(no error)", {0, 2, 0}},
        {"first code beyond the dictionary without a clear", {{6, 3}, {3, 3}, {5, 3}}, "(no error)", {0, 3, 0}},
        {"first code the end code", {{5, 3}, {1, 3}}, "(no error)", {0, 0, 0}},
        {"clears before the first pixel", {{4, 3}, {4, 3}, {2, 3}, {5, 3}}, "(no error)", {2, 0, 0}},
    };
    for (const auto& c : cases) {
        // One pixel per row, so that every pixel is stored as it comes.
        const auto result = decodeCodes(1, 3, 2, c.codes);
        EXPECT_EQ(result.error, c.error) << c.what;
        EXPECT_EQ(result.pixels, c.pixels) << c.what;
    }
}

TEST(LzwDecoder, FirstCodeTheEndCodeGivesNoPixelAtAll)
{
    // With no column any pixel would be out of bounds.
    EXPECT_EQ(decodeCodes(0, 1, 2, {{5, 3}}).error, "(no error)");
    // The counterpart to the line above: one literal is enough to raise the error, so its absence
    // there shows that no pixel was produced.
    EXPECT_EQ(decodeCodes(0, 1, 2, {{4, 3}, {1, 3}, {5, 3}}).error, "Dynamic array index out of bounds");
}

TEST(LzwDecoder, CodeSize8SwitchesTo10BitsAfter254Entries)
{
    Codes codes{{256, 9}};
    std::vector<uint8_t> pixels;
    for (int k = 0; k < 255; ++k) {
        codes.push_back({k, 9});
        pixels.push_back(uint8_t(k));
    }
    // 254 entries make the next code 512: 10 bits from here on.
    codes.insert(codes.end(), {{300, 10}, {7, 10}, {257, 10}});
    pixels.insert(pixels.end(), {42, 43, 7});  // 300 = 257 + 43 is (42, 43)
    // The width of 258 is the exact pixel count: 255 literals, two pixels from code 300 and one
    // from code 7. A wider image would leave its only row incomplete and unstored.
    EXPECT_EQ(decodeCodes(258, 1, 8, codes).pixels, pixels);
}

TEST(LzwDecoder, FullDictionaryStopsGrowingAndItsCodesStayValidUntilAClear)
{
    std::vector<uint8_t> pixels;
    const Codes fill = literalsFillingTheDictionary(pixels);
    // Two more than the literals; the clear case below adds 1 to make room for its three extra
    // pixels.
    const int width = int(pixels.size()) + 2;

    Codes thenEnd = fill;
    thenEnd.push_back({257, 12});
    const auto ended = decodeCodes(int(pixels.size()), 1, 8, thenEnd);
    EXPECT_EQ(ended.error, "(no error)");
    EXPECT_EQ(ended.pixels, pixels);

    // 258 is (0, 1) and the last entry, 4095, is (253, 254); code 9 adds no
    // entry, so 4095 still means what it meant.
    Codes thenMore = fill;
    // The strings are 9 | 0 1 | 253 254 | 9 | 253 254. All codes keep 12 bits, as the width has
    // nowhere left to grow.
    thenMore.insert(thenMore.end(), {{9, 12}, {258, 12}, {4095, 12}, {9, 12}, {4095, 12}, {257, 12}});
    std::vector<uint8_t> more = pixels;
    more.insert(more.end(), {9, 0, 1, 253, 254, 9, 253, 254});
    const auto goneOn = decodeCodes(int(more.size()), 1, 8, thenMore);
    EXPECT_EQ(goneOn.error, "(no error)");
    EXPECT_EQ(goneOn.pixels, more);

    Codes thenClear = fill;
    // The clear itself still has 12 bits, the codes after it 9 again. 258 no longer means (0, 1):
    // it is the next free code once more, so after literal 3 it repeats that pixel as (3, 3).
    thenClear.insert(thenClear.end(), {{256, 12}, {3, 9}, {258, 9}, {257, 9}});
    const auto result = decodeCodes(width + 1, 1, 8, thenClear);
    EXPECT_EQ(result.error, "(no error)");
    pixels.insert(pixels.end(), {3, 3, 3});
    EXPECT_EQ(result.pixels, pixels);
}

TEST(LzwDecoder, EndOfDataEndsTheImageQuietlyKeepingTheCompletedRows)
{
    auto pixels = ramp(4 * 10, 3);
    // Shifts the values from 0..2 to 1..3, so that a stored pixel differs from the zeros of a row
    // that was not stored.
    for (auto& p : pixels) ++p;
    // Stops in the middle of row 5: 4 rows and 2 pixels, no end code.
    Codes codes = literalCodes(std::vector<uint8_t>(pixels.begin(), pixels.begin() + 18), 2);
    // Takes off the end code, leaving the decoder to run out of data after 18 literals.
    codes.pop_back();
    const auto result = decodeCodes(4, 10, 2, codes);
    EXPECT_EQ(result.error, "(no error)");
    // Four rows of four pixels are kept; the two pixels of the fifth row are dropped because the
    // row was not completed.
    std::vector<uint8_t> expected(pixels.begin(), pixels.begin() + 16);
    expected.resize(40, 0);
    EXPECT_EQ(result.pixels, expected);

    // Cut inside a code: the bits of the last code are missing.
    auto data = packCodes(literalCodes(pixels, 2));
    data.resize(data.size() / 2);
    const auto cut = decode(4, 10, 2, data);
    EXPECT_EQ(cut.error, "(no error)");
    // Only the first two rows are compared; they lie well before the cut, and where exactly the
    // data breaks off does not matter here.
    EXPECT_EQ(std::vector<uint8_t>(cut.pixels.begin(), cut.pixels.begin() + 8),
              std::vector<uint8_t>(pixels.begin(), pixels.begin() + 8));
}

TEST(LzwDecoder, NoDataAtAllIsTheListIndexError)
{
    // With no chunk in the list, the request for the first one, index 0, fails. This is an error,
    // unlike data that ends too early.
    EXPECT_EQ(decode(2, 2, 2, {}).error, "List index out of bounds (0)");
}

TEST(LzwDecoder, CodesRunOnAcrossChunkBoundaries)
{
    const auto pixels = ramp(5000, 256);
    const auto data = bytesOfEncoded(pixels);
    // Codes have 9 to 12 bits, so with chunks of one byte every code spans at least two of them;
    // the decoder must carry its leftover bits from chunk to chunk.
    for (size_t chunk : {1, 2, 3, 7, 254, 255})
        EXPECT_EQ(decode(50, 100, 8, data, false, chunk).pixels, pixels) << chunk;
}

TEST(LzwDecoder, InterlacedImagesFillTheirRowsInTheStandardOrder)
{
    // Rows count from 1 here. Of 10 rows, pass 1 takes 1 and 9, pass 2 takes 5, pass 3 takes 3 and
    // 7, and pass 4 the even ones. With 3 rows pass 2 finds no row and is skipped.
    const std::pair<int, std::vector<int>> cases[] = {
        {8, {1, 5, 3, 7, 2, 4, 6, 8}},
        {3, {1, 3, 2}},
        {10, {1, 9, 5, 3, 7, 2, 4, 6, 8, 10}},
    };
    for (const auto& [height, rows] : cases) {
        // The k-th row of the data holds the value k + 1 in both columns.
        std::vector<uint8_t> data;
        for (int k = 0; k < height; ++k) data.insert(data.end(), {uint8_t(k + 1), uint8_t(k + 1)});
        // Code size 4 allows literals up to 15, enough for the largest value, 10.
        const auto result = decode(2, height, 4, literalData(data, 4), true);
        for (int k = 0; k < height; ++k) {
            const size_t at = size_t(rows[size_t(k)] - 1) * 2;
            EXPECT_EQ(result.pixels[at], k + 1) << height << " rows, data row " << k;
            EXPECT_EQ(result.pixels[at + 1], k + 1) << height << " rows, data row " << k;
        }
    }
}

TEST(LzwDecoder, MorePixelsThanTheImageHolds)
{
    const std::vector<uint8_t> four{1, 2, 3, 1};
    auto withExtra = [&](std::vector<uint8_t> extra) {
        std::vector<uint8_t> p = four;
        p.insert(p.end(), extra.begin(), extra.end());
        return decode(2, 2, 2, literalData(p, 2));
    };
    // The fifth pixel starts a third row that is not completed, so nothing is stored outside the
    // array and the surplus goes unnoticed.
    const auto partRow = withExtra({3});
    EXPECT_EQ(partRow.error, "(no error)");
    EXPECT_EQ(partRow.pixels, four);
    // Two surplus pixels complete row 3, and storing that row fails. The two good rows before it
    // stay in place.
    const auto wholeRow = withExtra({3, 2});
    EXPECT_EQ(wholeRow.error, "Dynamic array index out of bounds");
    EXPECT_EQ(wholeRow.pixels, four);
    // Interlaced: after the last row of pass 4 the row lies beyond the image.
    EXPECT_EQ(decode(1, 3, 2, literalData({1, 2, 3, 1}, 2), true).error, "Dynamic array index out of bounds");
}

TEST(LzwDecoder, LiteralAbove255OfCodeSize9IsARangeError)
{
    // With code size 9, clear is 512, end is 513 and codes start with 10 bits. Literals run up to
    // 511, but a pixel is one byte, so 255 is the last one that can be stored.
    EXPECT_EQ(decodeCodes(2, 1, 9, {{512, 10}, {255, 10}, {0, 10}, {513, 10}}).pixels, (std::vector<uint8_t>{255, 0}));
    EXPECT_EQ(decodeCodes(2, 1, 9, {{512, 10}, {255, 10}, {256, 10}, {513, 10}}).error, "Range check error");
}

TEST(LzwDecoder, ProgressAfterEveryRowFrom201Rows)
{
    // 200 rows is the largest height without reports; the tallest silent image and the smallest
    // one are checked here.
    for (int height : {1, 200}) {
        ProgressRecorder progress;
        decode(1, height, 2, literalData(std::vector<uint8_t>(size_t(height), 1), 2));
        EXPECT_TRUE(progress.values.empty()) << height;
    }
    ProgressRecorder plain;
    decode(1, 201, 2, literalData(std::vector<uint8_t>(201, 1), 2));
    ASSERT_EQ(plain.values.size(), 201u);
    // The quotient is formed in long double and rounded to float once; rounding earlier could
    // change the last bit and break the exact comparison.
    for (int row = 1; row <= 201; ++row) EXPECT_EQ(plain.values[size_t(row - 1)], float(row / 201.0L)) << row;
    EXPECT_EQ(plain.values.back(), 1.0f);

    // Interlaced: the fraction follows the row that was filled.
    ProgressRecorder interlaced;
    decode(1, 201, 2, literalData(std::vector<uint8_t>(201, 1), 2), true);
    ASSERT_EQ(interlaced.values.size(), 201u);
    EXPECT_EQ(interlaced.values[0], float(1 / 201.0L));
    EXPECT_EQ(interlaced.values[1], float(9 / 201.0L));
    // Pass 1 fills rows 1, 9, ..., 201, which is 26 rows at indices 0 to 25; index 26 is the first
    // row of pass 2, row 5.
    EXPECT_EQ(interlaced.values[26], float(5 / 201.0L));
    // Pass 4 ends with the last even row, 200, so an interlaced image does not finish its row
    // reports at 1.
    EXPECT_EQ(interlaced.values.back(), float(200 / 201.0L));
}

TEST(LzwDecoder, PumpsMessagesAfterEveryRow)
{
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name};
    // Qt needs an application object to deliver timer events. It keeps references to argc and
    // argv, so both are declared before it and outlive it.
    QCoreApplication app(argc, argv);
    // An interval of 0 lets each row pump; with a longer one the number of pumps would depend on
    // the speed of the machine.
    Application::instance().setPumpInterval(std::chrono::milliseconds(0));
    // A timer of 0 ms runs once per pump; it counts the rows stored before it ran.
    std::vector<int> rowsDone;
    // Built by hand instead of through decode(), because the timer callback must look into
    // image.Pixels while Decode is still running.
    TGifFile file;
    TGifSubImage image(4, &file);
    image.Width = 2;
    image.Height = 5;
    image.MinCodeSize = 2;
    image.Pixels = std::make_unique<TByteArray2D>(2, 5);
    // The lambda keeps the vector in a local, so that both iterators come from the same object.
    image.EncodedData->AddChunk([] {
        const auto d = literalData(std::vector<uint8_t>(10, 1), 2);
        return std::string(d.begin(), d.end());
    }());
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        int done = 0;
        // Every data pixel is 1 and unstored rows are 0, so the sum over column 1 is the number of
        // rows stored so far.
        for (int row = 1; row <= 5; ++row) done += image.Pixels->GetValue(1, row);
        rowsDone.push_back(done);
    });
    timer.start(0);
    image.Decode();
    // The Application instance outlives this test, so the interval of 0 must not be left behind
    // for the tests that follow.
    Application::instance().setPumpInterval(std::chrono::milliseconds(5));
    // Each pump comes after a row is complete and before it is stored.
    EXPECT_EQ(rowsDone, (std::vector<int>{0, 1, 2, 3, 4}));
}

// Pictures written by our writer and read back by giflib's decoder.
#include <algorithm>
#include <random>
#include <set>

#include <gtest/gtest.h>

#include "gif/gifmodel.h"
#include "giftesthelpers.h"
#include "platform/memorystream.h"

using namespace vantle;
using vantle::test::decodeWithGiflib;
using vantle::test::RGB;

namespace {

// Copies the bytes from the start of the stream's memory, so where the stream stands after the
// save does not matter.
std::vector<uint8_t> save(TGifFile& f)
{
    MemoryStream stream;
    f.SaveToStream(stream);
    return {stream.data(), stream.data() + stream.size()};
}

// The set turns away repeats while the vector keeps the order of drawing, so a place in the result
// serves as a colour index. A count above 2^24 would never finish.
std::vector<uint32_t> distinctColors(int count, std::mt19937& rng)
{
    std::set<uint32_t> seen;
    std::vector<uint32_t> colors;
    while (int(colors.size()) < count) {
        const uint32_t c = rng() & 0xFFFFFF;
        if (seen.insert(c).second) colors.push_back(c);
    }
    return colors;
}

// Runs of random length (1 = noise) of colour indices below count, each
// index used at least once.
std::vector<uint8_t> picture(int width, int height, int count, int maxRun, std::mt19937& rng)
{
    // Needs width * height to be at least count, or the last loop reads past the end of places,
    // and count to be at most 256, since indices are bytes.
    const size_t n = size_t(width) * size_t(height);
    std::vector<uint8_t> p(n);
    for (size_t i = 0; i < n;) {
        const uint8_t v = uint8_t(rng() % unsigned(count));
        for (size_t run = 1 + rng() % unsigned(maxRun); run > 0 && i < n; --run) p[i++] = v;
    }
    // A shuffled list of positions gives each index a place of its own. Picking places at random
    // instead could hit one twice and lose the index written there first.
    std::vector<size_t> places(n);
    for (size_t i = 0; i < n; ++i) places[i] = i;
    std::shuffle(places.begin(), places.end(), rng);
    for (int c = 0; c < count; ++c) p[places[size_t(c)]] = uint8_t(c);
    return p;
}

// An ASSERT in here leaves only this function, so a caller's loop goes on with its next picture.
// The trace names the picture that failed.
void expectBitmapRoundTrip(int width, int height, int count, int maxRun, std::mt19937& rng)
{
    SCOPED_TRACE(testing::Message() << width << " x " << height << ", " << count << " colours, runs up to " << maxRun);
    const auto colors = distinctColors(count, rng);
    const auto indices = picture(width, height, count, maxRun, rng);
    auto bitmap = std::make_unique<Bitmap>(width, height, pfDevice);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(bitmap->scanLine(y));
        for (int x = 0; x < width; ++x) {
            // Red is the low byte: 0x030201 becomes qRgb(1, 2, 3). The top shift needs no mask
            // because distinctColors keeps to 24 bits.
            const uint32_t c = colors[indices[size_t(y) * size_t(width) + size_t(x)]];
            line[x] = qRgb(int(c & 0xFF), int(c >> 8 & 0xFF), int(c >> 16));
        }
    }
    TGifFile f;
    f.AddBitmap(std::move(bitmap));
    const auto gif = decodeWithGiflib(save(f));
    ASSERT_EQ(gif.images.size(), 1u);
    const auto& image = gif.images[0];
    ASSERT_EQ(image.width, width);
    ASSERT_EQ(image.height, height);
    // The picture giflib lists at 0 is number 1 here. This compares the stored indices, the loop
    // below the colours they stand for.
    const TByteArray2D& ours = *f.GetSubImage(1).Pixels;
    ASSERT_TRUE(std::equal(image.pixels.begin(), image.pixels.end(), ours.Bytes().Data()));
    // The writer may order its table differently from colors, so indices[i] and image.pixels[i]
    // need not be equal. Both are looked up in their own table, and at() throws on an index beyond
    // the global one.
    for (size_t i = 0; i < indices.size(); ++i) {
        const uint32_t c = colors[indices[i]];
        ASSERT_EQ(gif.globalColors.at(image.pixels[i]), (RGB{uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16)})) << i;
    }
}

} // namespace

TEST(RoundTrip, EveryColourCountFrom2To256)
{
    std::mt19937 rng(2024);
    for (int count = 2; count <= 256; ++count) {
        const int width = 1 + int(rng() % 300);
        // The first term is count / width rounded up, so that every colour finds a pixel: 256
        // colours at width 10 need (256 + 9) / 10 = 26 rows.
        const int height = std::max((count + width - 1) / width, 1 + int(rng() % 300));
        // Every third count gets pure noise, the others runs of up to 40 pixels.
        expectBitmapRoundTrip(width, height, count, count % 3 == 0 ? 1 : 40, rng);
    }
}

TEST(RoundTrip, LargeAndThinPictures)
{
    std::mt19937 rng(7);
    // Each size must hold its colours: 1 x 2 with 2 colours is the tightest, one pixel for each.
    const struct {
        int width, height, count, maxRun;
    } cases[] = {
        {1000, 1000, 256, 1}, {1000, 1000, 2, 1}, {1000, 1000, 5, 200}, {1000, 2, 3, 1}, {2, 1000, 17, 3}, {1, 2, 2, 1},
    };
    for (const auto& c : cases) expectBitmapRoundTrip(c.width, c.height, c.count, c.maxRun, rng);
}

TEST(RoundTrip, EncodedImagesOfEveryCodeSizeInBothRowOrders)
{
    std::mt19937 rng(11);
    for (int bits = 1; bits <= 8; ++bits)
        for (bool interlaced : {false, true})
            for (auto [width, height] : {std::pair{1, 1}, {1, 9}, {13, 1}, {37, 29}, {300, 200}}) {
                SCOPED_TRACE(testing::Message() << bits << " bits, " << width << " x " << height
                                                << (interlaced ? ", interlaced" : ""));
                // Noise with runs of zeros between.
                std::vector<uint8_t> values(size_t(width) * size_t(height));
                // About a quarter of the values are forced to zero. The rest stay below 1 << bits,
                // so each is a valid index into the table set up next.
                for (auto& v : values) v = rng() % 4 == 0 ? 0 : uint8_t(rng() % (1u << bits));
                TGifFile f;
                f.GlobalColorTable->Count = 1 << bits;
                RaiseBitsToFit(1 << bits, f.GlobalTableBits);
                f.ScreenWidth = uint16_t(width);
                f.ScreenHeight = uint16_t(height);
                // At 8 bits the count is 256, which no longer fits a byte.
                auto image = std::make_unique<TGifSubImage>(uint16_t(1 << bits), &f);
                image->Width = uint16_t(width);
                image->Height = uint16_t(height);
                image->Interlaced = interlaced;
                image->Pixels = vantle::test::matrixOf(width, height, values);
                // The file takes ownership here, so the image must be complete by now; the local
                // pointer is null afterwards.
                f.SubImages.push_back(std::move(image));
                const auto gif = decodeWithGiflib(save(f));
                ASSERT_EQ(gif.images.size(), 1u);
                EXPECT_EQ(gif.images[0].interlaced, interlaced);
                // The expected pixels are the same for both row orders: interlacing may change the
                // order in the stream, not the picture.
                EXPECT_EQ(gif.images[0].pixels, values);
            }
}

/*
 * Checks the bytes of one GIF file against a QImage through two separate decoders, so a mistake
 * that the program's own reader would accept can still show up in giflib's result. expectGifShows
 * reads the file once and hands the same bytes to both checks. Each of them insists on a single
 * image at the origin, wraps its decoder's pixels in a ColourAt and leaves the comparison to
 * expectSamePixels.
 */
#pragma once
// A written GIF file against the picture it was made from, decoded by giflib
// and by the program's own reader.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <QImage>

#include "gif/gifmodel.h"
#include "platform/memorystream.h"
#include "tests/gif/giftesthelpers.h"

namespace vantle::test {

struct ColourAt {
    int width = 0, height = 0;
    // Takes x and y from 0, whatever the decoder's own numbering. The lambdas passed here capture
    // locals by reference, so they must not outlive the call.
    std::function<RGB(int x, int y)> colour;
};

inline void expectSamePixels(const ColourAt& gif, const QImage& picture, const char* decoder)
{
    // A fatal check, because the loop below would otherwise ask the picture for pixels it does not
    // have.
    ASSERT_EQ(gif.width, picture.width()) << decoder;
    ASSERT_EQ(gif.height, picture.height()) << decoder;
    int wrong = 0;
    for (int y = 0; y < gif.height; ++y) {
        for (int x = 0; x < gif.width; ++x) {
            const QRgb want = picture.pixel(x, y);
            // The counter moves only when the colours differ, and just the first five such pixels
            // are listed; the total is checked after the loop.
            if (gif.colour(x, y) != RGB{uint8_t(qRed(want)), uint8_t(qGreen(want)), uint8_t(qBlue(want))}
                && ++wrong <= 5)
                ADD_FAILURE() << decoder << ": pixel " << x << ", " << y;
        }
    }
    EXPECT_EQ(wrong, 0) << decoder;
}

inline void expectGiflibShows(const std::vector<uint8_t>& bytes, const QImage& picture)
{
    const DecodedGif gif = decodeWithGiflib(bytes);
    ASSERT_EQ(gif.images.size(), 1u);
    const DecodedImage& image = gif.images.front();
    EXPECT_EQ(gif.screenWidth, picture.width());
    EXPECT_EQ(gif.screenHeight, picture.height());
    EXPECT_EQ(image.left, 0);
    EXPECT_EQ(image.top, 0);
    expectSamePixels({image.width, image.height, [&](int x, int y) {
                          // Rows lie one after another: in an image 10 wide, pixel 3, 2 is at 2 *
                          // 10 + 3 = 23.
                          const uint8_t index = image.pixels[size_t(y) * size_t(image.width) + size_t(x)];
                          return index < gif.globalColors.size() ? gif.globalColors[index] : RGB{1, 2, 3};
                      }},
                     picture, "giflib");
}

inline void expectOwnReaderShows(const std::vector<uint8_t>& bytes, const QImage& picture)
{
    MemoryStream stream;
    stream.write(bytes.data(), int64_t(bytes.size()));
    TGifFile gif;
    gif.LoadFromStream(stream);
    ASSERT_EQ(gif.SubImages.size(), 1u);
    const TGifSubImage& image = *gif.SubImages.front();
    EXPECT_EQ(image.Left, 0);
    EXPECT_EQ(image.Top, 0);
    const TColorTable& table = *gif.GlobalColorTable;
    expectSamePixels({image.Width, image.Height, [&](int x, int y) {
                          // GetValue is asked with coordinates that start at 1, so pixel 0, 0 is
                          // 1, 1 here.
                          const int index = image.Pixels->GetValue(x + 1, y + 1);
                          if (index >= table.Count) return RGB{1, 2, 3};
                          const TColorEntry& e = table.Entries[index];
                          return RGB{e.Red, e.Green, e.Blue};
                      }},
                     picture, "own reader");
}

// One image at 0, 0 of the picture's size whose every pixel has the
// picture's colour, first row and column included.
inline void expectGifShows(const std::string& fileName, const QImage& picture)
{
    const std::vector<uint8_t> bytes = readFile(fileName);
    expectGiflibShows(bytes, picture);
    expectOwnReaderShows(bytes, picture);
}

} // namespace vantle::test

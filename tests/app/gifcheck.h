#pragma once
// A written GIF file against the picture it was made from, decoded by giflib.
#include <gtest/gtest.h>

#include <string>

#include <QImage>

#include "tests/gif/giftesthelpers.h"

namespace vantle::test {

// One image at 0, 0 of the picture's size whose every pixel has the
// picture's colour, first row and column included.
inline void expectGifShows(const std::string& fileName, const QImage& picture)
{
    const DecodedGif gif = decodeWithGiflib(readFile(fileName));
    ASSERT_EQ(gif.images.size(), 1u) << fileName;
    const DecodedImage& image = gif.images.front();
    EXPECT_EQ(gif.screenWidth, picture.width());
    EXPECT_EQ(gif.screenHeight, picture.height());
    EXPECT_EQ(image.left, 0);
    EXPECT_EQ(image.top, 0);
    ASSERT_EQ(image.width, picture.width());
    ASSERT_EQ(image.height, picture.height());
    int wrong = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const uint8_t index = image.pixels[size_t(y) * size_t(image.width) + size_t(x)];
            ASSERT_LT(index, gif.globalColors.size());
            const RGB c = gif.globalColors[index];
            const QRgb want = picture.pixel(x, y);
            if (c != RGB{uint8_t(qRed(want)), uint8_t(qGreen(want)), uint8_t(qBlue(want))} && ++wrong <= 5)
                ADD_FAILURE() << "pixel " << x << ", " << y;
        }
    }
    EXPECT_EQ(wrong, 0);
}

} // namespace vantle::test

/*
 * Checks the loaded spin glyphs and the hand cursor pixel by pixel, and that a name which can't be
 * loaded raises an Exception. The loaders are called directly, with no window involved.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "platform/errors.h"
#include "ui/resourceloader.h"

using namespace vantle;

namespace {

// Counts the opaque black pixels of each row, top row first: qRgb has full alpha, so a transparent
// black pixel doesn't match.
std::vector<int> blackPerRow(const QImage& image)
{
    std::vector<int> widths;
    for (int y = 0; y < image.height(); ++y) {
        int black = 0;
        for (int x = 0; x < image.width(); ++x) black += image.pixel(x, y) == qRgb(0, 0, 0);
        widths.push_back(black);
    }
    return widths;
}

TEST(Resources, SpinGlyphsAre16ColourTrianglesOnOlive)
{
    struct Case { const char* name; std::vector<int> rows; };
    // Widths 1, 3, 5, 7 from top to bottom make a triangle pointing up; the other glyph has the
    // same rows reversed.
    const Case cases[] = {{"ORVSPINUP", {0, 1, 3, 5, 7, 0}}, {"ORVSPINDOWN", {0, 7, 5, 3, 1, 0}}};
    for (const Case& c : cases) {
        const QImage image = loadBitmapResource(c.name).toImage();
        ASSERT_EQ(image.size(), QSize(9, 6)) << c.name;
        EXPECT_EQ(blackPerRow(image), c.rows) << c.name;
        EXPECT_EQ(image.pixel(0, 5), qRgb(128, 128, 0)) << c.name;
    }
}

TEST(Resources, HandCursorIsTwoColours32x32WithTheHotSpotAtTheFingertip)
{
    const QCursor hand = loadCursorResource("HAND");
    EXPECT_EQ(hand.hotSpot(), QPoint(5, 0));
    const QImage image = hand.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(32, 32));
    EXPECT_EQ(image.pixel(5, 0), qRgb(0, 0, 0)) << "the fingertip";
    int black = 0, white = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const QRgb p = image.pixel(x, y);
            // A transparent pixel has no visible colour to judge.
            if (qAlpha(p) == 0) continue;
            black += p == qRgb(0, 0, 0);
            white += p == qRgb(255, 255, 255);
            EXPECT_TRUE(p == qRgb(0, 0, 0) || p == qRgb(255, 255, 255)) << x << ',' << y;
        }
    EXPECT_GT(black, 0);
    EXPECT_GT(white, 0);
}

TEST(Resources, MissingNameIsAnError)
{
    EXPECT_THROW(loadBitmapResource("NOSUCHBITMAP"), Exception);
    // This name exists, but as a bitmap, so a cursor lookup must fail.
    EXPECT_THROW(loadCursorResource("ORVSPINUP"), Exception);
}

} // namespace

// The text under a map: captions that break between values, never inside
// one, and a legend whose swatches show the map's colours.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plotdraw/mapcolours.h"
#include "plotdraw/maptext.h"

using vantle::TextBand;

TEST(MapText, CaptionLinesBreakBetweenValues)
{
    // One unit of width a character.
    const auto characters = [](const std::string& s) { return int(s.size()); };
    struct Case {
        const char* line;
        int available;
        std::vector<std::string> lines;
    };
    // The comma stays with the value before it and counts towards the width: "a, bb," takes 6
    // units, so it holds together at 6 and splits at 5. A value wider than the room keeps a line
    // to itself, as the 21 units of "chip 25000 x 1000 um," do at 14.
    const Case cases[] = {
        {"a, bb, ccc", 100, {"a, bb, ccc"}},
        {"a, bb, ccc", 6, {"a, bb,", "ccc"}},
        {"a, bb, ccc", 5, {"a,", "bb,", "ccc"}},
        {"Wafer 100 mm, chip 25000 x 1000 um, offset 0,0 um", 14, {"Wafer 100 mm,", "chip 25000 x 1000 um,", "offset 0,0 um"}},
        {"offset 100,200 um, scribe 150,80 um", 20, {"offset 100,200 um,", "scribe 150,80 um"}},
        {"172 whole chips", 3, {"172 whole chips"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vantle::wrapBetweenValues(c.line, c.available, characters), c.lines) << c.line << " in " << c.available;
}

// Follows one band from layout to picture. The map is narrower than the widest caption value, so
// the band sets the picture's width and the map sits centred above it.
TEST(MapText, ANarrowMapGetsABandAsWideAsItsWidestValue)
{
    // The newline separates two caption lines that wrap independently: four values in the first, a
    // single one in the second.
    const std::string caption = "Wafer 100 mm, edge loss 0 mm, chip 25000 x 1000 um, offset 0,0 um\n172 whole chips";
    const TextBand band = vantle::layoutTextBand(40, vantle::mapLegend(), caption);
    EXPECT_GT(band.width, 100);
    ASSERT_EQ(band.caption.size(), 2u);
    EXPECT_EQ(band.caption[0].size(), 4u);  // one value a line
    EXPECT_EQ(band.caption[1].size(), 1u);
    for (const auto& line : band.caption)
        for (const auto& part : line) {
            EXPECT_GE(part.left, 0) << part.text;
            EXPECT_LE(part.left, band.width - part.left) << part.text;  // centred, so within the band
        }

    QImage map(40, 40, QImage::Format_RGB32);
    map.fill(Qt::red);
    const QImage picture = vantle::withTextBand(map, band);
    ASSERT_EQ(picture.width(), band.width);
    ASSERT_EQ(picture.height(), 40 + band.height);
    const int left = (band.width - 40) / 2;
    EXPECT_EQ(picture.pixelColor(left, 0), Qt::red);
    EXPECT_EQ(picture.pixelColor(left + 39, 39), Qt::red);
    // Columns beside the map take the window colour. A band wider than 100 puts left at 30 or
    // more, so left - 1 is still inside the picture.
    EXPECT_EQ(picture.pixelColor(left - 1, 20), vantle::kMapWindowColor);
    ASSERT_EQ(band.swatches.size(), 2u);
    // Swatch rectangles are relative to the band, whose top lies 40 rows down, just below the map.
    for (const auto& s : band.swatches)
        EXPECT_EQ(picture.pixelColor(s.rect.center() + QPoint(0, 40)), s.colour) << s.colour.name().toStdString();
    EXPECT_EQ(band.swatches[0].colour, vantle::kMapWholeColor);
    EXPECT_EQ(band.swatches[1].colour, vantle::kMapPartialColor);
    // A keep-out adds the dies it excludes.
    const std::vector<vantle::LegendEntry> withKeepout = vantle::mapLegend(true);
    ASSERT_EQ(withKeepout.size(), 3u);
    EXPECT_EQ(withKeepout[2].colour, vantle::kMapExcludedColor);
    EXPECT_EQ(withKeepout[2].label, "excluded die");
}

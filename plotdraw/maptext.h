#pragma once
// The text under a map: a legend of its colours and the caption, laid out
// once with the picture's font, so that the picture and the vector drawing
// place every word alike. A caption line too long for the picture breaks
// between its values (the parts between ", "), never inside one; where one
// value or legend entry is wider than the map, the band is made that wide.
#include <functional>
#include <string>
#include <vector>

#include <QColor>
#include <QImage>
#include <QRect>

namespace vantle {

struct LegendEntry {
    QColor colour;
    std::string label;
};

struct BandText {
    std::string text;
    int left = 0, centre = 0, baseline = 0;  // from the band's left and top edges
};

struct BandSwatch {
    QRect rect;
    QColor colour;
};

struct TextBand {
    int width = 0, height = 0;
    int fontPixels = 0;
    std::vector<BandSwatch> swatches;
    std::vector<BandText> labels;                 // the legend's, left-aligned
    std::vector<std::vector<BandText>> caption;   // each line of the caption as wrapped, centred
};

// None of either gives a band of height 0.
TextBand layoutTextBand(int mapWidth, const std::vector<LegendEntry>& legend, const std::string& caption);

// The lines of one caption line that fit `available` by `width`, split only
// after the ", " between values; a value wider than that keeps a line to itself.
std::vector<std::string> wrapBetweenValues(const std::string& line, int available,
                                           const std::function<int(const std::string&)>& width);

// The map with the band under it, the map centred over a wider band.
QImage withTextBand(const QImage& map, const TextBand& band);

// The band's SVG elements, its top edge at `top`.
std::string svgTextBand(const TextBand& band, int top);

// The family the band's text is set in.
inline constexpr const char* kMapFontFamily = "DejaVu Sans";

} // namespace vantle

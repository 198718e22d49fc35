/*
 * Builds an SVG text of the wafer map from a layout, with the same grid geometry as the drawn
 * plot. An outer picture measured in pixels holds a nested one whose coordinates are millimetres
 * from the wafer centre. Shapes are appended in painting order, so later ones cover earlier ones:
 * usable circle, whole dies, keep-out line, partial dies, wafer rim, grid. Caption lines go below
 * the nested picture, in pixels, so the stretching of the map does not touch them.
 */
#include "cli/mapsvg.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include <QString>

#include "cli/dielist.h"
#include "cli/mapimage.h"
#include "plotdraw/plotrender.h"

namespace vantle::cli {

namespace {

std::string mm(double v)
{
    // Four decimals are enough to show half a micrometre, 0.0005 mm, without rounding.
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", v);
    return text;
}

// Die edges are counted in half micrometres: 25000 of them make 12.5 mm.
double halves(int64_t h) { return double(h) / 2000; }

std::string escapedXml(const std::string& text) { return QString::fromStdString(text).toHtmlEscaped().toStdString(); }

// Height of the strip added under the map for one caption line.
constexpr int kCaptionPixels = 24;

} // namespace

// The size is the side of the square map in pixels; a caption adds to the height and leaves the
// width alone. Its lines are taken as they are, without wrapping.
std::string mapSvg(const Layout& l, int size, const std::string& caption)
{
    const PlotGeometry g = mapGeometry(l, size);
    const double px = l.pitchXUm() / 1000.0, py = l.pitchYUm() / 1000.0;
    // Wafer diameter halved, less the edge loss: 200000 and 3000 um give 100 - 3 = 97 mm.
    const double radius = l.waferUm / 2000.0 - l.edgeUm / 1000.0;
    // As the plot: one pitch less the offset from the picture's left and
    // bottom edges to the circle's, the grid's cells over the whole picture.
    const double left = -radius - px + l.offsetXUm / 1000.0, bottom = -radius - py + l.offsetYUm / 1000.0;
    const double width = g.gridColumns() * px, height = g.gridRows() * py;
    std::vector<std::string> captionLines;
    // An empty caption gives no lines. A text ending in a newline gives an empty last line, which
    // still takes its strip: at "a\n" the second pass starts at the end of the text and adds "".
    for (size_t at = 0; !caption.empty() && at <= caption.size();) {
        const size_t end = std::min(caption.find('\n', at), caption.size());
        captionLines.push_back(caption.substr(at, end - at));
        at = end + 1;
    }
    // With a size of 400 and two caption lines the picture is 400 + 2 * 24 = 448 pixels high.
    const int total = size + int(captionLines.size()) * kCaptionPixels;

    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(size) + "\" height=\"" +
                      std::to_string(total) + "\" viewBox=\"0 0 " + std::to_string(size) + " " + std::to_string(total) +
                      "\">\n<rect width=\"100%\" height=\"100%\" fill=\"#f0f0f0\"/>\n";
    // y grows downwards in SVG: every y is negated.
    svg += "<svg width=\"" + std::to_string(size) + "\" height=\"" + std::to_string(size) + "\" viewBox=\"" + mm(left) +
           " " + mm(-(bottom + height)) + " " + mm(width) + " " + mm(height) + "\" preserveAspectRatio=\"none\">\n";
    // Coordinates here are millimetres, so the non-scaling stroke is what keeps the line one pixel
    // wide at different wafer sizes.
    svg += "<circle class=\"usable\" cx=\"0\" cy=\"0\" r=\"" + mm(radius) +
           "\" fill=\"#f0f0f0\" stroke=\"#000000\" stroke-width=\"1\" vector-effect=\"non-scaling-stroke\"/>\n";
    // Kept apart because each kind goes into a group of its own, which carries the fill colour for
    // its rectangles.
    std::string whole, partial;
    forEachRun(l, [&](const DieRun& r) {
        (r.first.whole ? whole : partial) +=
            "<rect data-column=\"" + std::to_string(r.first.column) + "\" data-first-row=\"" +
            std::to_string(r.first.row) + "\" data-last-row=\"" + std::to_string(r.last.row) + "\" x=\"" +
            mm(halves(r.first.left)) + "\" y=\"" + mm(-halves(r.last.top)) + "\" width=\"" +
            mm(halves(r.first.right - r.first.left)) + "\" height=\"" + mm(halves(r.last.top - r.first.bottom)) +
            "\"/>\n";
    });
    svg += "<g class=\"dies\" fill=\"#0000ff\">\n" + whole + "</g>\n";
    if (const auto line = l.outline().usableLine) {
        // The keep-out of a flat or notch: no die below it.
        svg += "<line class=\"keepout\" x1=\"" + mm(left) + "\" x2=\"" + mm(left + width) + "\" y1=\"" +
               mm(double(*line)) + "\" y2=\"" + mm(double(*line)) +
               "\" stroke=\"#ff0000\" stroke-width=\"1\" vector-effect=\"non-scaling-stroke\"/>\n";
    }
    if (!partial.empty()) svg += "<g class=\"partial\" fill=\"#ff9900\">\n" + partial + "</g>\n";
    // The wafer itself: its rim, cut by the flat's chord where it has one.
    const double rim = l.waferUm / 2000.0;
    const std::string outlineStyle = "fill=\"none\" stroke=\"#000000\" stroke-width=\"1\" vector-effect=\"non-scaling-stroke\"/>\n";
    // Without a flat line inside the rim there is no chord to cut, and the wafer is drawn as a
    // full circle.
    if (const auto flat = l.outline().waferLine; flat && *flat < rim) {
        const double halfChord = l.keepoutUm / 2000.0;
        // The path runs along the chord from left to right and returns by the arc. The flags "1 0"
        // choose the long way round, anticlockwise on the screen, so the arc passes over the top
        // of the wafer.
        svg += "<path class=\"wafer\" d=\"M" + mm(-halfChord) + " " + mm(double(*flat)) + "H" + mm(halfChord) + "A" +
               mm(rim) + " " + mm(rim) + " 0 1 0 " + mm(-halfChord) + " " + mm(double(*flat)) + "Z\" " + outlineStyle;
    } else {
        svg += "<circle class=\"wafer\" cx=\"0\" cy=\"0\" r=\"" + mm(rim) + "\" " + outlineStyle;
    }
    // Whole pixels between neighbouring grid lines: 401 pixels and 40 columns give 400 / 40 = 10.
    // Both directions must reach the limit, or no grid is drawn.
    const bool gridLines = (size - 1) / g.gridColumns() >= kSmallestGridCell && (size - 1) / g.gridRows() >= kSmallestGridCell;
    if (gridLines) {
        std::string d;
        // One line more than there are columns, as both outer edges are drawn too.
        for (int32_t k = 0; k <= g.gridColumns(); ++k)
            d += "M" + mm(left + k * px) + " " + mm(-bottom) + "V" + mm(-(bottom + height));
        for (int32_t k = 0; k <= g.gridRows(); ++k)
            d += "M" + mm(left) + " " + mm(-(bottom + k * py)) + "H" + mm(left + width);
        svg += "<path class=\"grid\" d=\"" + d +
               "\" fill=\"none\" stroke=\"#000000\" stroke-width=\"1\" vector-effect=\"non-scaling-stroke\"/>\n";
    }
    svg += "</svg>\n";
    if (!captionLines.empty()) {
        // A sans-serif letter is about half as wide as high: the longest line fits the picture.
        size_t longest = 1;
        for (const std::string& line : captionLines) longest = std::max(longest, line.size());
        // At 400 pixels, 80 letters give 400 / 44, so size 9; 40 letters would give 18 and are
        // held at 13. Starting the longest line at 1 avoids a division by zero when the lines are
        // empty.
        const int fontSize = std::clamp(int(size / (0.55 * double(longest))), 6, 13);
        svg += "<text class=\"caption\" text-anchor=\"middle\" font-family=\"sans-serif\" font-size=\"" +
               std::to_string(fontSize) + "\">";
        // The baseline sits three quarters down its strip: 418 and 442 for the first two lines
        // under a map of 400.
        for (size_t k = 0; k < captionLines.size(); ++k)
            svg += "<tspan x=\"" + std::to_string(size / 2) + "\" y=\"" +
                   std::to_string(size + int(k) * kCaptionPixels + kCaptionPixels * 3 / 4) + "\">" +
                   escapedXml(captionLines[k]) + "</tspan>";
        svg += "</text>\n";
    }
    svg += "</svg>\n";
    return svg;
}

} // namespace vantle::cli

/*
 * Measures and places the legend and caption under a map, then renders that one placement either
 * as pixels below the raster map or as SVG elements. layoutTextBand comes first: it sees to the
 * fonts, picks the type size, widens the band where needed and fills a TextBand with whole-pixel
 * positions. withTextBand and svgTextBand only read that band and measure nothing again, which
 * keeps the two outputs alike. Positions count from the band's own top left corner, and each
 * renderer shifts them below the map.
 */
#include "plotdraw/maptext.h"

#include <algorithm>
#include <cstdio>

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QString>

#include "plotdraw/mapcolours.h"

namespace vantle {

namespace {

// Text needs the font database, which needs a GUI application; none is made
// for a picture without text.
void ensureFonts()
{
    // An application that already exists is used as it stands, and the message handler is then
    // left alone.
    if (QGuiApplication::instance()) return;
    // Has to be set before the application is built, as Qt picks its platform plugin there. A
    // platform chosen by the user wins.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's remarks on the session (no runtime folder, say) are no results of
    // ours; only the reason for giving up is shown.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtFatalMsg) std::fprintf(stderr, "vantle-cli: %s\n", qPrintable(message));
    });
    // QGuiApplication keeps referring to argc and argv for its whole life, so they are static like
    // the application itself.
    static int argc = 1;
    static char name[] = "vantle-cli";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
}

// Measuring and drawing both take their font from here at the same pixel size; otherwise the
// measured widths would not match the drawn text.
QFont bandFont(int pixels)
{
    QFont font(kMapFontFamily);
    font.setPixelSize(pixels);
    // Two colours only, so the GIF's table stays small and the PNG sharp.
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// Gives at least one part: empty text yields one empty string, and a trailing separator an empty
// last part. The separator must not be empty, or `at` would never advance.
std::vector<std::string> split(const std::string& text, const std::string& separator)
{
    std::vector<std::string> parts;
    for (size_t at = 0;;) {
        const size_t end = text.find(separator, at);
        parts.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos) return parts;
        at = end + separator.size();
    }
}

std::string escapedXml(const std::string& text) { return QString::fromStdString(text).toHtmlEscaped().toStdString(); }

constexpr int kSidePadding = 2;

// Where the legend's entries go: lines of entries, each line centred.
class LegendLayout {
public:
    // All sizes follow the font: an ascent of 12 and a height of 15 give a swatch of 9, a gap of 3
    // and 15 between entries. Only a reference to the metrics is kept, so they must outlive this
    // object.
    LegendLayout(const QFontMetrics& metrics)
        : swatch_(std::max(4, metrics.ascent() * 3 / 4)), gap_(std::max(2, metrics.height() / 4)),
          spacing_(metrics.height()), metrics_(metrics)
    {
    }

    int entryWidth(const LegendEntry& e) const { return swatch_ + gap_ + advance(e.label); }

    // Lays the entries out from `top`; gives the top of the next line.
    int place(const std::vector<LegendEntry>& entries, int width, int top, TextBand& band) const
    {
        for (size_t first = 0; first < entries.size();) {
            size_t end = first + 1;
            int used = entryWidth(entries[first]);
            // The first entry is taken whatever its width, so every line makes progress. At width
            // 200, with entries of 60 and a spacing of 15, two use 135 and a third would need 210,
            // above the 196 available, so it starts the next line.
            while (end < entries.size() && used + spacing_ + entryWidth(entries[end]) <= width - 2 * kSidePadding)
                used += spacing_ + entryWidth(entries[end++]);
            int x = (width - used) / 2;
            const int baseline = top + metrics_.ascent();
            for (size_t k = first; k < end; ++k) {
                band.swatches.push_back({QRect(x, baseline - swatch_, swatch_, swatch_), entries[k].colour});
                const int left = x + swatch_ + gap_;
                band.labels.push_back({entries[k].label, left, left + advance(entries[k].label) / 2, baseline});
                x += entryWidth(entries[k]) + spacing_;
            }
            top += metrics_.lineSpacing();
            first = end;
        }
        return top;
    }

private:
    int advance(const std::string& s) const { return metrics_.horizontalAdvance(QString::fromStdString(s)); }

    int swatch_, gap_, spacing_;
    const QFontMetrics& metrics_;
};

} // namespace

// Greedy: each value joins the current line while it fits. If "a, b," fits but "a, b, c" does not,
// the lines are "a, b," and "c"; the space at the break is dropped.
std::vector<std::string> wrapBetweenValues(const std::string& line, int available,
                                           const std::function<int(const std::string&)>& width)
{
    const std::vector<std::string> values = split(line, ", ");
    std::vector<std::string> lines;
    std::string current;
    for (size_t k = 0; k < values.size(); ++k) {
        // The comma is put back before measuring, so it counts towards the width of the line it
        // ends.
        const std::string value = values[k] + (k + 1 < values.size() ? "," : "");
        if (k == 0) {
            current = value;
        } else if (width(current + " " + value) <= available) {
            current += " " + value;
        } else {
            lines.push_back(current);
            current = value;
        }
    }
    // There is at least one value, so an empty line comes back as one empty string and still takes
    // up its height in the caption.
    lines.push_back(current);
    return lines;
}

TextBand layoutTextBand(int mapWidth, const std::vector<LegendEntry>& legend, const std::string& caption)
{
    TextBand band;
    band.width = mapWidth;
    // Leaves before any font is touched; the height of 0 tells both renderers that there is no
    // text.
    if (legend.empty() && caption.empty()) return band;
    ensureFonts();
    // A fortieth of the map's width, kept within 11 to 48 pixels: 800 gives 20, while 200 gives 11
    // instead of 5.
    const QFont font = bandFont(std::clamp(mapWidth / 40, 11, 48));
    const QFontMetrics metrics(font);
    const auto advance = [&](const std::string& s) { return metrics.horizontalAdvance(QString::fromStdString(s)); };
    const LegendLayout legendLayout(metrics);
    // split would turn an empty caption into one empty line, which would still add height.
    const std::vector<std::string> lines = caption.empty() ? std::vector<std::string>{} : split(caption, "\n");

    int widest = 0;
    for (const LegendEntry& e : legend) widest = std::max(widest, legendLayout.entryWidth(e));
    // Measured with a comma even for a last value that has none, so the widest value fits a line
    // of its own.
    for (const std::string& line : lines)
        for (const std::string& value : split(line, ", ")) widest = std::max(widest, advance(value + ","));
    band.width = std::max(mapWidth, widest + 2 * kSidePadding);
    band.fontPixels = font.pixelSize();

    const int margin = metrics.height() / 4;
    int top = legendLayout.place(legend, band.width, margin, band);
    for (const std::string& line : lines) {
        std::vector<BandText>& wrapped = band.caption.emplace_back();
        for (const std::string& part : wrapBetweenValues(line, band.width - 2 * kSidePadding, advance)) {
            // The painter starts at `left`; the SVG anchors its text at `centre`, so it stays
            // centred even if a viewer substitutes another font.
            wrapped.push_back({part, (band.width - advance(part)) / 2, band.width / 2, top + metrics.ascent()});
            top += metrics.lineSpacing();
        }
    }
    band.height = top + margin;
    return band;
}

QImage withTextBand(const QImage& map, const TextBand& band)
{
    // Without text the map comes back as it is, in its own format; otherwise the result is RGB32.
    if (band.height == 0 && band.width == map.width()) return map;
    QImage image(band.width, map.height() + band.height, QImage::Format_RGB32);
    image.fill(kMapWindowColor);
    QPainter p(&image);
    p.drawImage((band.width - map.width()) / 2, 0, map);
    // From here on the band's own coordinates apply, so the map has to be drawn before this shift.
    p.translate(0, map.height());
    for (const BandSwatch& s : band.swatches) p.fillRect(s.rect, s.colour);
    p.setFont(bandFont(band.fontPixels));
    p.setPen(Qt::black);
    for (const BandText& t : band.labels) p.drawText(t.left, t.baseline, QString::fromStdString(t.text));
    for (const std::vector<BandText>& line : band.caption)
        for (const BandText& t : line) p.drawText(t.left, t.baseline, QString::fromStdString(t.text));
    return image;
}

std::string svgTextBand(const TextBand& band, int top)
{
    if (band.height == 0) return {};
    const std::string font =
        "font-family=\"" + std::string(kMapFontFamily) + ", sans-serif\" font-size=\"" + std::to_string(band.fontPixels) + "\"";
    const auto y = [&](int v) { return std::to_string(top + v); };
    std::string svg;
    if (!band.swatches.empty()) {
        svg += "<g class=\"legend\" " + font + ">\n";
        for (const BandSwatch& s : band.swatches)
            svg += "<rect x=\"" + std::to_string(s.rect.x()) + "\" y=\"" + y(s.rect.y()) + "\" width=\"" +
                   std::to_string(s.rect.width()) + "\" height=\"" + std::to_string(s.rect.height()) + "\" fill=\"" +
                   s.colour.name().toStdString() + "\"/>\n";
        for (const BandText& t : band.labels)
            svg += "<text x=\"" + std::to_string(t.left) + "\" y=\"" + y(t.baseline) + "\">" + escapedXml(t.text) + "</text>\n";
        svg += "</g>\n";
    }
    // One text element per caption line, with a tspan for each wrapped part. Every tspan carries
    // its own x and y, since SVG text does not break by itself here.
    for (const std::vector<BandText>& line : band.caption) {
        svg += "<text class=\"caption\" text-anchor=\"middle\" " + font + ">";
        for (const BandText& t : line)
            svg += "<tspan x=\"" + std::to_string(t.centre) + "\" y=\"" + y(t.baseline) + "\">" + escapedXml(t.text) + "</tspan>";
        svg += "</text>\n";
    }
    return svg;
}

} // namespace vantle

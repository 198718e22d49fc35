#include "plotdraw/mapsvg.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "planning/dielist.h"
#include "plotdraw/mapcolours.h"
#include "plotdraw/mapscene.h"
#include "plotdraw/maptext.h"

namespace vantle {

namespace {

std::string mm(double v, int decimals = 4)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return text;
}

// Half micrometres as millimetres.
std::string mm(int64_t halves) { return mm(double(halves) / 2000); }

std::string colour(const QColor& c) { return c.name().toStdString(); }

std::string dieRuns(const planning::Layout& l)
{
    std::string whole, partial, excluded;
    planning::forEachRun(l, [&](const planning::DieRun& r) {
        (r.first.whole ? whole : r.first.excluded ? excluded : partial) +=
            "<rect data-column=\"" + std::to_string(r.first.column) + "\" data-first-row=\"" +
            std::to_string(r.first.row) + "\" data-last-row=\"" + std::to_string(r.last.row) + "\" x=\"" +
            mm(r.first.left) + "\" y=\"" + mm(-r.last.top) + "\" width=\"" + mm(r.first.right - r.first.left) +
            "\" height=\"" + mm(r.last.top - r.first.bottom) + "\"/>\n";
    }, true);
    // Crisp, as antialiased neighbours would let the background show along every shared edge.
    const std::string crisp = "\" shape-rendering=\"crispEdges\">\n";
    std::string svg = "<g class=\"dies\" fill=\"" + colour(kMapWholeColor) + crisp + whole + "</g>\n";
    if (!partial.empty()) svg += "<g class=\"partial\" fill=\"" + colour(kMapPartialColor) + crisp + partial + "</g>\n";
    if (!excluded.empty()) svg += "<g class=\"excluded\" fill=\"" + colour(kMapExcludedColor) + crisp + excluded + "</g>\n";
    return svg;
}

std::string gridPath(const MapScene& s, int64_t reach)
{
    std::string d;
    for (const int64_t x : s.edgesX) d += "M" + mm(x) + " " + mm(-reach) + "V" + mm(reach);
    for (const int64_t y : s.edgesY) d += "M" + mm(-reach) + " " + mm(-y) + "H" + mm(reach);
    return d.empty() ? std::string() : "<path class=\"grid\" shape-rendering=\"crispEdges\" d=\"" + d + "\"/>\n";
}

// The partial shots: a tint under the dies and stripes over them, as the
// picture's (every period pixels along the diagonal, width of them wide).
std::string partialShots(const MapScene& s, const std::string& over)
{
    std::string rects;
    for (const planning::FieldBox& b : s.fields)
        if (b.shot == planning::ShotKind::Partial)
            rects += "<rect x=\"" + mm(b.left) + "\" y=\"" + mm(-b.top) + "\" width=\"" + mm(b.right - b.left) +
                     "\" height=\"" + mm(b.top - b.bottom) + "\"/>\n";
    if (rects.empty()) return over;
    const double pixel = 1 / s.frame.pixelsPerMm() / std::sqrt(2.0);
    const std::string fill = colour(kMapPartialShotColor);
    const std::string period = mm(kPartialShotHatchPeriod * pixel, 7), width = mm(kPartialShotHatchWidth * pixel, 7);
    const std::string tint =
        "<g class=\"partial-shots\" fill=\"" + fill + "\" shape-rendering=\"crispEdges\">\n" + rects + "</g>\n";
    const std::string hatch = "<defs><pattern id=\"partial-shot-hatch\" patternUnits=\"userSpaceOnUse\" width=\"" +
                              period + "\" height=\"" + period + "\" patternTransform=\"rotate(45)\"><rect width=\"" +
                              width + "\" height=\"" + period + "\" fill=\"" + fill + "\"/></pattern></defs>\n"
                              "<g class=\"partial-shot-hatch\" fill=\"url(#partial-shot-hatch)\">\n" + rects + "</g>\n";
    return tint + over + hatch;
}

// The field boundaries, twice as wide as the grid's lines.
std::string fieldPath(const MapScene& s, const std::string& stroke)
{
    std::string d;
    for (const planning::FieldBox& b : s.fields)
        d += "M" + mm(b.left) + " " + mm(-b.bottom) + "V" + mm(-b.top) + "H" + mm(b.right) + "V" + mm(-b.bottom) + "Z";
    if (d.empty()) return d;
    return "<path class=\"fields\" stroke-width=\"" + stroke + "\" d=\"" + d + "\"/>\n";
}

// A chord's ends in the order a walk around the circle against the clock
// meets them, in half micrometres, y up.
struct Ends {
    int64_t x1, y1, x2, y2;
};

Ends ends(const Chord& c)
{
    const int64_t a = c.across();
    switch (c.side) {
    case Side::Bottom: return {c.from, a, c.to, a};
    case Side::Right: return {a, c.from, a, c.to};
    case Side::Top: return {c.to, a, c.from, a};
    case Side::Left: break;
    }
    return {a, c.to, a, c.from};
}

std::string point(int64_t x, int64_t y) { return mm(x) + " " + mm(-y); }

// A circle about the centre, or its part inside its chords: each chord, then
// the arc to the next one's start unless the two meet in a corner, walking
// against the clock from the bottom.
std::string circleInside(const char* name, int64_t radius, const Chords& chords)
{
    const std::string r = mm(radius);
    std::vector<Ends> walk;
    for (const Side s : {Side::Bottom, Side::Right, Side::Top, Side::Left})
        if (chords[s]) walk.push_back(ends(*chords[s]));
    if (walk.empty()) return "<circle class=\"" + std::string(name) + "\" cx=\"0\" cy=\"0\" r=\"" + r + "\"/>\n";
    std::string d = "M" + point(walk[0].x1, walk[0].y1);
    for (size_t k = 0; k < walk.size(); ++k) {
        const Ends& e = walk[k];
        d += e.y1 == e.y2 ? "H" + mm(e.x2) : "V" + mm(-e.y2);
        const Ends& next = walk[(k + 1) % walk.size()];
        if (next.x1 == e.x2 && next.y1 == e.y2) continue;
        double turn = std::atan2(double(next.y1), double(next.x1)) - std::atan2(double(e.y2), double(e.x2));
        if (turn <= 0) turn += 2 * std::numbers::pi;  // against the clock
        d += "A" + r + " " + r + " 0 " + (turn > std::numbers::pi ? "1" : "0") + " 0 " + point(next.x1, next.y1);
    }
    return "<path class=\"" + std::string(name) + "\" d=\"" + d + "Z\"/>\n";
}

std::string point(MapPoint p) { return mm(p.x / 2000) + " " + mm(-p.y / 2000); }

// The rim the long way round from one side of the V to the other, and the V;
// the zone's circle about its apex.
std::string notched(const NotchMark& n, int64_t radius)
{
    const std::string r = mm(radius);
    std::string svg = "<path class=\"wafer\" d=\"M" + point(n.from) + "A" + r + " " + r + " 0 1 1 " + point(n.to) +
                      "L" + point(n.apex) + "Z\"/>\n";
    if (n.zone)
        svg += "<circle class=\"notch-zone\" cx=\"" + mm(n.apex.x / 2000) + "\" cy=\"" + mm(-n.apex.y / 2000) +
               "\" r=\"" + mm(n.zone) + "\"/>\n";
    return svg;
}

// Everything but the V, for the usable circle where it meets the V.
std::string outsideNotch(const NotchMark& n, int64_t reach)
{
    const auto beyond = [&](MapPoint rim) { return MapPoint{2 * rim.x - n.apex.x, 2 * rim.y - n.apex.y}; };
    return "<clipPath id=\"outside-notch\"><path clip-rule=\"evenodd\" d=\"M" + mm(-reach) + " " + mm(-reach) + "H" +
           mm(reach) + "V" + mm(reach) + "H" + mm(-reach) + "ZM" + point(n.apex) + "L" + point(beyond(n.from)) + "L" +
           point(beyond(n.to)) + "Z\"/></clipPath>\n";
}

std::string outlines(const MapScene& s, int64_t reach)
{
    std::string svg = circleInside("usable", s.usableRadius, s.keepouts);
    if (s.notch) svg = outsideNotch(*s.notch, reach) + "<g clip-path=\"url(#outside-notch)\">\n" + svg + "</g>\n";
    for (const auto& k : s.keepouts.at) {
        if (!k) continue;
        const Ends e = ends(*k);
        svg += "<line class=\"keepout\" x1=\"" + mm(e.x1) + "\" x2=\"" + mm(e.x2) + "\" y1=\"" + mm(-e.y1) +
               "\" y2=\"" + mm(-e.y2) + "\"/>\n";
    }
    return svg + (s.notch ? notched(*s.notch, s.waferRadius) : circleInside("wafer", s.waferRadius, s.flats));
}

} // namespace

std::string mapSvg(const planning::Layout& l, int size, const std::string& caption)
{
    const MapScene s = mapScene(l, size);
    const TextBand band = layoutTextBand(size, mapLegend(l.keepout != Keepout::None || l.notch, l.field.has_value()), caption);
    const int width = band.width, height = size + band.height;
    // The picture's one scale: its side in millimetres, about the centre.
    const double side = size / s.frame.pixelsPerMm();
    const std::string stroke = mm(1 / s.frame.pixelsPerMm(), 7);
    const int64_t reach = int64_t(side * 1000) + 1;  // half the side and more, in half micrometres

    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) + "\" height=\"" +
                      std::to_string(height) + "\" viewBox=\"0 0 " + std::to_string(width) + " " +
                      std::to_string(height) + "\">\n<rect width=\"100%\" height=\"100%\" fill=\"" +
                      colour(kMapWindowColor) + "\"/>\n";
    svg += "<svg x=\"" + std::to_string((width - size) / 2) + "\" y=\"0\" width=\"" + std::to_string(size) +
           "\" height=\"" + std::to_string(size) + "\" viewBox=\"" + mm(-side / 2, 7) + " " + mm(-side / 2, 7) + " " +
           mm(side, 7) + " " + mm(side, 7) + "\">\n";
    svg += partialShots(s, dieRuns(l));
    svg += "<g fill=\"none\" stroke=\"#000000\" stroke-width=\"" + stroke + "\">\n" + gridPath(s, reach) +
           fieldPath(s, mm(2 / s.frame.pixelsPerMm(), 7)) + outlines(s, reach) + "</g>\n</svg>\n";
    svg += svgTextBand(band, size);
    svg += "</svg>\n";
    return svg;
}

} // namespace vantle

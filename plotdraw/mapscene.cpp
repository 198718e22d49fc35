#include "plotdraw/mapscene.h"

#include <algorithm>
#include <cmath>

#include "plotdraw/plotrender.h"

namespace vantle {

namespace {

int64_t halfMicrometres(Extended mm) { return std::llround(double(mm * 2000)); }

// A side's line across a circle: how far it lies from the centre and half its length.
struct Line {
    int64_t at, half;
};

// Each line cut where the lines beside it cross it.
Chords cutChords(const BySide<Line>& lines)
{
    Chords chords;
    for (const Side s : kSides) {
        const std::optional<Line>& line = lines[s];
        if (!line) continue;
        const auto& low = lines[acrossX(s) ? Side::Bottom : Side::Left];
        const auto& high = lines[acrossX(s) ? Side::Top : Side::Right];
        const int64_t from = std::max(-line->half, low ? -low->at : -line->half);
        const int64_t to = std::min(line->half, high ? high->at : line->half);
        if (from < to) chords[s] = Chord{s, line->at, from, to};
    }
    return chords;
}

Chords keepoutChords(Extended radiusMm, const SideDistances& distances)
{
    BySide<Line> lines;
    for (const Side s : kSides) {
        const auto& h = distances[s];
        if (!h || !(std::fabs(Extended(*h)) < radiusMm)) continue;
        const Extended at = *h;
        lines[s] = Line{halfMicrometres(at), halfMicrometres(std::sqrt(radiusMm * radiusMm - at * at))};
    }
    return cutChords(lines);
}

// A flat's half chord in half micrometres is its length in micrometres.
Chords flatChords(const planning::Layout& l, const WaferOutline& outline)
{
    BySide<Line> lines;
    if (l.keepout != Keepout::Flat) return {};
    std::vector<Flat> flats{{l.keepoutUm, l.flatSide}};
    if (l.secondaryFlat) flats.push_back(*l.secondaryFlat);
    for (const Flat& f : flats)
        if (const auto& at = outline.waferLines[f.side]; at && *at < outline.waferRadius)
            lines[f.side] = Line{halfMicrometres(*at), f.lengthUm};
    return cutChords(lines);
}

// origin + k pitch for every k whose line falls within -reach..reach.
std::vector<int64_t> edgesWithin(int64_t origin, int64_t pitch, int64_t reach)
{
    std::vector<int64_t> edges;
    const auto floorDiv = [](int64_t a, int64_t b) { return a / b - (a % b < 0 ? 1 : 0); };
    for (int64_t k = floorDiv(-reach - origin, pitch); origin + k * pitch <= reach; ++k)
        if (origin + k * pitch >= -reach) edges.push_back(origin + k * pitch);
    return edges;
}

} // namespace

MapScene mapScene(const planning::Layout& l, int32_t size)
{
    MapScene s(MapFrame(l.waferUm, size));
    s.gridLines = s.frame.cellsSpan(l.pitchXUm(), l.pitchYUm(), kSmallestGridCell);
    const WaferOutline outline = l.outline();
    s.usableRadius = int64_t(l.waferUm) - 2 * int64_t(l.edgeUm);
    s.waferRadius = l.waferUm;
    s.keepouts = keepoutChords(outline.usableRadius, outline.usableLines);
    s.flats = flatChords(l, outline);
    s.notch = notchMark(l);
    s.laneX = l.scribeXUm;
    s.laneY = l.scribeYUm;
    if (l.field) s.fields = planning::fieldBoxes(l);
    if (!s.gridLines) return s;
    const planning::Die first = planning::DiePlaces(l).at(1, 1);
    // Half the picture's side, plus a pixel, in half micrometres.
    const int64_t reach = (int64_t(size) / 2 + 1) * 2 * l.waferUm / (size - 2 * s.frame.margin()) + 1;
    s.edgesX = edgesWithin(first.left - s.laneX, 2 * int64_t(l.pitchXUm()), reach);
    s.edgesY = edgesWithin(first.bottom - s.laneY, 2 * int64_t(l.pitchYUm()), reach);
    return s;
}

} // namespace vantle

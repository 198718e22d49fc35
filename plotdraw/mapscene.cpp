#include "plotdraw/mapscene.h"

#include <cmath>

#include "plotdraw/plotrender.h"

namespace vantle {

namespace {

int64_t halfMicrometres(Extended mm) { return std::llround(double(mm * 2000)); }

std::optional<Chord> chord(Extended radiusMm, std::optional<Real48> belowMm)
{
    if (!belowMm || !(std::fabs(Extended(*belowMm)) < radiusMm)) return std::nullopt;
    const Extended h = *belowMm;
    return Chord{halfMicrometres(h), halfMicrometres(std::sqrt(radiusMm * radiusMm - h * h))};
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
    s.keepout = chord(outline.usableRadius, outline.usableLine);
    if (l.keepout == Keepout::Flat && outline.waferLine && *outline.waferLine < outline.waferRadius)
        s.flat = Chord{halfMicrometres(*outline.waferLine), l.keepoutUm};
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

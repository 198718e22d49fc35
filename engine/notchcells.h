#pragma once
// The cells near a notch, in half micrometres from the wafer centre, shared
// by the count's correction and the line search's.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/diecount.h"
#include "engine/exactaxis.h"
#include "engine/keepoutline.h"
#include "engine/notchgeometry.h"

namespace vantle::notchcells {

struct Cell {
    int32_t k, j;
    Box cell, die;  // as the wafer lies
};

struct Axes {
    ExactAxis x, y;
};

inline Axes axes(const DieCountInput& in)
{
    const int64_t usable = in.wafer.exact.usableRadius;
    return {exactAxis(in.dieXUm, in.scribeXUm, in.offsetXUm, usable), exactAxis(in.dieYUm, in.scribeYUm, in.offsetYUm, usable)};
}

// How far from the notch's axis the V and the zone reach within the disc of
// this radius, or a little more: the V's sides meet the circle at most
// radius - apex from it; the zone, centred outside the disc, is widest in it
// where the circles cross, on their radical line y = (zone^2 - radius^2 -
// apex^2) / (2 apex), or at the centre's height if that line lies above it.
inline int64_t reachAcross(const NotchShape& n, int64_t radius)
{
    const int64_t v = std::max<int64_t>(radius - n.apex, 0);
    if (n.zone == 0 || n.apex <= radius) return std::max(v, n.zone);
    const double a = double(n.apex), r = double(radius), z = double(n.zone);
    const double y = (z * z - r * r - a * a) / (2 * a);
    const double width = y >= 0 ? r : std::sqrt(std::max(r * r - y * y, 0.0));
    return std::max(v, std::min(n.zone, int64_t(width) + 2));
}

// Calls visit for every cell that can share area with the V or the zone
// within the disc of `radius`: in the notch's frame, within their reach of
// the axis, from that disc's rim up to the zone's top; with the grid moved
// up to `shiftX` to the right as well.
template <typename Visit>
void forCellsNearNotch(const Axes& a, const NotchShape& n, int64_t radius, const Visit& visit, int64_t shiftX = 0)
{
    const int64_t across = reachAcross(n, radius);
    const Box near = fromNotchFrame({-across, -radius, across, std::max(-n.apex + n.zone, -radius + 1)}, n.angle);
    const ExactAxis &x = a.x, &y = a.y;
    const int32_t kLo = int32_t(floorDiv(near.x1 - shiftX - x.start, x.pitch)), kHi = int32_t(floorDiv(near.x2 - x.start, x.pitch)) + 1;
    const int32_t jLo = int32_t(floorDiv(near.y1 - y.start, y.pitch)), jHi = int32_t(floorDiv(near.y2 - y.start, y.pitch)) + 1;
    for (int32_t k = kLo; k <= kHi; ++k)
        for (int32_t j = jLo; j <= jHi; ++j) {
            const int64_t cx = x.cellNear(k), cy = y.cellNear(j);
            const Box cell{cx, cy, cx + x.pitch, cy + y.pitch};
            const Box die{cx + x.inset, cy + y.inset, cx + x.inset + x.die, cy + y.inset + y.die};
            visit(Cell{k, j, cell, die});
        }
}

inline bool takenByNotch(const Box& die, const NotchShape& n) { return overlapsV(die, n) || overlapsZone(die, n); }

// The keep-out line at the notch's side, which the notch's frame turns to the bottom.
inline const std::optional<KeepoutLine>& lineAtNotch(const ExactOutline& w, int32_t angle) { return w.usableLines[*sideAt(angle)]; }

inline bool wholeWithoutNotch(const DieGrid& g, const WithinRadius& usable, const ExactOutline& w, const Cell& c, int32_t angle)
{
    return onOrAbove(toNotchFrame(c.die, angle).y1, lineAtNotch(w, angle)) && cornersWithin(g, usable, c.k, c.j);
}

} // namespace vantle::notchcells

#include "engine/notchcount.h"

#include <algorithm>
#include <cmath>

#include "engine/keepoutline.h"

namespace vantle {

namespace {

int64_t floorDiv(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

// One axis of the grid in half micrometres from the wafer centre.
struct Axis {
    int64_t start, pitch, inset, die;  // start: cell 1's near edge
    int64_t cellNear(int32_t k) const { return start + pitch * (k - 1); }
};

Axis axis(int32_t dieUm, int32_t scribeUm, int32_t offsetUm, int64_t usableRadius)
{
    return {2 * int64_t(offsetUm) - usableRadius, 2 * (int64_t(dieUm) + scribeUm), scribeUm, 2 * int64_t(dieUm)};
}

struct Cell {
    int32_t k, j;
    Box cell, die;  // as the wafer lies
};

struct Axes {
    Axis x, y;
};

Axes axes(const DieCountInput& in)
{
    const int64_t usable = in.wafer.exact.usableRadius;
    return {axis(in.dieXUm, in.scribeXUm, in.offsetXUm, usable), axis(in.dieYUm, in.scribeYUm, in.offsetYUm, usable)};
}

// How far from the notch's axis the V and the zone reach within the disc of
// this radius, or a little more: the V's sides meet the circle at most
// radius - apex from it; the zone, centred outside the disc, is widest in it
// where the circles cross, on their radical line y = (zone^2 - radius^2 -
// apex^2) / (2 apex), or at the centre's height if that line lies above it.
int64_t reachAcross(const NotchShape& n, int64_t radius)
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
// the axis, from that disc's rim up to the zone's top.
template <typename Visit>
void forCellsNearNotch(const Axes& a, const NotchShape& n, int64_t radius, const Visit& visit)
{
    const int64_t across = reachAcross(n, radius);
    const Box near = fromNotchFrame({-across, -radius, across, std::max(-n.apex + n.zone, -radius + 1)}, n.angle);
    const Axis &x = a.x, &y = a.y;
    const int32_t kLo = int32_t(floorDiv(near.x1 - x.start, x.pitch)), kHi = int32_t(floorDiv(near.x2 - x.start, x.pitch)) + 1;
    const int32_t jLo = int32_t(floorDiv(near.y1 - y.start, y.pitch)), jHi = int32_t(floorDiv(near.y2 - y.start, y.pitch)) + 1;
    for (int32_t k = kLo; k <= kHi; ++k)
        for (int32_t j = jLo; j <= jHi; ++j) {
            const int64_t cx = x.cellNear(k), cy = y.cellNear(j);
            const Box cell{cx, cy, cx + x.pitch, cy + y.pitch};
            const Box die{cx + x.inset, cy + y.inset, cx + x.inset + x.die, cy + y.inset + y.die};
            visit(Cell{k, j, cell, die});
        }
}

bool takenByNotch(const Box& die, const NotchShape& n) { return overlapsV(die, n) || overlapsZone(die, n); }

bool wholeWithoutNotch(const DieGrid& g, const WithinRadius& usable, const ExactOutline& w, const Cell& c)
{
    return onOrAbove(c.die.y1, w.usableLine) && cornersWithin(g, usable, c.k, c.j);
}

struct Status {
    bool whole = false, partial = false, edge = false;
};

// The cell's status without the notch and with it.
struct Change {
    Status before, after;
};

Change change(const DieCountInput& in, const DieGrid& g, const WithinRadius& usable, const NotchShape& n, const Cell& c,
              bool wholeOnly)
{
    const ExactOutline& w = in.wafer.exact;
    const Box cell = toNotchFrame(c.cell, n.angle), die = toNotchFrame(c.die, n.angle);
    Change s;
    s.before.whole = wholeWithoutNotch(g, usable, w, c);
    s.after.whole = s.before.whole && !takenByNotch(die, n);
    if (wholeOnly) return s;
    // Only a notch at the bottom comes with the usable line, which its frame leaves where it is.
    const OpenDisc region{w.usableRadius, w.usableLine ? std::optional<int64_t>(w.usableLine->c) : std::nullopt};
    s.before.partial = !s.before.whole && sharesArea(cell, region, n, NotchCut::None);
    s.after.partial = !s.after.whole && sharesArea(cell, region, n, NotchCut::VAndZone);
    const OpenDisc wafer{w.waferRadius, std::nullopt};
    const bool outside = !withinClosedDisc(cell, w.waferRadius);
    s.before.edge = outside && sharesArea(cell, wafer, n, NotchCut::None);
    s.after.edge = (outside || overlapsV(cell, n)) && sharesArea(cell, wafer, n, NotchCut::V);
    return s;
}

uint8_t mapValue(const Status& s) { return s.whole ? kWholeDie : s.partial ? kPartialDie : 0; }

} // namespace

void applyNotch(const DieCountInput& in, const DieGrid& g, const MapBlock* block, DieTally tally, DieCounts& counts)
{
    const NotchShape n = notchShape(in.wafer.exact.waferRadius, *in.wafer.notch);
    const WithinRadius usable(in.wafer.usableRadius);
    const bool wholeOnly = tally == DieTally::WholeOnly;
    forCellsNearNotch(axes(in), n, in.wafer.exact.waferRadius, [&](const Cell& c) {
        const Box cell = toNotchFrame(c.cell, n.angle);
        if (!overlapsV(cell, n) && !overlapsZone(cell, n)) return;
        const Change s = change(in, g, usable, n, c, wholeOnly);
        counts.whole += int32_t(s.after.whole) - int32_t(s.before.whole);
        counts.partial += int32_t(s.after.partial) - int32_t(s.before.partial);
        counts.edge += int32_t(s.after.edge) - int32_t(s.before.edge);
        if (block && c.k >= 0 && c.k <= g.cols + 1 && c.j >= 0 && c.j <= g.rows + 1)
            block->column(c.k + 1)[c.j] = mapValue(s.after);
    });
}

// A die passing the corner test lies in the usable disc but for a rounding
// far below a half micrometre, and the V and the zone lie farther out than
// the apex less the zone, so whole dies are taken only when the usable disc
// reaches past that.
bool notchReachesUsable(const WaferOutline& w)
{
    if (!w.notch) return false;
    const NotchShape n = notchShape(w.exact.waferRadius, *w.notch);
    return w.exact.usableRadius > n.apex - n.zone;
}

NotchLoss::NotchLoss(int32_t dieXUm, int32_t dieYUm, int32_t scribeXUm, int32_t scribeYUm, const WaferOutline& wafer)
    : in_{dieXUm, dieYUm, scribeXUm, scribeYUm, 0, 0, wafer},
      grid_(makeDieGrid(in_)),
      shape_(notchShape(wafer.exact.waferRadius, wafer.notch.value_or(Notch{}))),
      usable_(wafer.usableRadius)
{
}

int32_t NotchLoss::at(int32_t offsetXUm, int32_t offsetYUm) const
{
    const ExactOutline& w = in_.wafer.exact;
    // The grid of these offsets, as makeDieGrid forms it.
    DieGrid g = grid_;
    g.x.offset = offsetXUm * kMilli;
    g.y.offset = offsetYUm * kMilli;
    Axes a = axes(in_);
    a.x.start += 2 * int64_t(offsetXUm);
    a.y.start += 2 * int64_t(offsetYUm);
    int32_t lost = 0;
    // A whole die lies in the usable disc.
    forCellsNearNotch(a, shape_, std::min(w.usableRadius + 2, w.waferRadius), [&](const Cell& c) {
        lost += takenByNotch(toNotchFrame(c.die, shape_.angle), shape_) && wholeWithoutNotch(g, usable_, w, c);
    });
    return lost;
}

} // namespace vantle

#include "engine/notchcount.h"

#include "engine/celledge.h"
#include "engine/notchcells.h"

namespace vantle {

namespace {

using namespace notchcells;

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
    s.before.whole = wholeWithoutNotch(g, usable, w, c, n.angle);
    s.after.whole = s.before.whole && !takenByNotch(die, n);
    if (wholeOnly) return s;
    const auto& line = lineAtNotch(w, n.angle);  // a notch's: no root
    const OpenDisc region{w.usableRadius, line ? std::optional<int64_t>(line->c) : std::nullopt};
    s.before.partial = !s.before.whole && sharesArea(cell, region, n, NotchCut::None);
    s.after.partial = !s.after.whole && sharesArea(cell, region, n, NotchCut::VAndZone);
    s.before.edge = acrossWaferEdge(w, std::nullopt, c.cell);
    s.after.edge = acrossWaferEdge(w, n, c.cell);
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

} // namespace vantle

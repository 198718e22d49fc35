#include "engine/notchline.h"

#include <algorithm>
#include <limits>

#include "engine/notchcells.h"
#include "engine/runsearch.h"

namespace vantle {

namespace {

using namespace notchcells;
using Int128 = __int128;

constexpr int64_t kFar = std::numeric_limits<int64_t>::max() / 4;

int64_t ceilDiv(int64_t a, int64_t b) { return -floorDiv(-a, b); }

// Candidates first..last; none when last < first.
struct Span {
    int32_t first = 0, last = -1;
};

Span operator&(Span a, Span b) { return {std::max(a.first, b.first), std::min(a.last, b.last)}; }

// The candidates of 0..n-1 whose shift, 2 step i half micrometres, lies in lo..hi.
Span candidatesIn(int64_t lo, int64_t hi, int64_t twiceStep, int32_t n)
{
    if (lo > hi) return {};
    const int64_t first = std::max<int64_t>(ceilDiv(std::max(lo, -kFar), twiceStep), 0);
    const int64_t last = std::min<int64_t>(floorDiv(std::min(hi, kFar), twiceStep), n - 1);
    return {int32_t(std::min<int64_t>(first, n)), int32_t(std::max<int64_t>(last, -1))};
}

// How far the interval lo..hi lies from c.
int64_t distance(int64_t lo, int64_t hi, int64_t c) { return std::max({int64_t(0), lo - c, c - hi}); }

// The largest m >= 0 with m^2 < q, for q > 0.
int64_t rootBelow(Int128 q)
{
    int64_t m = int64_t(std::sqrt(double(q)));
    while (m > 0 && Int128(m) * m >= q) --m;
    while (Int128(m + 1) * (m + 1) < q) ++m;
    return m;
}

// A die moving with the grid to the right by d: in the notch's frame it
// moves along X (a notch at the top or bottom) or along Y, down at the right
// and up at the left. The shifts at which it shares area with the V, and
// with the zone, as intervals of d, found as overlapsV and overlapsZone test.
struct Moving {
    Box die;  // at d = 0, in the notch's frame
    int32_t angle;

    int64_t alongY() const { return angle == 90 ? -1 : angle == 270 ? 1 : 0; }

    // Shifts lo..hi of the coordinate that moves, as shifts of d.
    std::pair<int64_t, int64_t> ofD(int64_t lo, int64_t hi) const
    {
        return alongY() < 0 ? std::pair{hi == kFar ? -kFar : -hi, lo == -kFar ? kFar : -lo} : std::pair{lo, hi};
    }

    // On or beyond the keep-out line at the notch: y1 + d' >= its c (a notch's line has no root).
    std::pair<int64_t, int64_t> kept(const std::optional<KeepoutLine>& line) const
    {
        if (!line) return {-kFar, kFar};
        if (alongY() == 0) return onOrAbove(die.y1, line) ? std::pair{-kFar, kFar} : std::pair{int64_t(1), int64_t(0)};
        return ofD(line->c - die.y1, kFar);
    }

    // y1 + d' + nearest |x| < -apex, or along X: |x| from the moved x1..x2 below -apex - y1.
    std::pair<int64_t, int64_t> inV(const NotchShape& n) const
    {
        if (alongY() == 0) {
            const int64_t room = -n.apex - die.y1;
            return room <= 0 ? std::pair{int64_t(1), int64_t(0)} : std::pair{-room - die.x2 + 1, room - die.x1 - 1};
        }
        return ofD(-kFar, -n.apex - distance(die.x1, die.x2, 0) - die.y1 - 1);
    }

    // The moved coordinate's distance from the apex's at most m, m^2 < zone^2 less the fixed one's square.
    std::pair<int64_t, int64_t> inZone(const NotchShape& n) const
    {
        if (n.zone == 0) return {1, 0};
        const bool x = alongY() == 0;
        const int64_t fixed = x ? distance(die.y1, die.y2, -n.apex) : distance(die.x1, die.x2, 0);
        const Int128 q = Int128(n.zone) * n.zone - Int128(fixed) * fixed;
        if (q <= 0) return {1, 0};
        const int64_t m = rootBelow(q), centre = x ? 0 : -n.apex;
        const int64_t lo = x ? die.x1 : die.y1, hi = x ? die.x2 : die.y2;
        return x ? std::pair{centre - hi - m, centre - lo + m} : ofD(centre - hi - m, centre - lo + m);
    }
};

} // namespace

NotchLineLoss::NotchLineLoss(int32_t dieXUm, int32_t dieYUm, int32_t scribeXUm, int32_t scribeYUm, const WaferOutline& wafer)
    : in_{dieXUm, dieYUm, scribeXUm, scribeYUm, 0, 0, wafer},
      grid_(makeDieGrid(in_)),
      shape_(notchShape(wafer.exact.waferRadius, *wafer.notch)),
      usable_(wafer.usableRadius)
{
}

// Along the line only the X offset moves. A die is whole without the notch
// when both its X edges pass the corner test with the row's Y reach, P(|g|)
// for g = R - edge, and g only falls as the offset grows: so (g <= 0 or P(g))
// holds from some candidate on and (g >= 0 or P(-g)) up to some, and the
// candidates where the die is whole are one run, cut to the run on the
// keep-out line's side of it (a line at the notch). The V and the zone are
// convex, so those where the die reaches into either are a run too.
void NotchLineLoss::takeFrom(std::vector<int32_t>& counts, int32_t stepXUm, int32_t offsetYUm) const
{
    const int32_t n = stepXUm > 0 ? int32_t(counts.size()) : std::min<int32_t>(int32_t(counts.size()), 1);
    if (n == 0) return;
    const ExactOutline& w = in_.wafer.exact;
    const int64_t twiceStep = 2 * int64_t(std::max(stepXUm, 1));
    DieGrid g = grid_;
    g.y.offset = offsetYUm * kMilli;
    Axes a = axes(in_);
    a.y.start += 2 * int64_t(offsetYUm);
    const Extended R = usable_.radius();
    std::vector<Real48> offsets;
    for (int32_t i = 0; i < n; ++i) offsets.push_back(int64_t(i) * stepXUm * kMilli);
    std::vector<int32_t> changes(size_t(n) + 1, 0);
    const auto add = [&](Span s, int32_t by) {
        if (s.first > s.last) return;
        changes[size_t(s.first)] += by;
        changes[size_t(s.last) + 1] -= by;
    };
    const int64_t shift = twiceStep * (n - 1);
    const auto& line = lineAtNotch(w, shape_.angle);
    forCellsNearNotch(a, shape_, std::min(w.usableRadius + 2, w.waferRadius), [&](const Cell& c) {
        const Moving m{toNotchFrame(c.die, shape_.angle), shape_.angle};
        const auto [keptLo, keptHi] = m.kept(line);
        const Span kept = candidatesIn(keptLo, keptHi, twiceStep, n);
        if (kept.first > kept.last) return;
        const Extended insetX = g.x.pitch * Extended(c.k - 1) + g.x.inset;
        const Extended reachY = dieReach(g.y, c.j, R);
        const Extended reachY2 = reachY * reachY;
        const auto passes = [&](Extended v) { return usable_.squared(v * v + reachY2); };
        const auto edge = [&](int32_t i, bool far) {
            const Extended o = offsets[size_t(i)];
            return R - (far ? o + (insetX + g.x.die) : o + insetX);
        };
        const auto from = [&](bool far) {  // the first candidate from which the edge's g <= 0 or P(g) holds
            const auto ok = [&](int32_t i) { const Extended e = edge(i, far); return e <= 0 || passes(e); };
            return ok(n - 1) ? firstTrue(ok, 0, n - 1, 0) : n;
        };
        const auto upTo = [&](bool far) {  // the last up to which g >= 0 or P(-g) holds
            const auto ok = [&](int32_t i) { const Extended e = edge(i, far); return e >= 0 || passes(-e); };
            return ok(0) ? lastTrue(ok, 0, n - 1, n - 1) : -1;
        };
        const Span whole = kept & Span{std::max(from(false), from(true)), std::min(upTo(false), upTo(true))};
        if (whole.first > whole.last) return;
        const auto [vLo, vHi] = m.inV(shape_);
        const auto [zLo, zHi] = m.inZone(shape_);
        const Span v = whole & candidatesIn(vLo, vHi, twiceStep, n), z = whole & candidatesIn(zLo, zHi, twiceStep, n);
        add(v, 1);
        add(z, 1);
        add(v & z, -1);
    }, shift);
    int32_t lost = 0;
    for (size_t i = 0; i < counts.size(); ++i) {
        if (i < size_t(n)) lost += changes[i];
        counts[i] -= lost;
    }
}

} // namespace vantle

#include "planning/dieedge.h"

#include <algorithm>
#include <cstdlib>

#include "engine/keepoutline.h"

namespace vantle::planning {

namespace {

using Line = std::optional<KeepoutLine>;

int64_t reach(int64_t low, int64_t high) { return std::max(std::abs(low), std::abs(high)); }

// Along one axis, the part of low..high that keeps v >= lowLine and -v >= highLine:
// how near the centre it comes, a whole number or a point on a line.
struct Nearest {
    bool empty = false;
    int64_t gap = 0;
    Line line;
};

Nearest nearest(int64_t low, int64_t high, const Line& lowLine, const Line& highLine)
{
    if (!above(high, lowLine) || !above(-low, highLine) || (lowLine && highLine && !bandBetween(*lowLine, *highLine)))
        return {true, 0, std::nullopt};
    const bool lowIsLine = !onOrAbove(low, lowLine), highIsLine = !onOrAbove(-high, highLine);
    if (lowIsLine ? !onOrAbove(0, lowLine) : low > 0) return lowIsLine ? Nearest{false, 0, lowLine} : Nearest{false, low, std::nullopt};
    if (highIsLine ? !onOrAbove(0, highLine) : high < 0) return highIsLine ? Nearest{false, 0, highLine} : Nearest{false, -high, std::nullopt};
    return {};
}

bool strictlyInside(const Nearest& x, const Nearest& y, int64_t radius)
{
    if (x.empty || y.empty) return false;
    if (x.line && y.line) return cornerInside(*x.line, *y.line, radius);
    if (x.line) return lineInside(*x.line, y.gap * y.gap, radius);
    if (y.line) return lineInside(*y.line, x.gap * x.gap, radius);
    return x.gap * x.gap + y.gap * y.gap < radius * radius;
}

} // namespace

bool acrossTheEdge(const Layout& l, const Die& d)
{
    const ExactOutline w = l.outline().exact;
    const SideLines& lines = w.waferLines;
    const int64_t left = d.left - l.scribeXUm, right = d.right + l.scribeXUm;
    const int64_t bottom = d.bottom - l.scribeYUm, top = d.top + l.scribeYUm;
    const int64_t r2 = w.waferRadius * w.waferRadius;
    const bool outside = reach(left, right) * reach(left, right) + reach(bottom, top) * reach(bottom, top) > r2 ||
                         !onOrAbove(bottom, lines[Side::Bottom]) || !onOrAbove(-top, lines[Side::Top]) ||
                         !onOrAbove(left, lines[Side::Left]) || !onOrAbove(-right, lines[Side::Right]);
    return outside && strictlyInside(nearest(left, right, lines[Side::Left], lines[Side::Right]),
                                     nearest(bottom, top, lines[Side::Bottom], lines[Side::Top]), w.waferRadius);
}

} // namespace vantle::planning

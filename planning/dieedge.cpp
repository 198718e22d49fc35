#include "planning/dieedge.h"

#include <algorithm>
#include <cstdlib>

#include "engine/keepoutline.h"

namespace vantle::planning {

namespace {

// How far a span stays from the centre (0 when it holds it), and how far its far end lies.
int64_t gap(int64_t low, int64_t high) { return std::max({low, -high, int64_t(0)}); }
int64_t reach(int64_t low, int64_t high) { return std::max(std::abs(low), std::abs(high)); }

// The part of the cell above the line has a point strictly inside the disc.
bool reachesInside(int64_t gapX, int64_t bottom, int64_t top, int64_t radius, const std::optional<KeepoutLine>& line)
{
    const int64_t r2 = radius * radius, x2 = gapX * gapX;
    if (onOrAbove(bottom, line)) return x2 + gap(bottom, top) * gap(bottom, top) < r2;
    if (!above(top, line)) return false;
    // The line cuts the cell: the part's point nearest the centre is on its top, at the centre's height or on the line.
    if (top < 0) return x2 + top * top < r2;
    if (onOrAbove(0, line)) return x2 < r2;
    return lineInside(*line, x2, radius);
}

} // namespace

bool acrossTheEdge(const Layout& l, const Die& d)
{
    const ExactOutline w = l.outline().exact;
    const int64_t left = d.left - l.scribeXUm, right = d.right + l.scribeXUm;
    const int64_t bottom = d.bottom - l.scribeYUm, top = d.top + l.scribeYUm;
    const int64_t r2 = w.waferRadius * w.waferRadius;
    const bool outside = reach(left, right) * reach(left, right) + reach(bottom, top) * reach(bottom, top) > r2 ||
                         !onOrAbove(bottom, w.waferLine);
    return outside && reachesInside(gap(left, right), bottom, top, w.waferRadius, w.waferLine);
}

} // namespace vantle::planning

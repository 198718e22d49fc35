/*
 * Finds where a cell comes nearest the centre, one axis at a time, then tests both results
 * together against a circle.
 */
#include "engine/cellnearest.h"

namespace vantle {

Nearest nearest(int64_t lo, int64_t hi, const std::optional<KeepoutLine>& low, const std::optional<KeepoutLine>& high)
{
    // High sides are tested with negated coordinates, so one comparison serves both ends.
    const bool cutLow = !onOrAbove(lo, low), cutHigh = !onOrAbove(-hi, high);
    Nearest n;
    if (cutLow && cutHigh) n.empty = !bandBetween(*low, *high);
    else if (cutLow) n.empty = !above(hi, low);
    else if (cutHigh) n.empty = !above(-lo, high);
    if (n.empty) return n;
    // Uncut, 6..10 gives gap 6 and -4..6 gives 0; a cutting line is the nearest point only when
    // the centre lies beyond it.
    if (cutLow ? !onOrAbove(0, low) : lo > 0) {
        if (cutLow) n.line = low;
        else n.gap = lo;
    } else if (cutHigh ? !onOrAbove(0, high) : hi < 0) {
        if (cutHigh) n.line = high;
        else n.gap = -hi;
    }
    return n;
}

bool inside(const Nearest& x, const Nearest& y, int64_t radius)
{
    if (x.empty || y.empty) return false;
    if (x.line && y.line) return cornerInside(*x.line, *y.line, radius);
    if (x.line) return lineInside(*x.line, y.gap * y.gap, radius);
    if (y.line) return lineInside(*y.line, x.gap * x.gap, radius);
    return x.gap * x.gap + y.gap * y.gap < radius * radius;
}

} // namespace vantle

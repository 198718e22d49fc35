/*
 * Decides whether a cell straddles the wafer's edge from two questions: does part of it lie
 * outside, and does its part nearest the centre still share area with the wafer.
 */
#include "engine/celledge.h"

#include "engine/cellnearest.h"

namespace vantle {

bool acrossWaferEdge(const ExactOutline& w, const std::optional<NotchShape>& notch, const Box& cell)
{
    // A notch comes without wafer lines; where the cell misses the V it changes nothing.
    if (notch) {
        const Box framed = toNotchFrame(cell, notch->angle);
        // Overlapping the V already puts part of the cell outside, so only area shared with the
        // rest of the disc is left to test.
        if (overlapsV(framed, *notch)) return sharesArea(framed, OpenDisc{w.waferRadius, std::nullopt}, *notch, NotchCut::V);
    }
    const SideLines& lines = w.waferLines;
    const bool outside = !withinClosedDisc(cell, w.waferRadius) || !onOrAbove(cell.y1, lines[Side::Bottom]) ||
                         !onOrAbove(-cell.y2, lines[Side::Top]) || !onOrAbove(cell.x1, lines[Side::Left]) ||
                         !onOrAbove(-cell.x2, lines[Side::Right]);
    return outside && inside(nearest(cell.x1, cell.x2, lines[Side::Left], lines[Side::Right]),
                             nearest(cell.y1, cell.y2, lines[Side::Bottom], lines[Side::Top]), w.waferRadius);
}

} // namespace vantle

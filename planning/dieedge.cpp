/*
 * Decides whether a die's pitch cell crosses the wafer's physical edge: the constructor works out
 * outline and notch once, and each call tests one cell against them through acrossWaferEdge.
 */
#include "planning/dieedge.h"

#include "engine/celledge.h"

namespace vantle::planning {

EdgeCrossing::EdgeCrossing(const Layout& l) : scribeXUm_(l.scribeXUm), scribeYUm_(l.scribeYUm)
{
    const WaferOutline w = l.outline();
    wafer_ = w.exact;
    if (w.notch) notch_ = notchShape(w.exact.waferRadius, *w.notch);
}

bool EdgeCrossing::operator()(const Die& d) const
{
    // Half a scribe lane, in half micrometres, is the lane's width in micrometres, so this widens
    // the die to its pitch cell.
    return acrossWaferEdge(wafer_, notch_, {d.left - scribeXUm_, d.bottom - scribeYUm_, d.right + scribeXUm_, d.top + scribeYUm_});
}

bool acrossTheEdge(const Layout& layout, const Die& die) { return EdgeCrossing(layout)(die); }

} // namespace vantle::planning

#include "planning/dieedge.h"

#include "engine/celledge.h"

namespace vantle::planning {

bool acrossTheEdge(const Layout& l, const Die& d)
{
    const WaferOutline w = l.outline();
    const std::optional<NotchShape> notch =
        w.notch ? std::optional(notchShape(w.exact.waferRadius, *w.notch)) : std::nullopt;
    return acrossWaferEdge(w.exact, notch, {d.left - l.scribeXUm, d.bottom - l.scribeYUm, d.right + l.scribeXUm, d.top + l.scribeYUm});
}

} // namespace vantle::planning

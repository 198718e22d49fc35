#include "planning/alignment.h"

namespace vantle::planning {

int32_t alignedOffset(Alignment alignment, int32_t waferUm, int32_t edgeUm, int32_t pitchUm)
{
    // In half micrometres from the usable square's corner: the centre lies at
    // the usable diameter, a die centre at 2 x offset + pitch + 2 x pitch x n,
    // a street crossing at 2 x offset + 2 x pitch x n.
    const int64_t centre = int64_t(waferUm) - 2 * int64_t(edgeUm);
    const int64_t period = 2 * int64_t(pitchUm);
    const int64_t shift = alignment == Alignment::Die ? pitchUm : 0;
    const int64_t twice = ((centre - shift) % period + period) % period;
    return int32_t(twice / 2);
}

const char* placementName(Placement p)
{
    switch (p) {
    case Placement::Corner: return "corner";
    case Placement::Die: return "die";
    case Placement::Street: return "street";
    case Placement::Best: return "best";
    case Placement::Robust: return "robust";
    }
    return "";
}

} // namespace vantle::planning

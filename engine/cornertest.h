#pragma once
// Pieces of the corner test shared by the count of one offset and the count
// of a whole line of offsets.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/withinradius.h"
#include "platform/numeric.h"

namespace vantle {

// How far the farther edge of cell k lies from the centre along one axis:
// the larger of |R - near| and |R - far|, each formed as the corner test forms it.
inline Extended edgeReach(Extended pitch, Extended offset, int32_t k, Extended radius)
{
    const Extended t = pitch * Extended(k - 1);
    const Extended nearEdge = offset + t;
    const Extended farEdge = offset + (t + pitch);
    return std::max(std::fabs(radius - nearEdge), std::fabs(radius - farEdge));
}

// The corner test. Every step is monotone, so the distance never falls when
// either reach grows: the cell's farthest corner decides for all four.
// (The sum of squares is never negative, so the root needs no fault check.)
inline bool cornerInside(Extended reachX, Extended reachY, const WithinRadius& within)
{
    return within.squared(reachX * reachX + reachY * reachY);
}

} // namespace vantle

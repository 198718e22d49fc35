#pragma once
// Pieces of the corner test shared by the count of one offset and the count
// of a whole line of offsets, and the searches over monotone tests they use.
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

// First k in lo..hi with ok(k), where ok is false up to some k and true from
// there, and ok(hi) holds (it is never asked). Gallops from the hint, then bisects.
template <typename Ok>
int32_t firstTrue(const Ok& ok, int32_t lo, int32_t hi, int32_t hint)
{
    const int32_t h = std::clamp(hint, lo, hi);
    int32_t bad = lo - 1;  // ok(bad) is false, or bad lies below the range
    int32_t good = hi;     // ok(good) is true
    if (h == hi || ok(h)) {
        good = h;
        for (int32_t step = 1; good - step >= lo; step *= 2) {
            if (!ok(good - step)) {
                bad = good - step;
                break;
            }
            good -= step;
        }
    } else {
        bad = h;
        for (int32_t step = 1; bad + step < hi; step *= 2) {
            if (ok(bad + step)) {
                good = bad + step;
                break;
            }
            bad += step;
        }
    }
    while (good - bad > 1) {
        const int32_t mid = bad + (good - bad) / 2;
        (ok(mid) ? good : bad) = mid;
    }
    return good;
}

// Last k in lo..hi with ok(k), where ok is true up to some k, and ok(lo) holds
// (it is never asked).
template <typename Ok>
int32_t lastTrue(const Ok& ok, int32_t lo, int32_t hi, int32_t hint)
{
    const auto mirrored = [&ok](int32_t k) { return ok(-k); };
    return -firstTrue(mirrored, -hi, -lo, -hint);
}

} // namespace vantle

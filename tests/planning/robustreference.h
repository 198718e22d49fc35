#pragma once
// The robust offset by its definition, cell by cell over the raster: the
// slow reference for the search's own.
#include <cstdint>
#include <vector>

#include "engine/offsetsearch.h"
#include "planning/robustoffset.h"

namespace vantle::testing {

// atBest[c] for every candidate c of the raster.
inline planning::RobustOffset robustByDefinition(const OffsetRaster& raster, int32_t pitchX, int32_t pitchY,
                                                 const std::vector<bool>& atBest)
{
    const auto at = [&](int32_t i, int32_t j) { return bool(atBest[size_t(i * raster.nY + j)]); };
    // The raster repeats every pitch: going down from offset k the offsets
    // below it come first, then those above it, a pitch lower.
    const auto nearest = [&](int32_t n, int32_t step, int32_t pitch, int32_t k, auto&& misses, bool downwards) {
        int64_t m = pitch;
        for (int32_t o = 0; o < n; ++o)
            if (o != k && misses(o)) {
                const int64_t d = downwards ? int64_t(k - o) * step + (o > k ? pitch : 0)
                                            : int64_t(o - k) * step + (o < k ? pitch : 0);
                m = std::min(m, d);
            }
        return int32_t(m);
    };
    planning::RobustOffset best;
    int64_t bestValue = -1;
    for (int32_t i = 0; i < raster.nX; ++i)
        for (int32_t j = 0; j < raster.nY; ++j) {
            if (!at(i, j)) continue;
            const auto missesX = [&](int32_t o) { return !at(o, j); };
            const auto missesY = [&](int32_t o) { return !at(i, o); };
            const OffsetMargins m{nearest(raster.nX, raster.stepXUm, pitchX, i, missesX, true),
                                  nearest(raster.nX, raster.stepXUm, pitchX, i, missesX, false),
                                  nearest(raster.nY, raster.stepYUm, pitchY, j, missesY, true),
                                  nearest(raster.nY, raster.stepYUm, pitchY, j, missesY, false)};
            const int64_t value = std::min({m.minusXUm, m.plusXUm, m.minusYUm, m.plusYUm});
            if (value > bestValue) {
                bestValue = value;
                best = {i * raster.nY + j, m};
            }
        }
    return best;
}

} // namespace vantle::testing

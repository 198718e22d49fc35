#pragma once
// The placement a fab can hold: among the offsets of a raster that reach the
// best count, the one farthest from any that does not.
//
// Offsets repeat with the pitch (an offset and the same offset plus a pitch
// lay the same grid), so the raster is taken as repeating every pitch: going
// -X from an offset, the raster's offsets below it come first, then those
// above it a pitch lower (the last, pitch - step or with a step that divides
// the pitch the offset pitch itself, lies next to 0). A margin is the
// distance in um from the offset to the nearest offset of the raster met
// that way (same Y for X, same X for Y) that misses the best; with none on
// its line it is the whole pitch.
#include <cstdint>

#include "engine/offsetruns.h"
#include "engine/offsetsearch.h"

namespace vantle::planning {

struct RobustOffset {
    int32_t candidate = 0;  // of the raster
    OffsetMargins margins;
};

// The candidate of `atBest` whose smallest margin is largest, the first in
// the search's order among equals; `atBest` holds every candidate at the
// best, as the search found them. Without any, the first candidate.
RobustOffset robustOffset(const OffsetRaster& raster, int32_t pitchXUm, int32_t pitchYUm, const OffsetRuns& atBest);

} // namespace vantle::planning

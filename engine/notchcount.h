#pragma once
// The notch in the planning count. A die that shares area with the V or the
// zone is not whole; the usable region is the usable disc (inside its line)
// less the closed V and zone, the wafer its disc less the closed V, and a
// cell is partial or across the edge against those as countDies says. The
// notch only reaches the cells near its apex, so this corrects a count made
// without it there.
#include <cstdint>

#include "engine/diecount.h"
#include "engine/notchgeometry.h"

namespace vantle {

// Corrects counts and the map that countDies made of `in` without its notch.
void applyNotch(const DieCountInput& in, const DieGrid& grid, const MapBlock* block, DieTally tally, DieCounts& counts);

// Whether the notch can take a whole die: its V or zone reaches into the usable disc.
bool notchReachesUsable(const WaferOutline& wafer);

} // namespace vantle

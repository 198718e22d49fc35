#pragma once
// Where the grid goes: the offsets as given (corner), or a die centre or a
// crossing of the streets on the wafer centre.
#include <cstdint>

namespace vantle::planning {

enum class Alignment { Corner, Die, Street };

// The grid offset (um, 0 to below the pitch) that puts a die centre or a
// street crossing on the wafer centre, to the micrometre below when the exact
// place lies half-way between two.
int32_t alignedOffset(Alignment alignment, int32_t waferUm, int32_t edgeUm, int32_t pitchUm);

// The placements a search's report compares: the offsets given (corner), a
// die centre or a street crossing on the wafer centre, the search's first
// best and its robust offset.
enum class Placement { Corner, Die, Street, Best, Robust };
const char* placementName(Placement placement);  // as --align names it

} // namespace vantle::planning

#pragma once
// The search for the grid offset with the most whole chips.
#include <cstdint>

namespace vantle {

// Counts every offset of the StepX x StepY raster within one chip pitch and
// keeps the first best in Best, moving the offset inputs to it as it goes.
// A complete search writes the best offset back, leaves RunState OptimizeDone
// and refills ChipMap for it; RunState Idle stops it after the current candidate.
// A handler that makes the grid too large for ChipMap ends it the same way,
// leaving RunState Idle and a Best of the geometry before.
void OptimizeOffset(int32_t& Best);

} // namespace vantle

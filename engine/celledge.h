#pragma once
// Whether a pitch cell, in half micrometres from the wafer centre, lies
// across the wafer's physical edge: it shares area both with the wafer (its
// disc inside its lines, less a notch's closed V) and with what lies outside
// it. A cell that only touches the rim, a line or the V lies on one side.
// The count's dies across the edge are the cells this holds for.
#include <optional>

#include "engine/notchgeometry.h"
#include "engine/waferoutline.h"

namespace vantle {

bool acrossWaferEdge(const ExactOutline& wafer, const std::optional<NotchShape>& notch, const Box& cell);

} // namespace vantle

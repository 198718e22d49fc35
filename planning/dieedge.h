#pragma once
// Whether a die of the die list lies across the wafer's physical edge: its
// pitch cell shares area both with the wafer (its disc inside its flats, less
// a notch's V) and with what lies outside it, as the count's dies across the edge.
#include "planning/dielist.h"

namespace vantle::planning {

bool acrossTheEdge(const Layout& layout, const Die& die);

} // namespace vantle::planning

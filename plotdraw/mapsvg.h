#pragma once
// The wafer map as a vector drawing, the true-shape picture's twin: the
// dies, one rectangle per column's run, the grid, the usable circle with its
// keep-out line and the wafer's outline over them, in millimetres from the
// wafer centre (y negated, as SVG's y grows downwards) at the picture's one
// scale; then the legend and caption as the picture sets them.
#include <string>

#include "planning/layout.h"

namespace vantle {

std::string mapSvg(const planning::Layout& layout, int size, const std::string& caption);

} // namespace vantle

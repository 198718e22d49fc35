#pragma once
// The wafer map as a vector drawing: the wafer's outline, the usable circle,
// the grid and one rectangle per column's run of whole dies, in millimetres
// from the wafer centre, stretched to the picture as the plot is.
#include <string>

#include "cli/layout.h"

namespace vantle::cli {

std::string mapSvg(const Layout& layout, int size, const std::string& caption);

} // namespace vantle::cli

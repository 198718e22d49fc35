#pragma once
// The planner's files: the map as PNG, SVG or GIF and the die list as CSV,
// JSON or the prober's SINF, each by its file name's extension, written with
// the command line's writers and replaced whole or not at all.
#include <string>

#include "planning/layout.h"

namespace vantle::planner {

// A name without one of the extensions raises EInvalidInput naming them.
void writeMapFile(const planning::Layout& layout, const std::string& fileName);
void writeDieListFile(const planning::Layout& layout, const std::string& fileName);

} // namespace vantle::planner

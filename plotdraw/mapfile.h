#pragma once
// A layout's true-shape map as a file: PNG or GIF with the legend under the
// picture, or its SVG twin; the caption names the geometry and the count.
#include <string>

#include "planning/layout.h"

namespace vantle {

enum class MapFormat { Png, Svg, Gif };

std::string mapCaption(const planning::Layout& layout);

// The file's bytes; the caption is left out when empty.
std::string mapFileBytes(const planning::Layout& layout, MapFormat format, int size, const std::string& caption);

} // namespace vantle

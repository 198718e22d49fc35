#pragma once
// Where a map draws a V notch: its apex, the two points where its sides meet
// the rim, the rim running clockwise as the picture shows it (y down) the long
// way from the first to the second, and the zone's radius about the apex.
// Half micrometres from the wafer centre, y up.
#include <cstdint>
#include <optional>

#include "planning/layout.h"

namespace vantle {

struct MapPoint {
    double x = 0, y = 0;
};

struct NotchMark {
    MapPoint apex, from, to;
    int64_t zone = 0;
};

std::optional<NotchMark> notchMark(const planning::Layout& layout);

} // namespace vantle

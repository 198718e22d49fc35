#pragma once
// Where a cell comes nearest the wafer centre once keep-out lines cut it, in
// half micrometres, decided exactly: the count's partial dies and dies across
// the edge, and the die list's, rest on the same decision.
#include <cstdint>
#include <optional>

#include "engine/keepoutline.h"

namespace vantle {

// Along one axis, the part of the span lo..hi on or above the line of its low
// side and on or below that of its high side: how near the centre it comes,
// a whole distance or a point on a line where one cuts the span; empty when
// no part of some width is left.
struct Nearest {
    bool empty = false;
    int64_t gap = 0;
    std::optional<KeepoutLine> line;
};

Nearest nearest(int64_t lo, int64_t hi, const std::optional<KeepoutLine>& low, const std::optional<KeepoutLine>& high);

// Whether the cell's part nearest the centre, x and y of it, lies strictly
// inside the circle: whether the part shares area with the disc.
bool inside(const Nearest& x, const Nearest& y, int64_t radius);

} // namespace vantle

#pragma once
// A keep-out line as the y coordinate c - sqrt(q) in half micrometres from
// the wafer centre: a flat at a whole-micrometre chord lies an irrational
// distance below the centre in general, a notch's line a whole one (q = 0).
// Edges are whole numbers of half micrometres, so every comparison with the
// line is decided exactly, in integers, for lengths below 2^30 of them.
#include <cstdint>
#include <optional>

namespace vantle {

struct KeepoutLine {
    int64_t c = 0;
    int64_t q = 0;  // 0 or more
    friend bool operator==(const KeepoutLine&, const KeepoutLine&) = default;
};

// Without a line every y lies above it.
bool onOrAbove(int64_t y, const std::optional<KeepoutLine>& line);
bool above(int64_t y, const std::optional<KeepoutLine>& line);

// Whether the point of the line at a horizontal distance sqrt(x2) from the
// centre lies strictly inside the circle of that radius.
bool lineInside(const KeepoutLine& line, int64_t x2, int64_t radius);

} // namespace vantle

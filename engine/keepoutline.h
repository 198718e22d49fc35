#pragma once
// A keep-out line as the coordinate c - sqrt(q) in half micrometres from the
// wafer centre, along the inward normal of its side of the wafer (y at the
// bottom, -y at the top, x at the left, -x at the right): what lies at or
// beyond it, towards the centre, is kept. A flat at a whole-micrometre chord
// lies an irrational distance from the centre in general, a notch's line a
// whole one (q = 0). Edges are whole numbers of half micrometres, so every
// comparison with the line is decided exactly, in integers, for lengths
// below 2^30 of them.
#include <array>
#include <cstdint>
#include <optional>

namespace vantle {

struct KeepoutLine {
    int64_t c = 0;
    int64_t q = 0;  // 0 or more
    friend bool operator==(const KeepoutLine&, const KeepoutLine&) = default;
};

// The sides of a wafer in the order of their angles on prober maps: 0, 90, 180, 270.
enum class Side { Top, Right, Bottom, Left };
inline constexpr std::array kSides{Side::Top, Side::Right, Side::Bottom, Side::Left};
inline int32_t angleOf(Side s) { return 90 * int32_t(s); }
std::optional<Side> sideAt(int32_t angle);
inline Side opposite(Side s) { return Side((int(s) + 2) % 4); }
inline bool acrossX(Side s) { return s == Side::Left || s == Side::Right; }  // a line of constant x

// Something at each side, if any.
template <typename T>
struct BySide {
    std::array<std::optional<T>, 4> at;
    std::optional<T>& operator[](Side s) { return at[size_t(s)]; }
    const std::optional<T>& operator[](Side s) const { return at[size_t(s)]; }
    friend bool operator==(const BySide&, const BySide&) = default;
};

using SideLines = BySide<KeepoutLine>;

// Without a line every coordinate lies above it.
bool onOrAbove(int64_t v, const std::optional<KeepoutLine>& line);
bool above(int64_t v, const std::optional<KeepoutLine>& line);

// Whether the point of the line at a distance sqrt(x2) from the centre along
// the line lies strictly inside the circle of that radius.
bool lineInside(const KeepoutLine& line, int64_t x2, int64_t radius);

// Whether the lines of two adjacent sides meet strictly inside the circle;
// the lines have the same c, or one of them q = 0.
bool cornerInside(const KeepoutLine& a, const KeepoutLine& b, int64_t radius);

// Whether the lines of two opposite sides leave a band of some width between them.
bool bandBetween(const KeepoutLine& a, const KeepoutLine& b);

} // namespace vantle

#pragma once
// The notch's exact geometry in half micrometres from the wafer centre, in the
// frame that turns the notch to the bottom: the apex at (0, -apex), the V the
// points strictly below both lines through it at 45 degrees (y < -apex - |x|),
// the zone the open disc of radius `zone` around the apex. The frame of a
// notch at the top mirrors Y; at the right or left it swaps X and Y. Boxes
// have whole coordinates below 2^28; every decision is made in integers, so a
// box that only touches the V, the zone or a circle shares no area with it.
#include <cstdint>
#include <optional>

#include "engine/notch.h"

namespace vantle {

struct Box {
    int64_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // x1 < x2, y1 < y2
    friend bool operator==(const Box&, const Box&) = default;
};

struct NotchShape {
    int32_t angle = 180;
    int64_t apex = 0;  // the apex's distance from the centre
    int64_t zone = 0;  // 0: no zone
};

NotchShape notchShape(int64_t waferRadius, const Notch& notch);

Box toNotchFrame(const Box& b, int32_t angle);
Box fromNotchFrame(const Box& b, int32_t angle);

// In the notch's frame: whether the open box shares area with the V, or with the zone.
bool overlapsV(const Box& b, const NotchShape& n);
bool overlapsZone(const Box& b, const NotchShape& n);

// The open disc around the centre, above the line y = lineY if there is one.
struct OpenDisc {
    int64_t radius = 0;
    std::optional<int64_t> lineY;
};

// Whether the box shares area with the disc, and with `cut`, with what of it
// lies outside the closed V and (with `zone`) the closed zone.
enum class NotchCut { None, V, VAndZone };
bool sharesArea(const Box& b, const OpenDisc& d, const NotchShape& n, NotchCut cut);
bool withinClosedDisc(const Box& b, int64_t radius);

} // namespace vantle

#include "plotdraw/mapnotch.h"

#include <cmath>

namespace vantle {

namespace {

// From the frame that turns the notch to the bottom; at 0 and 270 a mirror.
MapPoint asTheWaferLies(MapPoint p, int32_t angle)
{
    switch (angle) {
    case 0: return {p.x, -p.y};
    case 90: return {-p.y, p.x};
    case 270: return {p.y, p.x};
    default: return p;
    }
}

} // namespace

std::optional<NotchMark> notchMark(const planning::Layout& l)
{
    if (!l.notch) return std::nullopt;
    const double r = l.waferUm, a = r - 2.0 * kNotchDepthUm;
    // The sides y = -a -+ x meet the rim where x = (sqrt(2 r^2 - a^2) - a) / 2.
    const double t = (std::sqrt(2 * r * r - a * a) - a) / 2;
    const int32_t angle = l.notch->angle;
    const bool mirrored = angle == 0 || angle == 270;
    const MapPoint left{-t, -a - t}, right{t, -a - t};
    return NotchMark{asTheWaferLies({0, -a}, angle), asTheWaferLies(mirrored ? right : left, angle),
                     asTheWaferLies(mirrored ? left : right, angle), 2 * int64_t(l.notch->zoneUm)};
}

} // namespace vantle

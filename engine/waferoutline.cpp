/*
 * Derives the usable and physical discs, then the keep-out line of a flat or notch; without one,
 * both lines stay unset.
 */
#include "engine/waferoutline.h"

namespace vantle {

WaferOutline waferOutline(int32_t waferUm, int32_t edgeUm, Keepout keepout, int32_t flatOrDepthUm)
{
    WaferOutline w;
    // Twice the edge over 1000 is exact for whole millimetres: the window's subtraction.
    w.usableSize = waferUm * kMilli - Extended(2 * int64_t(edgeUm)) / 1000;
    w.usableRadius = w.usableSize * 0.5L;
    const Real48 diameter = waferUm * kMilli;
    w.waferRadius = diameter * 0.5L;
    const Extended edge = Extended(edgeUm) / 1000;
    if (keepout == Keepout::Flat) {
        const Real48 halfChord = flatOrDepthUm * kHalfMilli;
        const Extended r = w.waferRadius;
        // Radius 50 and chord 60 give sqrt(2500 - 900) = 40; a chord longer than the diameter
        // clamps to 0, the centre.
        const Extended h = r * r - halfChord * halfChord;
        w.waferLine = fsqrt(h > 0 ? h : 0);
        w.usableLine = *w.waferLine - edge;
    } else if (keepout == Keepout::Notch) {
        w.usableLine = w.waferRadius - Extended(flatOrDepthUm) / 1000;
    }
    return w;
}

} // namespace vantle

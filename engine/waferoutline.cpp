#include "engine/waferoutline.h"

#include "platform/checked.h"

namespace vantle {

namespace {

// Half micrometres: the centre of a wafer of whole micrometres lies on one.
ExactOutline exactOutline(int32_t waferUm, int32_t edgeUm, Keepout keepout, int32_t flatOrDepthUm)
{
    ExactOutline w;
    w.waferRadius = waferUm;
    w.usableRadius = int64_t(waferUm) - 2 * int64_t(edgeUm);
    if (keepout == Keepout::Flat) {
        // The flat's distance below the centre: the root of R^2 - (chord / 2)^2.
        const int64_t square = w.waferRadius * w.waferRadius - int64_t(flatOrDepthUm) * flatOrDepthUm;
        const int64_t q = square > 0 ? square : 0;
        w.waferLine = KeepoutLine{0, q};
        w.usableLine = KeepoutLine{2 * int64_t(edgeUm), q};
    } else if (keepout == Keepout::Notch) {
        w.usableLine = KeepoutLine{2 * int64_t(flatOrDepthUm) - waferUm, 0};
    }
    return w;
}

} // namespace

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
        const Extended h = r * r - halfChord * halfChord;
        w.waferLine = fsqrt(h > 0 ? h : 0);
        w.usableLine = *w.waferLine - edge;
    } else if (keepout == Keepout::Notch) {
        w.usableLine = w.waferRadius - Extended(flatOrDepthUm) / 1000;
    }
    w.exact = exactOutline(waferUm, edgeUm, keepout, flatOrDepthUm);
    return w;
}

WaferOutline windowWaferOutline(int32_t waferUm, int32_t edgelossMm)
{
    WaferOutline w;
    w.usableSize = waferUm * kMilli - checkedMul(2, edgelossMm);
    w.usableRadius = w.usableSize * 0.5L;
    const Real48 diameter = waferUm * kMilli;
    w.waferRadius = diameter * 0.5L;
    w.exact.waferRadius = waferUm;
    w.exact.usableRadius = int64_t(waferUm) - 2000 * int64_t(edgelossMm);
    return w;
}

} // namespace vantle

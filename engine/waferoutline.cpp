/*
 * Builds a wafer's outline twice over, as rounded millimetre reals and as exact integers in half
 * micrometres, where a radius is numerically the diameter in micrometres. Both entry points fill
 * the two discs; waferOutline then adds flat or notch lines, which read the radii and so must come
 * after them.
 */
#include "engine/waferoutline.h"

#include "platform/checked.h"

namespace vantle {

namespace {

// Half micrometres: the centre of a wafer of whole micrometres lies on one.
// A flat lies the root of R^2 - (chord / 2)^2 from the centre.
void addExactFlat(ExactOutline& w, int32_t edgeUm, Flat flat)
{
    const int64_t square = w.waferRadius * w.waferRadius - int64_t(flat.lengthUm) * flat.lengthUm;
    // A chord longer than the diameter would make the square negative; zero puts the line through
    // the centre.
    const int64_t q = square > 0 ? square : 0;
    w.waferLines[flat.side] = KeepoutLine{0, q};
    // The line lies at the root of q less the first member: diameter 200000, chord 120000 and edge
    // 3000 give 160000 - 6000 = 154000, or 77 mm.
    w.usableLines[flat.side] = KeepoutLine{2 * int64_t(edgeUm), q};
}

void addFlat(WaferOutline& w, int32_t edgeUm, Flat flat)
{
    const Real48 halfChord = flat.lengthUm * kHalfMilli;
    const Extended r = w.waferRadius;
    const Extended h = r * r - halfChord * halfChord;
    const Real48 distance = fsqrt(h > 0 ? h : 0);
    w.waferLines[flat.side] = distance;
    w.usableLines[flat.side] = distance - Extended(edgeUm) / 1000;
    addExactFlat(w.exact, edgeUm, flat);
}

} // namespace

WaferOutline waferOutline(int32_t waferUm, int32_t edgeUm, Keepout keepout, int32_t flatOrDepthUm, Side side,
                          std::optional<Flat> secondaryFlat)
{
    WaferOutline w;
    // Twice the edge over 1000 is exact for whole millimetres: the window's subtraction.
    w.usableSize = waferUm * kMilli - Extended(2 * int64_t(edgeUm)) / 1000;
    w.usableRadius = w.usableSize * 0.5L;
    const Real48 diameter = waferUm * kMilli;
    w.waferRadius = diameter * 0.5L;
    w.exact.waferRadius = waferUm;
    w.exact.usableRadius = int64_t(waferUm) - 2 * int64_t(edgeUm);
    if (keepout == Keepout::Flat) {
        addFlat(w, edgeUm, {flatOrDepthUm, side});
        // A secondary flat is ignored for any other keep-out.
        if (secondaryFlat) addFlat(w, edgeUm, *secondaryFlat);
    } else if (keepout == Keepout::Notch) {
        w.usableLines[side] = w.waferRadius - Extended(flatOrDepthUm) / 1000;
        // With a zero root the negated offset is the distance: depth 1000 on 200000 gives 198000,
        // or 99 mm.
        w.exact.usableLines[side] = KeepoutLine{2 * int64_t(flatOrDepthUm) - waferUm, 0};
    }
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
    // One millimetre is 2000 half micrometres.
    w.exact.usableRadius = int64_t(waferUm) - 2000 * int64_t(edgelossMm);
    return w;
}

} // namespace vantle

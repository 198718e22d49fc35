/*
 * Turns tracked inputs into a Layout and refuses unusable ones with an EInvalidInput that names
 * their source. checkInputs tests the values one by one, the wafer first because later limits
 * derive from it. checkGrid and checkRaster take the finished Layout and test what its values give
 * together; they do not repeat the range checks, so they count on sizes and steps already being
 * bounded. Each check throws at its first failure, so a message reports one problem.
 */
#include "planning/layoutinputs.h"

#include <algorithm>

#include "calc/derivedvalues.h"
#include "calc/storedinputs.h"
#include "engine/count.h"
#include "engine/offsetsearch.h"
#include "planning/lengthtext.h"
#include "platform/numformat.h"

namespace vantle::planning {

namespace {

std::string millimetres(Extended mm)
{
    // One decimal is kept and a zero one dropped: 300.0 reads "300" and 12.5 stays "12.5".
    std::string text = formatFixed(mm, 0, 1);
    if (text.ends_with(".0")) text.resize(text.size() - 2);
    // A usable wafer of nothing comes out a hair below zero in the 48-bit reals.
    return text == "-0" ? "0" : text;
}

// "too small" or "too large", and the range it misses.
[[noreturn]] void outOfRange(const Origin& o, bool below, const std::string& value, const std::string& range)
{
    throw EInvalidInput(o.option + ": " + o.label + value + o.note + (below ? " is too small" : " is too large") + " (" +
                 range + ")");
}

} // namespace

Layout Inputs::layout() const
{
    Layout l;
    l.waferUm = waferUm.value;
    l.edgeUm = edgeUm.value;
    l.chipXUm = chipXUm.value;
    l.chipYUm = chipYUm.value;
    l.offsetXUm = offsetXUm.value;
    l.offsetYUm = offsetYUm.value;
    l.stepXUm = stepXUm.value;
    l.stepYUm = stepYUm.value;
    l.yieldPercent = yieldPercent.value;
    l.scribeXUm = scribeXUm.value;
    l.scribeYUm = scribeYUm.value;
    l.keepout = keepout;
    // Without a keep-out its size becomes 0, so a value left in the inputs does not reach the
    // layout.
    l.keepoutUm = keepout == Keepout::None ? 0 : keepoutUm.value;
    if (keepout == Keepout::Flat) {
        l.flatSide = flatSide;
        if (secondaryFlatUm) l.secondaryFlat = Flat{secondaryFlatUm->value, secondaryFlatSide};
    }
    // The zone travels only with a notch; without an angle, notchZoneUm is ignored.
    if (notchAngle) l.notch = Notch{*notchAngle, notchZoneUm.value};
    l.defects = defects;
    l.waferCost = waferCost;
    // Alignment comes last because it needs the pitch, which the chip and scribe values above make
    // up. It replaces any offset copied earlier, separately for X and Y.
    if (alignment != Alignment::Corner) l.offsetXUm = alignedOffset(alignment, l.waferUm, l.edgeUm, l.pitchXUm());
    if (alignmentY != Alignment::Corner) l.offsetYUm = alignedOffset(alignmentY, l.waferUm, l.edgeUm, l.pitchYUm());
    return l;
}

// Both limits are inclusive. With an empty label and note, a notch zone of 200000 on a 300000 um
// wafer reads "--notch-zone: 200000 is too large (0..150000 um)".
void checkRange(const Origin& origin, int64_t value, int64_t lo, int64_t hi, const std::string& unit)
{
    if (value < lo || value > hi)
        outOfRange(origin, value < lo, std::to_string(value), std::to_string(lo) + ".." + std::to_string(hi) + " " + unit);
}

void checkRange(const Tracked& t, int32_t lo, int32_t hi, const std::string& unit) { checkRange(t.origin, t.value, lo, hi, unit); }

int32_t chipSizeMax(int32_t waferUm) { return waferUm; }

// The product is taken in 64 bits because it outgrows 32 bits long before the result does: 300000
// um squared is 90000000000, which divides down to 90000. A fraction of a square millimetre is cut
// off.
int32_t chipAreaMax(int32_t waferUm) { return int32_t(int64_t(waferUm) * waferUm / 1000000); }

void checkWafer(const Tracked& w)
{
    if (w.value < 1000 || w.value > kInputMax * 1000) outOfRange(w.origin, w.value < 1000, millimetres(w.value * kMilli) + " mm", "1..32670 mm");
}

// Call only with notchAngle set, as it is dereferenced without a test.
void checkNotch(const Inputs& in)
{
    if (!notchAngle(*in.notchAngle))
        throw EInvalidInput("--notch: " + std::to_string(*in.notchAngle) + " is not 0 (top), 90 (right), 180 (bottom) or 270 (left)");
    if (in.keepout == Keepout::Flat) throw EInvalidInput("--notch and --flat exclude each other: a wafer has a notch or a flat");
    // A diameter of exactly twice the notch depth is refused too.
    if (in.waferUm.value <= 2 * kNotchDepthUm)
        throw EInvalidInput("--notch: a " + millimetres(in.waferUm.value * kMilli) + " mm wafer is too small for a notch 1 mm deep");
    checkRange(in.notchZoneUm, 0, in.waferUm.value / 2, "um");
}

void checkInputs(const Inputs& in, unsigned uses)
{
    const Tracked& w = in.waferUm;
    checkWafer(w);
    // The window's limit rounds the radius, which for a wafer in tenths of a
    // millimetre can lie beyond it and leave a negative usable wafer.
    const int64_t edgeMax = std::min(int64_t(edgelossLimit(w.value)) * 1000, int64_t(w.value) / 2);
    if (in.edgeUm.value < 0 || in.edgeUm.value > edgeMax)
        outOfRange(in.edgeUm.origin, in.edgeUm.value < 0, millimetreText(in.edgeUm.value), "0.." + millimetreText(edgeMax) + " mm");
    const int32_t chipMax = chipSizeMax(w.value);
    checkRange(in.chipXUm, kChipSizeMin, chipMax, "um");
    checkRange(in.chipYUm, kChipSizeMin, chipMax, "um");
    checkRange(in.yieldPercent, 0, 100, "%");
    checkRange(in.scribeXUm, 0, kInputMax, "um");
    checkRange(in.scribeYUm, 0, kInputMax, "um");
    // Summed only after chip and scribe have passed their ranges, which keeps the sums within 32
    // bits.
    const int32_t pitchX = in.chipXUm.value + in.scribeXUm.value, pitchY = in.chipYUm.value + in.scribeYUm.value;
    // A flat is a chord of the wafer, so its length stays below the diameter, whereas the notch
    // keep-out is a depth and may reach the radius.
    if (in.keepout == Keepout::Flat) checkRange(in.keepoutUm, 1, w.value - 1, "um");
    if (in.keepout == Keepout::Flat && in.secondaryFlatUm) {
        if (in.secondaryFlatSide == in.flatSide)
            throw EInvalidInput("--secondary-flat: the primary flat is at " + std::to_string(angleOf(in.flatSide)) +
                                " already; a secondary flat goes at another side");
        checkRange(*in.secondaryFlatUm, 1, w.value - 1, "um");
    }
    if (in.keepout == Keepout::Notch) checkRange(in.keepoutUm, 1, w.value / 2, "um");
    if (in.notchAngle) checkNotch(in);
    // Refused rather than ignored, because layout() would otherwise replace the offsets for a
    // command that does not read them.
    if ((in.alignment != Alignment::Corner || in.alignmentY != Alignment::Corner) && !(uses & kUsesOffsets))
        throw EInvalidInput("--align goes with count, map and dies: optimize and sweep search the offsets and report both alignments");
    if (uses & kUsesOffsets) {
        // An offset may be 0 or the full pitch: a 5000 um chip with an 80 um scribe lane allows
        // 0..5080. A step has the same upper limit but starts at 1.
        checkRange(in.offsetXUm, 0, pitchX, "um");
        checkRange(in.offsetYUm, 0, pitchY, "um");
    }
    if (uses & kUsesSteps) {
        checkRange(in.stepXUm, 1, pitchX, "um");
        checkRange(in.stepYUm, 1, pitchY, "um");
    }
}

namespace {

struct Named {
    // A reference, so a Named must not outlive the Inputs it points into; here the lists last only
    // for the call to fromSettings.
    const Tracked& input;
    std::string text;  // its value as the file's key holds it
    bool involved = true;
};

// Those of the values that came from a settings file, as "--settings: Key
// value, Key value in "file": ", so that a message on them names their keys.
std::string fromSettings(const std::vector<Named>& values)
{
    std::string keys, note;
    for (const Named& v : values) {
        if (!v.involved || v.input.origin.option != "--settings") continue;
        keys += (keys.empty() ? "" : ", ") + v.input.origin.label + v.text;
        // The note is printed once, after all the keys, so the last value taken supplies it.
        note = v.input.origin.note;
    }
    return keys.empty() ? "" : "--settings: " + keys + note + ": ";
}

// The usable diameter's inputs and the chip sizes of the failing directions.
std::string gridFromSettings(const Inputs& in, bool failsX, bool failsY)
{
    // The wafer is named whichever direction fails, the edge loss only when it is not zero and so
    // takes something off the diameter.
    return fromSettings({{in.waferUm, millimetres(in.waferUm.value * kMilli) + " mm"},
                         {in.edgeUm, millimetreText(in.edgeUm.value), in.edgeUm.value != 0},
                         {in.chipXUm, std::to_string(in.chipXUm.value), failsX},
                         {in.chipYUm, std::to_string(in.chipYUm.value), failsY}});
}

} // namespace

void checkGrid(const Inputs& in, const Layout& l, const std::string& what)
{
    const WaferOutline w{l.outline()};
    const std::string usable = millimetres(w.usableSize);
    const int32_t px = l.pitchXUm(), py = l.pitchYUm();
    if (!gridFitsChipMap(w.usableSize, px, py))
        throw EInvalidInput(gridFromSettings(in, !gridFitsChipMap(w.usableSize, px, px), !gridFitsChipMap(w.usableSize, py, py)) +
                     what + " on a usable diameter of " + usable + " mm needs more than " +
                     std::to_string(kChipMapSize) + " columns or rows, more than the chip map holds");
    // Tested after the chip map's limit, with both offsets at 0, so the layout's own offsets play
    // no part in whether a cell fits.
    const ChipGrid grid = makeChipGrid(px, py, 0, 0, w.usableSize);
    if (grid.cols < 1 || grid.rows < 1)
        throw EInvalidInput(gridFromSettings(in, grid.cols < 1, grid.rows < 1) + "the usable wafer (" + usable +
                     " mm) is too small for one " + what);
}

void checkRaster(const Inputs& in, const Layout& l, const std::string& what)
{
    const OffsetRaster r = offsetRaster(l.pitchXUm(), l.pitchYUm(), l.stepXUm, l.stepYUm);
    // Widened before multiplying: 50000 by 50000 positions make 2500000000, above INT32_MAX, and a
    // 32-bit product would overflow before the test below.
    const int64_t offsets = int64_t(r.nX) * r.nY;
    const std::string steps = std::to_string(l.stepXUm) + "," + std::to_string(l.stepYUm);
    // Empty when neither step came from a settings file; the message then blames --step. Otherwise
    // it names the keys concerned, but still gives both steps.
    const std::string file = fromSettings({{in.stepXUm, std::to_string(l.stepXUm)}, {in.stepYUm, std::to_string(l.stepYUm)}});
    if (offsets > INT32_MAX)
        throw EInvalidInput((file.empty() ? "--step: " + steps : file + "steps " + steps) + " on " + what + " gives " +
                     std::to_string(offsets) + " offsets, more than the search can count");
}

} // namespace vantle::planning

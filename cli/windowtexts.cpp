/*
 * Derives display numbers and texts from a layout and joins them into one comma-separated log
 * record, reusing the label functions for the wafer's size and area.
 */
#include "cli/windowtexts.h"

#include "platform/checked.h"
#include "platform/numeric.h"
#include "platform/numformat.h"

namespace vantle::cli {

// The product is formed as a checked integer, then scaled and cut: 137 chips at 95 percent give
// 13015, then 130.15, shown as 130.
int32_t shownChips(int32_t count, int32_t yieldPercent) { return truncInt(checkedMul(count, yieldPercent) * kCenti); }

std::string effectiveWaferSizeText(const EffectiveWafer& w) { return intToStr(roundInt(w.size)); }

std::string effectiveWaferAreaText(const EffectiveWafer& w)
{
    const Extended r = w.radius;
    return intToStr(roundInt((r * r) * kPi));
}

int32_t offsetFromCenter(int32_t waferUm, int32_t chipUm, int32_t offsetUm)
{
    const Extended h = waferUm * 0.5L;
    const Extended q = fdiv(h, chipUm);
    // The fraction of q times the chip is what half the wafer leaves over. Wafer 200000, chip 7000
    // and offset 3000 leave 2000, then -1000, and one added chip makes 6000.
    const int32_t c = roundInt((q - intPart(q)) * chipUm - offsetUm);
    return c < 0 ? checkedAdd(c, chipUm) : c;
}

std::string offsetFromCenterText(int32_t cx, int32_t cy) { return "(" + intToStr(cx) + "," + intToStr(cy) + ")"; }

std::string logRecord(const Layout& l, const std::string& numberOfChips, const std::string& optNumberOfChips)
{
    const EffectiveWafer w = effectiveWafer(l.waferUm, l.edgeMm);
    // The order must match the first seven columns of kLogHeader; the wafer size is in whole
    // millimetres, the chip sizes and offsets in micrometres.
    const int64_t fields[] = {roundInt(l.waferUm * kMilli), l.chipXUm, l.chipYUm, l.edgeMm,
                              l.yieldPercent, l.offsetXUm, l.offsetYUm};
    std::string line;
    for (const int64_t f : fields) line += intToStr(f) + ",";
    return line + effectiveWaferSizeText(w) + "," + effectiveWaferAreaText(w) + "," + numberOfChips + "," +
           optNumberOfChips;
}

} // namespace vantle::cli

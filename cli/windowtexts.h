#pragma once
// The numbers and texts the window derives from its inputs and shows, and the
// record its Write to Log command appends, computed as the window computes them.
#include <cstdint>
#include <string>

#include "cli/layout.h"
#include "engine/effectivewafer.h"

namespace vantle::cli {

// A count with the yield applied, as the result labels show it: Trunc(count x Yield x 0.01).
int32_t shownChips(int32_t count, int32_t yieldPercent);

// The effective wafer size and area labels: whole millimetres and square millimetres.
std::string effectiveWaferSizeText(const EffectiveWafer& w);
std::string effectiveWaferAreaText(const EffectiveWafer& w);

// The grid's offset from the centre of the full wafer along one axis, in micrometres.
int32_t offsetFromCenter(int32_t waferUm, int32_t chipUm, int32_t offsetUm);
std::string offsetFromCenterText(int32_t cx, int32_t cy);  // "(cx,cy)"

inline constexpr const char* kLogHeader =
    "WaferSize,ChipSizeX,ChipSizeY,Edgeloss,Yield,OffsetX,OffsetY,Eff.WaferSize,Eff.WaferArea,Numberofchips,"
    "Optimized Numberofchips";

// One log record without its line end. The two results are the texts the
// window shows; one that was never computed is an empty field.
std::string logRecord(const Layout& layout, const std::string& numberOfChips, const std::string& optNumberOfChips);

} // namespace vantle::cli

#include "calc/storedinputs.h"

#include <algorithm>

#include "calc/derivedvalues.h"
#include "engine/wafersizes.h"
#include "engine/calcstate.h"
#include "platform/numeric.h"

namespace vantle {

void fitStoredInputs(TCalcState& s)
{
    constexpr int32_t largest = kInputMax * 1000;
    s.WaferSize = std::min(s.WaferSize, largest);  // still no item's diameter
    // The other-size field shows whole millimetres; the limits below must follow that diameter, or
    // a stored 123.4 mm keeps the edge-loss limit of 123.4 for a 123 mm wafer and its usable size goes negative.
    const int32_t otherMm = std::clamp(roundInt(s.WaferSizeOther * kMilli), kWaferSizeOtherMinMm, kInputMax);
    s.WaferSizeOther = otherMm * 1000;

    const int32_t diameter = standardWaferSize(waferSizeItem(s.WaferSize)).value_or(s.WaferSizeOther);
    const int32_t chipMax = std::min(kInputMax, diameter);
    s.ChipSizeX = std::clamp(s.ChipSizeX, kChipSizeMin, chipMax);
    s.ChipSizeY = std::clamp(s.ChipSizeY, kChipSizeMin, chipMax);
    s.Edgeloss = std::clamp(s.Edgeloss, 0, std::min(kInputMax, edgelossLimit(diameter)));
    s.OffsetX = std::clamp(s.OffsetX, 0, s.ChipSizeX);
    s.OffsetY = std::clamp(s.OffsetY, 0, s.ChipSizeY);
    s.StepX = std::clamp(s.StepX, kStepMin, s.ChipSizeX);
    s.StepY = std::clamp(s.StepY, kStepMin, s.ChipSizeY);
    s.Yield = std::clamp(s.Yield, 0, kYieldMax);
}

} // namespace vantle

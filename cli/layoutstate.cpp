/*
 * Copies a layout into the global CalcState, then refreshes the effective wafer.
 */
#include "cli/layoutstate.h"

#include "engine/calcstate.h"
#include "engine/effectivewafer.h"

namespace vantle::cli {

void loadIntoCalcState(const Layout& l)
{
    TCalcState& s = CalcState;
    s.WaferSize = l.waferUm;
    // Whole millimetres only: 2500 um becomes 2, so drawMap sets the effective size and radius
    // again.
    s.Edgeloss = l.edgeUm / 1000;
    s.ChipSizeX = l.chipXUm;
    s.ChipSizeY = l.chipYUm;
    s.OffsetX = l.offsetXUm;
    s.OffsetY = l.offsetYUm;
    s.StepX = l.stepXUm;
    s.StepY = l.stepYUm;
    s.Yield = l.yieldPercent;
    updateEffectiveWafer();
}

} // namespace vantle::cli

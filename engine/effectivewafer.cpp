/*
 * Stores the usable size and radius in CalcState from one outline; call again after WaferSize or
 * Edgeloss changes.
 */
#include "engine/effectivewafer.h"

#include "engine/calcstate.h"

namespace vantle {

void updateEffectiveWafer()
{
    const WaferOutline w = windowWaferOutline(CalcState.WaferSize, CalcState.Edgeloss);
    CalcState.EffectiveWaferSize = w.usableSize;
    CalcState.EffectiveWaferRadius = w.usableRadius;
}

} // namespace vantle

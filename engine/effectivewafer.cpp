#include "engine/effectivewafer.h"

#include "engine/calcstate.h"

namespace vantle {

EffectiveWafer effectiveWafer(int32_t waferSizeUm, int32_t edgelossMm)
{
    const WaferOutline w = windowWaferOutline(waferSizeUm, edgelossMm);
    return {w.usableSize, w.usableRadius};
}

void updateEffectiveWafer()
{
    const WaferOutline w = windowWaferOutline(CalcState.WaferSize, CalcState.Edgeloss);
    CalcState.EffectiveWaferSize = w.usableSize;
    CalcState.EffectiveWaferRadius = w.usableRadius;
}

} // namespace vantle

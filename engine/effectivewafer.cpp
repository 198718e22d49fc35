/*
 * Derives the usable diameter and radius in millimetres, taking the exclusion off twice: 300000 um
 * with 3 mm gives 294 and 147. CalcState changes only through updateEffectiveWafer.
 */
#include "engine/effectivewafer.h"

#include "engine/calcstate.h"
#include "platform/checked.h"

namespace vantle {

EffectiveWafer effectiveWafer(int32_t waferSizeUm, int32_t edgelossMm)
{
    EffectiveWafer w;
    w.size = waferSizeUm * kMilli - checkedMul(2, edgelossMm);
    w.radius = w.size * 0.5L;
    return w;
}

void updateEffectiveWafer()
{
    const EffectiveWafer w = effectiveWafer(CalcState.WaferSize, CalcState.Edgeloss);
    CalcState.EffectiveWaferSize = w.size;
    CalcState.EffectiveWaferRadius = w.radius;
}

} // namespace vantle

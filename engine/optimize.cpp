#include "engine/optimize.h"

#include "engine/calcstate.h"
#include "engine/count.h"
#include "engine/host.h"
#include "engine/offsetsearch.h"
#include "platform/checked.h"
#include "platform/numeric.h"
#include "platform/numformat.h"

namespace vantle {

namespace {

// Through the inputs when there is a window: their change handlers copy the values.
void setOffsetInputs(int32_t x, int32_t y)
{
    if (EngineHost* host = engineHost()) {
        host->setOffsetInputX(x);
        host->setOffsetInputY(y);
    } else {
        CalcState.OffsetX = x;
        CalcState.OffsetY = y;
    }
}

void showProvisionalBest(int32_t best)
{
    // Rounded while the search runs; the final display truncates.
    CalcState.OptNumberOfChipsText = intToStr(roundInt(checkedMul(best, CalcState.Yield) * kCenti));
    if (EngineHost* host = engineHost()) host->showProvisionalBest(CalcState.OptNumberOfChipsText);
}

} // namespace

void OptimizeOffset(int32_t& Best)
{
    TCalcState& s = CalcState;
    Best = 0;
    s.OptStepIndexX = 0;
    s.OptStepIndexY = 0;
    const OffsetRaster raster = offsetRaster(s.ChipSizeX, s.ChipSizeY, s.StepX, s.StepY);
    const int32_t nX = raster.nX;
    const int32_t nY = raster.nY;
    const int32_t candidates = raster.candidates();

    int32_t scratch = 0;
    for (int32_t i = 1; i <= nX; ++i) {
        for (int32_t j = 1; j <= nY; ++j) {
            CountWholeChips(checkedMul(i - 1, s.StepX), checkedMul(j - 1, s.StepY), scratch);
            if (Best < scratch) {
                Best = scratch;
                s.OptStepIndexX = i - 1;
                s.OptStepIndexY = j - 1;
                setOffsetInputs(checkedMul(s.OptStepIndexX, s.StepX), checkedMul(s.OptStepIndexY, s.StepY));
                showProvisionalBest(Best);
            }
            const int32_t done = checkedAdd(checkedMul(i - 1, nY), j);
            if (EngineHost* host = engineHost())
                host->setOptGauge(roundInt(fdiv(checkedMul(100, done), candidates)));
            if (s.RunState == Idle) return;
        }
    }

    s.OffsetX = checkedMul(s.OptStepIndexX, s.StepX);
    s.OffsetY = checkedMul(s.OptStepIndexY, s.StepY);
    setOffsetInputs(s.OffsetX, s.OffsetY);
    s.RunState = OptimizeDone;
    CountWholeChips(s.OffsetX, s.OffsetY, scratch);
}

} // namespace vantle

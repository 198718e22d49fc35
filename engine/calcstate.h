#pragma once
// The program-wide calculation state: inputs, derived values, results, their
// display texts, the run state and the chip map. It belongs to no window.
#include <cstdint>
#include <string>

#include "engine/chipmap.h"
#include "platform/numeric.h"

namespace vantle {

enum RunStateValue : int32_t {
    Idle = 0,
    Calculating = 1,
    Optimizing = 2,
    OptimizeDone = 3,
    OptimizeAbort = 4,
};

struct TCalcState {
    int32_t RunState = Idle;
    int32_t ChipSizeX = 0;
    int32_t OptStepIndexX = 0;
    int32_t ChipSizeY = 0;
    int32_t OptStepIndexY = 0;
    int32_t WaferSizeOther = 0;
    int32_t Edgeloss = 0;
    int32_t NumberOfChips = 0;
    int32_t OptNumberOfChips = 0;
    int32_t OffsetX = 0;
    int32_t OffsetY = 0;
    int32_t StepX = 0;
    int32_t StepY = 0;
    int32_t WaferSize = 0;
    int32_t Yield = 0;
    int32_t LogIncludeHeader = 0;
    Real48 ChipArea;
    Real48 EffectiveWaferSize;
    Real48 EffectiveWaferRadius;
    Real48 ChipRatio;
    std::string EffectiveWaferAreaText;
    std::string EffectiveWaferSizeText;
    std::string OffsetCenterText;
    std::string NumberOfChipsText;
    std::string OptNumberOfChipsText;
    std::string OptPointsText;
    TChipMap ChipMap;
    bool ClearPlot = false;
};

extern TCalcState CalcState;

} // namespace vantle

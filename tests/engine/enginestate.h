#pragma once
// Puts the program-wide state into a known geometry for a test.
#include <cstdint>
#include <cstring>

#include "engine/calcstate.h"
#include "engine/effectivewafer.h"

namespace vantle::testing {

inline void resetCalcState(uint8_t mapFill = 0)
{
    TCalcState& s = CalcState;
    s.RunState = Idle;
    s.ChipSizeX = s.ChipSizeY = 0;
    s.OptStepIndexX = s.OptStepIndexY = 0;
    s.WaferSize = s.WaferSizeOther = s.Edgeloss = 0;
    s.NumberOfChips = s.OptNumberOfChips = 0;
    s.OffsetX = s.OffsetY = s.StepX = s.StepY = 0;
    s.Yield = 0;
    s.LogIncludeHeader = 0;
    s.EffectiveWaferSize = 0;
    s.EffectiveWaferRadius = 0;
    s.NumberOfChipsText.clear();
    s.OptNumberOfChipsText.clear();
    std::memset(s.ChipMap.column(1), mapFill, size_t(kChipMapSize) * kChipMapSize);
}

// As the main window leaves it after a repaint.
inline void setGeometry(int32_t waferSizeUm, int32_t edgelossMm, int32_t chipSizeXUm, int32_t chipSizeYUm)
{
    CalcState.WaferSize = waferSizeUm;
    CalcState.Edgeloss = edgelossMm;
    CalcState.ChipSizeX = chipSizeXUm;
    CalcState.ChipSizeY = chipSizeYUm;
    updateEffectiveWafer();
}

} // namespace vantle::testing

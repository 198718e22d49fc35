#pragma once
// Puts the program-wide state into a known geometry for a test.
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/calcstate.h"
#include "engine/count.h"
#include "engine/waferoutline.h"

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
    // One fill from column 1 covers the whole map because its columns are contiguous; a nonzero
    // mapFill makes untouched cells recognisable.
    std::memset(s.ChipMap.column(1), mapFill, size_t(kChipMapSize) * kChipMapSize);
}

// The usable wafer of the state's wafer and edge loss, as the main window
// stores it after a change of either.
inline void storeUsableWafer()
{
    const WaferOutline w = windowWaferOutline(CalcState.WaferSize, CalcState.Edgeloss);
    CalcState.EffectiveWaferSize = w.usableSize;
    CalcState.EffectiveWaferRadius = w.usableRadius;
}

// As the main window leaves it after a repaint.
inline void setGeometry(int32_t waferSizeUm, int32_t edgelossMm, int32_t chipSizeXUm, int32_t chipSizeYUm)
{
    CalcState.WaferSize = waferSizeUm;
    CalcState.Edgeloss = edgelossMm;
    CalcState.ChipSizeX = chipSizeXUm;
    CalcState.ChipSizeY = chipSizeYUm;
    storeUsableWafer();
}

inline CountInput currentInput(int32_t offsetXUm, int32_t offsetYUm)
{
    return {CalcState.ChipSizeX, CalcState.ChipSizeY, offsetXUm, offsetYUm,
            CalcState.EffectiveWaferSize, CalcState.EffectiveWaferRadius};
}

// A map of its own, column-contiguous with the program map's layout.
struct OwnMap {
    std::vector<uint8_t> cells = std::vector<uint8_t>(size_t(kChipMapSize) * kChipMapSize, 0);
    MapBlock block() { return {cells.data(), kChipMapSize}; }
    // Indices start at 1: at(1, 1) is cells[0], at(2, 1) is cells[kChipMapSize].
    uint8_t at(int i, int j) const { return cells[size_t(i - 1) * kChipMapSize + size_t(j - 1)]; }
};

// Adds cell values, so it equals a count only while they are 0 or 1.
inline int32_t ones(const TChipMap& map, int cols, int rows)
{
    int32_t n = 0;
    for (int i = 1; i <= cols; ++i)
        for (int j = 1; j <= rows; ++j) n += map(i, j);
    return n;
}

} // namespace vantle::testing

#pragma once
// The program-wide calculation state: inputs, derived values, results, their
// display texts, the run state and the chip map. It belongs to no window.
#include <cstdint>
#include <string>

#include "platform/errors.h"
#include "platform/numeric.h"

namespace vantle {

enum RunStateValue : int32_t {
    Idle = 0,
    Calculating = 1,
    Optimizing = 2,
    OptimizeDone = 3,
    OptimizeAbort = 4,
};

inline constexpr int kChipMapSize = 5000;

// 5000 x 5000 cells, indices from 1; the rows of one column are contiguous.
class TChipMap {
public:
    uint8_t& operator()(int i, int j) { return cells_[offset(i, j)]; }
    uint8_t operator()(int i, int j) const { return cells_[offset(i, j)]; }
    // Column i's rows 1..5000, for code that has already checked its bounds.
    uint8_t* column(int i) { return cells_ + offset(i, 1); }
    const uint8_t* column(int i) const { return cells_ + offset(i, 1); }

private:
    static size_t offset(int i, int j)
    {
        if (i < 1 || i > kChipMapSize || j < 1 || j > kChipMapSize) throw ERangeError();
        return size_t(i - 1) * kChipMapSize + size_t(j - 1);
    }
    uint8_t cells_[size_t(kChipMapSize) * kChipMapSize] = {};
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

#pragma once
// One plot's inputs, the chip map cleared: in the calculation state, as the
// window holds them, or in a value of its own.
#include <cstring>
#include <vector>

#include "engine/calcstate.h"
#include "plotdraw/plotrender.h"

namespace vantle::test {

struct PlotSetup {
    int32_t waferSizeUm = 100000;
    int32_t chipUm = 10000;
    int32_t edgelossMm = 0;
};

inline void setUpPlot(TCalcState& s, const PlotSetup& p)
{
    s.WaferSize = p.waferSizeUm;
    s.Edgeloss = p.edgelossMm;
    s.ChipSizeX = s.ChipSizeY = p.chipUm;
    s.OffsetX = s.OffsetY = 0;
    s.EffectiveWaferSize = p.waferSizeUm * kMilli - 2 * p.edgelossMm;
    s.EffectiveWaferRadius = s.EffectiveWaferSize * 0.5L;
    s.ClearPlot = false;
    std::memset(s.ChipMap.column(1), 0, size_t(kChipMapSize) * kChipMapSize);
}

struct TestPlot {
    explicit TestPlot(const PlotSetup& p = {})
        : in{p.chipUm, p.chipUm, 0, 0, p.edgelossMm, p.waferSizeUm, Real48(p.waferSizeUm * kMilli - 2 * p.edgelossMm)}
    {
    }

    uint8_t& chip(int32_t i, int32_t j) { return cells[size_t(i - 1) * kChipMapSize + size_t(j - 1)]; }
    PlotContent content() const { return {in, {cells.data(), kChipMapSize, kChipMapSize, kChipMapSize}, stale}; }

    PlotInputs in;
    std::vector<uint8_t> cells = std::vector<uint8_t>(size_t(kChipMapSize) * kChipMapSize);
    bool stale = false;
};

} // namespace vantle::test

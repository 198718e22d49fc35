#pragma once
// A calculation state set up for one plot, the chip map cleared.
#include <cstring>

#include "engine/calcstate.h"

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

} // namespace vantle::test

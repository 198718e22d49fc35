#pragma once
// What the plot window draws: the program-wide state's inputs, chip map and
// stale flag, handed to the drawing as they stand.
#include "engine/calcstate.h"
#include "plotdraw/plotrender.h"

namespace vantle {

inline PlotInputs plotInputs(const TCalcState& s)
{
    return {s.ChipSizeX, s.ChipSizeY, s.OffsetX, s.OffsetY, s.Edgeloss, s.WaferSize, s.EffectiveWaferSize};
}

inline PlotContent plotContent(const TCalcState& s)
{
    return {plotInputs(s), ChipColumns{s.ChipMap.column(1), kChipMapSize, kChipMapSize, kChipMapSize}, s.ClearPlot};
}

} // namespace vantle

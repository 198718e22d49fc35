#pragma once
// The colours of every map picture, and the legend that names them.
#include <vector>

#include <QColor>

#include "plotdraw/maptext.h"
#include "plotdraw/plotrender.h"

namespace vantle {

// The colour the plot takes from its window: the button face of the standard
// Windows scheme the program was made for.
inline const QColor kMapWindowColor{240, 240, 240};
// Partial dies: their cells reach the usable region, the dies are not whole.
// Orange from the halftone palette, so that the GIF keeps it as it is.
inline const QColor kMapPartialColor{255, 153, 0};
inline const QColor kMapWholeColor = kPlotChipBlue;
// Dies a flat's or notch's keep-out takes: grey from the same palette.
inline const QColor kMapExcludedColor{153, 153, 153};

// Under the dies of a partial shot, and in stripes over them: pale yellow
// from the same palette.
inline const QColor kMapPartialShotColor{255, 255, 153};
// The stripes: `width` pixels of every `period` along the diagonal.
inline constexpr int kPartialShotHatchPeriod = 6;
inline constexpr int kPartialShotHatchWidth = 2;

// The excluded dies' entry where a keep-out can exclude any, the partial
// shots' with an exposure field.
inline std::vector<LegendEntry> mapLegend(bool keepout = false, bool fields = false)
{
    std::vector<LegendEntry> legend{{kMapWholeColor, "whole die"}, {kMapPartialColor, "partial die"}};
    if (keepout) legend.push_back({kMapExcludedColor, "excluded die"});
    if (fields) legend.push_back({kMapPartialShotColor, "partial shot (hatched)"});
    return legend;
}

} // namespace vantle

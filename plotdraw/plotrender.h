#pragma once
// Draws the wafer plot into an image: the usable circle, the grid and every
// whole chip of the chip map.
#include <functional>
#include <optional>

#include <QColor>
#include <QImage>
#include <QRect>

#include "plotdraw/plotgeometry.h"

namespace vantle {

struct TCalcState;

inline const QColor kPlotSilver{192, 192, 192};
inline const QColor kPlotChipBlue{0, 0, 255};

// The ellipse primitive's rectangle for a circle's box, as the plot draws the
// usable circle: the outline covers left..right-1 and top..bottom-1, so the
// box's far edges stay out. None when the box spans no pixel.
std::optional<QRect> ellipseRect(const CircleBox& c);

// image is W x H and already holds the window's colour (the erased background).
// pump runs once after every chip column. Reads the state; while ClearPlot is
// set, no chip is drawn.
void paintWaferPlot(QImage& image, const QColor& windowColor, const TCalcState& state,
                    const std::function<void()>& pump);

// Cells narrower or lower than this leave no room for a grid line and a die.
inline constexpr int32_t kSmallestGridCell = 2;

// A map picture of its own, never one that comes out blank: as the plot,
// except that chips below the plot's smallest size are drawn too, and where
// the cells are smaller than kSmallestGridCell pixels the grid lines are left
// out and every whole chip fills its cell edge to edge, at least one pixel.
// inputs: in place of the state's, for an edge loss finer than its millimetres.
void paintWaferMap(QImage& image, const QColor& windowColor, const TCalcState& state,
                   const PlotInputs* inputs = nullptr);

} // namespace vantle

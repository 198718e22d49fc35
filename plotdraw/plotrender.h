#pragma once
// Draws the wafer plot into an image: the usable circle, the grid and every
// whole chip of the chip map.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include <QColor>
#include <QImage>
#include <QRect>

#include "plotdraw/plotgeometry.h"

namespace vantle {

// Whole chips as 1: cell (i, j), both from 1, at column(i)[j - 1]. None lies
// beyond cols and rows.
struct ChipColumns {
    const uint8_t* cells = nullptr;
    size_t columnStride = 0;
    int32_t cols = 0, rows = 0;
    const uint8_t* column(int32_t i) const { return cells + size_t(i - 1) * columnStride; }
};

// What the plot shows: where everything goes, the whole chips of the count
// and whether that count is of other inputs.
struct PlotContent {
    PlotInputs geometry;
    ChipColumns chips;
    bool stale = false;  // the picture is greyed and holds no chip
};

inline const QColor kPlotSilver{192, 192, 192};
inline const QColor kPlotChipBlue{0, 0, 255};

// The ellipse primitive's rectangle for a circle's box, as the plot draws the
// usable circle: the outline covers left..right-1 and top..bottom-1, so the
// box's far edges stay out. None when the box spans no pixel.
std::optional<QRect> ellipseRect(const CircleBox& c);

// image is W x H and already holds the window's colour (the erased background).
// pump runs once after every chip column.
void paintWaferPlot(QImage& image, const QColor& windowColor, const PlotContent& content,
                    const std::function<void()>& pump);

// Cells narrower or lower than this leave no room for a grid line and a die.
inline constexpr int32_t kSmallestGridCell = 2;

// A map picture of its own, never one that comes out blank: as the plot,
// except that chips below the plot's smallest size are drawn too, and where
// the cells are smaller than kSmallestGridCell pixels the grid lines are left
// out and every whole chip fills its cell edge to edge, at least one pixel.
void paintWaferMap(QImage& image, const QColor& windowColor, const PlotContent& content);

} // namespace vantle

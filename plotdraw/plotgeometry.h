#pragma once
// Where the wafer plot puts the circle, the grid lines and each chip in a box
// of W x H pixels. World X grows to the right, world Y upwards.
#include <algorithm>
#include <cstdint>

#include "platform/numeric.h"

namespace vantle {

struct PlotInputs {
    int32_t chipSizeX = 0, chipSizeY = 0;   // micrometres
    int32_t offsetX = 0, offsetY = 0;       // micrometres
    int32_t edgeloss = 0;                   // millimetres
    int32_t waferSize = 0;                  // micrometres
    Extended effectiveWaferSize = 0;        // millimetres, as stored
    int32_t edgelossUm = -1;                // to the micrometre, in place of edgeloss when not negative
};

// Chips below this size are counted but never plotted.
inline constexpr int32_t kSmallestPlottedChip = 100;

// Corners of the usable circle's bounding box, in either order.
struct CircleBox {
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int32_t left() const { return std::min(x1, x2); }
    int32_t right() const { return std::max(x1, x2); }
    int32_t top() const { return std::min(y1, y2); }
    int32_t bottom() const { return std::max(y1, y2); }
    friend bool operator==(const CircleBox&, const CircleBox&) = default;
};

// A chip's cell: left <= x < right, top <= y < bottom.
struct CellRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const CellRect&, const CellRect&) = default;
};

class PlotGeometry {
public:
    // Requires chip sizes above 0.
    PlotGeometry(const PlotInputs& in, int32_t width, int32_t height);

    Extended usableDiameter() const { return usableDiameter_; }
    int32_t gridColumns() const { return gridColumns_; }
    int32_t gridRows() const { return gridRows_; }
    int32_t chipColumns() const { return chipColumns_; }
    int32_t chipRows() const { return chipRows_; }

    // A grid count of 0 or below (an edge loss beyond the radius, still being
    // typed) leaves nothing to divide by.
    bool hasGrid() const { return gridColumns_ > 0 && gridRows_ > 0; }
    bool chipsFitMap() const;

    // Only while hasGrid().
    CircleBox circle() const;
    // The physical wafer's: the usable circle's box grown by the edge loss
    // each way, so that both share their centre.
    CircleBox waferCircle() const;
    int32_t verticalLineX(int32_t k) const;
    int32_t horizontalLineY(int32_t k) const;
    int32_t cellLeft(int32_t i) const;
    int32_t cellRight(int32_t i) const;
    int32_t cellTop(int32_t j) const;
    int32_t cellBottom(int32_t j) const;
    CellRect cell(int32_t i, int32_t j) const { return {cellLeft(i), cellTop(j), cellRight(i), cellBottom(j)}; }

private:
    PlotInputs in_;
    int32_t w_, h_;
    Extended usableDiameter_;
    int32_t gridColumns_, gridRows_;
    int32_t chipColumns_, chipRows_;
};

} // namespace vantle

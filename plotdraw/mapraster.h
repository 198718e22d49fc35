#pragma once
// The wafer map in its true shape, one scale for X and Y: the whole wafer,
// the pitch grid, every whole and partial die, and over them the usable
// circle, its keep-out line and the wafer's rim.
#include <QImage>

#include "planning/layout.h"

namespace vantle {

inline constexpr int kMinimumMapSize = 10;
inline constexpr int kMaximumMapSize = 4096;
inline constexpr int kDefaultMapSize = 400;  // the least a map gets without asking
inline constexpr int kDefaultCellPixels = 4;  // a grid line and three pixels of die

// The picture side that gives every pitch cell kDefaultCellPixels each way,
// within kDefaultMapSize..kMaximumMapSize.
int defaultMapSize(const planning::Layout& layout);

// size x size pixels.
QImage drawMap(const planning::Layout& layout, int size);

} // namespace vantle

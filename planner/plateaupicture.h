#pragma once
// The offsets a search found at its best, drawn over one pitch cell of
// offsets: X offsets to the right from 0 to the pitch, Y offsets upwards.
// A pixel is filled where any offset at the best falls into it.
#include <cstdint>

#include <QImage>
#include <QPoint>

#include "planning/reports.h"

namespace vantle::planner {

// The pixel an offset falls into in a picture of `size`.
QPoint offsetPixel(const planning::OptimizeReport& report, QSize size, int32_t xUm, int32_t yUm);

// `size` filled with `background`, the offsets at the best in `plateau`; RGB32.
QImage plateauPicture(const planning::OptimizeReport& report, QSize size, QRgb background, QRgb plateau);

// The picture's size within `room` with the pitch cell's proportions.
QSize plateauSize(const planning::OptimizeReport& report, QSize room);

} // namespace vantle::planner

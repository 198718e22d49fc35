#pragma once
// The wafer map as the plot window draws it, stretched to a square picture
// of its own, and the files of every map picture: GIF with the program's
// writer, PNG through Qt.
#include <string>

#include <QImage>

#include "planning/dielist.h"
#include "planning/layout.h"
#include "plotdraw/mapcolours.h"
#include "plotdraw/plotgeometry.h"

namespace vantle {

// The picture side that gives every grid cell of the window's picture
// kDefaultCellPixels, within kDefaultMapSize..kMaximumMapSize.
int defaultWindowPictureSize(const planning::Layout& layout);

// Where the plot puts the pitch grid of the layout in a picture of size x size.
PlotGeometry windowPictureGeometry(const planning::Layout& layout, int size);

// The plot of the layout's counted cells (planning::countedCells), size x
// size pixels, with the plot window's own drawing code; where the cells are
// too small for grid lines, the dies alone (paintWaferMap). The grid is the
// pitch grid; partial dies are drawn in their own colour.
QImage drawWindowPicture(const planning::Layout& layout, const planning::DieCells& cells, int size);

std::string gifBytes(const QImage& picture);  // as Save Plot writes it
std::string pngBytes(const QImage& picture);

} // namespace vantle

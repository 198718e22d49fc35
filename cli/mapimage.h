#pragma once
// The wafer map as the plot window draws it, into a picture of its own, and
// the picture's files: GIF with the program's writer, PNG through Qt.
#include <string>

#include <QColor>
#include <QImage>

#include "cli/layout.h"
#include "plotdraw/plotgeometry.h"

namespace vantle::cli {

// The colour the plot takes from its window: the button face of the standard
// Windows scheme the program was made for.
inline const QColor kMapWindowColor{240, 240, 240};
// Partial dies: their cells reach the usable region, the dies are not whole.
// Orange from the halftone palette, so that the GIF keeps it as it is.
inline const QColor kMapPartialColor{255, 153, 0};

// The picture side that gives every grid cell kDefaultCellPixels, within
// kMinimumMapSize..kMaximumMapSize.
inline constexpr int kMinimumMapSize = 10;
inline constexpr int kMaximumMapSize = 4096;
int defaultMapSize(const Layout& layout);

// Where the plot puts the pitch grid of the layout in a picture of size x size.
PlotGeometry mapGeometry(const Layout& layout, int size);

// Counts the layout into the program's chip map and draws the plot of it,
// size x size pixels, with the plot window's own drawing code; where the
// cells are too small for grid lines, the dies alone (paintWaferMap). The grid
// is the pitch grid; partial dies are drawn in their own colour.
QImage drawMap(const Layout& layout, int size);

// The picture with its caption under it, a line for each line of the text,
// a line too long for the picture wrapped at its words.
QImage withCaption(const QImage& map, const std::string& caption);

std::string gifBytes(const QImage& picture);  // as Save Plot writes it
std::string pngBytes(const QImage& picture);

} // namespace vantle::cli

#pragma once
// The wafer map as the plot window draws it, into a picture of its own, and
// written as the window's Save Plot writes it.
#include <string>

#include <QColor>
#include <QImage>

#include "cli/layout.h"

namespace vantle::cli {

// The colour the plot takes from its window: the button face of the standard
// Windows scheme the program was made for.
inline const QColor kMapWindowColor{240, 240, 240};

// Counts the layout into the program's chip map and draws the plot of it,
// size x size pixels, with the plot window's own drawing code.
QImage drawMap(const Layout& layout, int size);

// The program's GIF writer, given the picture as Save Plot gives it; "-" is
// standard output.
void writeMapGif(const QImage& picture, const std::string& fileName);

} // namespace vantle::cli

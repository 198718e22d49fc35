#pragma once
// The windows were designed with faces this machine lacks ("MS Sans Serif",
// "System", "Arial"). Each designed face, size and weight maps to an installed
// family and pixel size whose widths let the designed captions fit their boxes.
#include <string>

#include <QFont>

namespace vantle {

struct FontDesign {
    std::string face = "MS Sans Serif";
    int pixelSize = 11;
    bool bold = false;
    bool underline = false;
};

struct InstalledFont {
    QString family;
    int pixelSize;
};

// The stand-in for a designed font.
InstalledFont installedFont(const FontDesign& design);
QFont designFont(const FontDesign& design);
// The design's font in the narrow face at a pixel size: for a text that must
// fit where the designed face runs too wide.
QFont narrowDesignFont(const FontDesign& design, int pixelSize);

} // namespace vantle

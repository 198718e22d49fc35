#pragma once
// The windows were designed with faces this machine may lack; each maps to an
// installed face of similar width, at the designed pixel height.
#include <string>

#include <QFont>

namespace vantle {

struct FontDesign {
    std::string face = "MS Sans Serif";
    int pixelSize = 11;
    bool bold = false;
    bool underline = false;
};

QFont designFont(const FontDesign& design);
// The installed family that stands in for a designed face.
QString installedFamily(const std::string& face);

} // namespace vantle

#include "platform/designfont.h"


namespace vantle {

namespace {

struct Choice {
    const char* face;
    int pixelSize;
    bool bold;
    InstalledFont installed;
};

// Measured against the captions of the windows (fonts-liberation,
// fonts-dejavu-extra). "MS Sans Serif" 11 had five-pixel digits, so numbers
// take the narrow face; its bold lines were 13 pixels high, which the radio
// items' rows are made of. "System" bold runs wide in every sans here but the
// narrow one.
const Choice kChoices[] = {
    {"MS Sans Serif", 11, false, {"Liberation Sans Narrow", 11}},
    {"MS Sans Serif", 11, true, {"DejaVu Sans Condensed", 11}},
    {"MS Sans Serif", 13, false, {"Liberation Sans", 13}},
    {"System", 13, false, {"Liberation Sans Narrow", 13}},
    {"System", 13, true, {"Liberation Sans Narrow", 13}},
    {"System", 14, false, {"Liberation Sans Narrow", 14}},
    {"Arial", 16, true, {"Liberation Sans", 16}},
};

// A size the windows do not use keeps its pixels in the face's usual stand-in.
QString fallbackFamily(const std::string& face)
{
    if (face == "System") return QStringLiteral("Liberation Sans Narrow");
    if (face == "MS Sans Serif" || face == "Arial") return QStringLiteral("Liberation Sans");
    return QString::fromStdString(face);
}

} // namespace

InstalledFont installedFont(const FontDesign& design)
{
    for (const Choice& c : kChoices)
        if (design.face == c.face && design.pixelSize == c.pixelSize && design.bold == c.bold) return c.installed;
    return {fallbackFamily(design.face), design.pixelSize};
}

QFont designFont(const FontDesign& design)
{
    const InstalledFont installed = installedFont(design);
    QFont font(installed.family);
    font.setPixelSize(installed.pixelSize);
    font.setBold(design.bold);
    font.setUnderline(design.underline);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

QFont narrowDesignFont(const FontDesign& design, int pixelSize)
{
    QFont font = designFont(design);
    font.setFamily(QStringLiteral("Liberation Sans Narrow"));
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace vantle

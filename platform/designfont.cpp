#include "platform/designfont.h"

#include <QFontDatabase>
#include <QStringList>

namespace vantle {

QString installedFamily(const std::string& face)
{
    // Metric-compatible where one exists; "System" was a narrow bold-looking sans.
    struct Mapping { const char* design; QStringList installed; };
    static const Mapping mappings[] = {
        {"Arial", {"Liberation Sans", "Arimo", "DejaVu Sans"}},
        {"MS Sans Serif", {"Liberation Sans", "Arimo", "DejaVu Sans"}},
        {"System", {"DejaVu Sans Condensed", "Liberation Sans", "DejaVu Sans"}},
    };
    const QString wanted = QString::fromStdString(face);
    const QStringList families = QFontDatabase::families();
    for (const auto& m : mappings) {
        if (wanted != m.design) continue;
        for (const auto& family : m.installed)
            if (families.contains(family)) return family;
    }
    return wanted;
}

QFont designFont(const FontDesign& design)
{
    QFont font(installedFamily(design.face));
    font.setPixelSize(design.pixelSize);
    font.setBold(design.bold);
    font.setUnderline(design.underline);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

} // namespace vantle

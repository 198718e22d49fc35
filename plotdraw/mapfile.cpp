/*
 * Words a layout's geometry and die count as a caption, and turns the layout into the bytes of a
 * picture file. The two functions don't call each other: the caller passes the caption in, so it
 * can be any text. SVG is written straight from the layout, while PNG and GIF share one raster
 * picture and differ only in the encoding.
 */
#include "plotdraw/mapfile.h"

#include "planning/fields.h"
#include "planning/flattext.h"
#include "planning/lengthtext.h"
#include "planning/reports.h"
#include "plotdraw/mapcolours.h"
#include "plotdraw/mapimage.h"
#include "plotdraw/mapraster.h"
#include "plotdraw/mapsvg.h"
#include "plotdraw/maptext.h"

namespace vantle {

using namespace planning;

std::string mapCaption(const Layout& l)
{
    const CountReport r = countReport(l);
    std::string text = "Wafer " + millimetreText(l.waferUm) + " mm, edge loss " + millimetreText(l.edgeUm) +
                       " mm, chip " + std::to_string(l.chipXUm) + " x " + std::to_string(l.chipYUm) + " um";
    // The planning inputs too, or the caption names a geometry that counts otherwise.
    if (l.scribeXUm || l.scribeYUm)
        text += ", scribe " + std::to_string(l.scribeXUm) + "," + std::to_string(l.scribeYUm) + " um";
    // Written even at 0,0, unlike the scribe, which needs one nonzero value.
    text += ", offset " + std::to_string(l.offsetXUm) + "," + std::to_string(l.offsetYUm) + " um";
    text += outlineClauses(l);
    text += "\n" + std::to_string(r.wholeChips) + " whole chips";
    if (l.yieldPercent != 100) text += ", " + std::to_string(r.numberOfChips) + " at " + std::to_string(l.yieldPercent) + " % yield";
    if (const auto& f = l.field)
        text += "\nField " + std::to_string(f->columns) + " x " + std::to_string(f->rows) + " dies (" +
                millimetreText(fieldWidthUm(l)) + " x " + millimetreText(fieldHeightUm(l)) + " mm), " +
                std::to_string(r.shots->shots) + " shots, " + std::to_string(r.shots->fullShots) + " full, " +
                std::to_string(r.shots->partialShots) + " partial";
    return text;
}


std::string mapFileBytes(const Layout& layout, MapFormat format, int size, const std::string& caption)
{
    if (format == MapFormat::Svg) return mapSvg(layout, size, caption);
    // The entries follow the layout's settings, not its dies: a notch alone lists the excluded
    // die, even if it excludes none.
    const std::vector<LegendEntry> legend = mapLegend(layout.keepout != Keepout::None || layout.notch, layout.field.has_value());
    // Map and text band are both made for the same size.
    const QImage picture = withTextBand(drawMap(layout, size), layoutTextBand(size, legend, caption));
    return format == MapFormat::Png ? pngBytes(picture) : gifBytes(picture);
}

} // namespace vantle

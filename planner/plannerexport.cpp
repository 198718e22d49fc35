/*
 * Writes a layout's map or die list in the format chosen by the file name's extension. The
 * extension is checked first, so an unknown one throws before the file is touched, and the content
 * is built whole in memory before it is handed to the writer.
 */
#include "planner/plannerexport.h"

#include <algorithm>
#include <cctype>

#include "planning/dierecords.h"
#include "planning/layoutinputs.h"
#include "planning/probermap.h"
#include "platform/filewrite.h"
#include "plotdraw/mapfile.h"
#include "plotdraw/mapraster.h"

namespace vantle::planner {

namespace {

// Gives the part after the last dot in lower case: "wafer.SVG" gives "svg". A dot in a folder's
// name does not count, so "out.d/map" gives an empty text, which the callers refuse.
std::string extension(const std::string& fileName)
{
    const size_t dot = fileName.rfind('.');
    if (dot == std::string::npos || fileName.find('/', dot) != std::string::npos) return {};
    std::string type = fileName.substr(dot + 1);
    // std::tolower is undefined for negative values, hence the unsigned char.
    std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return type;
}

void write(const std::string& fileName, const std::string& bytes)
{
    writeWholeFile(fileName, bytes.data(), int64_t(bytes.size()));
}

} // namespace

void writeMapFile(const planning::Layout& layout, const std::string& fileName)
{
    const std::string type = extension(fileName);
    MapFormat format = MapFormat::Png;
    if (type == "svg") format = MapFormat::Svg;
    else if (type == "gif") format = MapFormat::Gif;
    else if (type != "png") throw planning::EInvalidInput(fileName + ": a map is written as .png, .svg or .gif");
    write(fileName, mapFileBytes(layout, format, defaultMapSize(layout), mapCaption(layout)));
}

void writeDieListFile(const planning::Layout& layout, const std::string& fileName)
{
    const std::string type = extension(fileName);
    if (type == "csv") return write(fileName, planning::dieListCsv(layout));
    if (type == "json") return write(fileName, planning::dieListJson(layout));
    if (type == "sinf" || type == "inf")
        return write(fileName, planning::sinfMap(layout, planning::dieMatrix(layout), {}));
    throw planning::EInvalidInput(fileName + ": a die list is written as .csv, .json or .sinf");
}

} // namespace vantle::planner

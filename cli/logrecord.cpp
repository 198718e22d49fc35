#include "cli/logrecord.h"

#include "calc/datalog.h"
#include "calc/derivedvalues.h"
#include "cli/lengths.h"
#include "planning/reports.h"
#include "platform/numformat.h"

namespace vantle::cli {

using namespace planning;

std::string logRecord(const Layout& l, const std::string& numberOfChips, const std::string& optNumberOfChips)
{
    const UsableFigures w = usableFigures(l);
    DataLogFields fields{l.waferUm, l.chipXUm, l.chipYUm, l.edgeUm / 1000, l.yieldPercent, l.offsetXUm,
                         l.offsetYUm, millimetreText(w.sizeUm), intToStr(w.areaMm2), numberOfChips, optNumberOfChips};
    // An edge loss finer than the window's millimetres is written as it was given.
    if (l.edgeUm % 1000 != 0) fields.edgelossText = millimetreText(l.edgeUm);
    return dataLogRecord(fields);
}

} // namespace vantle::cli

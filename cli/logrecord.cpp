#include "cli/logrecord.h"

#include "calc/datalog.h"
#include "calc/derivedvalues.h"
#include "cli/lengths.h"

namespace vantle::cli {

std::string logRecord(const Layout& l, const std::string& numberOfChips, const std::string& optNumberOfChips)
{
    const UsableWafer w = usableWaferUm(l.waferUm, l.edgeUm);
    DataLogFields fields{l.waferUm, l.chipXUm, l.chipYUm, l.edgeUm / 1000, l.yieldPercent, l.offsetXUm,
                         l.offsetYUm, w.sizeText, w.areaText, numberOfChips, optNumberOfChips};
    // An edge loss finer than the window's millimetres is written as it was given.
    if (l.edgeUm % 1000 != 0) fields.edgelossText = millimetreText(l.edgeUm);
    return dataLogRecord(fields);
}

} // namespace vantle::cli

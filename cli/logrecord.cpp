#include "cli/logrecord.h"

#include "calc/datalog.h"
#include "calc/derivedvalues.h"

namespace vantle::cli {

std::string logRecord(const Layout& l, const std::string& numberOfChips, const std::string& optNumberOfChips)
{
    const UsableWafer w = usableWafer(l.waferUm, l.edgeMm);
    return dataLogRecord(DataLogFields{l.waferUm, l.chipXUm, l.chipYUm, l.edgeMm, l.yieldPercent, l.offsetXUm,
                                       l.offsetYUm, w.sizeText, w.areaText, numberOfChips, optNumberOfChips});
}

} // namespace vantle::cli

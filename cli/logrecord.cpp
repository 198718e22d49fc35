#include "cli/logrecord.h"

#include "app/datalog.h"
#include "app/derivedvalues.h"
#include "cli/layoutstate.h"
#include "engine/calcstate.h"

namespace vantle::cli {

std::string logRecord(const Layout& l, const std::string& numberOfChips, const std::string& optNumberOfChips)
{
    loadIntoCalcState(l);
    TCalcState& s = CalcState;
    const UsableWafer w = usableWafer(l.waferUm, l.edgeMm);
    s.EffectiveWaferSizeText = w.sizeText;
    s.EffectiveWaferAreaText = w.areaText;
    s.NumberOfChipsText = numberOfChips;
    s.OptNumberOfChipsText = optNumberOfChips;
    return dataLogRecord(s);
}

} // namespace vantle::cli

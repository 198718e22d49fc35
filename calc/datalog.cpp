/*
 * Builds comma-separated records of the inputs and results and appends them to the log file.
 * writeDataLog gathers the optional header and the record into one string, makes the folder and
 * hands both over in a single append. Stream errors leave as input/output errors that carry the
 * path.
 */
#include "calc/datalog.h"

#include <iterator>

#include "engine/calcstate.h"
#include "platform/errors.h"
#include "platform/filewrite.h"
#include "platform/numformat.h"
#include "platform/userfiles.h"

namespace vantle {

std::string dataLogPath() { return programFilePath(".log", UserFolder::Data); }

std::string dataLogRecord(const DataLogFields& f)
{
    // The order must match kDataLogHeader column for column. The wafer size alone is converted,
    // from micrometres to whole millimetres: 300000 gives 300.
    const std::string fields[] = {
        intToStr(roundInt(f.waferSizeUm * kMilli)), intToStr(f.chipSizeX), intToStr(f.chipSizeY),
        f.edgelossText.empty() ? intToStr(f.edgelossMm) : f.edgelossText, intToStr(f.yield), intToStr(f.offsetX), intToStr(f.offsetY),
        f.effectiveWaferSizeText, f.effectiveWaferAreaText, f.numberOfChipsText, f.optNumberOfChipsText,
    };
    std::string line = fields[0];
    for (size_t i = 1; i < std::size(fields); ++i) line += "," + fields[i];
    return line;
}

std::string dataLogRecord(const TCalcState& s)
{
    // Filled by position, so it follows the member order of DataLogFields. edgelossText stays
    // empty, which selects the number.
    return dataLogRecord(DataLogFields{s.WaferSize, s.ChipSizeX, s.ChipSizeY, s.Edgeloss, s.Yield, s.OffsetX,
                                       s.OffsetY, s.EffectiveWaferSizeText, s.EffectiveWaferAreaText,
                                       s.NumberOfChipsText, s.OptNumberOfChipsText});
}

void appendDataLog(const std::string& path, const std::string& lines)
{
    try {
        FileAppend file(path, PipeWait::Never);
        file.append(lines);
        // Closed inside the try, so an EStreamError raised here is converted too.
        file.close();
    } catch (const EStreamError& e) {
        throw EInOutError(path, e.errorNumber);
    }
}

void writeDataLog(const TCalcState& state)
{
    std::string lines;
    // Written before each record while the option is on, not just into a new file.
    if (state.LogIncludeHeader == 1) lines += kDataLogHeader + "\r\n";
    lines += dataLogRecord(state) + "\r\n";
    const std::string path = dataLogPath();
    makeParentFolders(path);
    appendDataLog(path, lines);
}

} // namespace vantle

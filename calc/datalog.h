#pragma once
// The data log beside the executable (or the user's, see userfiles.h): one
// comma-separated record of the inputs and results per Write to Log,
// optionally after a header line.
#include <cstdint>
#include <string>

namespace vantle {

struct TCalcState;

std::string dataLogPath();

inline const std::string kDataLogHeader =
    "WaferSize,ChipSizeX,ChipSizeY,Edgeloss,Yield,OffsetX,OffsetY,Eff.WaferSize,Eff.WaferArea,"
    "Numberofchips,Optimized Numberofchips";

// One record's fields: the inputs, and the result texts as the window shows
// them (a result never computed is an empty field).
struct DataLogFields {
    int32_t waferSizeUm = 0;
    int32_t chipSizeX = 0, chipSizeY = 0;
    int32_t edgelossMm = 0;
    int32_t yield = 0;
    int32_t offsetX = 0, offsetY = 0;
    std::string effectiveWaferSizeText, effectiveWaferAreaText;
    std::string numberOfChipsText, optNumberOfChipsText;
    std::string edgelossText = {};  // in place of edgelossMm when not empty
};

std::string dataLogRecord(const DataLogFields& fields);
std::string dataLogRecord(const TCalcState& state);

// Appends the lines, each ending in CR LF, creating the file when it is
// missing, on a line of their own. A failure raises the input/output error
// naming the file; the lines already in the file stay as they were and the
// file is closed. A FIFO is never waited for: one without a reader fails.
void appendDataLog(const std::string& path, const std::string& lines);

// The header (while the option is on) and the record of the state.
void writeDataLog(const TCalcState& state);

} // namespace vantle

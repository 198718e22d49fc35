#pragma once
// The data log beside the executable (or the user's, see userfiles.h): one
// comma-separated record of the inputs and results per Write to Log,
// optionally after a header line.
#include <string>

namespace vantle {

struct TCalcState;

std::string dataLogPath();

inline const std::string kDataLogHeader =
    "WaferSize,ChipSizeX,ChipSizeY,Edgeloss,Yield,OffsetX,OffsetY,Eff.WaferSize,Eff.WaferArea,"
    "Numberofchips,Optimized Numberofchips";

std::string dataLogRecord(const TCalcState& state);

// Appends the lines, each ending in CR LF, creating the file when it is
// missing. A failure raises the input/output error; the lines already in the
// file stay as they were and the file is closed.
void appendDataLog(const std::string& path, const std::string& lines);

// The header (while the option is on) and the record of the state.
void writeDataLog(const TCalcState& state);

} // namespace vantle

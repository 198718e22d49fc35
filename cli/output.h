#pragma once
// The results as aligned text, as JSON (one object per result, one per line)
// or as records of the window's log file (its columns, its CR LF line ends).
#include <string>
#include <vector>

#include "cli/reports.h"

namespace vantle::cli {

enum class Format { Text, Json, Csv };

struct OutputStyle {
    Format format = Format::Text;
    bool header = false;  // the log's header line before the CSV records
};

std::string countOutput(const CountReport& report, const OutputStyle& style);
std::string optimizeOutput(const OptimizeReport& report, double seconds, const OutputStyle& style);
std::string sweepOutput(const std::vector<OptimizeReport>& rows, const OutputStyle& style);

} // namespace vantle::cli

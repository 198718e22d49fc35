#pragma once
// The options that several commands share, and how they are read.
#include <optional>
#include <string>
#include <vector>

#include "cli/args.h"
#include "cli/output.h"

namespace vantle::cli {

std::vector<OptionSpec> inputOptions();   // --settings, --wafer, --item, --edge, --yield
// --scribe, --align, --flat, --secondary-flat, --notch-keepout, --notch, --notch-zone, --defect-density,
// --yield-model, --cluster, --wafer-cost
std::vector<OptionSpec> planningOptions();
std::vector<OptionSpec> outputOptions();  // --text, --json, --json-lines, --csv, --header, --crlf, --output, --append
std::vector<OptionSpec> operator+(std::vector<OptionSpec> a, const std::vector<OptionSpec>& b);

OutputStyle readOutputStyle(const ParsedArgs& args, Format byDefault);
int readJobs(const ParsedArgs& args);

} // namespace vantle::cli

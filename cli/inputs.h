#pragma once
// The inputs of a command: the window's defaults or a settings file, then the
// options, each value remembering where it came from.
#include <cstdint>
#include <optional>
#include <string>

#include "cli/args.h"
#include "planning/layout.h"
#include "planning/layoutinputs.h"

namespace vantle::cli {

// Defaults or --settings, then --wafer/--item, --edge, --chip, --offset, --step,
// --yield and the planning options.
planning::Inputs readInputs(const ParsedArgs& args);

} // namespace vantle::cli

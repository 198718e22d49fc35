#pragma once
// The commands, each given its own arguments (after the command's name).
#include <string>
#include <vector>

#include "planning/layout.h"

namespace vantle::cli {

void runCount(const std::vector<std::string>& args);
void runOptimize(const std::vector<std::string>& args);
void runSweep(const std::vector<std::string>& args);
void runMap(const std::vector<std::string>& args);
void runDies(const std::vector<std::string>& args);

// The layout whose dies `dies` lists, for a caller that takes the dies themselves.
planning::Layout diesLayout(const std::vector<std::string>& args);

} // namespace vantle::cli

#pragma once
// The commands, each given its own arguments (after the command's name).
#include <string>
#include <vector>

namespace vantle::cli {

void runCount(const std::vector<std::string>& args);
void runOptimize(const std::vector<std::string>& args);
void runSweep(const std::vector<std::string>& args);
void runMap(const std::vector<std::string>& args);
void runDies(const std::vector<std::string>& args);

} // namespace vantle::cli

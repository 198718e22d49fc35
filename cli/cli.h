#pragma once
// The command-line program: parses the arguments, runs the command, writes
// the results, and reports any failure as one line on standard error.
#include <string>
#include <vector>

namespace vantle::cli {

// The arguments after the program name; returns the exit status.
int runCli(const std::vector<std::string>& args);

} // namespace vantle::cli

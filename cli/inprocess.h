#pragma once
// A command run inside another program, such as a Python module: what it
// would write to standard output goes into memory, and a stop request
// cancels its search with SearchCancelled. Failures raise as they would in
// the program (EUsage, EInvalidInput, Exception).
#include <stop_token>
#include <string>
#include <vector>

namespace vantle::cli {

// The command's name and its arguments; returns the bytes of its output.
std::string runInProcess(const std::string& command, const std::vector<std::string>& args, std::stop_token stop = {});

// For the commands and their output, on the thread of an in-process run:
// the output's memory (none outside such a run) and its stop.
std::string* capturedOutput();
std::stop_token commandStop();

} // namespace vantle::cli

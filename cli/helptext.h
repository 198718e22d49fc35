#pragma once
// The --help texts.
#include <string>

namespace vantle::cli {

std::string generalHelp();
// Empty for a command that does not exist.
std::string commandHelp(const std::string& command);

} // namespace vantle::cli

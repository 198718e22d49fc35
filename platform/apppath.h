#pragma once
// Where the program lives: the settings and log files sit beside it.
#include <string>

namespace vantle {

std::string executablePath();
// Tests place the program's files in a folder of their own.
void setExecutablePathForTesting(const std::string& path);

// The path with its extension (from the last dot of the file name) replaced.
std::string changeFileExt(const std::string& path, const std::string& ext);

} // namespace vantle

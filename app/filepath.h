#pragma once
// Parts of file names.
#include <string>

namespace vantle {

// Everything up to and including the last path separator (or, on Windows,
// drive colon); empty when there is none.
std::string extractFilePath(const std::string& fileName);

} // namespace vantle

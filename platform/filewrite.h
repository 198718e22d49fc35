#pragma once
// Writing a named file in one piece.
#include <cstdint>
#include <string>

namespace vantle {

// Creates or replaces fileName with the block. The block goes to a temporary
// file beside it that replaces the file only once complete, so a failure
// leaves an existing file as it was. Raises EFCreateError when the file
// cannot be created, EWriteError when the block cannot be written.
void writeWholeFile(const std::string& fileName, const void* data, int64_t size);

} // namespace vantle

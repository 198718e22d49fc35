/*
 * Cuts a file name after its last separator: "/a/b.txt" gives "/a/", "b.txt" gives an empty
 * string.
 */
#include "app/filepath.h"

namespace vantle {

std::string extractFilePath(const std::string& fileName)
{
#ifdef _WIN32
    const char* separators = "\\/:";
#else
    const char* separators = "/";
#endif
    const auto last = fileName.find_last_of(separators);
    return last == std::string::npos ? std::string() : fileName.substr(0, last + 1);
}

} // namespace vantle

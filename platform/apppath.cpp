/*
 * Finds the running program's path through Linux's /proc, unless an override has been set, and
 * swaps extensions on path strings.
 */
#include "platform/apppath.h"

#include <filesystem>
#include <system_error>

namespace vantle {

static std::string& overridePath()
{
    static std::string path;
    return path;
}

void setExecutablePathForTesting(const std::string& path) { overridePath() = path; }

std::string executablePath()
{
    if (!overridePath().empty()) return overridePath();
    std::error_code ec;
    const auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : path.string();
}

std::string changeFileExt(const std::string& path, const std::string& ext)
{
    const auto slash = path.find_last_of('/');
    const auto dot = path.find_last_of('.');
    // A dot before the last slash belongs to a folder: "/a.b/prog" with ".ini" becomes
    // "/a.b/prog.ini", not "/a.ini".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return path + ext;
    return path.substr(0, dot) + ext;
}

} // namespace vantle

/*
 * Works out where the program's own files belong and makes the folders above them. programFilePath
 * prefers the program's folder, subject to the write and install tests, and otherwise builds a
 * path under the user folder, taken from the environment or the home folder. Finding a path
 * creates nothing; missing folders are made only by makeParentFolders.
 */
#include "platform/userfiles.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vantle {

namespace fs = std::filesystem;

namespace {

std::string homeFolder()
{
    // An empty HOME counts as unset; the effective user's account entry comes next.
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* user = ::getpwuid(::geteuid()); user && user->pw_dir) return user->pw_dir;
    return "/";
}

} // namespace

std::string userFolder(UserFolder folder)
{
    const bool config = folder == UserFolder::Config;
    const char* value = std::getenv(config ? "XDG_CONFIG_HOME" : "XDG_DATA_HOME");
    if (value && value[0] == '/') return value;
    return homeFolder() + (config ? "/.config" : "/.local/share");
}

bool folderWritable(const std::string& folder)
{
    // Creating a file in a folder takes both write and search permission. AT_EACCESS tests the
    // effective user, not the real one.
    return !folder.empty() && ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

std::string besideProgram(const std::string& ext, const std::string& program)
{
    return changeFileExt(program, ext);
}

std::vector<std::string> installedProgramFolders() { return {VANTLE_INSTALL_BINDIR, VANTLE_PACKAGE_BINDIR}; }

bool isInstalledProgramFolder(const std::string& folder)
{
    std::error_code ec;
    // Resolves links, so a folder linked to an installed one counts as installed, and accepts a
    // path whose last parts do not exist.
    const fs::path given = fs::weakly_canonical(folder, ec);
    if (ec) return false;
    return std::ranges::any_of(installedProgramFolders(), [&](const std::string& installed) {
        std::error_code ignored;
        return given == fs::weakly_canonical(installed, ignored);
    });
}

std::string programFilePath(const std::string& ext, UserFolder folder, const std::string& program)
{
    const std::string programFolder = fs::path(program).parent_path().string();
    if (folderWritable(programFolder) && !isInstalledProgramFolder(programFolder)) return besideProgram(ext, program);
    return (fs::path(userFolder(folder)) / "vantle" / ("vantle" + ext)).string();
}

std::string installedDataFolder(const std::string& program)
{
    // Works on the text alone, so the folder need not exist.
    return (fs::path(program).parent_path() / VANTLE_DATA_FROM_BIN).lexically_normal().string();
}

void makeParentFolders(const std::string& path)
{
    const fs::path parent = fs::path(path).parent_path();
    std::error_code ec;
    // Ends the recursion at an existing folder, at a bare file name or at the root, which is its
    // own parent.
    if (parent.empty() || parent == path || fs::exists(parent, ec)) return;
    // mkdir makes one level only, so the outer folders come first: for "a/b/c.ini" a, then b.
    makeParentFolders(parent.string());
    ::mkdir(parent.c_str(), 0700);
}

} // namespace vantle

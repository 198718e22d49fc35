#pragma once
// Where the program keeps its settings and log: beside the executable while
// its folder can be written (a build tree, a copy in a folder of the user's),
// else, and always when installed, in the user's XDG folders.
#include <string>
#include <vector>

#include "platform/apppath.h"

namespace vantle {

enum class UserFolder { Config, Data };

// $XDG_CONFIG_HOME or ~/.config, $XDG_DATA_HOME or ~/.local/share; a
// relative value is not a valid setting and is ignored.
std::string userFolder(UserFolder folder);

// Asks the kernel rather than reading permission bits, so that a read-only
// mount or file system counts for root as well.
bool folderWritable(const std::string& folder);

// The folders the programs are installed to: the build's install folder and
// the package's /usr/bin. Root may write there, but files of a run there would
// outlive the package and become every user's starting values.
std::vector<std::string> installedProgramFolders();
bool isInstalledProgramFolder(const std::string& folder);

// The file with the program's name and ext: beside the program when its
// folder is writable and not the installed programs' folder, else
// "<user folder>/vantle/vantle<ext>".
std::string programFilePath(const std::string& ext, UserFolder folder,
                            const std::string& program = executablePath());

// The file beside the program, whether or not its folder can be written:
// a vantle.ini shipped there gives the first start's values.
std::string besideProgram(const std::string& ext, const std::string& program = executablePath());

// The folder the program's installed data (its help document) goes to,
// found from the program's own folder so that any install prefix works.
std::string installedDataFolder(const std::string& program = executablePath());

// Makes the missing folders above path, private to the user; a failure
// shows in the write that follows.
void makeParentFolders(const std::string& path);

} // namespace vantle

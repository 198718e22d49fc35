#pragma once
// The inputs kept between runs, in the INI file beside the executable or,
// where the program cannot write beside itself, in the user's.
#include <string>

#include "platform/apppath.h"
#include "platform/inifile.h"

namespace vantle {

inline constexpr const char* kSettingsSection = "Settings";

// The file the settings are written to.
std::string settingsFilePath(const std::string& program = executablePath());
// The file the program starts from: its own, or on the first start of an
// installed program the one shipped beside it, if there is one.
std::string startingSettingsPath(const std::string& program = executablePath());
// The file to write (settingsFilePath, its folders made) and the content to
// change and write over it, read once: on the first write of an installed
// program, the shipped file's (none where it cannot be read); else the
// file's own, read by readOwn.
struct SettingsToWrite {
    IniFile file;
    IniContent content;
};
SettingsToWrite settingsToWrite(IniContent (IniFile::*readOwn)() const = &IniFile::readForWriting,
                                const std::string& program = executablePath());

// Reads the eleven input fields of CalcState and applies the corrections; a
// stored diameter too large to be held counts as malformed. A file that is
// there but cannot be read leaves the defaults and raises EIniReadError.
void LoadSettings();
// The same from another settings file (the command-line program reads the window's).
void LoadSettings(const std::string& fileName);
// Writes the eleven keys in one replacement of the file; a failed write
// raises "Unable to write to <path>" and leaves the file as it was. After a
// file that could not be read, nothing is written: it stays as it was.
void SaveSettings();

} // namespace vantle

#pragma once
// The inputs kept between runs, in the INI file beside the executable.
#include <string>

namespace vantle {

inline constexpr const char* kSettingsSection = "Settings";

std::string settingsFilePath();

// Reads the eleven input fields of CalcState and applies the corrections; a
// stored diameter too large to be held counts as malformed. A file that is
// there but cannot be read leaves the defaults and raises EIniReadError.
void LoadSettings();
// The same from another settings file (the command-line program reads the window's).
void LoadSettings(const std::string& fileName);
// Writes the eleven keys; a failed write raises "Unable to write to <path>".
// After a file that could not be read, nothing is written: it stays as it was.
void SaveSettings();

} // namespace vantle

#pragma once
// The inputs kept between runs, in the INI file beside the executable.
#include <string>

namespace vantle {

inline constexpr const char* kSettingsSection = "Settings";

std::string settingsFilePath();

// Reads the eleven input fields of CalcState and applies the corrections.
void LoadSettings();
// Writes the eleven keys; a failed write raises "Unable to write to <path>".
void SaveSettings();

} // namespace vantle

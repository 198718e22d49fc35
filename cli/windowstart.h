#pragma once
// The inputs of a settings file as the window holds them once it has started
// with that file: the settings file's corrections, then what the window's
// inputs and its wafer-size items make of the values.
#include <string>

#include "planning/layout.h"

namespace vantle::cli {

planning::Layout windowStartLayout(const std::string& settingsFile);

// The file the window program installed beside this one starts from.
std::string windowSettingsFile();

} // namespace vantle::cli

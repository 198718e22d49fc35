#pragma once
// The record the window's Write to Log appends for a set of inputs and results.
#include <string>

#include "planning/layout.h"

namespace vantle::cli {

// The two results are the texts the window shows; one that was never computed
// is an empty field. Touches no program-wide state.
std::string logRecord(const planning::Layout& layout, const std::string& numberOfChips, const std::string& optNumberOfChips);

} // namespace vantle::cli

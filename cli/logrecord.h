#pragma once
// The record the window's Write to Log appends for a set of inputs and results.
#include <string>

#include "cli/layout.h"

namespace vantle::cli {

// The two results are the texts the window shows; one that was never computed
// is an empty field. The record is the window's own, made from the program-wide
// state, so this loads the layout into it.
std::string logRecord(const Layout& layout, const std::string& numberOfChips, const std::string& optNumberOfChips);

} // namespace vantle::cli

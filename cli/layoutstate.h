#pragma once
// The window's code that the command-line program reuses reads the
// program-wide state; this puts a layout there, as the window's inputs would.
#include "cli/layout.h"

namespace vantle::cli {

// Inputs, effective wafer size and radius; from one thread only.
void loadIntoCalcState(const Layout& layout);

} // namespace vantle::cli

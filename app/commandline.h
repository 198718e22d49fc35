#pragma once
// The options the program answers before it opens a window: --help and
// --version print to standard output. Everything else on the command line,
// Qt's own options among it, is left to the application object.
#include <optional>

namespace vantle {

// The exit status once the command line is answered; nothing when the
// window is to start.
std::optional<int> answerCommandLine(int argc, char** argv);

// Whether --planner asks for the planner window beside the main window.
bool plannerAsked(int argc, char** argv);

} // namespace vantle

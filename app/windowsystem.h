#pragma once
// The window's application object, on the display the environment names.
#include <memory>

class QApplication;

namespace vantle {

// Where Qt alone would abort with several lines when no display can be
// opened, this says so in one line on standard error and ends the program
// with status 1. What Qt reports on a start that works is passed on.
std::unique_ptr<QApplication> openWindowSystem(int& argc, char** argv);

} // namespace vantle

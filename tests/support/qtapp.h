#pragma once
// One QApplication for a whole test executable (the windows need it).
#include <QApplication>

namespace vantle::test {

inline QApplication& qtApp()
{
    static int argc = 1;
    static char name[] = "vantle-test";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

} // namespace vantle::test

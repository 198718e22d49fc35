// Vantle: how many whole chips fit on a round wafer.
#include <QApplication>

#include <csignal>

#include "app/commandline.h"
#include "app/startup.h"
#include "app/vantleform.h"
#include "app/windowsystem.h"
#include "engine/calcstate.h"
#include "planner/plannerwindow.h"
#include "plot/waferform.h"

int main(int argc, char** argv)
{
    // Past a file-size limit, or with a pipe's reader gone, a write fails
    // (EFBIG, EPIPE) and is reported and undone instead of ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
    if (const auto answered = vantle::answerCommandLine(argc, argv)) return *answered;
    vantle::InitialiseModules();
    const auto app = vantle::openWindowSystem(argc, argv);
    // Lets the desktop match the windows to the menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.Vantle"));
    vantle::InitialiseApplication();

    vantle::TVantleForm VantleForm;
    vantle::TWaferForm WaferForm;
    VantleForm.attachPlot(&WaferForm);
    VantleForm.show();
    if (vantle::plannerAsked(argc, argv)) vantle::planner::PlannerWindow::open(vantle::CalcState);
    const int result = QApplication::exec();
    VantleForm.attachPlot(nullptr);  // the plot window goes first
    vantle::FinaliseModules();
    return result;
}

// Vantle: how many whole chips fit on a round wafer.
#include <QApplication>

#include "app/vantleform.h"
#include "platform/application.h"
#include "plot/waferform.h"
#include "ui/desktopservices.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    auto& application = vantle::Application::instance();
    application.setTitle("Vantle!");
    vantle::installErrorBox();
    vantle::installSystemBeep();

    vantle::TVantleForm VantleForm;
    vantle::TWaferForm WaferForm;
    VantleForm.attachPlot(&WaferForm);
    VantleForm.show();
    const int result = app.exec();
    VantleForm.attachPlot(nullptr);  // the plot window goes first
    return result;
}

#include "ui/desktopservices.h"

#include <QApplication>
#include <QMessageBox>

#include "platform/application.h"

namespace vantle {

void installErrorBox()
{
    Application::instance().setErrorDisplay([](const std::string& title, const std::string& message) {
        QMessageBox box(QMessageBox::Critical, QString::fromStdString(title), QString::fromStdString(message),
                        QMessageBox::Ok, QApplication::activeWindow());
        box.setTextFormat(Qt::PlainText);
        box.exec();
    });
}

void installSystemBeep()
{
    Application::instance().setBeeper([] { QApplication::beep(); });
}

} // namespace vantle

/*
 * Puts up a message box from inside a long operation, changing the screen cursor around exec(),
 * which returns only once the box is closed.
 */
#include "ui/moreutil.h"

#include <QMessageBox>

#include "gif/notice.h"
#include "platform/application.h"

namespace vantle::moreutil {

void ShowNotice(const std::string& text)
{
    Application& app = Application::instance();
    const int previous = app.screenCursor();
    app.setScreenCursor(crArrow);
    QString message = QString::fromStdString(text);
    message.replace("\r\n", "\n");
    QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(app.title()), message, QMessageBox::Ok);
    // Keeps Qt from interpreting markup in the message.
    box.setTextFormat(Qt::PlainText);
    box.exec();
    app.setScreenCursor(previous);
}

void InstallShowNotice() { vantle::ShowNotice = ShowNotice; }

} // namespace vantle::moreutil

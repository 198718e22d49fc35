/*
 * Loads each requested page into a single text browser, created on first use.
 */
#include "app/helpwindow.h"

#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

namespace vantle {

void showHelpWindow(const QString& page, QWidget* owner)
{
    // Becomes null when the owner deletes the window, so the next call creates another.
    static QPointer<QTextBrowser> window;
    if (!window) {
        window = new QTextBrowser(owner);
        window->setWindowFlag(Qt::Window);
        window->setObjectName(QStringLiteral("HelpWindow"));
        window->setWindowTitle(kHelpWindowTitle);
        window->setOpenExternalLinks(true);
        window->resize(640, 720);
    }
    window->setSource(QUrl::fromLocalFile(page));
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace vantle

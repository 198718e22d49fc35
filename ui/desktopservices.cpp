/*
 * Connects the application object to Qt's message box and beep, and opens link targets. shellOpen
 * turns the target into an address at once but queues the opening, which goes through a
 * replaceable opener kept in one function-local static.
 */
#include "ui/desktopservices.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QMessageBox>
#include <QRegularExpression>

#include "platform/application.h"

namespace vantle {

void installErrorBox()
{
    Application::instance().setErrorDisplay([](const std::string& title, const std::string& message) {
        QMessageBox box(QMessageBox::Critical, QString::fromStdString(title), QString::fromStdString(message),
                        QMessageBox::Ok, QApplication::activeWindow());
        // Keeps Qt from reading markup in a message as rich text.
        box.setTextFormat(Qt::PlainText);
        box.exec();
    });
}

void installSystemBeep()
{
    Application::instance().setBeeper([] { QApplication::beep(); });
}

QUrl shellTarget(const QString& target)
{
    // Two letters at least: "c:" would be a drive, not a scheme.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    if (scheme.match(target).hasMatch()) return QUrl(target, QUrl::TolerantMode);
    return QUrl::fromLocalFile(QDir::current().absoluteFilePath(target));
}

namespace {

UrlOpener& currentOpener()
{
    static UrlOpener opener = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    return opener;
}

} // namespace

UrlOpener setUrlOpener(UrlOpener opener)
{
    // After the swap the parameter holds the previous opener.
    std::swap(opener, currentOpener());
    return opener;
}

// The file is looked up now, in the working directory of the click.
void shellOpen(const QString& target)
{
    const QUrl url = shellTarget(target);
    // The opener is looked up when the queued call runs, so a replacement made in between takes
    // effect; an empty one opens nothing.
    QMetaObject::invokeMethod(
        qApp, [url] { guarded([&] { if (currentOpener()) currentOpener()(url); }); }, Qt::QueuedConnection);
}

} // namespace vantle

#include "app/documentopener.h"

#include <csignal>
#include <memory>
#include <utility>

#include <QProcess>

#include "platform/application.h"

namespace vantle {

void openWithDesktop(const QString& document, OpenOutcome outcome)
{
    // No parent, so closing the program never ends the launcher: on some
    // desktops xdg-open stays until the word processor is closed.
    auto* launcher = new QProcess;
    launcher->setProgram(QStringLiteral("xdg-open"));
    launcher->setArguments({document});
    launcher->setStandardInputFile(QProcess::nullDevice());
    launcher->setProcessChannelMode(QProcess::ForwardedChannels);
    // The window ignores these so that its own writes fail instead of ending
    // it; the programs it starts get the usual behaviour back.
    launcher->setChildProcessModifier([] {
        struct sigaction usual {};
        usual.sa_handler = SIG_DFL;
        sigaction(SIGPIPE, &usual, nullptr);
        sigaction(SIGXFSZ, &usual, nullptr);
    });
    auto pending = std::make_shared<OpenOutcome>(std::move(outcome));
    auto report = [launcher, pending](bool opened) {
        if (!*pending) return;
        const OpenOutcome outcome = std::exchange(*pending, nullptr);
        launcher->deleteLater();
        guarded([&] { outcome(opened); });
    };
    // Queued: the outcome always arrives after the click has returned, also
    // when the start fails at once.
    QObject::connect(
        launcher, &QProcess::finished, launcher,
        [report](int code, QProcess::ExitStatus status) { report(status == QProcess::NormalExit && code == 0); },
        Qt::QueuedConnection);
    QObject::connect(
        launcher, &QProcess::errorOccurred, launcher,
        [report](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart) report(false);
        },
        Qt::QueuedConnection);
    launcher->start();
}

namespace {

DocumentOpener& currentOpener()
{
    static DocumentOpener opener = openWithDesktop;
    return opener;
}

} // namespace

DocumentOpener setDocumentOpener(DocumentOpener opener)
{
    std::swap(opener, currentOpener());
    return opener;
}

void openDocument(const QString& document, OpenOutcome outcome)
{
    currentOpener()(document, std::move(outcome));
}

} // namespace vantle

/*
 * Builds the QApplication while Qt's messages are collected in a list: a fatal one ends the
 * program with a single line giving the cause, otherwise the list is replayed once the application
 * stands.
 */
#include "app/windowsystem.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <QApplication>

namespace vantle {

namespace {

struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};

// Points at openWindowSystem's local list, and only while holdMessage is installed, which uses it
// unchecked.
std::vector<HeldMessage>* held = nullptr;

QString firstLine(const QString& text) { return text.section('\n', 0, 0).simplified(); }

// The platform plugin's own words say best why, when it left any.
[[noreturn]] void cannotOpen(const QString& fatal)
{
    QString reason = firstLine(fatal);
    for (const HeldMessage& m : *held) {
        if (m.category.startsWith("qt.qpa")) {
            reason = firstLine(m.text);
            break;
        }
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY")) reason += QStringLiteral(" (DISPLAY is not set)");
    std::fprintf(stderr, "vantle: cannot open the window: %s\n", reason.toLocal8Bit().constData());
    // Flushed by hand, since _Exit need not flush streams; it also skips destructors and exit
    // handlers while the QApplication is half built.
    std::fflush(stderr);
    std::_Exit(1);
}

void holdMessage(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // Must not return: Qt aborts once a handler comes back from a fatal message.
    if (type == QtFatalMsg) cannotOpen(text);
    held->push_back({type, QByteArray(context.category), text});
}

} // namespace

std::unique_ptr<QApplication> openWindowSystem(int& argc, char** argv)
{
    std::vector<HeldMessage> messages;
    held = &messages;
    const QtMessageHandler previous = qInstallMessageHandler(holdMessage);
    auto app = std::make_unique<QApplication>(argc, argv);
    // The handler goes back before the list is let go, or a message in between would go through a
    // null pointer.
    qInstallMessageHandler(previous);
    held = nullptr;
    for (const HeldMessage& m : messages)
        qt_message_output(m.type, QMessageLogContext(nullptr, 0, nullptr, m.category.constData()), m.text);
    return app;
}

} // namespace vantle

#include "app/commandline.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <QCommandLineParser>
#include <QCoreApplication>

namespace vantle {

namespace {

int printed(const QString& text)
{
    if (std::fputs(text.toLocal8Bit().constData(), stdout) < 0 || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "vantle: cannot write standard output: %s\n", std::strerror(errno));
        return 1;
    }
    return 0;
}

} // namespace

std::optional<int> answerCommandLine(int argc, char** argv)
{
    QCoreApplication::setApplicationName(QStringLiteral("vantle"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VANTLE_VERSION));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("How many whole chips fit on a round wafer."));
    // Qt's own options are single-dash words ("-platform", "-reverse"), not letters run together.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Displays help on commandline options."));
    parser.addOption(help);
    const QCommandLineOption version = parser.addVersionOption();
    parser.addOption(QCommandLineOption(QStringLiteral("planner"), QStringLiteral("Opens the planner window too.")));

    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    parser.parse(arguments);  // options it does not know are the application object's
    if (parser.isSet(help)) {
        // The usage line names the program as it was started, which takes an application object.
        const QCoreApplication named(argc, argv);
        return printed(parser.helpText());
    }
    if (parser.isSet(version))
        return printed(QCoreApplication::applicationName() + ' ' + QCoreApplication::applicationVersion() + '\n');
    return std::nullopt;
}

bool plannerAsked(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--planner") == 0) return true;
    return false;
}

} // namespace vantle

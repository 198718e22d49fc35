/*
 * Finds the help document in one of three folders and passes it to the desktop's opener; the web
 * page beside it is looked for only after the opener reports failure.
 */
#include "app/helpopener.h"

#include <QDir>
#include <QFileInfo>

#include "app/documentopener.h"
#include "platform/errors.h"
#include "platform/userfiles.h"

namespace vantle {

QString locateHelpDocument(const std::string& program)
{
    const QString programFolder = QFileInfo(QString::fromStdString(program)).absolutePath();
    const QString candidates[] = {
        QDir::current().absoluteFilePath(kHelpDocument),
        QDir(QString::fromStdString(installedDataFolder(program))).absoluteFilePath(kHelpDocument),
        QDir(programFolder).absoluteFilePath(kHelpDocument),
    };
    // The order of the candidates decides, and a folder of the same name does not count.
    for (const QString& candidate : candidates)
        if (QFileInfo(candidate).isFile()) return QDir::cleanPath(candidate);
    return {};
}

QString helpPageBeside(const QString& document)
{
    const QString page = QFileInfo(document).dir().absoluteFilePath(kHelpPage);
    return QFileInfo(page).isFile() ? page : QString();
}

void openHelpDocument(const HelpPageViewer& showPage)
{
    const QString document = locateHelpDocument();
    if (document.isEmpty()) throw Exception("Cannot find the help document " + kHelpDocument.toStdString());
    // Runs from the event loop after this function has returned, so it holds copies of the path
    // and the viewer. What it throws reaches the opener's guard, not the caller.
    openDocument(document, [document, showPage](bool opened) {
        if (opened) return;
        const QString page = helpPageBeside(document);
        if (page.isEmpty()) throw Exception("No program can open the help document " + document.toStdString());
        showPage(page);
    });
}

} // namespace vantle

#include "app/helpopener.h"

#include <QFileInfo>
#include <QProcess>

namespace vantle {

DocumentOpener detachedOpener(const QString& program)
{
    return [program](const QString& document) {
        QProcess::startDetached(program, {QFileInfo(document).absoluteFilePath()});
    };
}

static DocumentOpener& currentOpener()
{
    static DocumentOpener opener = detachedOpener(QStringLiteral("xdg-open"));
    return opener;
}

DocumentOpener setDocumentOpener(DocumentOpener opener)
{
    std::swap(opener, currentOpener());
    return opener;
}

void openDocument(const QString& document)
{
    if (currentOpener()) currentOpener()(document);
}

} // namespace vantle

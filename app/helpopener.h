#pragma once
// The help document is opened with the desktop's default program for it,
// without waiting and without checking the outcome.
#include <functional>

#include <QString>

namespace vantle {

inline const QString kHelpDocument = QStringLiteral("vantle.rtf");

// Receives the document name as given, relative to the current directory.
using DocumentOpener = std::function<void(const QString& document)>;

// Starts program with the document's absolute path, detached.
DocumentOpener detachedOpener(const QString& program);
// The opener Help uses ("xdg-open" at first); returns the previous one.
DocumentOpener setDocumentOpener(DocumentOpener opener);
void openDocument(const QString& document);

} // namespace vantle

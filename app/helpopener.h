#pragma once
// The help document, opened with the desktop's default program for it,
// without waiting for that program.
#include <functional>
#include <string>

#include <QString>

#include "platform/apppath.h"

namespace vantle {

inline const QString kHelpDocument = QStringLiteral("vantle.rtf");
// The same document as a web page, made from it at build time, beside it.
inline const QString kHelpPage = QStringLiteral("vantle.html");

// Shows the web page in the program's own window.
using HelpPageViewer = std::function<void(const QString& page)>;

// The working directory's document first, so that a document of the user's
// own is the one shown; then the installed one, so that Help works from the
// menu; then the one beside the program. Empty when there is none.
QString locateHelpDocument(const std::string& program = executablePath());

// Hands the document to the desktop's opener. Raises an error when there is
// none. When no program takes it, the web page beside it goes to showPage;
// without that page, an error naming the document follows.
void openHelpDocument(const HelpPageViewer& showPage);

// The web page beside the document; empty when there is none.
QString helpPageBeside(const QString& document);

} // namespace vantle

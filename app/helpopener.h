#pragma once
// The help document, opened with the desktop's default program for it,
// without waiting for that program.
#include <string>

#include <QString>

#include "platform/apppath.h"

namespace vantle {

inline const QString kHelpDocument = QStringLiteral("vantle.rtf");

// The working directory's document first, so that a document of the user's
// own is the one shown; then the installed one, so that Help works from the
// menu; then the one beside the program. Empty when there is none.
QString locateHelpDocument(const std::string& program = executablePath());

// Hands the document to the desktop's opener. Raises an error when there is
// none; one naming the document follows later when no program takes it.
void openHelpDocument();

} // namespace vantle

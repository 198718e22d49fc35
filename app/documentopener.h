#pragma once
// A document handed to the desktop's opener, which finds the program for it.
// Whether a program took it is known only later, so nothing waits for it.
#include <functional>

#include <QString>

namespace vantle {

// Told once, from the event loop, whether a program took the document.
using OpenOutcome = std::function<void(bool opened)>;
// An opener calls the outcome inside the guard, as every entry from Qt does.
using DocumentOpener = std::function<void(const QString& document, OpenOutcome outcome)>;

// Starts xdg-open with the document as its one argument, without a shell.
// A failed start or an exit other than 0 means no program took it.
void openWithDesktop(const QString& document, OpenOutcome outcome);

// Where openDocument sends a document (openWithDesktop at first); returns
// the previous one.
DocumentOpener setDocumentOpener(DocumentOpener opener);
void openDocument(const QString& document, OpenOutcome outcome);

} // namespace vantle

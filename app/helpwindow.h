#pragma once
// The help document's web page in a window of the program's own, for a
// desktop with no program for rich text.
#include <QString>

class QWidget;

namespace vantle {

inline const QString kHelpWindowTitle = QStringLiteral("Vantle Help");

// One window for the program: a second call shows the page in it again and
// brings it to the front. It closes with owner.
void showHelpWindow(const QString& page, QWidget* owner);

} // namespace vantle

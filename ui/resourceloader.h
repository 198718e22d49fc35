#pragma once
// The program's own bitmaps and cursors, compiled in and looked up by name.
#include <QCursor>
#include <QPixmap>
#include <QString>

namespace vantle {

// Both throw when the program carries no resource of that name.
QPixmap loadBitmapResource(const QString& name);
QCursor loadCursorResource(const QString& name);

} // namespace vantle

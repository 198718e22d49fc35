#include "ui/resourceloader.h"

#include <QFile>
#include <QImage>
#include <QtEndian>

#include "platform/errors.h"

static void initControlResources()
{
    Q_INIT_RESOURCE(controls);
}

namespace vantle {

static QByteArray readResource(const QString& path, const QString& name)
{
    static const bool initialised = (initControlResources(), true);
    (void)initialised;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw Exception("Resource " + name.toStdString() + " not found");
    return file.readAll();
}

QPixmap loadBitmapResource(const QString& name)
{
    QPixmap pixmap;
    if (!pixmap.loadFromData(readResource(":/bitmaps/" + name, name), "BMP"))
        throw Exception("Resource " + name.toStdString() + " is not a bitmap");
    return pixmap;
}

// A cursor file keeps the hot spot in its first directory entry, where an
// icon file keeps planes and bit count; the image reader does not report it.
QCursor loadCursorResource(const QString& name)
{
    const QByteArray data = readResource(":/cursors/" + name, name);
    const auto word = [&](int at) { return qFromLittleEndian<quint16>(data.constData() + at); };
    const bool isCursorFile = data.size() >= 22 && word(0) == 0 && word(2) == 2 && word(4) >= 1;
    const QImage image = isCursorFile ? QImage::fromData(data, "CUR") : QImage();
    if (image.isNull()) throw Exception("Resource " + name.toStdString() + " is not a cursor");
    return QCursor(QPixmap::fromImage(image), word(10), word(12));
}

} // namespace vantle

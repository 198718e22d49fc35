// Makes the program's icon in the desktop's sizes from its own picture:
// makeicons PICTURE FOLDER SIZE... writes FOLDER/<N>x<N>/apps/vantle.png.
#include <cstdio>

#include <QDir>
#include <QImage>
#include <QString>

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: makeicons PICTURE FOLDER SIZE...\n");
        return 2;
    }
    const QImage picture = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_ARGB32);
    if (picture.isNull()) {
        std::fprintf(stderr, "makeicons: cannot read %s\n", argv[1]);
        return 1;
    }
    for (int k = 3; k < argc; ++k) {
        const int size = QString::fromLocal8Bit(argv[k]).toInt();
        if (size <= 0) return 2;
        // Whole-pixel enlargement keeps the drawing's hard edges; only the
        // last step, to a size that is no multiple, is smoothed.
        const int times = (size + picture.width() - 1) / picture.width();
        QImage icon = picture.scaled(picture.size() * times, Qt::KeepAspectRatio, Qt::FastTransformation);
        if (icon.width() != size) icon = icon.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[2])).arg(size);
        const QString file = folder + QStringLiteral("/vantle.png");
        if (!QDir().mkpath(folder) || !icon.save(file, "PNG")) {
            std::fprintf(stderr, "makeicons: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}

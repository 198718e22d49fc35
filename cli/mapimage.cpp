#include "cli/mapimage.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include <QBuffer>
#include <QFont>
#include <QGuiApplication>
#include <QPainter>

#include "cli/layoutstate.h"
#include "engine/calcstate.h"
#include "engine/count.h"
#include "gif/gifmodel.h"
#include "platform/bitmap.h"
#include "platform/errors.h"
#include "platform/memorystream.h"
#include "plotdraw/plotrender.h"

namespace vantle::cli {

namespace {

constexpr int kDefaultCellPixels = 4;  // a grid line and three pixels of die
constexpr int kDefaultMapSize = 400;  // the most a map gets without asking, unless its dies need more

// Text needs the font database, which needs a GUI application; none is made
// for a map without a caption.
void ensureFonts()
{
    if (QGuiApplication::instance()) return;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's remarks on the session (no runtime folder, say) are no results of
    // ours; only the reason for giving up is shown.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtFatalMsg) std::fprintf(stderr, "vantle-cli: %s\n", qPrintable(message));
    });
    static int argc = 1;
    static char name[] = "vantle-cli";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
}

} // namespace

PlotGeometry mapGeometry(const Layout& l, int size)
{
    PlotInputs in;
    in.chipSizeX = l.chipXUm;
    in.chipSizeY = l.chipYUm;
    in.offsetX = l.offsetXUm;
    in.offsetY = l.offsetYUm;
    in.waferSize = l.waferUm;
    in.edgeloss = l.edgeMm;
    return PlotGeometry(in, size, size);
}

int defaultMapSize(const Layout& l)
{
    const PlotGeometry g = mapGeometry(l, kDefaultMapSize);
    const int64_t cells = std::max(g.gridColumns(), g.gridRows());
    return int(std::clamp<int64_t>(cells * kDefaultCellPixels + 1, kDefaultMapSize, kMaximumMapSize));
}

QImage drawMap(const Layout& l, int size)
{
    loadIntoCalcState(l);
    TCalcState& s = CalcState;
    const MapBlock block = chipMapBlock(s.ChipMap);
    s.NumberOfChips = countWholeChips(
        {l.chipXUm, l.chipYUm, l.offsetXUm, l.offsetYUm, s.EffectiveWaferSize, s.EffectiveWaferRadius}, &block);
    s.ClearPlot = false;

    QImage image(size, size, QImage::Format_RGB32);
    image.fill(kMapWindowColor);
    paintWaferMap(image, kMapWindowColor, s);
    return image;
}

QImage withCaption(const QImage& map, const std::string& caption)
{
    ensureFonts();
    QFont font("DejaVu Sans");
    font.setPixelSize(std::clamp(map.width() / 40, 11, 48));
    // Two colours only, so the GIF's table stays small and the PNG sharp.
    font.setStyleStrategy(QFont::NoAntialias);
    const QFontMetrics metrics(font);
    const int line = metrics.height() + metrics.height() / 2;
    QImage image(map.width(), map.height() + line, QImage::Format_RGB32);
    image.fill(kMapWindowColor);
    QPainter p(&image);
    p.drawImage(0, 0, map);
    p.setFont(font);
    p.setPen(Qt::black);
    const QString text = metrics.elidedText(QString::fromStdString(caption), Qt::ElideRight, map.width() - 4);
    p.drawText(QRect(2, map.height(), map.width() - 4, line), Qt::AlignCenter, text);
    return image;
}

std::string gifBytes(const QImage& picture)
{
    TGifFile gif;
    gif.AddBitmap(std::make_unique<Bitmap>(Bitmap::fromScreen(picture)));
    MemoryStream bytes;
    gif.SaveToStream(bytes);
    return std::string(reinterpret_cast<const char*>(bytes.data()), size_t(bytes.size()));
}

std::string pngBytes(const QImage& picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG")) throw Exception("the PNG picture could not be made");
    return bytes.toStdString();
}

} // namespace vantle::cli

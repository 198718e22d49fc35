/*
 * Reads the rest of a stream as a BMP through Qt's image reader and replaces the bitmap's content
 * with the result. The assignment comes last, after each check that can refuse the data.
 */
#include "platform/loadablebitmap.h"

#include <algorithm>

#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include "platform/memorystream.h"

namespace vantle {

namespace {

// A memory stream is read in place; any other is copied.
QByteArray restOf(Stream& stream)
{
    // A position beyond the end would make the difference negative.
    const int64_t count = std::max<int64_t>(stream.size() - stream.position(), 0);
    if (auto* memory = dynamic_cast<MemoryStream*>(&stream)) {
        const auto* start = reinterpret_cast<const char*>(memory->data() + memory->position());
        memory->setPosition(memory->position() + count);
        // fromRawData does not copy, so the bytes hold only while the memory stream's buffer is
        // left unchanged.
        return QByteArray::fromRawData(start, qsizetype(count));
    }
    QByteArray bytes(qsizetype(count), Qt::Uninitialized);
    bytes.resize(qsizetype(stream.read(bytes.data(), count)));
    return bytes;
}

} // namespace

bool LoadableBitmap::TakesIndexedPictureOf(int width, int height)
{
    if (width <= 0 || height <= 0) return false;
    // Rows are padded to multiples of four bytes: width 5 gives 8 bytes a row.
    const int64_t bytes = (int64_t(width) + 3) / 4 * 4 * height;
    const int limitMb = QImageReader::allocationLimit();
    // A limit of 0 means none. The shift drops part megabytes, so a limit of 128 still takes sizes
    // just below 129.
    return limitMb == 0 || (bytes >> 20) <= limitMb;
}

void LoadableBitmap::LoadFromStream(Stream& stream)
{
    const QByteArray bytes = restOf(stream);
    QImage image;
    if (!bytes.startsWith("BM") || !image.loadFromData(bytes, "BMP")) throw EInvalidGraphic("Bitmap image is not valid");
    static_cast<Bitmap&>(*this) = Bitmap::fromImage(image);
}

} // namespace vantle

/*
 * Holds the program's one list of picture formats and loads pictures by it: the extension selects
 * an entry, its create function makes an empty bitmap, and that bitmap's LoadFromStream reads the
 * data. New entries go to the front and the search takes the first match, so a later registration
 * covers an earlier one until its class is removed.
 */
#include "platform/pictureformats.h"

#include <algorithm>

#include <QFile>
#include <QFileInfo>

#include "platform/memorystream.h"

namespace vantle {

namespace {

std::vector<PictureFormat>& registry()
{
    // Built at the first call, so that a registration made during static initialisation already
    // finds the list.
    static std::vector<PictureFormat> formats{
        {"bmp", "Bitmaps", typeid(LoadableBitmap), [] { return std::make_unique<LoadableBitmap>(); }}};
    return formats;
}

bool sameExtension(const std::string& a, const std::string& b)
{
    return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

const PictureFormat& formatFor(const std::string& extension)
{
    const PictureFormat* format = FindPictureFormat(extension);
    if (!format) throw EInvalidGraphic("Unknown picture file extension (." + extension + ")");
    return *format;
}

} // namespace

void RegisterPictureFormat(PictureFormat format)
{
    registry().insert(registry().begin(), std::move(format));
}

void UnregisterPictureClass(std::type_index pictureClass)
{
    std::erase_if(registry(), [&](const PictureFormat& f) { return f.pictureClass == pictureClass; });
}

// A copy, so the caller's list is unaffected by later registrations.
std::vector<PictureFormat> PictureFormats() { return registry(); }

const PictureFormat* FindPictureFormat(const std::string& extension)
{
    const auto& formats = registry();
    const auto it = std::find_if(formats.begin(), formats.end(),
                                 [&](const PictureFormat& f) { return sameExtension(f.extension, extension); });
    // Points into the vector; the next registration or removal may invalidate it.
    return it == formats.end() ? nullptr : &*it;
}

std::unique_ptr<LoadableBitmap> LoadPicture(const std::string& extension, Stream& stream)
{
    auto picture = formatFor(extension).create();
    picture->LoadFromStream(stream);
    return picture;
}

std::unique_ptr<LoadableBitmap> LoadPictureFromFile(const std::string& fileName)
{
    const std::string extension = QFileInfo(QString::fromStdString(fileName)).suffix().toStdString();
    // Called for its exception alone: an unknown extension is reported before the file is opened.
    formatFor(extension);
    QFile file(QString::fromStdString(fileName));
    if (!file.open(QIODevice::ReadOnly)) throw EFOpenError(fileName);
    const QByteArray bytes = file.readAll();
    MemoryStream stream;
    stream.write(bytes.constData(), bytes.size());
    // Writing left the position at the end, where the loader would find no bytes.
    stream.setPosition(0);
    return LoadPicture(extension, stream);
}

} // namespace vantle

#pragma once
// The picture formats that pictures are loaded by, keyed by file extension.
// Each names a bitmap class that reads its own format; "bmp" is always known.
// The newest registration of an extension is the one that is used.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/loadablebitmap.h"

namespace vantle {

struct PictureFormat {
    std::string extension;  // without the dot
    std::string description;
    std::type_index pictureClass;
    std::function<std::unique_ptr<LoadableBitmap>()> create;
};

void RegisterPictureFormat(PictureFormat format);
// Removes every registration of the class.
void UnregisterPictureClass(std::type_index pictureClass);

template <class T>
void RegisterPictureFormat(const std::string& extension, const std::string& description)
{
    RegisterPictureFormat({extension, description, typeid(T), [] { return std::make_unique<T>(); }});
}

template <class T>
void UnregisterPictureClass()
{
    UnregisterPictureClass(typeid(T));
}

// Newest first.
std::vector<PictureFormat> PictureFormats();
// The extension without the dot, in any case; nullptr when none is registered.
const PictureFormat* FindPictureFormat(const std::string& extension);

// A bitmap of the class registered for the extension, loaded from the stream;
// EInvalidGraphic "Unknown picture file extension (.ext)" when there is none.
std::unique_ptr<LoadableBitmap> LoadPicture(const std::string& extension, Stream& stream);
// The same by the file's own extension; EFOpenError when it cannot be read.
std::unique_ptr<LoadableBitmap> LoadPictureFromFile(const std::string& fileName);

} // namespace vantle

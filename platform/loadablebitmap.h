#pragma once
// A bitmap that loads its picture from a stream. As the platform's own it
// reads a BMP file; the classes of other picture formats replace the loader.
#include <string>

#include "platform/bitmap.h"
#include "platform/errors.h"
#include "platform/stream.h"

namespace vantle {

struct EInvalidGraphic : Exception {
    using Exception::Exception;
};

class LoadableBitmap : public Bitmap {
public:
    LoadableBitmap() : Bitmap(0, 0, pfDevice) {}
    virtual ~LoadableBitmap() = default;

    // A BMP file from the stream's position on. A stream that does not start
    // with "BM", or a file the BMP reader refuses, raises EInvalidGraphic and
    // leaves the picture as it was.
    virtual void LoadFromStream(Stream& stream);

    // Whether the BMP reader takes an 8-bit picture of this size: one without
    // pixels, or beyond the image reader's memory limit, it refuses as not valid.
    static bool TakesIndexedPictureOf(int width, int height);
};

} // namespace vantle

#pragma once
// GIF files as a picture format: the first image of the file becomes an
// uncompressed 8-bit BMP in memory, which the platform's bitmap loader reads.
#include <cstdint>

#include "gif/gifmodel.h"
#include "platform/loadablebitmap.h"
#include "platform/memorystream.h"

namespace vantle {

class TGifBitmap : public LoadableBitmap {
public:
    // The first image of the GIF file in the stream, read from its start.
    // Any error leaves the picture as it was; a file without an image raises
    // the list's index error, an image the BMP reader does not take
    // EInvalidGraphic.
    void LoadFromStream(Stream& stream) override;
};

// The 40-byte information header of a BMP file, in file order.
struct TBmpInfoHeader {
    uint32_t Size = 40;
    int32_t Width = 0;
    int32_t Height = 0;  // positive: rows bottom-up
    uint16_t Planes = 1;
    uint16_t BitCount = 8;
    uint32_t Compression = 0;
    uint32_t SizeImage = 0;
    int32_t XPelsPerMeter = 143;
    int32_t YPelsPerMeter = 143;
    uint32_t ClrUsed = 0;
    uint32_t ClrImportant = 0;
};

TBmpInfoHeader FillBmpInfoHeader(const TGifSubImage& image);

// The image as a BMP file from position 0 of the stream: 256 colours from its
// local table, or its file's global one, and the rows bottom-up, each padded
// to 4 bytes. Reports progress for images over 500 rows; the stream is left
// at position 0.
void SubImageToBmp(const TGifSubImage& image, MemoryStream& stream);

// "gif" / "GIF-Format" in the picture-format registry, from start-up to shutdown.
void RegisterGifFormat();
void UnregisterGifFormat();

} // namespace vantle

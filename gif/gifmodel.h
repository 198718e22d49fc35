#pragma once
// A GIF file in memory: header, logical screen, global colour table and the
// images in file order. The writer and the reader set the fields directly.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gif/bytearrays.h"
#include "gif/bytebuffer.h"
#include "gif/colortable.h"
#include "gif/extensions.h"
#include "platform/bitmap.h"
#include "platform/stream.h"

namespace vantle {

class TGifFile;

// Either a queued bitmap (only SourceBitmap set, no Owner) or a real image
// with its own buffer, extension list, pixel matrix and colour table.
class TGifSubImage {
public:
    // A queued bitmap: every field zero, no owned objects.
    TGifSubImage() = default;
    // A real image. Raises EGifException unless colorCount is 2, 4, ..., 256.
    TGifSubImage(uint16_t colorCount, TGifFile* owner);
    TGifSubImage(const TGifSubImage&) = delete;
    TGifSubImage& operator=(const TGifSubImage&) = delete;

    uint8_t MinCodeSize = 0;
    // Empty (Size 0) until the image is encoded; written unchanged afterwards.
    std::unique_ptr<TByteBuffer> EncodedData;
    TGifFile* Owner = nullptr;
    std::unique_ptr<Bitmap> SourceBitmap;
    uint8_t DisposalMethod = 0;
    std::unique_ptr<TExtensionList> Extensions;
    bool IsTransparent = false;
    uint16_t Left = 0;
    uint16_t Top = 0;
    uint16_t Width = 0;
    uint16_t Height = 0;
    uint8_t DescriptorFlags = 0;
    bool Interlaced = false;
    bool HasLocalColorTable = false;
    uint8_t BitsPerPixel = 0;
    std::unique_ptr<TByteArray2D> Pixels;  // row 1 at the top
    std::unique_ptr<TColorTable> LocalColorTable;

    void UpdateDescriptorFlags();
    void DecodeDescriptorFlags();
    // Takes the list over; disposal method and transparency come from the
    // last graphic control extension in it.
    void AttachExtensions(std::unique_ptr<TExtensionList> list);

    // Compresses Pixels into a new EncodedData.
    void Encode();

    void WriteDescriptor(Stream& stream);
    void WriteLocalColorTable(Stream& stream) const;
    void WriteData(Stream& stream) const;

    // Reading, positioned just after the image separator.
    void LoadFromStream(Stream& stream);
    void ReadDescriptor(Stream& stream);
    void ReadLocalColorTable(Stream& stream);
    void ReadImageData(Stream& stream);
    // Decompresses EncodedData into Pixels.
    void Decode();
};

class TGifFile {
public:
    TGifFile();
    TGifFile(const TGifFile&) = delete;
    TGifFile& operator=(const TGifFile&) = delete;

    std::array<char, 3> Signature{'G', 'I', 'F'};
    std::array<char, 3> Version{'8', '7', 'a'};
    uint16_t ScreenWidth = 0;
    uint16_t ScreenHeight = 0;
    uint8_t ScreenFlags = 0;
    uint8_t BackgroundIndex = 0;
    uint8_t AspectRatio = 0;
    bool HasGlobalColorTable = true;
    // Count 0 until the first bitmap's colours take its place.
    std::unique_ptr<TColorTable> GlobalColorTable;
    uint8_t GlobalTableBits = 1;
    std::vector<std::unique_ptr<TGifSubImage>> SubImages;

    // Queues the bitmap, which belongs to the file from now on; the next save
    // converts it into an image.
    void AddBitmap(std::unique_ptr<Bitmap> bitmap);
    // From 1; others raise the list's index error.
    TGifSubImage& GetSubImage(int32_t index) const;

    // Raise EGifException "unexpected number of colors" unless the global
    // table has 2, 4, ..., 256 entries.
    void UpdateScreenFlags();
    void DecodeScreenFlags();

    // The whole file is built in memory before the file is created or replaced.
    void SaveToFile(const std::string& fileName);
    void SaveToStream(Stream& stream);
    // Turns the queued bitmaps, in order, into images.
    void BuildSubImages();
    void WriteHeader(Stream& stream) const;
    void WriteScreenDescriptor(Stream& stream);
    void WriteGlobalColorTable(Stream& stream) const;

    // Reading, always from the start of the stream, into a file fresh from the constructor.
    void LoadFromStream(Stream& stream);
    void ReadHeader(Stream& stream);
    void ReadScreenDescriptor(Stream& stream);
    void ReadGlobalColorTable(Stream& stream);
    // Reads the extension blocks while blockByte is 0x21 into a new list and
    // leaves the byte after them in blockByte.
    void ReadExtensions(Stream& stream, uint8_t& blockByte, std::unique_ptr<TExtensionList>& list);
};

// Raises bits until 2^bits reaches count; never lowers it.
void RaiseBitsToFit(int32_t count, uint8_t& bits);

} // namespace vantle

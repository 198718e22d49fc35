/*
 * Turns queued bitmaps into images and writes the model out as a GIF stream. SaveToStream first
 * converts each entry without an Owner, then writes header, screen descriptor and global table,
 * then the images in order, and last the trailer. Conversion has to be finished before the screen
 * descriptor is written, because it sets the screen size, the global table and its bits.
 */
#include <algorithm>

#include "gif/gifmodel.h"
#include "gif/indexedcolor.h"
#include "gif/progress.h"
#include "platform/application.h"
#include "platform/errors.h"
#include "platform/memorystream.h"

namespace vantle {

namespace {

constexpr uint8_t kImageSeparator = 0x2C;
constexpr uint8_t kTrailer = 0x3B;
constexpr uint8_t kBlockTerminator = 0x00;

void writeByte(Stream& stream, uint8_t value) { stream.write(&value, 1); }

void writeWord(Stream& stream, uint16_t value)
{
    const uint8_t bytes[2] = {uint8_t(value), uint8_t(value >> 8)};
    stream.write(bytes, 2);
}

void writeColorTable(Stream& stream, const TColorTable& table)
{
    // Entries holds 256 colours, so a higher count would read past its end.
    if (table.Count > 256) throw ERangeError();
    if (table.Count > 0) stream.write(table.Entries.data(), int64_t(table.Count) * 3);
}

void checkImageSize(const TByteArray2D& pixels)
{
    // The descriptors store width and height in 16 bits; this test keeps the later casts from
    // cutting them off.
    if (pixels.Columns() > 0xFFFF || pixels.Rows() > 0xFFFF) throw ERangeError();
}

} // namespace

void TGifFile::SaveToFile(const std::string& fileName)
{
    MemoryStream stream;
    SaveToStream(stream);
    stream.saveToFile(fileName);
}

void TGifFile::SaveToStream(Stream& stream)
{
    const ProgressOperation operation;
    ScreenCursorGuard busy(crHourGlass);
    GetSubImage(1);  // a file without images fails here, before anything is written
    if (std::any_of(SubImages.begin(), SubImages.end(), [](const auto& image) { return !image->Owner; }))
        BuildSubImages();
    WriteHeader(stream);
    WriteScreenDescriptor(stream);
    WriteGlobalColorTable(stream);
    for (const auto& image : SubImages) {
        writeByte(stream, kImageSeparator);
        // Images that were read or saved before still hold their compressed data and are not
        // encoded again.
        if (image->EncodedData->Size() == 0) image->Encode();
        image->WriteDescriptor(stream);
        image->WriteLocalColorTable(stream);
        image->WriteData(stream);
    }
    writeByte(stream, kTrailer);
}

void TGifFile::BuildSubImages()
{
    for (size_t k = 0; k < SubImages.size(); ++k) {
        // Images that already have an owner stay as they are, so a later save converts only newly
        // queued bitmaps.
        if (SubImages[k]->Owner) continue;
        TIndexedPicture picture = ConvertBitmap(*SubImages[k]->SourceBitmap);
        // Erased only after the conversion, so a bitmap that fails to convert stays queued.
        SubImages.erase(SubImages.begin() + ptrdiff_t(k));
        // The converters round the count to a power of two, which the constructor requires; a
        // count of 0, from a picture without pixels, raises here.
        auto image = std::make_unique<TGifSubImage>(uint16_t(picture.ColorTable->Count), this);
        checkImageSize(*picture.Pixels);
        // The first converted bitmap gives its table to the whole file; the ones after it keep
        // theirs as local tables.
        if (GlobalColorTable->Count == 0) {
            GlobalColorTable = std::move(picture.ColorTable);
        } else {
            image->HasLocalColorTable = true;
            image->LocalColorTable = std::move(picture.ColorTable);
        }
        // Bits only rise: a table of 16 colours takes them from 1 to 4, and a smaller one leaves
        // them alone.
        RaiseBitsToFit(GlobalColorTable->Count, GlobalTableBits);
        image->UpdateDescriptorFlags();
        image->Width = uint16_t(picture.Pixels->Columns());
        image->Height = uint16_t(picture.Pixels->Rows());
        image->Pixels = std::move(picture.Pixels);
        // The screen grows to the widest and the highest image, which may be two different ones.
        ScreenWidth = std::max(ScreenWidth, image->Width);
        ScreenHeight = std::max(ScreenHeight, image->Height);
        // Back at the same place, so the images keep the order in which they were queued.
        SubImages.insert(SubImages.begin() + ptrdiff_t(k), std::move(image));
        UpdateScreenFlags();
    }
}

void TGifFile::WriteHeader(Stream& stream) const
{
    stream.write(Signature.data(), 3);
    stream.write(Version.data(), 3);
}

void TGifFile::WriteScreenDescriptor(Stream& stream)
{
    UpdateScreenFlags();
    writeWord(stream, ScreenWidth);
    writeWord(stream, ScreenHeight);
    writeByte(stream, ScreenFlags);
    writeByte(stream, BackgroundIndex);
    writeByte(stream, AspectRatio);
}

void TGifFile::WriteGlobalColorTable(Stream& stream) const
{
    if (HasGlobalColorTable) writeColorTable(stream, *GlobalColorTable);
}

void TGifSubImage::WriteDescriptor(Stream& stream)
{
    UpdateDescriptorFlags();
    writeWord(stream, Left);
    writeWord(stream, Top);
    writeWord(stream, Width);
    writeWord(stream, Height);
    writeByte(stream, DescriptorFlags);
}

void TGifSubImage::WriteLocalColorTable(Stream& stream) const
{
    if (HasLocalColorTable) writeColorTable(stream, *LocalColorTable);
}

void TGifSubImage::WriteData(Stream& stream) const
{
    writeByte(stream, MinCodeSize);
    for (int32_t n = 1; n <= EncodedData->ChunkCount(); ++n) {
        const std::string& chunk = EncodedData->GetChunk(n);
        // The length is one byte and 0 means the end of the data, so a chunk has to hold 1 to 255
        // bytes.
        writeByte(stream, uint8_t(chunk.size()));
        stream.write(chunk.data(), int64_t(chunk.size()));
    }
    writeByte(stream, kBlockTerminator);
}

} // namespace vantle

/*
 * Keeps the fields of a GIF file and its images consistent with the packed flag bytes stored in
 * the file. The Update methods build a flag byte from the fields before writing, and the Decode
 * methods set the fields, including the table's Count, after reading. A queued bitmap stays an
 * image without an Owner until a save converts it.
 */
#include "gif/gifmodel.h"

#include <string>

#include "gif/gifexception.h"
#include "platform/errors.h"

namespace vantle {

namespace {

// 1 for 2 colours up to 8 for 256; 0 for a count that is not such a size.
uint8_t bitsForColorCount(int32_t count)
{
    for (uint8_t bits = 1; bits <= 8; ++bits)
        if (count == 1 << bits) return bits;
    return 0;
}

} // namespace

TGifSubImage::TGifSubImage(uint16_t colorCount, TGifFile* owner)
    : EncodedData(std::make_unique<TByteBuffer>()),
      Owner(owner),
      Extensions(std::make_unique<TExtensionList>()),
      Pixels(std::make_unique<TByteArray2D>(0, 0))
{
    BitsPerPixel = bitsForColorCount(colorCount);
    if (BitsPerPixel == 0)
        throw EGifException("Number of colors (" + std::to_string(colorCount) + ") wrong; must be a power of 2");
    // GIF's LZW coding needs a code size of at least 2, even for two colours.
    MinCodeSize = BitsPerPixel == 1 ? 2 : BitsPerPixel;
    LocalColorTable = std::make_unique<TColorTable>(colorCount);
    UpdateDescriptorFlags();
}

void TGifSubImage::UpdateDescriptorFlags()
{
    DescriptorFlags = 0;
    // The table size is stored as bits minus one: 16 local colours, not interlaced, give 0x80 | 3
    // = 0x83.
    if (HasLocalColorTable) DescriptorFlags |= 0x80 | ((BitsPerPixel - 1) & 0x07);
    if (Interlaced) DescriptorFlags |= 0x40;
}

void TGifSubImage::DecodeDescriptorFlags()
{
    HasLocalColorTable = DescriptorFlags & 0x80;
    Interlaced = DescriptorFlags & 0x40;
    BitsPerPixel = (DescriptorFlags & 0x07) + 1;
    // The count must be set before the table is read, as it decides how many entries are taken
    // from the stream.
    LocalColorTable->Count = 1 << BitsPerPixel;
}

void TGifSubImage::AttachExtensions(std::unique_ptr<TExtensionList> list)
{
    Extensions = std::move(list);
    DisposalMethod = 0;
    IsTransparent = false;
    for (int32_t i = 0; i < Extensions->Count(); ++i) {
        if (const auto* control = std::get_if<TGraphicControl>(&Extensions->Items(i).Payload)) {
            // Flags 0x09 give disposal method 2 and a transparent colour.
            DisposalMethod = (control->Flags >> 2) & 0x07;
            IsTransparent = control->Flags & 0x01;
        }
    }
}

TGifFile::TGifFile() : GlobalColorTable(std::make_unique<TColorTable>(0)) {}

void TGifFile::AddBitmap(std::unique_ptr<Bitmap> bitmap)
{
    if (!bitmap) throw EGifException("No bitmap to add");
    auto queued = std::make_unique<TGifSubImage>();
    queued->SourceBitmap = std::move(bitmap);
    SubImages.push_back(std::move(queued));
}

TGifSubImage& TGifFile::GetSubImage(int32_t index) const
{
    // The error carries the index counted from 0, so asking an empty file for image 1 reports 0.
    if (index < 1 || index > int32_t(SubImages.size())) throw EListError(index - 1);
    return *SubImages[size_t(index - 1)];
}

void TGifFile::UpdateScreenFlags()
{
    ScreenFlags = HasGlobalColorTable ? 0x80 : 0x00;
    const uint8_t bits = bitsForColorCount(GlobalColorTable->Count);
    if (bits == 0) throw EGifException("unexpected number of colors");
    // Bits 4-6 come from the table's real size, bits 0-2 from GlobalTableBits. A global table of
    // 256 colours with 8 bits gives 0xF7.
    ScreenFlags |= uint8_t((bits - 1) << 4);
    ScreenFlags |= (GlobalTableBits - 1) & 0x07;
}

void TGifFile::DecodeScreenFlags()
{
    HasGlobalColorTable = ScreenFlags & 0x80;
    GlobalTableBits = (ScreenFlags & 0x07) + 1;
    // Set even without a global table, so Count is a power of two from 2 to 256, as the image
    // constructor demands.
    GlobalColorTable->Count = 1 << GlobalTableBits;
}

void RaiseBitsToFit(int32_t count, uint8_t& bits)
{
    while ((int64_t(1) << bits) < count) ++bits;
}

} // namespace vantle

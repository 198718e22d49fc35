/*
 * Parses a GIF stream into the file model. The header, screen descriptor and global table come
 * first; then each pass of the main loop gathers extensions and, at an image separator, reads and
 * decodes one image that takes them over. One byte of look-ahead, blockByte, passes between the
 * loop and ReadExtensions and tells what comes next. Fixed-size parts are read over a copy of the
 * current fields or over zeros, so a short stream leaves defined values behind.
 */
#include "gif/gifreader.h"

#include <array>
#include <cstdio>

#include "gif/gifexception.h"
#include "gif/gifmodel.h"
#include "gif/progress.h"
#include "platform/application.h"

namespace vantle {

namespace {

constexpr uint8_t kExtensionIntroducer = 0x21;
constexpr uint8_t kImageSeparator = 0x2C;
constexpr uint8_t kTrailer = 0x3B;

bool atEnd(const Stream& stream) { return stream.position() >= stream.size(); }

// Leaves value alone at the end of the stream.
void readByte(Stream& stream, uint8_t& value) { stream.read(&value, 1); }

// Bytes that the stream no longer holds keep what the array held before.
template <size_t N>
void readBytes(Stream& stream, std::array<uint8_t, N>& bytes)
{
    stream.read(bytes.data(), int64_t(N));
}

// Low byte first: 0x40 0x01 gives 0x0140, that is 320.
uint16_t wordAt(const uint8_t* bytes) { return uint16_t(bytes[0] | bytes[1] << 8); }

void putWord(uint8_t* bytes, uint16_t value)
{
    bytes[0] = uint8_t(value);
    bytes[1] = uint8_t(value >> 8);
}

bool isKnownVersion(const std::array<char, 3>& version)
{
    const std::string v(version.begin(), version.end());
    return v == "87a" || v == "89a" || v == "87A" || v == "89A";
}

void readColorEntries(Stream& stream, TColorTable& table)
{
    // Count must already be decoded from the flag byte; it is at most 256 there, so the block fits
    // into Entries.
    stream.read(table.Entries.data(), int64_t(table.Count) * int64_t(sizeof(TColorEntry)));
}

std::string hexByte(uint8_t value)
{
    // Two digits and the closing zero; a byte never needs more.
    char text[3];
    std::snprintf(text, sizeof text, "%02X", value);
    return text;
}

TGraphicControl readGraphicControl(Stream& stream)
{
    // The six bytes include the block size and the terminator, so no sub-blocks are read after
    // them.
    std::array<uint8_t, 6> bytes{};
    readBytes(stream, bytes);
    return {bytes[0], bytes[1], wordAt(&bytes[2]), bytes[4], bytes[5]};
}

TPlainText readPlainText(Stream& stream)
{
    TPlainText text;
    readBytes(stream, text.TextHeader);
    text.TextBlocks = ReadSubBlocks(stream);
    return text;
}

TApplicationExtension readApplication(Stream& stream)
{
    TApplicationExtension application;
    readBytes(stream, application.AppHeader);
    application.AppBlocks = ReadSubBlocks(stream);
    return application;
}

std::unique_ptr<TExtension> readExtension(Stream& stream)
{
    uint8_t label = 0;
    readByte(stream, label);
    auto extension = std::make_unique<TExtension>();
    switch (label) {
    case 0xF9: extension->Payload = readGraphicControl(stream); break;
    case 0x01: extension->Payload = readPlainText(stream); break;
    case 0xFF: extension->Payload = readApplication(stream); break;
    case 0xFE: extension->Payload = TComment{ReadSubBlocks(stream)}; break;
    // An unknown label stops the load with an exception, unlike an unknown block byte, which ends
    // the file quietly.
    default: throw EGifException("Unrecognized extension block.\r\nCode = $" + hexByte(label));
    }
    return extension;
}

} // namespace

TSubBlocks ReadSubBlocks(Stream& stream)
{
    TSubBlocks blocks;
    uint8_t length = 0;
    do {
        // readByte leaves the variable alone at the end of the stream, so without this reset the
        // old length would count as another block.
        length = 0;
        readByte(stream, length);
        if (length > 0) {
            std::string block(length, '\0');
            // Cuts the block to the bytes really read when the stream ends inside it.
            block.resize(size_t(stream.read(block.data(), length)));
            blocks.push_back(std::move(block));
        }
    } while (length > 0 && !atEnd(stream));
    return blocks;
}

void TGifFile::LoadFromStream(Stream& stream)
{
    const ProgressOperation operation;
    ScreenCursorGuard busy(crHourGlass);
    stream.setPosition(0);
    int64_t lastPosition = 0;
    ReadHeader(stream);
    ReadScreenDescriptor(stream);
    ReadGlobalColorTable(stream);
    uint8_t blockByte = 0;
    readByte(stream, blockByte);
    // A pass that reads nothing (an unknown block byte) ends the file.
    while (blockByte != kTrailer && !atEnd(stream) && stream.position() != lastPosition) {
        // Remembered before anything is read: with an unknown block byte ReadExtensions takes
        // nothing, the position stays equal to this one and the loop stops.
        lastPosition = stream.position();
        std::unique_ptr<TExtensionList> extensions;
        ReadExtensions(stream, blockByte, extensions);
        if (blockByte != kImageSeparator) continue;  // extensions without an image are dropped
        // The count only has to be a valid size here; the image's own descriptor replaces the
        // local table's count while loading.
        auto image = std::make_unique<TGifSubImage>(uint16_t(GlobalColorTable->Count), this);
        image->AttachExtensions(std::move(extensions));
        image->LoadFromStream(stream);
        // Added only once it is fully read and decoded, so an exception never leaves a half-read
        // image in the list.
        SubImages.push_back(std::move(image));
        if (atEnd(stream))
            blockByte = kTrailer;
        else
            readByte(stream, blockByte);
    }
}

void TGifFile::ReadHeader(Stream& stream)
{
    // Prefilled with the current signature and version, so an empty stream passes the version test
    // with the default 87a and yields a file without images.
    std::array<uint8_t, 6> bytes;
    std::copy(Signature.begin(), Signature.end(), bytes.begin());
    std::copy(Version.begin(), Version.end(), bytes.begin() + 3);
    readBytes(stream, bytes);
    std::copy(bytes.begin(), bytes.begin() + 3, Signature.begin());
    std::copy(bytes.begin() + 3, bytes.end(), Version.begin());
    if (!isKnownVersion(Version)) throw EGifException("Gif Version must be 87a or 89a");
}

void TGifFile::ReadScreenDescriptor(Stream& stream)
{
    std::array<uint8_t, 7> bytes;
    putWord(&bytes[0], ScreenWidth);
    putWord(&bytes[2], ScreenHeight);
    bytes[4] = ScreenFlags;
    bytes[5] = BackgroundIndex;
    bytes[6] = AspectRatio;
    readBytes(stream, bytes);
    ScreenWidth = wordAt(&bytes[0]);
    ScreenHeight = wordAt(&bytes[2]);
    ScreenFlags = bytes[4];
    BackgroundIndex = bytes[5];
    AspectRatio = bytes[6];
    // Has to come before the global table is read, because it sets both the flag and the count
    // which that step uses.
    DecodeScreenFlags();
}

void TGifFile::ReadGlobalColorTable(Stream& stream)
{
    if (HasGlobalColorTable) readColorEntries(stream, *GlobalColorTable);
}

void TGifFile::ReadExtensions(Stream& stream, uint8_t& blockByte, std::unique_ptr<TExtensionList>& list)
{
    // Made even when no extension follows, since AttachExtensions works on the list without a null
    // test.
    list = std::make_unique<TExtensionList>();
    // At the end of the stream blockByte stays 0x21 and the run ends here.
    while (blockByte == kExtensionIntroducer && !atEnd(stream)) {
        list->Add(readExtension(stream));
        readByte(stream, blockByte);
    }
}

void TGifSubImage::LoadFromStream(Stream& stream)
{
    ReadDescriptor(stream);
    ReadLocalColorTable(stream);
    // The size is known only after the descriptor, and the matrix has to exist before Decode fills
    // it.
    Pixels = std::make_unique<TByteArray2D>(Width, Height);
    ReadImageData(stream);
    Decode();
}

void TGifSubImage::ReadDescriptor(Stream& stream)
{
    std::array<uint8_t, 9> bytes;
    putWord(&bytes[0], Left);
    putWord(&bytes[2], Top);
    putWord(&bytes[4], Width);
    putWord(&bytes[6], Height);
    bytes[8] = DescriptorFlags;
    readBytes(stream, bytes);
    Left = wordAt(&bytes[0]);
    Top = wordAt(&bytes[2]);
    Width = wordAt(&bytes[4]);
    Height = wordAt(&bytes[6]);
    DescriptorFlags = bytes[8];
    // Turns the flag byte just read into the local-table flag, interlacing and table size that the
    // next steps depend on.
    DecodeDescriptorFlags();
}

void TGifSubImage::ReadLocalColorTable(Stream& stream)
{
    if (HasLocalColorTable) readColorEntries(stream, *LocalColorTable);
}

void TGifSubImage::ReadImageData(Stream& stream)
{
    // Replaces the code size that the constructor derived from the colour count.
    readByte(stream, MinCodeSize);
    uint8_t length = 0;
    readByte(stream, length);
    while (length > 0 && !atEnd(stream)) {
        std::string chunk(length, '\0');
        const int64_t got = stream.read(chunk.data(), length);
        // A short block is the end of the stream: no length byte follows.
        if (got == length) readByte(stream, length);
        chunk.resize(size_t(got));
        // Each chunk keeps the bounds of its sub-block, at most 255 bytes, so WriteData can put it
        // out again with a one-byte length.
        if (!chunk.empty()) EncodedData->AddChunk(std::move(chunk));
    }
}

} // namespace vantle

/*
 * Appends the parts of a GIF stream to one byte vector, and as a second route lets giflib's
 * encoder fill such a vector through a callback. The GifBytes methods share that vector and return
 * the object, so the order of the calls is the layout of the stream. The order and the agreement
 * of flags with tables are left to the caller, which lets a test write malformed streams too.
 * Pixels first become pairs of code and bit width, and packCodes then makes them bytes.
 */
#include "gifbuilder.h"

#include <map>

#include <gif_lib.h>

namespace vantle::test {

GifBytes& GifBytes::header(const std::string& sixLetters)
{
    bytes.insert(bytes.end(), sixLetters.begin(), sixLetters.end());
    return *this;
}

GifBytes& GifBytes::screen(uint16_t width, uint16_t height, uint8_t flags, uint8_t background, uint8_t aspect)
{
    bytes.insert(bytes.end(), {uint8_t(width), uint8_t(width >> 8), uint8_t(height), uint8_t(height >> 8), flags,
                               background, aspect});
    return *this;
}

GifBytes& GifBytes::colors(const std::vector<RGB>& entries)
{
    for (const RGB& c : entries) bytes.insert(bytes.end(), {c.r, c.g, c.b});
    return *this;
}

GifBytes& GifBytes::graphicControl(uint8_t flags, uint16_t delay, uint8_t transparentIndex)
{
    bytes.insert(bytes.end(), {0x21, 0xF9, 4, flags, uint8_t(delay), uint8_t(delay >> 8), transparentIndex, 0});
    return *this;
}

GifBytes& GifBytes::comment(const std::vector<std::string>& blocks)
{
    bytes.insert(bytes.end(), {0x21, 0xFE});
    return subBlocks(blocks);
}

GifBytes& GifBytes::application(const std::string& identifierAndCode, const std::vector<std::string>& blocks)
{
    // The 11 is the length of the string that follows, so it must have exactly 11 characters for
    // the sub-blocks to start where a reader expects them.
    bytes.insert(bytes.end(), {0x21, 0xFF, 11});
    bytes.insert(bytes.end(), identifierAndCode.begin(), identifierAndCode.end());
    return subBlocks(blocks);
}

GifBytes& GifBytes::plainText(const std::vector<std::string>& blocks)
{
    bytes.insert(bytes.end(), {0x21, 0x01, 12, 0, 0, 0, 0, 40, 0, 16, 0, 8, 16, 1, 0});
    return subBlocks(blocks);
}

GifBytes& GifBytes::descriptor(uint16_t left, uint16_t top, uint16_t width, uint16_t height, uint8_t flags)
{
    bytes.push_back(0x2C);
    bytes.insert(bytes.end(), {uint8_t(left), uint8_t(left >> 8), uint8_t(top), uint8_t(top >> 8), uint8_t(width),
                               uint8_t(width >> 8), uint8_t(height), uint8_t(height >> 8), flags});
    return *this;
}

GifBytes& GifBytes::data(uint8_t minCodeSize, const std::vector<uint8_t>& lzw)
{
    bytes.push_back(minCodeSize);
    std::vector<std::string> blocks;
    // A sub-block's length has to fit in one byte: 300 bytes become blocks of 255 and 45. Empty
    // data gives the terminator alone.
    for (size_t at = 0; at < lzw.size(); at += 255)
        blocks.emplace_back(lzw.begin() + ptrdiff_t(at), lzw.begin() + ptrdiff_t(std::min(lzw.size(), at + 255)));
    return subBlocks(blocks);
}

GifBytes& GifBytes::subBlocks(const std::vector<std::string>& blocks)
{
    // Blocks must hold 1 to 255 bytes. The length is cast to one byte, so 256 would go out as 0,
    // which reads as the terminator, and so would an empty string.
    for (const std::string& block : blocks) {
        bytes.push_back(uint8_t(block.size()));
        bytes.insert(bytes.end(), block.begin(), block.end());
    }
    bytes.push_back(0);
    return *this;
}

GifBytes& GifBytes::byte(uint8_t value)
{
    bytes.push_back(value);
    return *this;
}

GifBytes& GifBytes::image(uint16_t width, uint16_t height, uint8_t minCodeSize, const std::vector<uint8_t>& pixels,
                          uint8_t flags)
{
    descriptor(0, 0, width, height, flags);
    return data(minCodeSize, literalData(pixels, minCodeSize));
}

std::vector<std::pair<int, int>> literalCodes(const std::vector<uint8_t>& pixels, int minCodeSize)
{
    const int clear = 1 << minCodeSize;
    std::vector<std::pair<int, int>> codes;
    int width = 0, next = 0;
    bool first = true;
    // The clear code goes out at the width in force before it, since the decoder has not reset
    // yet; the very first one has no such width and takes minCodeSize + 1. Entries are numbered
    // from clear + 2, after the end code.
    auto restart = [&] {
        codes.push_back({clear, width ? width : minCodeSize + 1});
        width = minCodeSize + 1;
        next = clear + 2;
        first = true;
    };
    restart();
    // With minCodeSize 2 the numbering starts at 6. The first pixel adds nothing, the second
    // brings next to 7 and the third to 8, which needs four bits, so the fourth pixel is written
    // with 4.
    for (uint8_t p : pixels) {
        codes.push_back({p, width});
        // A decoder adds an entry for every code but the first after a clear.
        if (!first && ++next == 1 << width && width < 12) ++width;
        first = false;
        // Clearing at 4095 keeps the dictionary from filling up, so the stream does not depend on
        // how a decoder treats a full one.
        if (next == 4095) restart();
    }
    codes.push_back({clear + 1, width});
    return codes;
}

std::vector<uint8_t> literalData(const std::vector<uint8_t>& pixels, int minCodeSize)
{
    return packCodes(literalCodes(pixels, minCodeSize));
}

std::vector<std::pair<int, int>> neverClearingCodes(const std::vector<uint8_t>& pixels, int minCodeSize,
                                                    LzwClose close)
{
    const int clear = 1 << minCodeSize;
    std::vector<std::pair<int, int>> codes{{clear, minCodeSize + 1}};
    // The width is the decoder's: its table lags one entry behind ours.
    int width = minCodeSize + 1, decoderNext = clear + 2, next = clear + 2;
    bool first = true;
    auto emit = [&](int code) {
        codes.push_back({code, width});
        if (!first && decoderNext < 4096 && ++decoderNext == 1 << width && width < 12) ++width;
        first = false;
    };
    std::map<std::pair<int, int>, int> table;
    // An empty pixel list throws std::out_of_range here, so at least one pixel is required.
    int current = pixels.at(0);
    // Pixels 1, 1, 1, 1 with minCodeSize 2 give the codes 4, 1, 6, 1, 5. The pair 1, 1 becomes
    // entry 6 when the first 1 is emitted and is used by the next code, before the decoder has
    // completed that entry, a case LZW decoders must handle.
    for (size_t i = 1; i < pixels.size(); ++i) {
        if (const auto it = table.find({current, pixels[i]}); it != table.end()) {
            current = it->second;
            continue;
        }
        emit(current);
        if (next < 4096) table[{current, pixels[i]}] = next++;
        current = pixels[i];
    }
    emit(current);
    if (close == LzwClose::ClearThenEnd) {
        codes.push_back({clear, width});
        width = minCodeSize + 1;
    }
    codes.push_back({clear + 1, width});
    return codes;
}

std::vector<RGB> rampColors(int bits, uint8_t seed)
{
    std::vector<RGB> colors;
    for (int i = 0; i < 1 << bits; ++i)
        colors.push_back({uint8_t(i * 7 + seed), uint8_t(255 - i), uint8_t(i * 13 + 5 + seed)});
    return colors;
}

namespace {

int appendBytes(GifFileType* gif, const GifByteType* bytes, int count)
{
    auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
    out->insert(out->end(), bytes, bytes + count);
    return count;
}

int bitsFor(size_t colors)
{
    int bits = 1;
    while ((size_t(1) << bits) < colors) ++bits;
    return bits;
}

ColorMapObject* mapOf(const std::vector<RGB>& colors)
{
    if (colors.empty()) return nullptr;
    // giflib accepts only powers of two as table sizes, so five colours get a table of 8. The
    // caller frees the map.
    ColorMapObject* map = GifMakeMapObject(1 << bitsFor(colors.size()), nullptr);
    for (size_t i = 0; i < colors.size(); ++i) map->Colors[i] = {colors[i].r, colors[i].g, colors[i].b};
    return map;
}

void putImage(GifFileType* gif, const GiflibImage& image)
{
    if (!image.comment.empty()) EGifPutComment(gif, image.comment.c_str());
    if (image.transparentIndex >= 0) {
        GraphicsControlBlock control{image.disposal, false, 10, image.transparentIndex};
        GifByteType block[4];
        EGifGCBToExtension(&control, block);
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, block);
    }
    ColorMapObject* local = mapOf(image.localColors);
    EGifPutImageDesc(gif, image.left, image.top, image.width, image.height, image.interlaced, local);
    // giflib keeps its own copy of the map, and freeing a null one does nothing.
    GifFreeMapObject(local);
    // giflib writes the rows in the order given: interlaced order is the caller's.
    std::vector<int> order;
    // Five interlaced rows go out in the order 0, 4, 2, 1, 3.
    for (int pass = 0; pass < (image.interlaced ? 4 : 1); ++pass) {
        static const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
        for (int y = image.interlaced ? start[pass] : 0; y < image.height; y += image.interlaced ? step[pass] : 1)
            order.push_back(y);
    }
    for (int y : order)
        EGifPutLine(gif, const_cast<GifPixelType*>(image.pixels.data() + size_t(y) * size_t(image.width)),
                    image.width);
}

} // namespace

std::vector<uint8_t> encodeWithGiflib(int screenWidth, int screenHeight, const std::vector<RGB>& globalColors,
                                      const std::vector<GiflibImage>& images, bool withApplicationBlock)
{
    std::vector<uint8_t> out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, appendBytes, &error);
    // This must come before EGifPutScreenDesc, which writes the version into the header.
    EGifSetGifVersion(gif, true);
    ColorMapObject* global = mapOf(globalColors);
    EGifPutScreenDesc(gif, screenWidth, screenHeight, global ? global->BitsPerPixel : 1, 0, global);
    GifFreeMapObject(global);
    if (withApplicationBlock) {
        const GifByteType loop[3] = {1, 0, 0};
        EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE);
        EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0");
        EGifPutExtensionBlock(gif, 3, loop);
        EGifPutExtensionTrailer(gif);
    }
    for (const GiflibImage& image : images) putImage(gif, image);
    // Closing writes the trailer and releases the handle, so out is complete only after this call.
    EGifCloseFile(gif, &error);
    return out;
}

} // namespace vantle::test

#pragma once
// GIF files put together byte by byte, for the reader's tests and the
// fuzzer's seeds; and files made by giflib's encoder as a second source.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "giftesthelpers.h"

namespace vantle::test {

class GifBytes {
public:
    GifBytes& header(const std::string& sixLetters = "GIF89a");
    GifBytes& screen(uint16_t width, uint16_t height, uint8_t flags, uint8_t background = 0, uint8_t aspect = 0);
    GifBytes& colors(const std::vector<RGB>& entries);
    GifBytes& graphicControl(uint8_t flags, uint16_t delay = 0, uint8_t transparentIndex = 0);
    GifBytes& comment(const std::vector<std::string>& blocks);
    GifBytes& application(const std::string& identifierAndCode, const std::vector<std::string>& blocks);
    GifBytes& plainText(const std::vector<std::string>& blocks);
    GifBytes& descriptor(uint16_t left, uint16_t top, uint16_t width, uint16_t height, uint8_t flags = 0);
    // The code size byte, the data in sub-blocks of 255 and the terminator.
    GifBytes& data(uint8_t minCodeSize, const std::vector<uint8_t>& lzw);
    GifBytes& subBlocks(const std::vector<std::string>& blocks);
    GifBytes& byte(uint8_t value);
    GifBytes& trailer() { return byte(0x3B); }
    // A whole image of literal codes, without a local table.
    GifBytes& image(uint16_t width, uint16_t height, uint8_t minCodeSize, const std::vector<uint8_t>& pixels,
                    uint8_t flags = 0);

    std::vector<uint8_t> bytes;
};

// The pixels as literal codes only, with a clear code first, whenever the
// dictionary fills, and the end code last: a stream every decoder reads.
std::vector<std::pair<int, int>> literalCodes(const std::vector<uint8_t>& pixels, int minCodeSize);
std::vector<uint8_t> literalData(const std::vector<uint8_t>& pixels, int minCodeSize);

// Plain greedy LZW with one clear code first and none after it: once the
// dictionary is full it stops growing and the codes go on at 12 bits. The data
// closes with the end code, or with a clear code and then the end code.
enum class LzwClose { End, ClearThenEnd };
std::vector<std::pair<int, int>> neverClearingCodes(const std::vector<uint8_t>& pixels, int minCodeSize,
                                                    LzwClose close = LzwClose::End);

// 2^bits colours of a ramp that tells the entries apart.
std::vector<RGB> rampColors(int bits, uint8_t seed = 0);

struct GiflibImage {
    int left = 0, top = 0, width = 0, height = 0;
    bool interlaced = false;
    std::vector<RGB> localColors;  // none when empty
    std::vector<uint8_t> pixels;   // rows top to bottom
    int transparentIndex = -1;     // a graphic control block before the image when 0 or more
    int disposal = 0;
    std::string comment;           // a comment block before the image when not empty
};

// A file by giflib's encoder; 89a with the blocks asked for.
std::vector<uint8_t> encodeWithGiflib(int screenWidth, int screenHeight, const std::vector<RGB>& globalColors,
                                      const std::vector<GiflibImage>& images, bool withApplicationBlock = false);

} // namespace vantle::test

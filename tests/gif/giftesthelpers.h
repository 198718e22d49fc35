#pragma once
// Test fixtures for the GIF code: recorders for the progress and notice
// handlers, an independent reader of LZW codes, and giflib as the
// independent decoder of whole files.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gif/bytearrays.h"
#include "gif/bytebuffer.h"
#include "gif/notice.h"
#include "gif/progress.h"

namespace vantle::test {

// Collects every report while it lives.
class ProgressRecorder {
public:
    ProgressRecorder();
    ~ProgressRecorder();
    std::vector<float> values;

private:
    TProgressCallback saved_;
};

class NoticeRecorder {
public:
    NoticeRecorder();
    ~NoticeRecorder();
    std::vector<std::string> messages;

private:
    TNoticeHandler saved_;
};

std::vector<uint8_t> bytesOf(const TByteBuffer& buffer);
std::vector<int> chunkSizes(const TByteBuffer& buffer);

struct Code {
    int code;
    int width;
    int pixels;  // length of the code's string; 0 for clear and end codes
    bool operator==(const Code&) const = default;
};

// Reads codes by the rules of the GIF standard: widths grow as a decoder's
// table grows, up to 12 bits; stops after the end code.
std::vector<Code> readCodes(const std::vector<uint8_t>& bytes, int minCodeSize);
// Codes of the given widths, least significant bit first.
std::vector<uint8_t> packCodes(const std::vector<std::pair<int, int>>& codesAndWidths);

std::unique_ptr<TByteArray2D> matrixOf(int columns, int rows, const std::vector<uint8_t>& values);
std::unique_ptr<TBigByteArray> arrayOf(const std::vector<uint8_t>& values);

struct RGB {
    uint8_t r, g, b;
    bool operator==(const RGB&) const = default;
};

struct DecodedImage {
    int left, top, width, height;
    bool interlaced;
    std::vector<RGB> localColors;  // empty without a local table
    std::vector<uint8_t> pixels;   // rows top to bottom, de-interlaced
};

struct DecodedGif {
    int screenWidth, screenHeight;
    std::vector<RGB> globalColors;
    std::vector<DecodedImage> images;
};

// Fails the current test (and returns an empty result) when giflib rejects the file.
DecodedGif decodeWithGiflib(const std::vector<uint8_t>& file);

std::vector<uint8_t> readFile(const std::string& fileName);
void writeFile(const std::string& fileName, const std::vector<uint8_t>& bytes);

} // namespace vantle::test

/*
 * Lets the GIF tests watch the library at work and check its output by other means. Recorders take
 * over the progress and notice handlers for as long as they live, and chunked buffers are
 * flattened into vectors that compare easily. Encoded data is judged in two ways: readCodes walks
 * a raw LZW stream code by code, while decodeWithGiflib runs a whole file through giflib from
 * memory and copies the result out.
 */
#include "giftesthelpers.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include <gif_lib.h>
#include <gtest/gtest.h>

namespace vantle::test {

// The installed handler holds a pointer to this object, so the recorder must stay where it was
// built. Recorders that overlap must end in reverse order, or an outdated handler is put back.
ProgressRecorder::ProgressRecorder() : saved_(ProgressCallback)
{
    ProgressCallback = [this](float f) { values.push_back(f); };
}

ProgressRecorder::~ProgressRecorder() { ProgressCallback = saved_; }

NoticeRecorder::NoticeRecorder() : saved_(ShowNotice)
{
    ShowNotice = [this](const std::string& m) { messages.push_back(m); };
}

NoticeRecorder::~NoticeRecorder() { ShowNotice = saved_; }

std::vector<uint8_t> bytesOf(const TByteBuffer& buffer)
{
    std::vector<uint8_t> bytes;
    for (int n = 1; n <= buffer.ChunkCount(); ++n) {
        const std::string& chunk = buffer.GetChunk(n);
        bytes.insert(bytes.end(), chunk.begin(), chunk.end());
    }
    return bytes;
}

std::vector<int> chunkSizes(const TByteBuffer& buffer)
{
    std::vector<int> sizes;
    for (int n = 1; n <= buffer.ChunkCount(); ++n) sizes.push_back(int(buffer.GetChunk(n).size()));
    return sizes;
}

// Tracks the lengths of the strings, not the strings themselves. With minCodeSize 2, clear is 4,
// end is 5 and the first new entry is 6. The first code after a clear adds no entry, the next two
// add 6 and 7, next becomes 8, and the code after that is read with 4 bits.
std::vector<Code> readCodes(const std::vector<uint8_t>& bytes, int minCodeSize)
{
    const int clear = 1 << minCodeSize;
    const int end = clear + 1;
    std::vector<Code> codes;
    std::vector<int> length(4096, 0);
    int width = minCodeSize + 1;
    int next = clear + 2;
    int previous = -1;
    size_t bit = 0;
    auto lengthOf = [&](int code) { return code < clear ? 1 : length[size_t(code)]; };
    while (bit + size_t(width) <= bytes.size() * 8) {
        int code = 0;
        for (int k = 0; k < width; ++k, ++bit)
            code |= ((bytes[bit / 8] >> (bit % 8)) & 1) << k;
        if (code == clear) {
            codes.push_back({code, width, 0});
            width = minCodeSize + 1;
            next = clear + 2;
            previous = -1;
            continue;
        }
        if (code == end) {
            codes.push_back({code, width, 0});
            break;
        }
        // The entry is added before the length of code is looked up, because code may be that very
        // entry: after a first code 1, code 6 stands for two pixels.
        if (previous >= 0 && next < 4096) length[size_t(next++)] = lengthOf(previous) + 1;
        codes.push_back({code, width, lengthOf(code)});
        previous = code;
        if (next == (1 << width) && width < 12) ++width;
    }
    return codes;
}

std::vector<uint8_t> packCodes(const std::vector<std::pair<int, int>>& codesAndWidths)
{
    std::vector<uint8_t> bytes;
    size_t bit = 0;
    for (const auto& [code, width] : codesAndWidths)
        for (int k = 0; k < width; ++k, ++bit) {
            // Codes 4, 1 and 5 with widths 3, 3 and 4 give 0x4C, 0x01: the 5 is split, and its low
            // two bits end the first byte.
            if (bit % 8 == 0) bytes.push_back(0);
            bytes.back() |= uint8_t(((code >> k) & 1) << (bit % 8));
        }
    return bytes;
}

std::unique_ptr<TByteArray2D> matrixOf(int columns, int rows, const std::vector<uint8_t>& values)
{
    auto m = std::make_unique<TByteArray2D>(columns, rows);
    // The copy takes its length from values, so values must not be longer than the matrix.
    if (!values.empty()) std::memcpy(m->Bytes().Data(), values.data(), values.size());
    return m;
}

std::unique_ptr<TBigByteArray> arrayOf(const std::vector<uint8_t>& values)
{
    auto a = std::make_unique<TBigByteArray>(int32_t(values.size()));
    if (!values.empty()) std::memcpy(a->Data(), values.data(), values.size());
    return a;
}

namespace {

struct Source {
    const std::vector<uint8_t>* bytes;
    // Stays at or below the size of bytes, so the subtraction in readSource cannot wrap.
    size_t position = 0;
};

int readSource(GifFileType* gif, GifByteType* buffer, int count)
{
    auto* source = static_cast<Source*>(gif->UserData);
    const size_t n = std::min(size_t(count), source->bytes->size() - source->position);
    std::memcpy(buffer, source->bytes->data() + source->position, n);
    source->position += n;
    return int(n);
}

std::vector<RGB> colorsOf(const ColorMapObject* map)
{
    std::vector<RGB> colors;
    if (!map) return colors;
    for (int i = 0; i < map->ColorCount; ++i)
        colors.push_back({map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue});
    return colors;
}

} // namespace

DecodedGif decodeWithGiflib(const std::vector<uint8_t>& file)
{
    Source source{&file};
    int error = 0;
    GifFileType* gif = DGifOpen(&source, readSource, &error);
    if (!gif) {
        ADD_FAILURE() << "giflib cannot open the file: " << GifErrorString(error);
        return {};
    }
    DecodedGif decoded{};
    if (DGifSlurp(gif) != GIF_OK) {
        ADD_FAILURE() << "giflib cannot decode the file: " << GifErrorString(gif->Error);
        DGifCloseFile(gif, &error);
        return {};
    }
    decoded.screenWidth = gif->SWidth;
    decoded.screenHeight = gif->SHeight;
    decoded.globalColors = colorsOf(gif->SColorMap);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& s = gif->SavedImages[i];
        const GifImageDesc& d = s.ImageDesc;
        DecodedImage image{d.Left, d.Top, d.Width, d.Height, bool(d.Interlace), colorsOf(d.ColorMap), {}};
        // The pixels are copied because DGifCloseFile frees the raster.
        image.pixels.assign(s.RasterBits, s.RasterBits + size_t(d.Width) * size_t(d.Height));
        decoded.images.push_back(std::move(image));
    }
    DGifCloseFile(gif, &error);
    return decoded;
}

std::vector<uint8_t> readFile(const std::string& fileName)
{
    // A file that cannot be opened gives an empty vector, the same as an empty file.
    std::ifstream in(fileName, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::string& fileName, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(fileName, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

} // namespace vantle::test

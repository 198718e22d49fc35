// Writes the seed corpus of the GIF fuzz target into the folder given: the
// kinds of file the reader's tests use, giflib's files and the writer's.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>

#include "gif/gifmodel.h"
#include "gifbuilder.h"
#include "platform/memorystream.h"

using namespace vantle;
using vantle::test::GifBytes;
using vantle::test::GiflibImage;
using vantle::test::rampColors;

namespace {

// Taking the raw generator output modulo the colour count, without a library distribution, gives
// the same bytes with every standard library, so the corpus is reproducible. The count must lie
// between 1 and 256 for the values to fit a byte.
std::vector<uint8_t> noise(size_t n, int colors, unsigned seed)
{
    std::mt19937 rng(seed);
    std::vector<uint8_t> p(n);
    for (auto& v : p) v = uint8_t(rng() % unsigned(colors));
    return p;
}

// Makes a file with the program's own writer instead of GifBytes. The width doubles as the noise
// seed, so seeds of different width get different pixels.
std::vector<uint8_t> written(int width, int height, int colors, bool interlaced)
{
    TGifFile f;
    f.GlobalColorTable->Count = colors;
    RaiseBitsToFit(colors, f.GlobalTableBits);
    auto image = std::make_unique<TGifSubImage>(uint16_t(colors), &f);
    image->Width = uint16_t(width);
    image->Height = uint16_t(height);
    image->Interlaced = interlaced;
    image->Pixels = vantle::test::matrixOf(width, height, noise(size_t(width * height), colors, unsigned(width)));
    // The file takes over the image, which was built with a pointer to that same file, so both end
    // together.
    f.SubImages.push_back(std::move(image));
    MemoryStream stream;
    f.SaveToStream(stream);
    // The bytes are copied out because the stream's buffer goes away with the stream.
    return {stream.data(), stream.data() + stream.size()};
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds()
{
    std::vector<std::pair<std::string, std::vector<uint8_t>>> s;
    for (int bits = 1; bits <= 8; ++bits) {
        // GIF allows no code size below 2, so one-bit pictures use 2 as well, while their pixels
        // stay at 0 and 1.
        const int size = bits == 1 ? 2 : bits;
        GifBytes b;
        // The low three bits hold the table size less one: 3 bits give 0x82 and a table of 8
        // colours.
        b.header("GIF87a").screen(9, 7, uint8_t(0x80 | (bits - 1))).colors(rampColors(bits));
        b.image(9, 7, uint8_t(size), noise(63, 1 << bits, unsigned(bits))).trailer();
        s.push_back({"literal-" + std::to_string(bits), b.bytes});
    }
    GifBytes ext;
    ext.header("GIF89a").screen(4, 4, 0x81).colors(rampColors(2));
    // The explicit length keeps the two zero bytes, at which a plain C string would end.
    ext.application("NETSCAPE2.0", {std::string("\x01\x00\x00", 3)}).comment({"seed", "comment"});
    ext.plainText({"text"}).graphicControl(0x09, 5, 1);
    // The 3 by 3 image at (1, 1) just fits the 4 by 4 screen and brings its own table of 4
    // colours.
    ext.descriptor(1, 1, 3, 3, 0x81).colors(rampColors(2, 40)).data(2, vantle::test::literalData(noise(9, 4, 3), 2));
    ext.image(4, 4, 2, noise(16, 4, 4), 0x40).comment({"end"}).trailer();
    s.push_back({"extensions", ext.bytes});
    GifBytes quiet;
    // No colour table at all, and a zero byte stands where the trailer would be.
    quiet.header("GIF89a").screen(2, 2, 0x00).image(2, 2, 2, {1, 0, 0, 1}).byte(0x00);
    s.push_back({"quiet-end", quiet.bytes});
    s.push_back({"written-noise", written(40, 30, 256, false)});
    s.push_back({"written-interlaced", written(33, 21, 16, true)});
    s.push_back({"written-two-colours", written(200, 3, 2, false)});
    // Enough codes to fill the dictionary, once followed by a clear code and
    // once by the end code.
    s.push_back({"written-full-dictionary", written(120, 100, 256, false)});
    GifBytes full;
    full.header("GIF89a").screen(60, 70, 0x87).colors(rampColors(8)).descriptor(0, 0, 60, 70);
    auto codes = vantle::test::literalCodes(noise(4100, 256, 11), 8);
    // 256 is the clear code for 8-bit data. The first one stays and later ones go, so the
    // dictionary is never reset: 4100 literals try to add 4099 entries, but only 4096 - 258 = 3838
    // are free. The 4100 pixels also fall short of the 60 * 70 = 4200 declared.
    codes.erase(std::remove_if(codes.begin() + 1, codes.end(), [](auto c) { return c.first == 256; }), codes.end());
    full.data(8, vantle::test::packCodes(codes)).trailer();
    s.push_back({"overflow", full.bytes});
    // The second image lies inside the first and has its own table of 8 colours, which matches the
    // range of its noise.
    s.push_back({"giflib", encodeWithGiflib(30, 20, rampColors(4),
                                            {{0, 0, 30, 20, true, {}, noise(600, 16, 9), 3, 2, "giflib"},
                                             {5, 5, 10, 8, false, rampColors(3, 7), noise(80, 8, 10), -1, 0, ""}},
                                            true)});
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    // Missing parent folders are made too, and a folder that already exists is no error.
    std::filesystem::create_directories(argv[1]);
    for (const auto& [name, bytes] : seeds())
        vantle::test::writeFile((std::filesystem::path(argv[1]) / (name + ".gif")).string(), bytes);
    return 0;
}

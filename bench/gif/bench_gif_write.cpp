// Our GIF writer against giflib's encoder on the pictures of pictures.h.
// Prints the best of several runs of each.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>

#include <gif_lib.h>

#include "gif/gifmodel.h"
#include "gif/indexedcolor.h"
#include "gif/lzwencoder.h"
#include "pictures.h"
#include "platform/memorystream.h"

using namespace vantle;
using vantle::bench::IndexedPicture;

namespace {

// Every figure here comes from this many runs, so the whole benchmark's time grows with it.
constexpr int kRuns = 15;

double milliseconds(const std::function<void()>& run)
{
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double bestMilliseconds(const std::function<void()>& run)
{
    double best = 1e300;
    for (int k = 0; k < kRuns; ++k) best = std::min(best, milliseconds(run));
    return best;
}

// The best of each, run in turns so that load from elsewhere hits both alike.
std::pair<double, double> bestOfEach(const std::function<void()>& a, const std::function<void()>& b)
{
    double bestA = 1e300, bestB = 1e300;
    for (int k = 0; k < kRuns; ++k) {
        bestA = std::min(bestA, milliseconds(a));
        bestB = std::min(bestB, milliseconds(b));
    }
    return {bestA, bestB};
}

// The write callback for giflib, which passes the vector in UserData. Returning the full count
// reports success; giflib takes any other number as a failed write.
int writeToVector(GifFileType* gif, const GifByteType* bytes, int count)
{
    auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
    out->insert(out->end(), bytes, bytes + count);
    return count;
}

// The smallest table that holds the colours, with at least 1 bit: 2 colours need 1 bit, 3 or 4
// need 2, and 5 need 3.
int tableBits(size_t colors)
{
    int bits = 1;
    while ((size_t(1) << bits) < colors) ++bits;
    return bits;
}

std::vector<uint8_t> giflibEncode(const IndexedPicture& p)
{
    std::vector<uint8_t> out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, writeToVector, &error);
    const int bits = tableBits(p.colors.size());
    // giflib accepts only powers of two as a map size, so the map can have more entries than the
    // picture has colours.
    ColorMapObject* map = GifMakeMapObject(1 << bits, nullptr);
    // The lowest byte of a colour is red, then come green and blue.
    for (size_t i = 0; i < p.colors.size(); ++i)
        map->Colors[i] = {uint8_t(p.colors[i]), uint8_t(p.colors[i] >> 8), uint8_t(p.colors[i] >> 16)};
    // giflib wants this order: screen, image, then exactly height lines from the top, then the
    // close that ends the file.
    EGifPutScreenDesc(gif, p.width, p.height, bits, 0, map);
    EGifPutImageDesc(gif, 0, 0, p.width, p.height, false, nullptr);
    for (int y = 0; y < p.height; ++y)
        EGifPutLine(gif, const_cast<GifPixelType*>(p.indices.data() + size_t(y) * size_t(p.width)), p.width);
    // Closing frees the file object but not our map, of which giflib made its own copy, so the map
    // is freed separately.
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return out;
}

std::vector<uint8_t> oursSave(const Bitmap& bitmap)
{
    // The model takes ownership of a bitmap, so it gets a copy. That copy is part of the time
    // measured for our side.
    TGifFile f;
    f.AddBitmap(std::make_unique<Bitmap>(bitmap));
    MemoryStream stream;
    f.SaveToStream(stream);
    return {stream.data(), stream.data() + stream.size()};
}

void compare(const char* name, const IndexedPicture& p)
{
    const Bitmap bitmap = vantle::bench::deviceBitmap(p);
    std::vector<uint8_t> ours, theirs;
    const auto [oursMs, giflibMs] = bestOfEach([&] { ours = oursSave(bitmap); }, [&] { theirs = giflibEncode(p); });

    // Each conversion works on its own copy, which leaves the original for the other runs. The
    // copying is therefore included in the conversion time.
    Bitmap copy = bitmap;
    const TIndexedPicture indexed = ConvertBitmap(copy);
    const double convertMs = bestMilliseconds([&] {
        Bitmap again = bitmap;
        ConvertBitmap(again);
    });
    // Put into a stream once, outside the timing, so that the LZW figure covers the encoding
    // alone.
    const auto stream = SerializePixels(*indexed.Pixels, false);
    TGifFile model;
    // Needed only for the minimum code size that belongs to this number of colours.
    TGifSubImage image(uint16_t(indexed.ColorTable->Count), &model);
    const double encodeMs = bestMilliseconds([&] { EncodePixels(*stream, image.MinCodeSize); });

    std::printf("%s (%d x %d, %zu colours)\n", name, p.width, p.height, p.colors.size());
    std::printf("  ours   save  %8.2f ms  %9zu bytes   (conversion %.2f ms, LZW %.2f ms)\n", oursMs, ours.size(),
                convertMs, encodeMs);
    // The sizes are shown side by side and not compared, as two encoders may write different bytes
    // for the same picture.
    std::printf("  giflib       %8.2f ms  %9zu bytes\n", giflibMs, theirs.size());
    std::printf("  giflib / ours  %.2f  (above 1: ours is faster)\n", giflibMs / oursMs);
}

} // namespace

int main()
{
    compare("wafer map", vantle::bench::waferMapPicture());
    compare("noise", vantle::bench::noisePicture());
    return 0;
}

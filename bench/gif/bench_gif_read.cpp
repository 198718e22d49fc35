// Our GIF reader against giflib's DGifSlurp on the writer's benchmark
// pictures and a 2000 x 2000 interlaced one. Prints the best of several runs.
#include <cstdio>
#include <cstring>

#include <gif_lib.h>

#include "gif/gifbitmap.h"
#include "gif/gifmodel.h"
#include "pictures.h"
#include "platform/memorystream.h"
#include "timing.h"

using namespace vantle;
using vantle::bench::bestMilliseconds;
using vantle::bench::bestOfEach;
using vantle::bench::IndexedPicture;

namespace {

MemoryStream streamOf(TGifFile& f)
{
    MemoryStream stream;
    f.SaveToStream(stream);
    return stream;
}

// As Save Plot writes it: a device bitmap through conversion and encoding.
MemoryStream savedPlot(const IndexedPicture& p)
{
    // Our own writer makes the file that both readers get, so they decode the same bytes.
    TGifFile f;
    f.AddBitmap(std::make_unique<Bitmap>(vantle::bench::deviceBitmap(p)));
    return streamOf(f);
}

MemoryStream savedInterlaced(const IndexedPicture& p)
{
    // Builds the model by hand, because interlacing is set on the sub-image. The table has 4
    // entries, so each index in the picture must be below 4. Its colours are left alone, since
    // compare() looks only at indices.
    TGifFile f;
    f.GlobalColorTable = std::make_unique<TColorTable>(uint16_t(4));
    RaiseBitsToFit(4, f.GlobalTableBits);
    f.ScreenWidth = uint16_t(p.width);
    f.ScreenHeight = uint16_t(p.height);
    auto image = std::make_unique<TGifSubImage>(uint16_t(4), &f);
    image->Width = uint16_t(p.width);
    image->Height = uint16_t(p.height);
    image->Interlaced = true;
    image->Pixels = std::make_unique<TByteArray2D>(p.width, p.height);
    // One copy for the whole picture, which relies on both sides holding their rows one after
    // another, width bytes each, without padding.
    std::memcpy(image->Pixels->Bytes().Data(), p.indices.data(), p.indices.size());
    f.SubImages.push_back(std::move(image));
    return streamOf(f);
}

// Borrows the stream and keeps a position of its own, so each decode starts at byte 0 without
// moving the stream's position. The stream must outlive the decode.
struct Source {
    const MemoryStream* stream;
    int64_t position = 0;
};

// The read callback for giflib, which carries the Source in UserData. Near the end it returns less
// than was asked: with 10 bytes left, a request for 256 gives 10 and the next gives 0.
int readSource(GifFileType* gif, GifByteType* buffer, int count)
{
    auto* source = static_cast<Source*>(gif->UserData);
    const int64_t n = std::min<int64_t>(count, source->stream->size() - source->position);
    std::memcpy(buffer, source->stream->data() + source->position, size_t(n));
    source->position += n;
    return int(n);
}

// Returns an empty vector if opening or decoding fails, or if the file holds no image.
std::vector<uint8_t> giflibDecode(const MemoryStream& file)
{
    Source source{&file};
    int error = 0;
    GifFileType* gif = DGifOpen(&source, readSource, &error);
    std::vector<uint8_t> pixels;
    if (gif && DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0) {
        const SavedImage& s = gif->SavedImages[0];
        // The pixels are copied out here because closing the file frees the saved images.
        pixels.assign(s.RasterBits, s.RasterBits + size_t(s.ImageDesc.Width) * size_t(s.ImageDesc.Height));
    }
    if (gif) DGifCloseFile(gif, &error);
    return pixels;
}

std::vector<uint8_t> oursDecode(MemoryStream& file)
{
    TGifFile f;
    f.LoadFromStream(file);
    // Sub-images are numbered from 1. The pixels are copied into a vector as in giflibDecode(), so
    // both sides pay for that copy.
    const TByteArray2D& m = *f.GetSubImage(1).Pixels;
    return {m.Bytes().Data(), m.Bytes().Data() + size_t(m.Columns()) * size_t(m.Rows())};
}

void compare(const char* name, const IndexedPicture& p, MemoryStream file)
{
    std::vector<uint8_t> ours, theirs;
    const auto [oursMs, giflibMs] = bestOfEach([&] { ours = oursDecode(file); }, [&] { theirs = giflibDecode(file); });
    const double bitmapMs = bestMilliseconds([&] {
        TGifBitmap bitmap;
        bitmap.LoadFromStream(file);
    });
    // Two failed decodes would both be empty and so equal, hence the extra test that ours has
    // pixels.
    std::printf("%s (%d x %d, %lld bytes)%s\n", name, p.width, p.height, static_cast<long long>(file.size()),
                ours == theirs && !ours.empty() ? "" : "  PIXELS DIFFER");
    std::printf("  ours   read  %8.2f ms   (as a picture, with the BMP and its loading: %.2f ms)\n", oursMs, bitmapMs);
    std::printf("  giflib slurp %8.2f ms\n", giflibMs);
    // With 12 ms for giflib and 8 ms for ours this prints 1.50.
    std::printf("  giflib / ours  %.2f  (above 1: ours is faster)\n", giflibMs / oursMs);
}

} // namespace

int main()
{
    const IndexedPicture wafer = vantle::bench::waferMapPicture();
    const IndexedPicture noise = vantle::bench::noisePicture();
    compare("wafer map", wafer, savedPlot(wafer));
    compare("noise", noise, savedPlot(noise));
    // Only the row order in the file differs from the first case, and the decoded pixels must
    // still come out in picture order.
    compare("wafer map, interlaced", wafer, savedInterlaced(wafer));
    return 0;
}

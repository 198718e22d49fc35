// libFuzzer target: any bytes given to the GIF picture format end in a
// picture or in one of the program's errors, never in a crash, a hang or an
// access out of bounds. Built by scripts/fuzz-gif.sh only.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "gif/gifbitmap.h"
#include "platform/memorystream.h"

namespace {

// Bigger pictures are legal, but their matrices of up to 2 GB (and the
// sanitizer's shadow of them) slow the fuzzer to a crawl, while the code
// that reads them is the same.
constexpr int64_t kMaxPixels = 4'000'000;

// The largest image the file declares, found by walking its blocks roughly
// as the reader does.
int64_t largestImage(const uint8_t* d, size_t n)
{
    if (n < 13) return 0;
    size_t p = 13;
    if (d[10] & 0x80) p += size_t(3) << ((d[10] & 7) + 1);
    auto skipSubBlocks = [&] {
        while (p < n && d[p] != 0) p += size_t(d[p]) + 1;
        ++p;
    };
    int64_t largest = 0;
    while (p < n) {
        const uint8_t block = d[p++];
        if (block == 0x21 && p < n) {
            const uint8_t label = d[p++];
            if (label == 0xF9) {
                p += 6;
                continue;
            }
            p += label == 0x01 ? 13 : label == 0xFF ? 12 : 0;
            skipSubBlocks();
        } else if (block == 0x2C && p + 9 <= n) {
            const int64_t width = d[p + 4] | d[p + 5] << 8, height = d[p + 6] | d[p + 7] << 8;
            largest = std::max(largest, width * height);
            const uint8_t flags = d[p + 8];
            p += 9;
            if (flags & 0x80) p += size_t(3) << ((flags & 7) + 1);
            ++p;
            skipSubBlocks();
        } else {
            break;
        }
    }
    return largest;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (largestImage(data, size) > kMaxPixels) return 0;
    vantle::MemoryStream stream;
    stream.write(data, int64_t(size));
    vantle::TGifBitmap bitmap;
    try {
        bitmap.LoadFromStream(stream);
    } catch (const vantle::Exception&) {
        // The errors of the reader, the decoder, the containers and the loader.
    }
    return 0;
}

// libFuzzer target: any bytes given to the GIF picture format end in a
// picture or in one of the program's errors, never in a crash, a hang or an
// access out of bounds. Built by scripts/fuzz-gif.sh only.
#include <cstddef>
#include <cstdint>

#include "gif/gifbitmap.h"
#include "platform/memorystream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vantle::MemoryStream stream;
    stream.write(data, int64_t(size));
    vantle::TGifBitmap bitmap;
    try {
        bitmap.LoadFromStream(stream);
    } catch (const vantle::Exception&) {
        // The errors of the reader, the decoder and the containers.
    }
    return 0;
}

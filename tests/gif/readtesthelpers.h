#pragma once
// Small helpers of the reading tests: GIF bytes as a stream, read into a
// file, and what came out.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gif/gifmodel.h"
#include "platform/memorystream.h"
#include "tests/support/messageof.h"

namespace vantle::test {

// Positioned at its end, as after writing.
inline MemoryStream streamOf(const std::vector<uint8_t>& bytes)
{
    MemoryStream stream;
    stream.write(bytes.data(), int64_t(bytes.size()));
    return stream;
}

inline std::unique_ptr<TGifFile> readGif(Stream& stream)
{
    auto file = std::make_unique<TGifFile>();
    file->LoadFromStream(stream);
    return file;
}

inline std::unique_ptr<TGifFile> readGif(const std::vector<uint8_t>& bytes)
{
    MemoryStream stream = streamOf(bytes);
    return readGif(stream);
}

// Rows top to bottom.
inline std::vector<uint8_t> pixelsOf(const TGifSubImage& image)
{
    const uint8_t* p = image.Pixels->Bytes().Data();
    return {p, p + size_t(image.Width) * size_t(image.Height)};
}

} // namespace vantle::test

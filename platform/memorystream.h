#pragma once
// A growable stream held in memory.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/stream.h"

namespace vantle {

class MemoryStream : public Stream {
public:
    int64_t read(void* buffer, int64_t count) override;
    // Writing past the end grows the stream; a gap left by a position beyond
    // the end reads as zero bytes.
    void write(const void* buffer, int64_t count) override;
    int64_t position() const override { return position_; }
    void setPosition(int64_t position) override;
    int64_t size() const override { return int64_t(bytes_.size()); }

    void setSize(int64_t size);
    const uint8_t* data() const { return bytes_.data(); }
    // The whole content, whatever the position, in one piece (writeWholeFile).
    void saveToFile(const std::string& fileName) const;

private:
    void grow(int64_t size);
    std::vector<uint8_t> bytes_;
    int64_t position_ = 0;
};

} // namespace vantle

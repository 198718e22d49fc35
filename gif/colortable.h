#pragma once
// The palette of an indexed-colour picture, held twice: as the red-green-blue
// triples of a GIF colour table and as 32-bit colour values (red in bits 0-7,
// green 8-15, blue 16-23; bits 24-31 are kept and compared).
#include <cstdint>

#include "platform/checked.h"

namespace vantle {

struct TColorEntry {
    uint8_t Red;
    uint8_t Green;
    uint8_t Blue;
    bool operator==(const TColorEntry&) const = default;
};
static_assert(sizeof(TColorEntry) == 3, "entries are read and written as one block");

class TColorTable {
public:
    // Kind 0 and 2: black and white; 16: the standard colours; 256: a grey
    // ramp; any other: all black. Count becomes Kind in every case.
    explicit TColorTable(uint16_t kind);

    // Colours in use; entries beyond it keep what they hold.
    int32_t Count = 0;
    FixedArray<TColorEntry, 0, 255> Entries;
    FixedArray<uint32_t, 0, 255> Colors;

    // The highest index holding the colour, or -1.
    int32_t IndexOfColor(uint32_t color) const;
    // Up to the next GIF table size (2, 4, ..., 256); 0 or less, 2 and 256 or more stay.
    void RoundCountUp();
    void ColorsToEntries();
};

} // namespace vantle

/*
 * Fills and converts a palette held in two forms. A conversion gathers colours in Colors, then
 * rounds Count up, then copies to Entries, so that the padding entries are copied too; the
 * constructor presets Entries but not Colors.
 */
#include "gif/colortable.h"

#include "platform/standardcolors.h"

namespace vantle {

TColorTable::TColorTable(uint16_t kind)
{
    switch (kind) {
    case 0:
    case 2:
        Entries[1] = {255, 255, 255};
        break;
    case 16:
        for (int i = 0; i < 16; ++i) {
            const PaletteEntry& c = standardColors()[size_t(i)];
            Entries[i] = {c.red, c.green, c.blue};
        }
        break;
    case 256:
        for (int i = 0; i < 256; ++i) Entries[i] = {uint8_t(i), uint8_t(i), uint8_t(i)};
        break;
    default:
        break;
    }
    Count = kind;
}

int32_t TColorTable::IndexOfColor(uint32_t color) const
{
    for (int32_t i = Count - 1; i >= 0; --i)
        if (Colors[i] == color) return i;
    return -1;
}

void TColorTable::RoundCountUp()
{
    if (Count <= 0 || Count >= 256) return;
    int32_t size = 2;  // a GIF table has at least two entries
    while (size < Count) size *= 2;
    // 5 colours give 8, and 128 stays 128.
    Count = size;
}

void TColorTable::ColorsToEntries()
{
    for (int32_t i = 0; i < Count; ++i) {
        const uint32_t c = Colors[i];
        // 0x00FF8000 becomes red 0, green 0x80, blue 0xFF.
        Entries[i] = {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16)};
    }
}

} // namespace vantle

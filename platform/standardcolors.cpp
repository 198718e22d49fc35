/*
 * Returns one constant table by reference, so callers share it and may keep the reference.
 */
#include "platform/standardcolors.h"

namespace vantle {

const std::array<PaletteEntry, 16>& standardColors()
{
    // The order is the palette index: 7 is the darker grey, 8 the lighter one, 15 white.
    static const std::array<PaletteEntry, 16> colors = {{
        {0, 0, 0, 0},       {128, 0, 0, 0},   {0, 128, 0, 0},   {128, 128, 0, 0},
        {0, 0, 128, 0},     {128, 0, 128, 0}, {0, 128, 128, 0}, {128, 128, 128, 0},
        {192, 192, 192, 0}, {255, 0, 0, 0},   {0, 255, 0, 0},   {255, 255, 0, 0},
        {0, 0, 255, 0},     {255, 0, 255, 0}, {0, 255, 255, 0}, {255, 255, 255, 0},
    }};
    return colors;
}

} // namespace vantle

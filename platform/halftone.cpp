/*
 * Builds a fixed palette of 256 colours, a 6 by 6 by 6 cube followed by 40 greys, and finds a
 * close entry for a colour. A lookup compares just two candidates, the nearest cube colour and the
 * nearest grey, instead of searching the palette. The tables are built once, on first use.
 */
#include "platform/halftone.h"

#include <cstdlib>

namespace vantle {

namespace {

constexpr int kCubeLevels = 6;
constexpr int kCubeStep = 51;
constexpr int kCubeSize = kCubeLevels * kCubeLevels * kCubeLevels;
constexpr int kGreys = 256 - kCubeSize;

// Runs from 6 to 248, since the cube already has black and white.
uint8_t greyLevel(int k) { return uint8_t((k + 1) * 255 / (kGreys + 1)); }

std::array<PaletteEntry, 256> makeHalftonePalette()
{
    std::array<PaletteEntry, 256> palette{};
    for (int i = 0; i < kCubeSize; ++i)
        palette[i] = {uint8_t(i / 36 * kCubeStep), uint8_t(i / 6 % 6 * kCubeStep), uint8_t(i % 6 * kCubeStep), 0};
    for (int k = 0; k < kGreys; ++k) {
        const uint8_t g = greyLevel(k);
        palette[kCubeSize + k] = {g, g, g, 0};
    }
    return palette;
}

int squaredDistance(const PaletteEntry& e, int r, int g, int b)
{
    const int dr = e.red - r, dg = e.green - g, db = e.blue - b;
    return dr * dr + dg * dg + db * db;
}

// Adding half a step rounds to the nearest level: 25 gives 0, 26 gives 1 and 255 gives 5.
int nearestCubeLevel(int v) { return (v + kCubeStep / 2) / kCubeStep; }

// Of all greys (the cube's and the extra ones) the one nearest to a colour is
// the one nearest to the mean of its channels, so it depends on r + g + b only.
std::array<uint8_t, 766> makeGreyBySum(const std::array<PaletteEntry, 256>& palette)
{
    std::array<uint8_t, 766> bySum{};
    for (int sum = 0; sum < 766; ++sum) {
        int best = -1;
        for (int i = 0; i < 256; ++i) {
            const PaletteEntry& e = palette[i];
            if (e.red != e.green || e.green != e.blue) continue;
            // Comparing the sum with three times the grey avoids a rounded mean. On a tie the
            // lower index stays.
            if (best < 0 || std::abs(sum - 3 * e.red) < std::abs(sum - 3 * palette[best].red)) best = i;
        }
        bySum[sum] = uint8_t(best);
    }
    return bySum;
}

} // namespace

const std::array<PaletteEntry, 256>& halftonePalette()
{
    static const std::array<PaletteEntry, 256> palette = makeHalftonePalette();
    return palette;
}

uint8_t nearestHalftoneIndex(uint8_t red, uint8_t green, uint8_t blue)
{
    static const std::array<uint8_t, 766> greyBySum = makeGreyBySum(halftonePalette());
    const auto& palette = halftonePalette();
    const int cube = nearestCubeLevel(red) * 36 + nearestCubeLevel(green) * 6 + nearestCubeLevel(blue);
    const int grey = greyBySum[red + green + blue];
    // A tie goes to the cube. For 128, 128, 128 the cube offers 153 at distance 1875 and the greys
    // 130 at distance 12, so grey index 236 is returned.
    return uint8_t(squaredDistance(palette[grey], red, green, blue) < squaredDistance(palette[cube], red, green, blue)
                       ? grey : cube);
}

} // namespace vantle

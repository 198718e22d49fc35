#pragma once
// Benchmark pictures for the GIF writer and reader: a wafer map as the plot
// draws it and random colour noise, as palette + one index per pixel, with
// the device bitmap the program would save.
#include <cstdint>
#include <random>
#include <vector>

#include "platform/bitmap.h"

namespace vantle::bench {

struct IndexedPicture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> colors;  // colour values, red in the low byte
    std::vector<uint8_t> indices;  // rows top to bottom
};

// Grey background, a black usable circle, black grid lines and a blue square
// for every chip that lies wholly inside the circle.
inline IndexedPicture waferMapPicture(int size = 2000, int pitchX = 37, int pitchY = 53)
{
    enum : uint8_t { grey, black, blue };
    IndexedPicture p{size, size, {colorValue(192, 192, 192), colorValue(0, 0, 0), colorValue(0, 0, 255)}, {}};
    p.indices.assign(size_t(size) * size_t(size), grey);
    const double c = size / 2.0, r = size * 0.47;
    auto inside = [&](double x, double y) { return (x - c) * (x - c) + (y - c) * (y - c) <= r * r; };
    auto at = [&](int x, int y) -> uint8_t& { return p.indices[size_t(y) * size_t(size) + size_t(x)]; };
    for (int y0 = 0; y0 + pitchY < size; y0 += pitchY)
        for (int x0 = 0; x0 + pitchX < size; x0 += pitchX)
            if (inside(x0, y0) && inside(x0 + pitchX, y0) && inside(x0, y0 + pitchY) && inside(x0 + pitchX, y0 + pitchY))
                for (int y = y0 + 1; y < y0 + pitchY; ++y)
                    for (int x = x0 + 1; x < x0 + pitchX; ++x) at(x, y) = blue;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (x % pitchX == 0 || y % pitchY == 0) at(x, y) = black;
    for (int k = 0; k < 8 * size; ++k) {
        const double a = 2 * 3.14159265358979 * k / (8 * size);
        at(int(c + r * std::cos(a)), int(c + r * std::sin(a))) = black;
    }
    return p;
}

// Every pixel an independent random choice of `count` distinct colours.
inline IndexedPicture noisePicture(int width = 1000, int height = 1000, int count = 256, unsigned seed = 1)
{
    std::mt19937 rng(seed);
    IndexedPicture p{width, height, {}, {}};
    for (int i = 0; i < count; ++i) p.colors.push_back(colorValue(uint8_t(i), uint8_t(i * 37), uint8_t(255 - i)));
    p.indices.resize(size_t(width) * size_t(height));
    for (auto& v : p.indices) v = uint8_t(rng() % unsigned(count));
    return p;
}

// As the plot window's picture is saved: a device bitmap.
inline Bitmap deviceBitmap(const IndexedPicture& p)
{
    Bitmap b(p.width, p.height, pfDevice);
    for (int y = 0; y < p.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(b.scanLine(y));
        for (int x = 0; x < p.width; ++x) {
            const uint32_t c = p.colors[p.indices[size_t(y) * size_t(p.width) + size_t(x)]];
            line[x] = qRgb(int(c & 0xFF), int(c >> 8 & 0xFF), int(c >> 16 & 0xFF));
        }
    }
    return b;
}

} // namespace vantle::bench

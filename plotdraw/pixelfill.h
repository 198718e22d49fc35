#pragma once
// Fills rectangles of a 32-bit image by direct pixel access, each clipped to
// the image: far cheaper than a painter for the many small cells of a map.
#include <algorithm>
#include <cstdint>

#include <QImage>

namespace vantle {

class PixelFill {
public:
    explicit PixelFill(QImage& image) : image_(image), w_(image.width()), h_(image.height()) {}

    // left <= x < right, top <= y < bottom
    void fill(int32_t left, int32_t top, int32_t right, int32_t bottom, QRgb colour)
    {
        left = std::max(left, 0);
        top = std::max(top, 0);
        right = std::min(right, w_);
        bottom = std::min(bottom, h_);
        if (right <= left) return;
        for (int32_t y = top; y < bottom; ++y) {
            auto* row = reinterpret_cast<QRgb*>(image_.scanLine(y));
            std::fill(row + left, row + right, colour);
        }
    }

    // The same, only the pixels of diagonal stripes: where (x + y) mod period < width.
    void hatch(int32_t left, int32_t top, int32_t right, int32_t bottom, QRgb colour, int32_t period, int32_t width)
    {
        left = std::max(left, 0);
        top = std::max(top, 0);
        right = std::min(right, w_);
        bottom = std::min(bottom, h_);
        for (int32_t y = top; y < bottom; ++y) {
            auto* row = reinterpret_cast<QRgb*>(image_.scanLine(y));
            for (int32_t x = left; x < right; ++x)
                if ((x + y) % period < width) row[x] = colour;
        }
    }

private:
    QImage& image_;
    int32_t w_, h_;
};

} // namespace vantle

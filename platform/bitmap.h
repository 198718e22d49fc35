#pragma once
// A picture as the GIF conversion reads it: size, pixel format, a palette
// whose entries carry a flags byte, the bytes of each row and the colour of
// each pixel. QImage holds the pixels.
#include <cstdint>
#include <span>
#include <vector>

#include <QImage>

namespace vantle {

enum PixelFormat : int { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };

// A colour value: red in bits 0-7, green in 8-15, blue in 16-23.
inline constexpr uint32_t colorValue(uint8_t red, uint8_t green, uint8_t blue)
{
    return uint32_t(red) | uint32_t(green) << 8 | uint32_t(blue) << 16;
}

struct PaletteEntry {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t flags = 0;
    // The colour value with the flags byte in bits 24-31.
    constexpr uint32_t value() const { return colorValue(red, green, blue) | uint32_t(flags) << 24; }
    bool operator==(const PaletteEntry&) const = default;
};

class Bitmap {
public:
    // Every pixel index 0 or black. pf1bit starts with black and white, pf4bit
    // with the 16 standard colours, pf8bit with the halftone palette.
    Bitmap(int width, int height, PixelFormat format);
    // A picture captured from the screen: device-dependent, read pixel by pixel.
    static Bitmap fromScreen(const QImage& image);
    // The pixel format follows the image's layout; unknown layouts are pfCustom.
    static Bitmap fromImage(const QImage& image);

    int width() const { return width_; }
    int height() const { return height_; }
    PixelFormat pixelFormat() const { return format_; }
    // To pf8bit: palette pictures keep their indices; the others get the
    // halftone palette and each pixel its nearest colour. To pfDevice, pf15bit,
    // pf16bit, pf24bit, pf32bit: the colours are kept. Other targets raise.
    void setPixelFormat(PixelFormat format);

    // Empty for pictures without a palette (pfDevice, 15 to 32 bits, custom).
    std::span<const PaletteEntry> palette() const { return palette_; }
    void setPalette(std::vector<PaletteEntry> palette);

    // Row 0 at the top. pf1bit rows are packed, first pixel in the high bit;
    // pf4bit and pf8bit rows hold one palette index per byte.
    uint8_t* scanLine(int row);
    const uint8_t* scanLine(int row) const;

    // Colour values with 0 in bits 24-31; a palette index beyond the palette reads black.
    uint32_t pixel(int x, int y) const;
    void rowColors(int row, uint32_t* colors) const;
    // Pictures without a palette only.
    void setPixel(int x, int y, uint32_t color);
    // Palette pictures only.
    void setPixelIndex(int x, int y, uint8_t index);

    const QImage& image() const { return image_; }

private:
    Bitmap(const QImage& image, PixelFormat format);
    bool hasPaletteFormat() const { return format_ == pf1bit || format_ == pf4bit || format_ == pf8bit; }
    uint32_t paletteColor(int index) const;
    void checkPixel(int x, int y) const;
    void reduceToHalftone();

    QImage image_;
    PixelFormat format_;
    int width_;
    int height_;
    std::vector<PaletteEntry> palette_;
};

} // namespace vantle

/*
 * Holds a picture as a QImage together with a pixel format and a palette, and converts between
 * formats. The palette lives in two places: palette_ keeps the entries with their flags byte, the
 * image's colour table keeps the colours Qt uses, and setPalette writes both. Colour values have
 * red in the low byte while QRgb has blue there, so they pass through fromQRgb and toQRgb. A
 * reduction to 256 colours reads whole rows with rowColors and looks each colour up in the
 * halftone palette.
 */
#include "platform/bitmap.h"

#include <algorithm>

#include "platform/errors.h"
#include "platform/halftone.h"
#include "platform/standardcolors.h"

namespace vantle {

namespace {

QImage::Format qtFormat(PixelFormat format)
{
    switch (format) {
    case pf1bit: return QImage::Format_Mono;
    // Qt has no 4-bit layout, so these pixels take a byte each and only format_ tells them from
    // pf8bit.
    case pf4bit:
    case pf8bit: return QImage::Format_Indexed8;
    case pf15bit: return QImage::Format_RGB555;
    case pf16bit: return QImage::Format_RGB16;
    case pf24bit: return QImage::Format_RGB888;
    case pfDevice:
    case pf32bit: return QImage::Format_RGB32;
    case pfCustom: break;
    }
    return QImage::Format_RGBX64;
}

uint32_t fromQRgb(QRgb c) { return colorValue(uint8_t(qRed(c)), uint8_t(qGreen(c)), uint8_t(qBlue(c))); }
// Bits 24-31, where a palette entry has its flags, are dropped; qRgb makes the result opaque.
QRgb toQRgb(uint32_t v) { return qRgb(int(v & 0xFF), int(v >> 8 & 0xFF), int(v >> 16 & 0xFF)); }

std::vector<PaletteEntry> paletteOf(const QImage& image)
{
    std::vector<PaletteEntry> palette;
    for (QRgb c : image.colorTable())
        palette.push_back({uint8_t(qRed(c)), uint8_t(qGreen(c)), uint8_t(qBlue(c)), 0});
    return palette;
}

std::vector<PaletteEntry> initialPalette(PixelFormat format)
{
    const auto& standard = standardColors();
    const auto& halftone = halftonePalette();
    switch (format) {
    case pf1bit: return {standard.front(), standard.back()};
    case pf4bit: return {standard.begin(), standard.end()};
    case pf8bit: return {halftone.begin(), halftone.end()};
    default: return {};
    }
}

} // namespace

Bitmap::Bitmap(int width, int height, PixelFormat format)
    : Bitmap(QImage(std::max(width, 0), std::max(height, 0), qtFormat(format)), format)
{
    // A QImage with one side 0 is null and reports 0 by 0, so the size is stored again: 5 by 0
    // keeps its width of 5.
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    setPalette(initialPalette(format));
    image_.fill(0);
}

// Leaves palette_ empty, so a caller that passes a palette format has to follow with setPalette.
Bitmap::Bitmap(const QImage& image, PixelFormat format)
    : image_(image), format_(format), width_(image.width()), height_(image.height())
{
}

Bitmap Bitmap::fromScreen(const QImage& image)
{
    return Bitmap(image.convertToFormat(QImage::Format_RGB32), pfDevice);
}

Bitmap Bitmap::fromImage(const QImage& image)
{
    switch (image.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB: {
        // MonoLSB has the first pixel in the low bit; converting gives the high-bit order that
        // pf1bit rows promise.
        Bitmap b(image.convertToFormat(QImage::Format_Mono), pf1bit);
        b.setPalette(paletteOf(image));
        return b;
    }
    case QImage::Format_Indexed8: {
        Bitmap b(image, pf8bit);
        b.setPalette(paletteOf(image));
        return b;
    }
    case QImage::Format_RGB555: return Bitmap(image, pf15bit);
    case QImage::Format_RGB16: return Bitmap(image, pf16bit);
    case QImage::Format_RGB888: return Bitmap(image, pf24bit);
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32: return Bitmap(image.convertToFormat(QImage::Format_RGB32), pf32bit);
    default: return Bitmap(image, pfCustom);
    }
}

void Bitmap::setPalette(std::vector<PaletteEntry> palette)
{
    // The public constructor calls this for every format, so one without a palette is passed over
    // quietly rather than raising.
    if (!hasPaletteFormat()) return;
    const size_t capacity = format_ == pf1bit ? 2 : format_ == pf4bit ? 16 : 256;
    if (palette.size() > capacity) palette.resize(capacity);
    palette_ = std::move(palette);
    // Indices beyond the palette draw black rather than being out of range.
    QList<QRgb> table(format_ == pf1bit ? 2 : 256, qRgb(0, 0, 0));
    for (size_t i = 0; i < palette_.size(); ++i) table[qsizetype(i)] = toQRgb(palette_[i].value());
    image_.setColorTable(table);
}

uint8_t* Bitmap::scanLine(int row)
{
    if (row < 0 || row >= height_) throw ERangeError();
    // A picture of width 0 can still have a height, so a row within range may give null.
    return image_.isNull() ? nullptr : image_.scanLine(row);
}

const uint8_t* Bitmap::scanLine(int row) const
{
    if (row < 0 || row >= height_) throw ERangeError();
    return image_.isNull() ? nullptr : image_.constScanLine(row);
}

void Bitmap::checkPixel(int x, int y) const
{
    if (x < 0 || x >= width_ || y < 0 || y >= height_) throw ERangeError();
}

uint32_t Bitmap::paletteColor(int index) const
{
    // A negative index turns into a huge size_t, so the one comparison covers both ends. The mask
    // takes off the flags byte.
    return size_t(index) < palette_.size() ? palette_[size_t(index)].value() & 0xFFFFFF : 0;
}

uint32_t Bitmap::pixel(int x, int y) const
{
    checkPixel(x, y);
    return hasPaletteFormat() ? paletteColor(image_.pixelIndex(x, y)) : fromQRgb(image_.pixel(x, y));
}

// The caller provides room for width_ values. The two layouts read straight from the row avoid a
// checked pixel call for each column; pf4bit takes the Indexed8 branch too.
void Bitmap::rowColors(int row, uint32_t* colors) const
{
    const uint8_t* line = scanLine(row);
    if (image_.format() == QImage::Format_RGB32) {
        const auto* px = reinterpret_cast<const QRgb*>(line);
        for (int x = 0; x < width_; ++x) colors[x] = fromQRgb(px[x]);
    } else if (image_.format() == QImage::Format_Indexed8) {
        for (int x = 0; x < width_; ++x) colors[x] = paletteColor(line[x]);
    } else {
        for (int x = 0; x < width_; ++x) colors[x] = pixel(x, row);
    }
}

void Bitmap::setPixel(int x, int y, uint32_t color)
{
    checkPixel(x, y);
    if (hasPaletteFormat()) throw Exception("A palette bitmap's pixels are set by index");
    image_.setPixel(x, y, toQRgb(color));
}

void Bitmap::setPixelIndex(int x, int y, uint8_t index)
{
    checkPixel(x, y);
    if (!hasPaletteFormat()) throw Exception("Only a palette bitmap's pixels are set by index");
    // In the other palette formats an index past the palette is accepted, and reads back as black.
    if (format_ == pf1bit && index > 1) throw ERangeError();
    image_.setPixel(x, y, index);
}

void Bitmap::setPixelFormat(PixelFormat format)
{
    if (format == format_) return;
    switch (format) {
    case pf8bit:
        if (hasPaletteFormat()) {
            image_ = image_.convertToFormat(QImage::Format_Indexed8);
            // Has to change before setPalette, which takes its capacity and table size from
            // format_. A pf1bit picture keeps its two entries and gets a table of 256, the rest
            // black.
            format_ = pf8bit;
            setPalette(std::move(palette_));
        } else {
            reduceToHalftone();
        }
        return;
    case pfDevice:
    case pf15bit:
    case pf16bit:
    case pf24bit:
    case pf32bit:
        // For a palette picture Qt takes the colours from the image's colour table, not from
        // palette_, so the two must agree by now.
        image_ = image_.convertToFormat(qtFormat(format));
        format_ = format;
        palette_.clear();
        return;
    default:
        throw Exception("Unsupported change of the pixel format");
    }
}

void Bitmap::reduceToHalftone()
{
    QImage reduced(width_, height_, QImage::Format_Indexed8);
    std::vector<uint32_t> colors(static_cast<size_t>(width_));
    // Remembers the last colour and its index, so a run of equal pixels costs one lookup. Black
    // and its own index make the first comparison valid.
    uint32_t last = 0;
    uint8_t lastIndex = nearestHalftoneIndex(0, 0, 0);
    // With width 0 the reduced image is null and has no rows to write to.
    for (int y = 0; y < height_ && width_ > 0; ++y) {
        rowColors(y, colors.data());
        uint8_t* line = reduced.scanLine(y);
        for (int x = 0; x < width_; ++x) {
            const uint32_t c = colors[size_t(x)];
            if (c != last) {
                last = c;
                lastIndex = nearestHalftoneIndex(uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16));
            }
            line[x] = lastIndex;
        }
    }
    // rowColors reads the old image_, so it is replaced only after the last row. format_ must then
    // be pf8bit before setPalette, which would otherwise return without doing anything.
    image_ = reduced;
    format_ = pf8bit;
    const auto& halftone = halftonePalette();
    setPalette({halftone.begin(), halftone.end()});
}

} // namespace vantle

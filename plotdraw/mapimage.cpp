#include "plotdraw/mapimage.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include <QBuffer>
#include <QPainter>

#include "engine/diecount.h"
#include "gif/gifmodel.h"
#include "platform/bitmap.h"
#include "platform/errors.h"
#include "platform/memorystream.h"
#include "plotdraw/mapraster.h"
#include "plotdraw/pixelfill.h"
#include "plotdraw/plotrender.h"

namespace vantle {

namespace {

PlotInputs windowPictureInputs(const planning::Layout& l)
{
    PlotInputs in;
    in.chipSizeX = l.pitchXUm();
    in.chipSizeY = l.pitchYUm();
    in.offsetX = l.offsetXUm;
    in.offsetY = l.offsetYUm;
    in.waferSize = l.waferUm;
    in.edgeloss = l.edgeUm / 1000;
    in.effectiveWaferSize = l.outline().usableSize;
    in.edgelossUm = l.edgeUm;
    return in;
}

} // namespace

PlotGeometry windowPictureGeometry(const planning::Layout& l, int size)
{
    return PlotGeometry(windowPictureInputs(l), size, size);
}

int defaultWindowPictureSize(const planning::Layout& l)
{
    const PlotGeometry g = windowPictureGeometry(l, kDefaultMapSize);
    const int64_t cells = std::max(g.gridColumns(), g.gridRows());
    return int(std::clamp<int64_t>(cells * kDefaultCellPixels + 1, kDefaultMapSize, kMaximumMapSize));
}

namespace {

// Black lines one pixel wide, unfilled, as the plot draws its circle.
void outlinePen(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
}

// The lines of the sides across a circle of radius r drawn in box, in
// pixels: the row or column each runs along, from and to where the circle or
// the line of a side beside it ends it. None where a line misses the circle.
struct PixelChord {
    int along, from, to;
};

BySide<PixelChord> pixelChords(const CircleBox& box, Extended r, const SideDistances& lines)
{
    const int32_t left = box.left(), right = box.right(), top = box.top(), bottom = box.bottom();
    // x and y from the centre, y up, to pixels.
    const auto column = [&](Extended x) { return int(std::lround(double(left + (right - left) * ((r + x) / (2 * r))))); };
    const auto row = [&](Extended y) { return int(std::lround(double(bottom - (bottom - top) * ((r + y) / (2 * r))))); };
    const auto crosses = [&](Side s) { return lines[s] && std::fabs(Extended(*lines[s])) < r; };
    BySide<PixelChord> chords;
    for (const Side s : kSides) {
        if (!crosses(s)) continue;
        const Extended at = *lines[s];
        const Extended half = std::sqrt(r * r - at * at);
        const Side low = acrossX(s) ? Side::Bottom : Side::Left, high = acrossX(s) ? Side::Top : Side::Right;
        const Extended from = crosses(low) ? std::max(-half, -Extended(*lines[low])) : -half;
        const Extended to = crosses(high) ? std::min(half, Extended(*lines[high])) : half;
        if (!(from < to)) continue;
        const Extended across = s == Side::Bottom || s == Side::Left ? -at : at;
        chords[s] = acrossX(s) ? PixelChord{column(across), row(from), row(to)} : PixelChord{row(across), column(from), column(to)};
    }
    return chords;
}

void drawChords(QPainter& p, const BySide<PixelChord>& chords)
{
    for (const Side s : kSides)
        if (const auto& c = chords[s]) {
            if (acrossX(s)) p.drawLine(c->along, c->from, c->along, c->to);
            else p.drawLine(c->from, c->along, c->to, c->along);
        }
}

// Where the usable circle is drawn again over the cells: one byte a pixel,
// so that the many small rectangles of a fine map cost no more than their area.
class RimMask {
public:
    explicit RimMask(const QImage& image) : w_(image.width()), h_(image.height()), set_(size_t(w_) * size_t(h_)) {}

    void add(int32_t left, int32_t top, int32_t right, int32_t bottom)
    {
        left = std::max(left, 0);
        top = std::max(top, 0);
        right = std::min(right, w_);
        bottom = std::min(bottom, h_);
        for (int32_t y = top; y < bottom && left < right; ++y)
            std::fill_n(set_.begin() + ptrdiff_t(y) * w_ + left, right - left, uint8_t(1));
        any_ = any_ || (left < right && top < bottom);
    }

    // The ellipse's outline where the mask is set.
    void drawEllipse(QImage& image, const QRect& rect) const
    {
        if (!any_) return;
        QImage outline(image.size(), QImage::Format_RGB32);
        outline.fill(Qt::white);
        {
            QPainter p(&outline);
            outlinePen(p);
            p.drawEllipse(rect);
        }
        for (int32_t y = 0; y < h_; ++y) {
            const auto* from = reinterpret_cast<const QRgb*>(outline.constScanLine(y));
            auto* to = reinterpret_cast<QRgb*>(image.scanLine(y));
            const uint8_t* set = set_.data() + ptrdiff_t(y) * w_;
            for (int32_t x = 0; x < w_; ++x)
                if (set[x] && qGray(from[x]) < 128) to[x] = from[x];
        }
    }

private:
    int32_t w_, h_;
    std::vector<uint8_t> set_;
    bool any_ = false;
};

// Paints the lane part of a filled cell in the window's colour, keeping at
// least a pixel of die each way; the strips join the mask.
void clearLanes(PixelFill& px, const CellRect& r, int32_t insetX, int32_t insetY, RimMask& cleared)
{
    const int32_t width = r.right - r.left, height = r.bottom - r.top;
    insetX = std::min(insetX, (width - 1) / 2);
    insetY = std::min(insetY, (height - 1) / 2);
    if (width <= 0 || height <= 0 || (insetX == 0 && insetY == 0)) return;
    const CellRect strips[] = {
        {r.left, r.top, r.left + insetX, r.bottom},
        {r.right - insetX, r.top, r.right, r.bottom},
        {r.left, r.top, r.right, r.top + insetY},
        {r.left, r.bottom - insetY, r.right, r.bottom},
    };
    for (const CellRect& s : strips) {
        px.fill(s.left, s.top, s.right, s.bottom, kMapWindowColor.rgb());
        cleared.add(s.left, s.top, s.right, s.bottom);
    }
}

// How many whole pixels of a cell, each side, its half of the scribe lane
// takes: 0 unless the lane is wide enough to show.
int32_t insetPixels(int32_t picturePixels, int32_t gridCells, int32_t scribeUm, int32_t pitchUm)
{
    return int32_t(int64_t(picturePixels - 1) * scribeUm / (2 * int64_t(pitchUm) * gridCells));
}

// Fills the cells of the planning map that the window's chip map cannot
// show: the partial dies, and whole dies in the plot's outer cells. Where the
// scribe lane spans pixels, each die is drawn within its cell.
void drawPlanningCells(QImage& image, const PlotGeometry& g, const planning::DieCells& cells,
                       const planning::Layout& l, const WaferOutline& outline)
{
    const bool edgeToEdge = (image.width() - 1) / g.gridColumns() < kSmallestGridCell ||
                            (image.height() - 1) / g.gridRows() < kSmallestGridCell;
    const int32_t insetX = edgeToEdge ? 0 : insetPixels(image.width(), g.gridColumns(), l.scribeXUm, l.pitchXUm());
    const int32_t insetY = edgeToEdge ? 0 : insetPixels(image.height(), g.gridRows(), l.scribeYUm, l.pitchYUm());
    PixelFill px(image);
    RimMask rimCells(image);  // partial dies and cleared lanes: the rim is drawn again there
    const int32_t cols = std::min(g.chipColumns(), cells.cols), rows = std::min(g.chipRows(), cells.rows);
    for (int32_t k = 0; k <= cols + 1; ++k)
        for (int32_t j = 0; j <= rows + 1; ++j) {
            const uint8_t cell = cells.column(k)[j];
            const bool inWindowsMap = k >= 1 && k <= cols && j >= 1 && j <= rows;
            if (cell == 0) continue;
            if (cell == kWholeDie && inWindowsMap) {
                if (insetX > 0 || insetY > 0) clearLanes(px, g.cell(k, j), insetX, insetY, rimCells);
                continue;
            }
            CellRect r = g.cell(k, j);
            if (edgeToEdge) {
                r.left -= 1;
                r.right = std::max(r.right, r.left + 1);
                r.bottom = std::max(r.bottom + 1, r.top + 1);
            }
            if (r.right <= r.left || r.bottom <= r.top) continue;
            px.fill(r.left, r.top, r.right, r.bottom, (cell == kWholeDie ? kMapWholeColor : kMapPartialColor).rgb());
            if (cell == kPartialDie) rimCells.add(r.left, r.top, r.right, r.bottom);
            clearLanes(px, r, insetX, insetY, rimCells);
        }
    // The rim stays visible across the partial dies and the lanes, drawn as the plot draws it.
    const std::optional<QRect> usable = ellipseRect(g.circle());
    if (!usable) return;
    rimCells.drawEllipse(image, *usable);
    QPainter p(&image);
    outlinePen(p);
    // The keep-out lines of flats or a notch, as chords of the usable circle.
    drawChords(p, pixelChords(g.circle(), outline.usableRadius, outline.usableLines));
}

// The wafer itself beyond the usable circle: its rim and, with flats, their
// chords in place of the rim beyond them. What lies outside the grid's box is
// clipped, as the plot clips everything.
void drawWaferRim(QImage& image, const PlotGeometry& g, const WaferOutline& outline)
{
    const CircleBox c = g.waferCircle();
    const std::optional<QRect> rim = ellipseRect(c);
    if (!rim) return;
    QPainter p(&image);
    outlinePen(p);
    const BySide<PixelChord> flats = pixelChords(c, outline.waferRadius, outline.waferLines);
    // Inside the chords' lines.
    const int32_t left = flats[Side::Left] ? flats[Side::Left]->along + 1 : c.left() - 1;
    const int32_t right = flats[Side::Right] ? flats[Side::Right]->along : c.right() + 1;
    const int32_t top = flats[Side::Top] ? flats[Side::Top]->along + 1 : c.top() - 1;
    const int32_t bottom = flats[Side::Bottom] ? flats[Side::Bottom]->along : c.bottom() + 1;
    p.setClipRect(QRect(left, top, right - left, bottom - top));
    p.drawEllipse(*rim);
    p.setClipping(false);
    drawChords(p, flats);
}

// The whole dies as the window's chip map holds its chips: cells 1..cols by 1..rows.
ChipColumns wholeDies(const planning::DieCells& cells)
{
    if (cells.kinds.empty()) return {};
    return {cells.column(1) + 1, cells.stride(), cells.cols, cells.rows};
}

} // namespace

QImage drawWindowPicture(const planning::Layout& l, const planning::DieCells& cells, int size)
{
    // The plot's grid is the pitch grid; its cells hold the dies.
    const PlotContent plot{windowPictureInputs(l), wholeDies(cells)};
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(kMapWindowColor);
    paintWaferMap(image, kMapWindowColor, plot);
    const PlotGeometry g(plot.geometry, size, size);
    const WaferOutline outline = l.outline();
    if (g.hasGrid() && g.chipsFitMap() && !cells.kinds.empty()) drawPlanningCells(image, g, cells, l, outline);
    // Without an edge loss the rim is the usable circle and a flat is its keep-out line.
    if (g.hasGrid() && l.edgeUm > 0) drawWaferRim(image, g, outline);
    return image;
}

std::string gifBytes(const QImage& picture)
{
    TGifFile gif;
    gif.AddBitmap(std::make_unique<Bitmap>(Bitmap::fromScreen(picture)));
    MemoryStream bytes;
    gif.SaveToStream(bytes);
    return std::string(reinterpret_cast<const char*>(bytes.data()), size_t(bytes.size()));
}

namespace {

// The picture with a colour table, as a map's few colours allow: a quarter of
// the data to compress, no filtering. None past 256 colours.
std::optional<QImage> indexed(const QImage& picture)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    QImage out(rgb.size(), QImage::Format_Indexed8);
    QList<QRgb> table;
    QRgb last = 0;
    uchar lastIndex = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uchar* to = out.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x) {
            if (from[x] != last || table.isEmpty()) {
                qsizetype k = table.indexOf(from[x]);
                if (k < 0) {
                    if (table.size() == 256) return std::nullopt;
                    k = table.size();
                    table.push_back(from[x]);
                }
                last = from[x];
                lastIndex = uchar(k);
            }
            to[x] = lastIndex;
        }
    }
    out.setColorTable(table);
    return out;
}

} // namespace

std::string pngBytes(const QImage& picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const std::optional<QImage> few = indexed(picture);
    if (!(few ? *few : picture).save(&buffer, "PNG")) throw Exception("the PNG picture could not be made");
    return bytes.toStdString();
}

} // namespace vantle

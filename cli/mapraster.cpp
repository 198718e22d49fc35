/*
 * Paints the wafer map into a square RGB32 image, pixel by pixel. drawMap turns the layout into a
 * scene for the given size, then lays down background, grid lines, dies and outlines in that
 * order, so that later steps cover earlier ones. All steps place wafer coordinates through the
 * scene's frame, which keeps lines, dies and circles on one pixel grid. defaultMapSize searches
 * for a picture side with the same kind of frame.
 */
#include "cli/mapraster.h"

#include <algorithm>
#include <vector>

#include <QPainter>

#include "cli/mapcolours.h"
#include "cli/mapimage.h"
#include "cli/mapscene.h"
#include "engine/diecount.h"
#include "plotdraw/pixelfill.h"

namespace vantle::cli {

namespace {

constexpr QRgb kBlack = 0xff000000u;

void drawGridLines(PixelFill& px, const MapScene& s)
{
    // Lines are rectangles one pixel thick across the whole picture; the far bound passed to fill
    // is exclusive.
    const int32_t n = s.frame.size();
    for (const int64_t x : s.edgesX) {
        const int32_t column = s.frame.lineColumn(x);
        px.fill(column, 0, column + 1, n, kBlack);
    }
    for (const int64_t y : s.edgesY) {
        const int32_t row = s.frame.lineRow(y);
        px.fill(0, row, n, row + 1, kBlack);
    }
}

// Every die of the planning count, whole or partial, from each axis's table of
// pixel spans; runs of touching dies in a column are filled together.
void drawDies(PixelFill& px, const MapScene& s, const Layout& l)
{
    const DieCells cells = countedCells(l);
    if (cells.kinds.empty()) return;
    const DiePlaces places(l);
    // A die's vertical span is the same in every column, so the spans are worked out once per row,
    // here from column 0, and looked up by j below.
    std::vector<PixelSpan> rows(cells.stride());
    for (int32_t j = 0; j <= cells.rows + 1; ++j) rows[size_t(j)] = s.frame.dieRows(s.rowEdges(places.at(0, j)), s.gridLines);
    for (int32_t k = 0; k <= cells.cols + 1; ++k) {
        const PixelSpan columns = s.frame.dieColumns(s.columnEdges(places.at(k, 0)), s.gridLines);
        const uint8_t* column = cells.column(k);
        uint8_t runKind = 0;
        PixelSpan run;
        const auto flush = [&] {
            if (runKind == 0) return;
            px.fill(columns.lo, run.lo, columns.hi, run.hi, runKind == kWholeDie ? kMapWholeColor.rgb() : kMapPartialColor.rgb());
        };
        // Pixel rows grow downwards while j grows upwards. A run at 40..50 followed by a die of
        // the same kind at 30..40 becomes 30..50; a die at 30..39 leaves a gap, so the run is
        // painted and a new one begins.
        for (int32_t j = 0; j <= cells.rows + 1; ++j) {
            const uint8_t kind = column[j];
            const PixelSpan r = rows[size_t(j)];
            // Higher rows lie above: a die that reaches the run extends it.
            if (kind == runKind && kind != 0 && r.hi >= run.lo) {
                run.lo = std::min(run.lo, r.lo);
                continue;
            }
            flush();
            // Any other kind becomes 0, which flush skips and which cannot be extended.
            runKind = kind == kWholeDie || kind == kPartialDie ? kind : 0;
            run = r;
        }
        // The topmost run has no later cell to end it.
        flush();
    }
}

// A chord's pixels, along the row its line runs through.
void drawChord(PixelFill& px, const MapFrame& f, const Chord& c)
{
    const int32_t row = f.lineRow(-c.below);
    px.fill(f.column(-c.halfLength), row, f.column(c.halfLength), row + 1, kBlack);
}

void drawOutlines(QImage& image, const MapScene& s)
{
    {
        // The painter has a block of its own, so it has finished with the image before PixelFill
        // writes the chords.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::NoBrush);
        // Each circle ends at its chord: the usable region at the keep-out line, the wafer at its flat.
        const auto drawAbove = [&](int64_t radius, const std::optional<Chord>& chord) {
            const std::optional<QRect> rect = ellipseRect(s.frame.circle(radius));
            if (!rect) return;
            // The clip stops just above the chord's row, which drawChord fills later. It is lifted
            // after each circle, or the keep-out chord would also cut the wafer's outline.
            if (chord) p.setClipRect(QRect(0, 0, s.frame.size(), s.frame.lineRow(-chord->below)));
            p.drawEllipse(*rect);
            p.setClipping(false);
        };
        drawAbove(s.usableRadius, s.keepout);
        drawAbove(s.waferRadius, s.flat);
    }
    PixelFill px(image);
    if (s.keepout) drawChord(px, s.frame, *s.keepout);
    if (s.flat) drawChord(px, s.frame, *s.flat);
}

} // namespace

int defaultMapSize(const Layout& l)
{
    // The side grows a pixel at a time until a cell of the smaller pitch spans the default pixels
    // on both axes, or the maximum side is reached, whether or not the cells fit by then.
    int size = kDefaultMapSize;
    const int32_t pitch = std::min(l.pitchXUm(), l.pitchYUm());
    while (size < kMaximumMapSize && !MapFrame(l.waferUm, size).cellsSpan(pitch, pitch, kDefaultCellPixels)) ++size;
    return size;
}

QImage drawMap(const Layout& l, int size)
{
    const MapScene s = mapScene(l, size);
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(kMapWindowColor);
    PixelFill px(image);
    if (s.gridLines) drawGridLines(px, s);
    drawDies(px, s, l);
    drawOutlines(image, s);
    return image;
}

} // namespace vantle::cli

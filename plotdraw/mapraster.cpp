#include "plotdraw/mapraster.h"

#include <algorithm>
#include <vector>

#include <QPainter>

#include "plotdraw/mapcolours.h"
#include "plotdraw/mapscene.h"
#include "engine/diecount.h"
#include "plotdraw/pixelfill.h"
#include "plotdraw/plotrender.h"

namespace vantle {

namespace {

constexpr QRgb kBlack = 0xff000000u;

void drawGridLines(PixelFill& px, const MapScene& s)
{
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

// One column's dies, kinds[j] for the die of row j; runs of touching dies
// of one kind are filled together.
void fillColumn(PixelFill& px, PixelSpan columns, const uint8_t* kinds, const std::vector<PixelSpan>& rows)
{
    uint8_t runKind = 0;
    PixelSpan run;
    const auto flush = [&] {
        const QColor& colour = runKind == kWholeDie     ? kMapWholeColor
                               : runKind == kPartialDie ? kMapPartialColor
                                                        : kMapExcludedColor;
        if (runKind != 0) px.fill(columns.lo, run.lo, columns.hi, run.hi, colour.rgb());
    };
    for (size_t j = 0; j < rows.size(); ++j) {
        const uint8_t kind = kinds[j] == kWholeDie || kinds[j] == kPartialDie || kinds[j] == planning::kExcludedDie ? kinds[j] : 0;
        // Higher rows lie above: a die that reaches the run extends it.
        if (kind == runKind && kind != 0 && rows[j].hi >= run.lo) {
            run.lo = std::min(run.lo, rows[j].lo);
            continue;
        }
        flush();
        runKind = kind;
        run = rows[j];
    }
    flush();
}

// Every die of the planning count, whole, partial or excluded, from each
// axis's table of pixel spans.
void drawDies(PixelFill& px, const MapScene& s, const planning::Layout& l)
{
    const planning::DieCells cells = planning::statusCells(l);
    if (cells.kinds.empty()) return;
    const planning::DiePlaces places(l);
    std::vector<PixelSpan> rows(cells.stride());
    for (int32_t j = 0; j <= cells.rows + 1; ++j)
        rows[size_t(j)] = s.frame.dieRows(s.rowEdges(places.at(0, j)), s.gridLines);
    for (int32_t k = 0; k <= cells.cols + 1; ++k)
        fillColumn(px, s.frame.dieColumns(s.columnEdges(places.at(k, 0)), s.gridLines), cells.column(k), rows);
}

// Partial shots tinted under their dies.
void tintPartialShots(PixelFill& px, const MapScene& s)
{
    for (const planning::FieldBox& b : s.fields)
        if (b.shot == planning::ShotKind::Partial)
            px.fill(s.frame.column(b.left), s.frame.row(b.top), s.frame.column(b.right), s.frame.row(b.bottom),
                    kMapPartialShotColor.rgb());
}

// Partial shots striped over their dies, so that they show where dies fill them.
void hatchPartialShots(PixelFill& px, const MapScene& s)
{
    for (const planning::FieldBox& b : s.fields)
        if (b.shot == planning::ShotKind::Partial)
            px.hatch(s.frame.column(b.left), s.frame.row(b.top), s.frame.column(b.right), s.frame.row(b.bottom),
                     kMapPartialShotColor.rgb(), kPartialShotHatchPeriod, kPartialShotHatchWidth);
}

// Field boundaries two pixels wide, over the grid's one.
void drawFieldLines(PixelFill& px, const MapScene& s)
{
    for (const planning::FieldBox& b : s.fields) {
        const int32_t left = s.frame.lineColumn(b.left), right = s.frame.lineColumn(b.right);
        const int32_t top = s.frame.lineRow(b.top), bottom = s.frame.lineRow(b.bottom);
        px.fill(left, top, right + 2, top + 2, kBlack);
        px.fill(left, bottom, right + 2, bottom + 2, kBlack);
        px.fill(left, top, left + 2, bottom + 2, kBlack);
        px.fill(right, top, right + 2, bottom + 2, kBlack);
    }
}

// A chord's pixels, along the row or column its line runs through.
void drawChord(PixelFill& px, const MapFrame& f, const Chord& c)
{
    if (acrossX(c.side)) {
        const int32_t column = f.lineColumn(c.across());
        px.fill(column, f.row(c.to), column + 1, f.row(c.from), kBlack);
    } else {
        const int32_t row = f.lineRow(c.across());
        px.fill(f.column(c.from), row, f.column(c.to), row + 1, kBlack);
    }
}

// The pixels inside every chord's line, where its circle is drawn.
QRect insideChords(const MapFrame& f, const Chords& c)
{
    const int32_t left = c[Side::Left] ? f.lineColumn(c[Side::Left]->across()) + 1 : 0;
    const int32_t right = c[Side::Right] ? f.lineColumn(c[Side::Right]->across()) : f.size();
    const int32_t top = c[Side::Top] ? f.lineRow(c[Side::Top]->across()) + 1 : 0;
    const int32_t bottom = c[Side::Bottom] ? f.lineRow(c[Side::Bottom]->across()) : f.size();
    return QRect(left, top, right - left, bottom - top);
}

QPointF pixelAt(const MapFrame& f, MapPoint p) { return {f.x(p.x / 2000), f.y(p.y / 2000)}; }

// The picture less the V, which takes the rim's arc between its sides.
QRegion outsideNotch(const MapScene& s)
{
    const NotchMark& n = *s.notch;
    const QPointF apex = pixelAt(s.frame, n.apex);
    const auto beyond = [&](MapPoint rim) { return apex + 2 * (pixelAt(s.frame, rim) - apex); };
    const QPolygon v = QPolygonF({apex, beyond(n.from), beyond(n.to)}).toPolygon();
    return QRegion(0, 0, s.frame.size(), s.frame.size()).subtracted(QRegion(v));
}

void drawNotch(QPainter& p, const MapScene& s)
{
    const NotchMark& n = *s.notch;
    p.setClipping(false);
    const QPointF apex = pixelAt(s.frame, n.apex);
    p.drawLine(pixelAt(s.frame, n.from), apex);
    p.drawLine(apex, pixelAt(s.frame, n.to));
    if (n.zone == 0) return;
    const QPointF corner = pixelAt(s.frame, {n.apex.x - double(n.zone), n.apex.y + double(n.zone)});
    p.drawEllipse(QRectF(corner, apex + (apex - corner)));
}

void drawOutlines(QImage& image, const MapScene& s)
{
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::NoBrush);
        // Each circle ends at its chords: the usable region at the keep-out lines, the wafer at its flats.
        const auto drawInside = [&](int64_t radius, const Chords& chords) {
            const std::optional<QRect> rect = ellipseRect(s.frame.circle(radius));
            if (!rect) return;
            p.save();
            QRegion clip(insideChords(s.frame, chords));
            // A notch takes the arcs between its sides.
            if (s.notch) clip = clip.intersected(outsideNotch(s));
            p.setClipRegion(clip);
            p.drawEllipse(*rect);
            p.restore();
        };
        drawInside(s.usableRadius, s.keepouts);
        drawInside(s.waferRadius, s.flats);
        if (s.notch) drawNotch(p, s);
    }
    PixelFill px(image);
    for (const Chords* chords : {&s.keepouts, &s.flats})
        for (const auto& c : chords->at)
            if (c) drawChord(px, s.frame, *c);
}

} // namespace

int defaultMapSize(const planning::Layout& l)
{
    int size = kDefaultMapSize;
    const int32_t pitch = std::min(l.pitchXUm(), l.pitchYUm());
    while (size < kMaximumMapSize && !MapFrame(l.waferUm, size).cellsSpan(pitch, pitch, kDefaultCellPixels)) ++size;
    return size;
}

QImage drawMap(const planning::Layout& l, int size)
{
    const MapScene s = mapScene(l, size);
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(kMapWindowColor);
    PixelFill px(image);
    tintPartialShots(px, s);
    drawDies(px, s, l);
    hatchPartialShots(px, s);
    // The dies leave the grid's lines free: drawn after the stripes, they stay whole.
    if (s.gridLines) drawGridLines(px, s);
    drawFieldLines(px, s);
    drawOutlines(image, s);
    return image;
}

} // namespace vantle

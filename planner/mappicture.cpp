/*
 * Draws the wafer map and finds the die under a pixel. placeMap fixes the square the map occupies,
 * dieLayer fills the dies straight into the image's pixels, and paintOutline draws the smoothed
 * outlines through a painter. Drawing and lookup build the same MapFrame from scene and placement
 * and add or subtract the same corner, so they agree only when given the same scene and placement.
 */
#include "planner/mappicture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <QPainter>
#include <QPainterPath>

#include "plotdraw/mapcolours.h"
#include "plotdraw/mapnotch.h"

namespace vantle::planner {

namespace {

// Frame coordinates start at the map's own corner; callers add p.corner to reach picture pixels.
// The layout must be present.
MapFrame frameOf(const MapScene& s, const MapPlacement& p) { return MapFrame(s.layout->waferUm, p.size); }

// The cell about a die: the scribe lane shared out on both sides.
CellEdges edges(int64_t low, int64_t high, int32_t scribeUm) { return {low - scribeUm, low, high, high + scribeUm}; }

// Right and bottom are exclusive. The columns must overlap the picture, as paintDies makes sure
// before the call: for a span wholly outside, clipping would put the end of std::fill before its
// start. The rows are written as QRgb, so the image must have 32 bits a pixel.
void fill(QImage& picture, int32_t left, int32_t top, int32_t right, int32_t bottom, QRgb colour)
{
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, picture.width());
    bottom = std::min(bottom, picture.height());
    for (int32_t y = top; y < bottom; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        std::fill(line + left, line + right, colour);
    }
}

} // namespace

// The map is a square on the picture's shorter side times zoom, centred and then moved by pan. For
// 800 x 600 at zoom 2 the size is 1200 and the corner (-200, -300) before pan. The limits keep the
// size at 1 or more, even for an empty picture, and at 2^24 or less.
MapPlacement placeMap(QSize picture, double zoom, QPoint pan)
{
    const int32_t side = std::max(1, std::min(picture.width(), picture.height()));
    const int32_t size = int32_t(std::clamp(std::lround(side * zoom), 1L, 1L << 24));
    return {size, QPoint((picture.width() - size) / 2, (picture.height() - size) / 2) + pan};
}

MapColours mapColours(QRgb background)
{
    const QRgb outline = qGray(background) < 128 ? qRgb(200, 200, 200) : qRgb(96, 96, 96);
    // The values go to the members by position, so this order must follow the declaration of
    // MapColours.
    return {qRgb(76, 175, 80), qRgb(255, 179, 0), qRgb(255, 112, 67), outline, qRgb(33, 150, 243), qRgb(229, 57, 53),
            qRgb(142, 36, 170), kMapExcludedColor.rgb()};
}

// The order decides: whole comes before excluded, and the edge test runs only for dies that are
// neither.
QRgb dieColour(const planning::EdgeCrossing& acrossTheEdge, const planning::Die& die, const MapColours& c)
{
    if (die.whole) return c.whole;
    if (die.excluded) return c.excluded;
    return acrossTheEdge(die) ? c.edge : c.partial;
}

void paintDies(QImage& picture, const MapScene& s, const MapPlacement& p, const MapColours& c)
{
    const MapFrame frame = frameOf(s, p);
    const planning::Layout& l = *s.layout;
    const bool lines = frame.cellsSpan(l.pitchXUm(), l.pitchYUm(), 4);
    // Built once for the layout and used for each die.
    const planning::EdgeCrossing acrossTheEdge(l);
    const int32_t dx = p.corner.x(), dy = p.corner.y();
    // Dies come column by column: a column's pixels are found once, and of
    // small dies that fall on the same pixels only the first is filled.
    int64_t columnLeft = INT64_MIN;
    PixelSpan x, lastY{-1, -1};
    QRgb lastColour = 0;
    for (const planning::Die& d : *s.dies) {
        // Relies on the dies of a column standing together in the list. Without the reset of
        // lastY, the first die of a column could match the rows of the column before and be
        // skipped.
        if (d.left != columnLeft) {
            columnLeft = d.left;
            x = frame.dieColumns(edges(d.left, d.right, l.scribeXUm), lines);
            lastY = {-1, -1};
        }
        if (x.hi + dx <= 0 || x.lo + dx >= picture.width()) continue;
        const PixelSpan y = frame.dieRows(edges(d.bottom, d.top, l.scribeYUm), lines);
        const QRgb colour = dieColour(acrossTheEdge, d, c);
        // A die on the same rows as the last one filled is skipped only if its colour is the same
        // too; one of another colour is painted over it.
        if ((y == lastY && colour == lastColour) || y.hi + dy <= 0 || y.lo + dy >= picture.height()) continue;
        fill(picture, x.lo + dx, y.lo + dy, x.hi + dx, y.hi + dy, colour);
        lastY = y;
        lastColour = colour;
    }
}

// Without a layout the layer is plain background.
QImage dieLayer(QSize size, QRgb background, const MapScene& scene, const MapPlacement& place, const MapColours& colours)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(background);
    if (scene.layout) paintDies(picture, scene, place, colours);
    return picture;
}

void paintOutline(QPainter& painter, const MapScene& s, const MapPlacement& p, const MapColours& c)
{
    const MapFrame frame = frameOf(s, p);
    const ExactOutline o = s.layout->outline().exact;
    const QPointF corner(p.corner);
    // Points come in half micrometres and the frame takes millimetres: 300000 / 2000 is 150 mm.
    const auto at = [&](MapPoint halfUm) { return QPointF(frame.x(halfUm.x / 2000), frame.y(halfUm.y / 2000)) + corner; };
    const auto disc = [&](int64_t radius) {
        const CircleBox b = frame.circle(radius);
        return QRectF(QPointF(b.left(), b.top()) + corner, QPointF(b.right(), b.bottom()) + corner);
    };
    // The disc's box, a little larger, cut at each side's line.
    const auto inside = [&](int64_t radius, const SideLines& lines) {
        // The margin keeps the box clear of the circle, so a side without a line cuts nothing off.
        QRectF box = disc(radius).adjusted(-2, -2, 2, 2);
        for (const Side side : kSides)
            if (const auto& k = lines[side]) {
                const double out = std::sqrt(double(k->q)) - double(k->c);  // from the centre, half micrometres
                // Left and bottom lie on the negative side of the centre. Pixel rows grow
                // downward, so the top line can only push the box's top down and the bottom line
                // its bottom up; each side present shrinks the box or leaves it.
                const QPointF line = at(acrossX(side) ? MapPoint{side == Side::Left ? -out : out, 0}
                                                      : MapPoint{0, side == Side::Bottom ? -out : out});
                if (side == Side::Top) box.setTop(std::max(box.top(), line.y()));
                if (side == Side::Bottom) box.setBottom(std::min(box.bottom(), line.y()));
                if (side == Side::Left) box.setLeft(std::max(box.left(), line.x()));
                if (side == Side::Right) box.setRight(std::min(box.right(), line.x()));
            }
        return box;
    };
    const auto shape = [&](int64_t radius, const SideLines& lines) {
        QPainterPath path, box;
        path.addEllipse(disc(radius));
        box.addRect(inside(radius, lines));
        return path.intersected(box);
    };
    QPainterPath wafer = shape(o.waferRadius, o.waferLines);
    const std::optional<NotchMark> notch = notchMark(*s.layout);
    if (notch) {
        // The V and all beyond it, as far again as the rim.
        const QPointF apex = at(notch->apex);
        QPainterPath v;
        // Doubling the way from the apex puts the triangle's base outside the rim. With the base
        // on the rim points themselves, the arc beyond that chord would stay behind as a sliver.
        v.addPolygon(QPolygonF({apex, apex + 2 * (at(notch->from) - apex), apex + 2 * (at(notch->to) - apex)}));
        wafer = wafer.subtracted(v);
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(c.outline), 1.5));
    painter.drawPath(wafer);
    painter.setPen(QPen(QColor(c.usable), 1, Qt::DashLine));
    painter.drawPath(shape(o.usableRadius, o.usableLines));
    painter.setPen(QPen(QColor(c.keepout), 1.5));
    const QRectF lines = inside(o.usableRadius, o.usableLines);
    QPainterPath clip;
    clip.addEllipse(disc(o.usableRadius));
    // The keepout lines run along whole edges of the box; the clip leaves just the part inside the
    // usable circle.
    painter.setClipPath(clip);
    if (o.usableLines[Side::Top]) painter.drawLine(lines.topLeft(), lines.topRight());
    if (o.usableLines[Side::Bottom]) painter.drawLine(lines.bottomLeft(), lines.bottomRight());
    if (o.usableLines[Side::Left]) painter.drawLine(lines.topLeft(), lines.bottomLeft());
    if (o.usableLines[Side::Right]) painter.drawLine(lines.topRight(), lines.bottomRight());
    // Clipping ends here so that the circle about the notch is drawn in full.
    painter.setClipping(false);
    if (notch && notch->zone > 0) {
        const QPointF apex = at(notch->apex);
        // The difference of two mapped points turns the zone's length into pixels, free of the
        // map's position. Its x serves as both radii, which makes a circle.
        const QPointF reach = at({notch->apex.x + double(notch->zone), notch->apex.y}) - apex;
        painter.drawEllipse(apex, reach.x(), reach.x());
    }
    painter.restore();
}

// Returns the index in s.dies of the first die whose pixels include this one, or none between dies
// and outside them. Unlike dieLayer it needs a layout.
std::optional<size_t> dieAtPixel(const MapScene& s, const MapPlacement& p, QPoint pixel)
{
    const MapFrame frame = frameOf(s, p);
    const QPoint at = pixel - p.corner;
    const planning::Layout& l = *s.layout;
    // Must be the same test as in paintDies, or the spans would differ from the painted ones.
    const bool lines = frame.cellsSpan(l.pitchXUm(), l.pitchYUm(), 4);
    const std::vector<planning::Die>& dies = *s.dies;
    for (size_t k = 0; k < dies.size(); ++k) {
        const PixelSpan x = frame.dieColumns(edges(dies[k].left, dies[k].right, l.scribeXUm), lines);
        if (at.x() < x.lo || at.x() >= x.hi) continue;
        const PixelSpan y = frame.dieRows(edges(dies[k].bottom, dies[k].top, l.scribeYUm), lines);
        if (at.y() >= y.lo && at.y() < y.hi) return k;
    }
    return std::nullopt;
}

} // namespace vantle::planner

#include "plotdraw/plotrender.h"

#include <algorithm>
#include <vector>

#include <QPainter>

#include "plotdraw/pixelfill.h"
#include "plotdraw/plotgeometry.h"

namespace vantle {

std::optional<QRect> ellipseRect(const CircleBox& c)
{
    if (c.right() - c.left() < 1 || c.bottom() - c.top() < 1) return std::nullopt;
    return QRect(c.left(), c.top(), c.right() - c.left() - 1, c.bottom() - c.top() - 1);
}

namespace {

void drawCircle(QImage& image, const CircleBox& c, const QColor& brush)
{
    const std::optional<QRect> rect = ellipseRect(c);
    if (!rect) return;
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(brush);
    p.drawEllipse(*rect);
}

void drawGrid(PixelFill& px, const PlotGeometry& g, int32_t w, int32_t h)
{
    const QRgb black = qRgb(0, 0, 0);
    // A line leaves its end point unpainted: a vertical one covers rows 0..H-1.
    for (int32_t k = 0; k <= g.gridColumns() + 1; ++k) {
        const int32_t x = g.verticalLineX(k);
        px.fill(x, 0, x + 1, h, black);
    }
    for (int32_t k = 0; k <= g.gridRows() + 1; ++k) {
        const int32_t y = g.horizontalLineY(k);
        px.fill(0, y, w, y + 1, black);
    }
}

// The fill of each chip's cell, column by column. Rows of a column whose cells
// are empty (narrower than a pixel) and columns whose cells are empty are
// skipped without touching the map; runs of whole chips are filled together.
// Edge to edge, a cell also covers the grid line at its left and below it,
// and takes at least one pixel each way.
void drawChips(PixelFill& px, const PlotGeometry& g, const ChipColumns& map, const std::function<void()>& pump,
               bool edgeToEdge = false)
{
    const QRgb blue = kPlotChipBlue.rgb();
    const int32_t rows = std::max(std::min(g.chipRows(), map.rows), 0);
    std::vector<int32_t> top(rows + 1), bottom(rows + 1);
    for (int32_t j = 1; j <= rows; ++j) {
        top[j] = g.cellTop(j);
        bottom[j] = g.cellBottom(j);
        if (edgeToEdge) bottom[j] = std::max(bottom[j] + 1, top[j] + 1);
    }
    for (int32_t i = 1; i <= g.chipColumns(); ++i) {
        int32_t left = g.cellLeft(i), right = g.cellRight(i);
        if (edgeToEdge) {
            left -= 1;
            right = std::max(right, left + 1);
        }
        if (right > left && rows > 0 && i <= map.cols) {
            const uint8_t* cells = map.column(i);
            int32_t runTop = 0, runBottom = 0;  // empty
            for (int32_t j = 1; j <= rows; ++j) {
                if (cells[j - 1] != 1 || bottom[j] <= top[j]) continue;
                // Higher rows lie above: a cell that reaches the run extends it.
                if (runBottom > runTop && bottom[j] >= runTop) {
                    runTop = std::min(runTop, top[j]);
                    continue;
                }
                px.fill(left, runTop, right, runBottom, blue);
                runTop = top[j];
                runBottom = bottom[j];
            }
            px.fill(left, runTop, right, runBottom, blue);
        }
        pump();
    }
}

} // namespace

namespace {

enum class Rules { Window, OwnPicture };

void paint(QImage& image, const QColor& windowColor, const PlotContent& content, const std::function<void()>& pump,
           Rules rules)
{
    const PlotInputs& in = content.geometry;
    const bool own = rules == Rules::OwnPicture;
    if (!own && (in.chipSizeX < kSmallestPlottedChip || in.chipSizeY < kSmallestPlottedChip)) return;
    if (in.chipSizeX <= 0 || in.chipSizeY <= 0) return;
    const int32_t w = image.width(), h = image.height();
    const PlotGeometry g(in, w, h);
    PixelFill px(image);
    QColor brush = windowColor;
    if (content.stale) {
        brush = kPlotSilver;
        px.fill(0, 0, w, h, brush.rgb());
    }
    if (!g.hasGrid()) return;
    drawCircle(image, g.circle(), brush);
    if (!g.chipsFitMap()) return;
    const bool fine = own && ((w - 1) / g.gridColumns() < kSmallestGridCell || (h - 1) / g.gridRows() < kSmallestGridCell);
    if (!fine) drawGrid(px, g, w, h);
    // The stale map stays off every paint until a count refills it for the
    // current grid; a paint that used the flag up would let the next one, after
    // a resize or a frame, draw the old chips on the new grid.
    if (content.stale) return;
    drawChips(px, g, content.chips, pump, fine);
}

} // namespace

void paintWaferPlot(QImage& image, const QColor& windowColor, const PlotContent& content,
                    const std::function<void()>& pump)
{
    paint(image, windowColor, content, pump, Rules::Window);
}

void paintWaferMap(QImage& image, const QColor& windowColor, const PlotContent& content)
{
    paint(image, windowColor, content, [] {}, Rules::OwnPicture);
}

} // namespace vantle

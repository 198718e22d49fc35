/*
 * Paints wafer plots into small in-memory images and checks single pixels, colour counts and whole
 * pictures. Tests fill in a TestPlot, set chips in its map or mark it stale, and pass it through
 * paint(), which hands its content to paintWaferPlot. Expected positions are either written out as
 * numbers or taken from PlotGeometry for the same inputs and image size, so those two must match
 * the painted image. The stale flag decides between silver without chips and the window colour
 * with them.
 */
#include <gtest/gtest.h>

#include <random>

#include <QPainter>

#include "plotdraw/plotgeometry.h"
#include "plotdraw/plotrender.h"
#include "tests/plotdraw/plotfixture.h"

using namespace vantle;
using vantle::test::PlotSetup;
using vantle::test::TestPlot;

namespace {

// Differs from the silver of a stale plot, so one background pixel tells which of the two was
// painted.
const QColor kWindow(240, 240, 240);
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kSilver = qRgb(192, 192, 192);

// The image is filled with the window colour first, so pixels the painter leaves alone still read
// as kWindow. The callback counts pumps only when a counter is given, and adds to it, so callers
// reset it between paints.
QImage paint(const TestPlot& plot, int w = 200, int h = 200, int* pumps = nullptr)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(kWindow);
    paintWaferPlot(image, kWindow, plot.content(), [&] { if (pumps) ++*pumps; });
    return image;
}

int countPixels(const QImage& image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == colour;
    return n;
}

// Every pixel of the cell is blue and the grid pixels just outside it are black.
void expectChip(const QImage& image, const CellRect& c)
{
    // Right and bottom are exclusive: a cell from 19 to 36 covers columns 19 to 35, and column 36
    // is already the grid line.
    for (int y = c.top; y < c.bottom; ++y)
        for (int x = c.left; x < c.right; ++x) ASSERT_EQ(image.pixel(x, y), kBlue) << x << "," << y;
    EXPECT_EQ(image.pixel(c.left - 1, c.top), kBlack);
    EXPECT_EQ(image.pixel(c.right, c.top), kBlack);
    EXPECT_EQ(image.pixel(c.left, c.top - 1), kBlack);
    EXPECT_EQ(image.pixel(c.left, c.bottom), kBlack);
}

// GoogleTest builds a new fixture for each test, so every test starts with a current 100 mm plot
// of 10 mm chips, no edge loss and an empty map.
class PlotRender : public ::testing::Test {
protected:
    TestPlot plot;
};

} // namespace

TEST_F(PlotRender, ChipsFillTheirCellsAndLeaveTheGridVisible)
{
    // Chip (1, 1) is at the bottom left and (10, 10) at the top right: columns count rightwards,
    // rows upwards, while pixel rows count down.
    struct Case { PlotSetup wafer; CellRect first, last; std::vector<int> lines; };
    const Case cases[] = {
        {{100000, 10000}, {19, 163, 36, 180}, {181, 1, 199, 18},
         {0, 18, 36, 54, 72, 90, 108, 126, 144, 162, 180, 199}},
        {{150000, 15000}, {17, 166, 33, 182}, {166, 17, 182, 33},
         {0, 16, 33, 49, 66, 82, 99, 116, 132, 149, 165, 182, 199}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wafer.waferSizeUm);
        plot = TestPlot(c.wafer);
        plot.chip(1, 1) = 1;
        plot.chip(10, 10) = 1;
        const QImage image = paint(plot);
        expectChip(image, c.first);
        expectChip(image, c.last);
        const int cell = (c.first.right - c.first.left) * (c.first.bottom - c.first.top);
        const int lastCell = (c.last.right - c.last.left) * (c.last.bottom - c.last.top);
        // For the 100 mm wafer this is 17 x 17 + 18 x 17 = 595 pixels. An exact total also rules
        // out blue anywhere outside the two cells.
        EXPECT_EQ(countPixels(image, kBlue), cell + lastCell);
        // Grid lines run the whole box: a vertical one covers every row.
        for (int x : c.lines)
            for (int y = 0; y < 200; ++y) ASSERT_EQ(image.pixel(x, y), kBlack) << x << "," << y;
        for (int y : c.lines)
            for (int x = 0; x < 200; ++x) ASSERT_EQ(image.pixel(x, y), kBlack) << x << "," << y;
    }
}

TEST_F(PlotRender, CircleOutlineTouchesItsBoundingBoxFromInside)
{
    // 150 mm: box (17, 17)-(183, 183), far edges excluded. Probes avoid the grid lines.
    plot = TestPlot({150000, 15000});
    const QImage image = paint(plot);
    EXPECT_EQ(image.pixel(17, 100), kBlack);
    EXPECT_EQ(image.pixel(182, 100), kBlack);
    EXPECT_EQ(image.pixel(183, 100), kWindow.rgb());
    EXPECT_EQ(image.pixel(100, 17), kBlack);
    EXPECT_EQ(image.pixel(100, 182), kBlack);
    EXPECT_EQ(image.pixel(100, 183), kWindow.rgb());
    EXPECT_EQ(image.pixel(20, 20), kWindow.rgb());  // outside the circle, inside the box
}

TEST_F(PlotRender, MoreThan5000ColumnsDrawOnlyTheCircle)
{
    // 600 mm at 0.1 mm a chip makes 6000 columns. Chip (1, 1) is set all the same, to show that it
    // is not drawn.
    plot = TestPlot({600000, 100});
    plot.chip(1, 1) = 1;
    const PlotGeometry g(plot.in, 200, 200);
    ASSERT_FALSE(g.chipsFitMap());
    plot.stale = true;
    const QImage image = paint(plot);
    // Start values are inverted so that the first black pixel sets all four bounds. With no grid
    // drawn, the black extent is that of the circle alone.
    int left = 200, right = -1, top = 200, bottom = -1;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            if (image.pixel(x, y) == kBlack) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    // The box's corners may come in either order, hence min and max; the far edge is exclusive,
    // hence the - 1.
    const CircleBox c = g.circle();
    EXPECT_EQ(left, std::min(c.x1, c.x2));
    EXPECT_EQ(right, std::max(c.x1, c.x2) - 1);
    EXPECT_EQ(top, std::min(c.y1, c.y2));
    EXPECT_EQ(bottom, std::max(c.y1, c.y2) - 1);
    EXPECT_EQ(countPixels(image, kBlue), 0);
    EXPECT_EQ(image.pixel(0, 0), kSilver);
}

TEST_F(PlotRender, AStalePlotPaintsSilverWithoutChipsUntilACountRefillsIt)
{
    plot.chip(1, 1) = 1;
    plot.stale = true;
    // The second paint shows that painting does not itself make a stale plot current.
    for (int paints = 0; paints < 2; ++paints) {
        const QImage cleared = paint(plot);
        EXPECT_EQ(countPixels(cleared, kBlue), 0);
        EXPECT_EQ(cleared.pixel(5, 5), kSilver);       // outside the circle
        EXPECT_EQ(cleared.pixel(100, 100), kSilver);   // inside it
        EXPECT_EQ(countPixels(cleared, kWindow.rgb()), 0);
    }

    // The chip was in the map all along, so clearing the flag is enough to bring it back.
    plot.stale = false;  // as a count for the current grid leaves it
    const QImage current = paint(plot);
    EXPECT_EQ(current.pixel(25, 170), kBlue);  // chip (1, 1)
    EXPECT_EQ(current.pixel(5, 5), kWindow.rgb());
}

TEST_F(PlotRender, ChipsUnder100MicrometresDrawNothing)
{
    plot = TestPlot({100000, 1000});
    // Only the X size drops below the limit. The plot is stale too, yet not even the silver
    // background may appear: all 40000 pixels keep the colour they were filled with.
    plot.in.chipSizeX = 99;
    plot.chip(1, 1) = 1;
    plot.stale = true;
    const QImage image = paint(plot);
    EXPECT_EQ(countPixels(image, kWindow.rgb()), 200 * 200);
}

TEST_F(PlotRender, EdgelossBeyondTheRadiusIsHarmless)
{
    // The effective size is the wafer less twice the edge loss, so 50 gives 0 mm, 55 gives -10 mm
    // and 32670 gives -65240 mm.
    for (int32_t edgeloss : {50, 55, 60, 70, 32670}) {
        plot = TestPlot({100000, 10000, edgeloss});
        plot.stale = true;
        QImage image;
        EXPECT_NO_THROW(image = paint(plot)) << edgeloss;
        EXPECT_EQ(countPixels(image, kBlue), 0);
    }
    plot = TestPlot({100000, 10000});
    plot.chip(1, 1) = 1;
    EXPECT_EQ(paint(plot).pixel(25, 170), kBlue);  // sound inputs draw normally again
}

TEST_F(PlotRender, PumpsOnceAfterEveryChipColumn)
{
    int pumps = 0;
    paint(plot, 200, 200, &pumps);
    // 100 mm at 10 mm a chip is 10 columns, and the pump runs for each although no chip is set.
    EXPECT_EQ(pumps, 10);

    // No rows at all: the columns still pump.
    plot.in.chipSizeX = 1000;
    // A chip height of 32.67 mm exceeds the 30 mm wafer, leaving zero rows, while the 1 mm width
    // still gives 30 columns.
    plot.in.chipSizeY = 32670;
    plot.in.effectiveWaferSize = 30;
    plot.in.waferSize = 30000;
    pumps = 0;
    paint(plot, 200, 200, &pumps);
    EXPECT_EQ(pumps, 30);
}

// Builds the expected picture by filling one rectangle per chip over a chipless plot, then paints
// the same map normally. Both must agree in every pixel, so filling neighbouring chips together
// may not cover a grid line that separate fills would leave.
TEST_F(PlotRender, RunFillsMatchOneRectanglePerChip)
{
    struct Case { PlotSetup wafer; int w, h; double density; };
    const Case cases[] = {
        {{50800, 100}, 1100, 700, 0.7},     // cells of about 2 x 1.4 pixels, some empty
        {{100000, 1000}, 733, 733, 0.5},
        {{300000, 1000}, 733, 433, 0.95},
        {{100000, 10000}, 150, 97, 1.0},
    };
    std::mt19937 random(42);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wafer.chipUm);
        plot = TestPlot(c.wafer);
        // Painted before any chip is set, so it holds just the background, grid and circle.
        const QImage bare = paint(plot, c.w, c.h);
        const PlotGeometry g(plot.in, c.w, c.h);
        std::bernoulli_distribution whole(c.density);
        QImage expected = bare;
        QPainter p(&expected);
        for (int32_t i = 1; i <= g.chipColumns(); ++i)
            for (int32_t j = 1; j <= g.chipRows(); ++j) {
                if (!whole(random)) continue;
                plot.chip(i, j) = 1;
                const CellRect r = g.cell(i, j);
                // At about 1.4 pixels a row some cells have no pixels between their grid lines;
                // they add nothing to the expected picture.
                if (r.right > r.left && r.bottom > r.top)
                    p.fillRect(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top), kPlotChipBlue);
            }
        // The painter must finish before the image it draws on is read and compared.
        p.end();
        // Guards against a comparison that would pass with no chips drawn.
        ASSERT_GT(countPixels(expected, kBlue), 0);
        EXPECT_TRUE(paint(plot, c.w, c.h) == expected);
    }
}

TEST_F(PlotRender, ChipsAreReadOnlyWithinTheColumnsAndRowsGiven)
{
    // A map of 2 x 3 cells under the 10 x 10 grid of a 100 mm wafer: (2, 3) is
    // drawn, nothing past the map is read.
    std::vector<uint8_t> cells(6, 0);
    // Cells lie column by column, three rows to a column, so chip (2, 3) is at (2 - 1) * 3 + (3 -
    // 1) = 5, the last of the six.
    cells[1 * 3 + 2] = 1;
    const PlotContent content{plot.in, {cells.data(), 3, 2, 3}};
    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(kWindow);
    paintWaferPlot(image, kWindow, content, [] {});
    const CellRect chip = PlotGeometry(plot.in, 200, 200).cell(2, 3);
    expectChip(image, chip);
    EXPECT_EQ(countPixels(image, kBlue), (chip.right - chip.left) * (chip.bottom - chip.top));
}

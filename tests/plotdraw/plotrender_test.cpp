/*
 * Paints wafer plots into off-screen images and checks them pixel by pixel: blue chip cells, black
 * grid lines and circle outline, and the background. Tests put their inputs into the shared
 * CalcState, call paint(), then probe single pixels, count a colour or compare whole images. Since
 * that state outlives a test, the fixture sets the default plot up before each one. The background
 * tells what happened: kWindow is also the colour of an untouched image, while silver shows that
 * ClearPlot was set when the grid's background was painted.
 */
#include <gtest/gtest.h>

#include <random>

#include <QPainter>

#include "engine/calcstate.h"
#include "plotdraw/plotgeometry.h"
#include "plotdraw/plotrender.h"
#include "tests/plotdraw/plotfixture.h"

using namespace vantle;
using vantle::test::PlotSetup;
using vantle::test::setUpPlot;

namespace {

const QColor kWindow(240, 240, 240);
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kSilver = qRgb(192, 192, 192);

// The image starts out in the window colour, so pixels the painter leaves alone can be told from
// silver ones. The callback counts the painter's pumps only when the caller passes a counter.
QImage paint(int w = 200, int h = 200, int* pumps = nullptr)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(kWindow);
    paintWaferPlot(image, kWindow, CalcState, [&] { if (pumps) ++*pumps; });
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
    // Right and bottom are exclusive, so the neighbours to probe are left - 1 and right. A failed
    // ASSERT_EQ leaves only this helper, not the calling test.
    for (int y = c.top; y < c.bottom; ++y)
        for (int x = c.left; x < c.right; ++x) ASSERT_EQ(image.pixel(x, y), kBlue) << x << "," << y;
    EXPECT_EQ(image.pixel(c.left - 1, c.top), kBlack);
    EXPECT_EQ(image.pixel(c.right, c.top), kBlack);
    EXPECT_EQ(image.pixel(c.left, c.top - 1), kBlack);
    EXPECT_EQ(image.pixel(c.left, c.bottom), kBlack);
}

class PlotRender : public ::testing::Test {
protected:
    void SetUp() override { setUpPlot(CalcState, {}); }
};

} // namespace

TEST_F(PlotRender, ChipsFillTheirCellsAndLeaveTheGridVisible)
{
    struct Case { PlotSetup wafer; CellRect first, last; std::vector<int> lines; };
    // Rows count upwards from the bottom: chip (1, 1) of the first case has its top at 163, chip
    // (10, 10) at 1. Its left edge 19 follows the grid line at 18, and its right edge 36 is the
    // next line.
    const Case cases[] = {
        {{100000, 10000}, {19, 163, 36, 180}, {181, 1, 199, 18},
         {0, 18, 36, 54, 72, 90, 108, 126, 144, 162, 180, 199}},
        {{150000, 15000}, {17, 166, 33, 182}, {166, 17, 182, 33},
         {0, 16, 33, 49, 66, 82, 99, 116, 132, 149, 165, 182, 199}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wafer.waferSizeUm);
        setUpPlot(CalcState, c.wafer);
        CalcState.ChipMap(1, 1) = 1;
        CalcState.ChipMap(10, 10) = 1;
        const QImage image = paint();
        expectChip(image, c.first);
        expectChip(image, c.last);
        const int cell = (c.first.right - c.first.left) * (c.first.bottom - c.first.top);
        const int lastCell = (c.last.right - c.last.left) * (c.last.bottom - c.last.top);
        // For the first case this is 17 * 17 + 18 * 17 = 289 + 306 = 595. An exact count also
        // catches blue outside the two cells, which the probes above would miss.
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
    setUpPlot(CalcState, {150000, 15000});
    const QImage image = paint();
    EXPECT_EQ(image.pixel(17, 100), kBlack);
    EXPECT_EQ(image.pixel(182, 100), kBlack);
    EXPECT_EQ(image.pixel(183, 100), kWindow.rgb());
    EXPECT_EQ(image.pixel(100, 17), kBlack);
    EXPECT_EQ(image.pixel(100, 182), kBlack);
    EXPECT_EQ(image.pixel(100, 183), kWindow.rgb());
    // The point lies 80 pixels from the centre on both axes, about 113 along the diagonal, against
    // a radius of 83.
    EXPECT_EQ(image.pixel(20, 20), kWindow.rgb());  // outside the circle, inside the box
}

TEST_F(PlotRender, MoreThan5000ColumnsDrawOnlyTheCircle)
{
    // 600000 / 100 gives 6000 columns, beyond the 5000 limit; the marked chip must then stay
    // unpainted.
    setUpPlot(CalcState, {600000, 100});
    CalcState.ChipMap(1, 1) = 1;
    const PlotGeometry g(plotInputs(CalcState), 200, 200);
    ASSERT_FALSE(g.chipsFitMap());
    CalcState.ClearPlot = true;
    const QImage image = paint();
    EXPECT_TRUE(CalcState.ClearPlot);  // left for a paint that gets to the grid
    // The extremes start outside the image on the opposite sides, so the first black pixel sets
    // all four. With no grid drawn, black can only come from the circle, and its extent must equal
    // the box.
    int left = 200, right = -1, top = 200, bottom = -1;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            if (image.pixel(x, y) == kBlack) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    const CircleBox c = g.circle();
    // The box corners may come in either order, hence min and max; the far edge is excluded, hence
    // the - 1.
    EXPECT_EQ(left, std::min(c.x1, c.x2));
    EXPECT_EQ(right, std::max(c.x1, c.x2) - 1);
    EXPECT_EQ(top, std::min(c.y1, c.y2));
    EXPECT_EQ(bottom, std::max(c.y1, c.y2) - 1);
    EXPECT_EQ(countPixels(image, kBlue), 0);
    EXPECT_EQ(image.pixel(0, 0), kSilver);
}

TEST_F(PlotRender, ClearPlotPaintsSilverWithoutChipsUntilACountClearsIt)
{
    CalcState.ChipMap(1, 1) = 1;
    CalcState.ClearPlot = true;
    // The second round shows that painting does not reset the flag itself: the chip stays hidden
    // however often the plot is repainted.
    for (int paints = 0; paints < 2; ++paints) {
        const QImage cleared = paint();
        EXPECT_TRUE(CalcState.ClearPlot);
        EXPECT_EQ(countPixels(cleared, kBlue), 0);
        EXPECT_EQ(cleared.pixel(5, 5), kSilver);       // outside the circle
        EXPECT_EQ(cleared.pixel(100, 100), kSilver);   // inside it
        EXPECT_EQ(countPixels(cleared, kWindow.rgb()), 0);
    }

    CalcState.ClearPlot = false;  // as a count for the current grid leaves it
    const QImage current = paint();
    EXPECT_EQ(current.pixel(25, 170), kBlue);  // chip (1, 1)
    EXPECT_EQ(current.pixel(5, 5), kWindow.rgb());
}

TEST_F(PlotRender, ChipsUnder100MicrometresDrawNothing)
{
    setUpPlot(CalcState, {100000, 1000});
    CalcState.ChipSizeX = 99;
    CalcState.ChipMap(1, 1) = 1;
    CalcState.ClearPlot = true;
    const QImage image = paint();
    // At 99 the chip width is just under the limit, and the painter returns before it touches the
    // background: all 40000 pixels keep the fill colour even though ClearPlot is set.
    EXPECT_EQ(countPixels(image, kWindow.rgb()), 200 * 200);
    EXPECT_TRUE(CalcState.ClearPlot);
}

TEST_F(PlotRender, EdgelossBeyondTheRadiusIsHarmless)
{
    // A 100000 wafer has a radius of 50 mm, so the first value uses up the whole radius and the
    // others exceed it.
    for (int32_t edgeloss : {50, 55, 60, 70, 32670}) {
        setUpPlot(CalcState, {100000, 10000, edgeloss});
        CalcState.ClearPlot = true;
        QImage image;
        EXPECT_NO_THROW(image = paint()) << edgeloss;
        EXPECT_EQ(countPixels(image, kBlue), 0);
    }
    setUpPlot(CalcState, {100000, 10000});
    CalcState.ChipMap(1, 1) = 1;
    EXPECT_EQ(paint().pixel(25, 170), kBlue);  // sound inputs draw normally again
}

TEST_F(PlotRender, PumpsOnceAfterEveryChipColumn)
{
    int pumps = 0;
    paint(200, 200, &pumps);
    // One pump for each of the 100000 / 10000 = 10 columns, though no chip is marked.
    EXPECT_EQ(pumps, 10);

    // No rows at all: the columns still pump.
    CalcState.ChipSizeX = 1000;
    // A chip 32670 high does not fit a wafer of 30000, so there are no rows, while 30000 / 1000
    // still gives 30 columns.
    CalcState.ChipSizeY = 32670;
    CalcState.EffectiveWaferSize = 30;
    CalcState.WaferSize = 30000;
    pumps = 0;
    paint(200, 200, &pumps);
    EXPECT_EQ(pumps, 30);
}

TEST_F(PlotRender, RunFillsMatchOneRectanglePerChip)
{
    struct Case { PlotSetup wafer; int w, h; double density; };
    const Case cases[] = {
        {{50800, 100}, 1100, 700, 0.7},     // cells of about 2 x 1.4 pixels, some empty
        {{100000, 1000}, 733, 733, 0.5},
        {{300000, 1000}, 733, 433, 0.95},
        {{100000, 10000}, 150, 97, 1.0},
    };
    // The fixed seed gives the same chip pattern on every run, so a failure can be repeated.
    std::mt19937 random(42);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wafer.chipUm);
        setUpPlot(CalcState, c.wafer);
        // Painted before any chip is marked, this supplies the background, grid and circle. The
        // loop then adds one rectangle per chip to a copy while marking the same chip in
        // CalcState, so the final paint must match it pixel for pixel.
        const QImage bare = paint(c.w, c.h);
        const PlotGeometry g(plotInputs(CalcState), c.w, c.h);
        std::bernoulli_distribution whole(c.density);
        QImage expected = bare;
        QPainter p(&expected);
        for (int32_t i = 1; i <= g.chipColumns(); ++i)
            for (int32_t j = 1; j <= g.chipRows(); ++j) {
                if (!whole(random)) continue;
                CalcState.ChipMap(i, j) = 1;
                const CellRect r = g.cell(i, j);
                // On the finest grid a cell can have no pixels left between its lines; such a chip
                // is marked in the map but adds nothing to the expected image.
                if (r.right > r.left && r.bottom > r.top)
                    p.fillRect(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top), kPlotChipBlue);
            }
        p.end();
        ASSERT_GT(countPixels(expected, kBlue), 0);
        EXPECT_TRUE(paint(c.w, c.h) == expected);
    }
}

// The map command's pictures: the true-shape map, its SVG twin as
// rsvg-convert renders it, and the window's picture against the plot window's
// drawing of the same inputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <QProcess>
#include <QTemporaryDir>

#include "engine/calcstate.h"
#include "engine/count.h"
#include "planning/dielist.h"
#include "plot/calcplot.h"
#include "plotdraw/mapimage.h"
#include "plotdraw/mapraster.h"
#include "plotdraw/plotrender.h"
#include "tests/engine/enginestate.h"
#include "tests/gif/giftesthelpers.h"

using namespace vantle;
using vantle::planning::Layout;

namespace {

// Lengths are in micrometres except the edge loss, which is in whole millimetres; size is the side
// of the square image in pixels.
struct MapCase {
    int32_t waferUm, edgeMm, chipX, chipY, offsetX, offsetY;
    int size;
};

// As the window draws it: Calculate fills the map, then the plot paints.
QImage windowPlot(const MapCase& c)
{
    vantle::testing::resetCalcState();
    vantle::testing::setGeometry(c.waferUm, c.edgeMm, c.chipX, c.chipY);
    CalcState.OffsetX = c.offsetX;
    CalcState.OffsetY = c.offsetY;
    CalcState.RunState = Calculating;
    CountWholeChips(c.offsetX, c.offsetY, CalcState.NumberOfChips);
    CalcState.RunState = Idle;
    QImage image(c.size, c.size, QImage::Format_RGB32);
    image.fill(kMapWindowColor);
    paintWaferPlot(image, kMapWindowColor, plotContent(CalcState), [] {});
    return image;
}

QImage windowPicture(const Layout& l, int size) { return drawWindowPicture(l, vantle::planning::countedCells(l), size); }

QStringList mapArgs(const MapCase& c, const QString& file)
{
    const auto mm = [](int32_t um) { return QString::number(um / 1000.0, 'f', 1); };
    return {"map", "--window-picture", "--gif", file, "--size", QString::number(c.size), "--wafer", mm(c.waferUm), "--edge",
            QString::number(c.edgeMm), "--chip", QString("%1x%2").arg(c.chipX).arg(c.chipY), "--offset",
            QString("%1,%2").arg(c.offsetX).arg(c.offsetY)};
}

TEST(WindowPicture, GifHoldsThePlotWindowsPixels)
{
    const MapCase cases[] = {
        {100000, 0, 10000, 10000, 0, 0, 200},
        {150000, 0, 15000, 15000, 0, 0, 200},
        {300000, 3, 7071, 7071, 3000, 2000, 600},
        {76800, 3, 3000, 1000, 2500, 0, 333},
        {50800, 0, 2540, 2540, 0, 0, 64},
    };
    QTemporaryDir dir;
    for (const MapCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.waferUm << " um wafer, chip " << c.chipX << "x" << c.chipY << ", "
                                          << c.size << " pixels");
        const QString file = dir.filePath("map.gif");
        QProcess p;
        p.start(VANTLE_CLI, mapArgs(c, file));
        ASSERT_TRUE(p.waitForFinished(60000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        EXPECT_TRUE(p.readAllStandardOutput().isEmpty());

        const test::DecodedGif gif = test::decodeWithGiflib(test::readFile(file.toStdString()));
        ASSERT_EQ(gif.images.size(), 1u);
        const test::DecodedImage& image = gif.images[0];
        ASSERT_EQ(image.width, c.size);
        ASSERT_EQ(image.height, c.size);
        const std::vector<test::RGB>& colors = image.localColors.empty() ? gif.globalColors : image.localColors;

        // Every pixel is the window's, but where a partial die fills a cell
        // the window leaves without a chip, and on the wafer's rim, which lies
        // the edge loss outside the usable circle and shares its centre.
        const QImage expected = windowPlot(c);
        const QColor partialColor = kMapPartialColor;
        const test::RGB partial{uint8_t(partialColor.red()), uint8_t(partialColor.green()), uint8_t(partialColor.blue())};
        const double usable = c.waferUm - 2000.0 * c.edgeMm;
        const double cellsX = (int(usable / c.chipX) + 2) * double(c.chipX), cellsY = (int(usable / c.chipY) + 2) * double(c.chipY);
        const double centreX = (c.chipX - c.offsetX + usable / 2) / cellsX * c.size;
        const double centreY = c.size - (c.chipY - c.offsetY + usable / 2) / cellsY * c.size;
        const double rimX = c.waferUm / 2.0 / cellsX * c.size, rimY = c.waferUm / 2.0 / cellsY * c.size;
        int blue = 0, partials = 0, rim = 0;
        for (int y = 0; y < c.size; ++y) {
            for (int x = 0; x < c.size; ++x) {
                const uint8_t index = image.pixels[size_t(y) * c.size + x];
                ASSERT_LT(index, colors.size());
                const QColor want = expected.pixelColor(x, y);
                const test::RGB got = colors[index];
                blue += want == QColor(0, 0, 255);
                if (got == partial && want != QColor(0, 0, 255)) {
                    ++partials;
                    continue;
                }
                if (got == test::RGB{0, 0, 0} && want != Qt::black) {
                    const double dx = (x + 0.5 - centreX) / rimX, dy = (y + 0.5 - centreY) / rimY;
                    ASSERT_LT(std::fabs(std::sqrt(dx * dx + dy * dy) - 1) * std::min(rimX, rimY), 1.5)
                        << "black pixel " << x << "," << y << " off the rim";
                    ++rim;
                    continue;
                }
                ASSERT_EQ(got, (test::RGB{uint8_t(want.red()), uint8_t(want.green()), uint8_t(want.blue())}))
                    << "pixel " << x << "," << y;
            }
        }
        EXPECT_GT(blue, c.size * c.size / 8);  // the chips are there, not only circle and grid
        EXPECT_GT(partials, 0);
        // Without an edge loss the rim is the usable circle: nothing is added.
        if (c.edgeMm == 0) EXPECT_EQ(rim, 0);
        else EXPECT_GT(rim, c.size / 2);
    }
}

TEST(WindowPicture, ChipsFillTheirCellsInsideTheGridLines)
{
    // 100 mm, 10000 um chips, 200 x 200: grid lines at x = 0, 18, ..., 90, 108, ...; the
    // whole chip (5, 5) fills x and y 91..107; the corner cell (1, 1) holds no whole chip.
    const QImage image = windowPicture({100000, 0, 10000, 10000, 0, 0, 100, 100, 100}, 200);
    EXPECT_EQ(image.pixelColor(90, 95), QColor(0, 0, 0));
    EXPECT_EQ(image.pixelColor(91, 91), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(107, 107), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(108, 95), QColor(0, 0, 0));
    EXPECT_EQ(image.pixelColor(25, 170), kMapWindowColor);
}

TEST(WindowPicture, LeavesTheWindowsStateAlone)
{
    vantle::testing::resetCalcState();
    const QImage image = windowPicture({100000, 0, 10000, 10000, 0, 0, 100, 100, 100}, 200);
    EXPECT_EQ(image.pixelColor(99, 99), QColor(0, 0, 255));
    EXPECT_EQ(CalcState.WaferSize, 0);
    EXPECT_EQ(CalcState.ChipSizeX, 0);
    EXPECT_EQ(CalcState.EffectiveWaferSize, 0);
    EXPECT_EQ(CalcState.NumberOfChips, 0);
    for (int i = 1; i <= 10; ++i)
        for (int j = 1; j <= 10; ++j) ASSERT_EQ(CalcState.ChipMap(i, j), 0) << i << "," << j;
}

TEST(WindowPicture, AWideScribeLaneShowsAroundEachDie)
{
    // The grid of the test above with 6000 um dies in 10000 um cells: 3 of the
    // cell's 17 pixels each side are lane, and the rim crosses the lanes.
    Layout l{100000, 0, 6000, 6000, 0, 0, 100, 100, 100};
    l.scribeXUm = l.scribeYUm = 4000;
    const QImage image = windowPicture(l, 200);
    for (const int lane : {91, 93, 105, 107}) {
        EXPECT_EQ(image.pixelColor(lane, 99), kMapWindowColor) << lane;
        EXPECT_EQ(image.pixelColor(99, lane), kMapWindowColor) << lane;
    }
    for (const int die : {94, 99, 104}) {
        EXPECT_EQ(image.pixelColor(die, 99), QColor(0, 0, 255)) << die;
        EXPECT_EQ(image.pixelColor(99, die), QColor(0, 0, 255)) << die;
    }
    EXPECT_EQ(image.pixelColor(90, 99), QColor(0, 0, 0));
    // The rim in the lane of the whole die (2, 5), whose die stays blue.
    EXPECT_EQ(image.pixelColor(19, 76), QColor(0, 0, 0));
    EXPECT_EQ(image.pixelColor(27, 76), QColor(0, 0, 255));

    // A die far smaller than its lane keeps a pixel in the middle of its cell.
    l.chipXUm = l.chipYUm = 10;
    l.scribeXUm = l.scribeYUm = 9990;
    const QImage dots = windowPicture(l, 200);
    EXPECT_EQ(dots.pixelColor(99, 99), QColor(0, 0, 255));
    for (const int lane : {91, 98, 100, 107}) {
        EXPECT_EQ(dots.pixelColor(lane, 99), kMapWindowColor) << lane;
        EXPECT_EQ(dots.pixelColor(99, lane), kMapWindowColor) << lane;
    }
}

TEST(WindowPicture, TheWafersRimLiesTheEdgeLossOutsideTheUsableCircleAndFollowsAFlat)
{
    // 150 mm wafer, 5 mm edge loss, 8 x 12 mm chips, 400 pixels: 19 x 13 cells of
    // the grid, so the rim's centre is at 205.3, 189.7 and its radii are 197.4
    // and 192.3 pixels; a 100 mm flat lies 55.9 mm below the centre, at row 333.1.
    Layout l{150000, 5000, 8000, 12000, 0, 0, 100, 100, 100};
    const auto black = [](const QImage& image, int x0, int x1, int y0, int y1) {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) n += image.pixelColor(x, y) == Qt::black;
        return n;
    };
    const QImage round = windowPicture(l, 400);
    EXPECT_GT(black(round, 6, 9, 188, 191), 0);      // the rim at its left
    EXPECT_EQ(black(round, 10, 20, 188, 191), 0);    // inside it, up to the usable circle's grid line
    EXPECT_GT(black(round, 204, 206, 381, 383), 0);  // and at its bottom, between two grid lines
    EXPECT_EQ(black(round, 204, 206, 328, 335), 0);

    l.keepout = Keepout::Flat;
    l.keepoutUm = 100000;
    const QImage flat = windowPicture(l, 400);
    EXPECT_GT(black(flat, 6, 9, 188, 191), 0);
    EXPECT_EQ(black(flat, 204, 206, 370, 398), 0);   // no rim below the flat
    for (const int x : {80, 205, 330}) EXPECT_GT(black(flat, x, x, 332, 334), 0) << x;  // the flat's chord
    EXPECT_EQ(black(flat, 55, 61, 332, 334), 0);     // which ends at the rim
}

// A common form for both file formats: rows from top to bottom with opaque colours, so that two
// pictures can be compared as plain vectors.
struct Picture {
    int width = 0, height = 0;
    std::vector<QRgb> pixels;
};

// GoogleTest's ASSERT macros work only in functions that return void, so this one uses EXPECT and
// guards itself: no image gives an empty picture, and an index beyond the colour table gives a
// default colour instead of a read past its end.
Picture decodedGif(const std::string& file)
{
    const test::DecodedGif gif = test::decodeWithGiflib(test::readFile(file));
    EXPECT_EQ(gif.images.size(), 1u);
    if (gif.images.empty()) return {};
    const test::DecodedImage& image = gif.images[0];
    const std::vector<test::RGB>& colors = image.localColors.empty() ? gif.globalColors : image.localColors;
    Picture p{image.width, image.height, {}};
    for (const uint8_t index : image.pixels) {
        EXPECT_LT(index, colors.size());
        const test::RGB c = index < colors.size() ? colors[index] : test::RGB{};
        p.pixels.push_back(qRgb(c.r, c.g, c.b));
    }
    return p;
}

Picture decodedPng(const QString& file)
{
    QImage image;
    EXPECT_TRUE(image.load(file, "PNG")) << file.toStdString();
    // RGB32 and the forced alpha bits match what qRgb produces for the GIF, so that only the
    // colours themselves can differ.
    image = image.convertToFormat(QImage::Format_RGB32);
    Picture p{image.width(), image.height(), {}};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) p.pixels.push_back(image.pixel(x, y) | 0xff000000u);
    return p;
}

int runCli(const QStringList& args)
{
    QProcess p;
    p.start(VANTLE_CLI, args);
    EXPECT_TRUE(p.waitForFinished(120000));
    // Any text on the error stream fails the test, even when the exit code is 0.
    EXPECT_TRUE(p.readAllStandardError().isEmpty());
    return p.exitCode();
}

TEST(Map, PngAndGifOfTheSameInputsAgreePixelForPixel)
{
    // The last ones have dies under a pixel at the default size, which once wrote no map at all.
    const char* const inputs[] = {
        "--item 6 --edge 3 --chip 7071 --offset 3000,2000 --size 333",
        "--item 2 --chip 3000x1000 --offset 2500,0 --caption",
        "--item 6 --chip 500",
        "--item 6 --chip 100",
        "--wafer 120 --chip 40x60",
        "--item 5 --chip 9000x6000 --scribe 150,80 --flat 57.5mm --edge 2.5mm",
        "--item 5 --chip 6000 --scribe 3000 --notch-keepout 5mm --size 400",  // lanes drawn
        "--wafer 150 --chip 8x12mm --edge 5 --flat 100mm",                     // the rim and its flat
        "--item 5 --chip 6000 --scribe 3000 --flat 57.5mm --edge 3 --window-picture --caption",
    };
    QTemporaryDir dir;
    for (const char* in : inputs) {
        SCOPED_TRACE(in);
        const QStringList args = QString(in).split(' ');
        ASSERT_EQ(runCli(QStringList{"map", "--out", dir.filePath("m.png")} + args), 0);
        ASSERT_EQ(runCli(QStringList{"map", "--out", dir.filePath("m.gif")} + args), 0);
        const Picture png = decodedPng(dir.filePath("m.png"));
        const Picture gif = decodedGif(dir.filePath("m.gif").toStdString());
        ASSERT_EQ(png.width, gif.width);
        ASSERT_EQ(png.height, gif.height);
        ASSERT_GE(png.width, 333);
        ASSERT_LE(png.width, 4096);
        ASSERT_TRUE(png.pixels == gif.pixels);
        const auto count = [&](QRgb c) { return std::count(png.pixels.begin(), png.pixels.end(), c); };
        EXPECT_GT(count(qRgb(0, 0, 255)), png.width * png.width / 4);  // the dies
        EXPECT_GT(count(qRgb(0, 0, 0)), png.width);                    // the circle at least
        EXPECT_GT(count(qRgb(240, 240, 240)), png.width);              // the window's colour around it
    }
}

TEST(Map, DefaultSizeGivesEveryGridCellFourPixelsWithinLimits)
{
    // The map's cells span the wafer's diameter within a margin of 2 pixels
    // and a hundredth each side; the window's picture has 2 more cells than
    // fit the usable wafer, and a pixel.
    struct Case {
        int32_t chip;
        int map, window;
    };
    Layout l;
    l.waferUm = 300000;
    for (const Case& c : {Case{10000, 400, 400}, {1000, 1228, 4 * 302 + 1}, {500, 2452, 4 * 602 + 1}, {100, 4096, 4096}}) {
        l.chipXUm = l.chipYUm = c.chip;
        EXPECT_EQ(defaultMapSize(l), c.map) << c.chip;
        EXPECT_EQ(defaultWindowPictureSize(l), c.window) << c.chip;
    }
}

} // namespace

// The true-shape map: one scale for X and Y, the whole wafer in the picture,
// cells that meet without a gap at every size, lanes, and the outlines over
// the dies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "plotdraw/mapcolours.h"
#include "plotdraw/mapraster.h"
#include "plotdraw/mapscene.h"

using namespace vantle;
using vantle::planning::Layout;

namespace {

Layout squareDies(int32_t waferUm, int32_t chipUm, int32_t scribeUm = 0)
{
    Layout l;
    l.waferUm = waferUm;
    l.chipXUm = l.chipYUm = chipUm;
    l.scribeXUm = l.scribeYUm = scribeUm;
    return l;
}

bool black(const QImage& image, int x, int y) { return image.pixel(x, y) == qRgb(0, 0, 0); }

// Columns (or rows) black from edge to edge: the grid lines.
std::vector<int> gridLines(const QImage& image, bool columns)
{
    std::vector<int> lines;
    const int n = columns ? image.width() : image.height(), across = columns ? image.height() : image.width();
    for (int k = 0; k < n; ++k) {
        bool all = true;
        for (int t = 0; t < across && all; ++t) all = columns ? black(image, k, t) : black(image, t, k);
        if (all) lines.push_back(k);
    }
    return lines;
}

// Pixels of a colour in the square about the centre that lies inside a
// circle of `radius` pixels.
struct Share {
    double of(QRgb colour) const { return double(counts.at(colour)) / total; }
    std::map<QRgb, int> counts;
    int total = 0;
};

Share inscribedSquare(const QImage& image, double radius)
{
    Share s;
    const int half = int(radius / std::sqrt(2.0)), c = image.width() / 2;
    for (int y = c - half; y < c + half; ++y)
        for (int x = c - half; x < c + half; ++x) {
            ++s.counts[image.pixel(x, y)];
            ++s.total;
        }
    for (const QRgb colour : {qRgb(0, 0, 0), kMapWindowColor.rgb(), kMapWholeColor.rgb()}) s.counts[colour] += 0;
    return s;
}

// Whether every one of `n` points around a circle about the picture's centre,
// down to row `lowest`, has a black pixel within a pixel and a half.
bool outlined(const QImage& image, double cx, double cy, double radius, double lowest = 1e9, int n = 180)
{
    for (int k = 0; k < n; ++k) {
        const double a = 2 * M_PI * k / n, px = cx + radius * std::cos(a), py = cy + radius * std::sin(a);
        if (py > lowest) continue;
        bool found = false;
        for (int y = int(py) - 2; y <= int(py) + 2 && !found; ++y)
            for (int x = int(px) - 2; x <= int(px) + 2 && !found; ++x)
                found = x >= 0 && y >= 0 && x < image.width() && y < image.height() && black(image, x, y) &&
                        std::hypot(x + 0.5 - px, y + 0.5 - py) < 1.5;
        if (!found) return false;
    }
    return true;
}

} // namespace

TEST(TrueShapeMap, OneScaleForXAndY)
{
    // 25 x 1 mm dies: 25 mm between vertical lines, 1 mm between horizontal ones.
    for (const int size : {0, 401, 1000}) {
        const Layout l = [] { Layout d = squareDies(100000, 25000); d.chipYUm = 1000; return d; }();
        const int n = size ? size : defaultMapSize(l);
        SCOPED_TRACE(n);
        const QImage map = drawMap(l, n);
        const std::vector<int> xs = gridLines(map, true), ys = gridLines(map, false);
        ASSERT_GE(xs.size(), 3u);
        ASSERT_GE(ys.size(), 50u);
        const double perMmX = double(xs.back() - xs.front()) / (25.0 * double(xs.size() - 1));
        const double perMmY = double(ys.back() - ys.front()) / double(ys.size() - 1);
        EXPECT_NEAR(perMmX / perMmY, 1.0, 0.002) << perMmX << " and " << perMmY << " pixels a millimetre";
    }
}

TEST(TrueShapeMap, TheWholeWaferIsInThePictureAndRound)
{
    struct Case {
        int32_t edgeUm, chipUm, offsetUm;
        int size;
    };
    for (const Case& c : {Case{10000, 10000, 10000, 400}, {0, 3000, 0, 0}, {3000, 7071, 2000, 333}, {25000, 20000, 1, 10}}) {
        Layout l = squareDies(100000, c.chipUm);
        l.edgeUm = c.edgeUm;
        l.offsetXUm = l.offsetYUm = c.offsetUm;
        const int n = c.size ? c.size : defaultMapSize(l);
        SCOPED_TRACE(::testing::Message() << "edge " << c.edgeUm << ", offset " << c.offsetUm << ", " << n << " pixels");
        const QImage map = drawMap(l, n);
        const CircleBox rim = mapScene(l, n).frame.circle(l.waferUm);
        EXPECT_GE(rim.left(), 1);
        EXPECT_GE(rim.top(), 1);
        EXPECT_LE(rim.right(), n - 1);
        EXPECT_LE(rim.bottom(), n - 1);
        EXPECT_EQ(rim.right() - rim.left(), rim.bottom() - rim.top());
        if (n < 100) continue;  // too small to test its pixels
        EXPECT_NEAR(rim.right() - rim.left(), 0.96 * n, 0.01 * n);
        const double r = (rim.right() - rim.left()) / 2.0;
        EXPECT_TRUE(outlined(map, n / 2.0, n / 2.0, r - 0.5)) << "the rim";
        if (c.edgeUm) {
            EXPECT_TRUE(outlined(map, n / 2.0, n / 2.0, r * (1 - 2.0 * c.edgeUm / l.waferUm) - 0.5)) << "the usable circle";
        }
    }
}

TEST(TrueShapeMap, CellsMeetWithoutGapsAtEverySize)
{
    // Well inside the usable circle every cell holds a whole die: nothing of
    // the background shows between them.
    struct Case {
        int32_t chipUm;
        int size;  // 0: the default
    };
    for (const Case& c : {Case{3000, 0}, {2000, 0}, {1000, 0}, {500, 0}, {1000, 401}, {1000, 801}, {3000, 401},
                          {700, 1000}, {100, 0}, {60, 4096}}) {
        const Layout l = squareDies(100000, c.chipUm);
        const int n = c.size ? c.size : defaultMapSize(l);
        SCOPED_TRACE(::testing::Message() << c.chipUm << " um dies, " << n << " pixels");
        const QImage map = drawMap(l, n);
        const double perMm = mapScene(l, n).frame.pixelsPerMm();
        const Share inner = inscribedSquare(map, (50 - 1.5 * c.chipUm / 1000.0) * perMm);
        EXPECT_EQ(inner.counts.at(kMapWindowColor.rgb()), 0);
        EXPECT_GT(inner.of(kMapWholeColor.rgb()), 0.3);
    }
}

TEST(TrueShapeMap, ScribeLanesShowAroundTheDies)
{
    // Die and lane in their share of the cell, the grid line in the lane.
    struct Case {
        int32_t chipUm, scribeUm;
        int size;
    };
    for (const Case& c : {Case{500, 100, 4096}, {200, 100, 4096}, {6000, 3000, 400}}) {
        const Layout l = squareDies(100000, c.chipUm, c.scribeUm);
        SCOPED_TRACE(::testing::Message() << c.chipUm << " um dies, " << c.scribeUm << " um lane, " << c.size << " pixels");
        const QImage map = drawMap(l, c.size);
        const MapScene scene = mapScene(l, c.size);
        const double perMm = scene.frame.pixelsPerMm(), pitchPx = (c.chipUm + c.scribeUm) / 1000.0 * perMm;
        const Share inner = inscribedSquare(map, (50 - 1.5 * (c.chipUm + c.scribeUm) / 1000.0) * perMm);
        const double die = double(c.chipUm) / (c.chipUm + c.scribeUm);
        // Cells of whole pixels give each die up to a pixel more or less each way.
        EXPECT_NEAR(inner.of(kMapWholeColor.rgb()), die * die, 2 * die / pitchPx);
        const double lines = 2 / pitchPx;
        EXPECT_NEAR(inner.of(qRgb(0, 0, 0)), lines, lines / 2);
        EXPECT_NEAR(inner.of(kMapWindowColor.rgb()), 1 - die * die - lines, 2 / pitchPx);
    }
}

TEST(TrueShapeMap, OutlinesLieOverTheDies)
{
    // The usable circle across the partial dies, the keep-out line as a
    // chord within it, in black, and the wafer's flat.
    Layout l = squareDies(150000, 4000);
    l.edgeUm = 3000;
    l.keepout = Keepout::Flat;
    l.keepoutUm = 57500;
    const int n = 600;
    const QImage map = drawMap(l, n);
    const MapScene s = mapScene(l, n);
    const CircleBox usable = s.frame.circle(s.usableRadius);
    const auto& keepout = s.keepouts[Side::Bottom];
    const auto& flat = s.flats[Side::Bottom];
    ASSERT_TRUE(keepout && flat);
    // Down to the keep-out line, where the usable region ends.
    EXPECT_TRUE(outlined(map, n / 2.0, n / 2.0, (usable.right() - usable.left()) / 2.0 - 0.5,
                         s.frame.lineRow(keepout->across()) - 1.0));
    for (const auto& [chord, inside] : {std::pair{*keepout, s.usableRadius}, {*flat, s.waferRadius}}) {
        const int row = s.frame.lineRow(chord.across());
        const int from = s.frame.column(chord.from), to = s.frame.column(chord.to);
        for (int x = from; x < to; ++x) ASSERT_TRUE(black(map, x, row)) << x << "," << row;
        EXPECT_NE(map.pixel(from - 3, row), qRgb(0, 0, 0));  // ends at its circle
        EXPECT_NE(map.pixel(to + 2, row), qRgb(0, 0, 0));
        EXPECT_LT(chord.to, inside);
    }
    // No rim below the flat: what is black there is a grid line.
    const std::vector<int> lines = gridLines(map, false);
    for (int y = s.frame.lineRow(flat->across()) + 1; y < n; ++y)
        if (black(map, n / 2 + 3, y)) {
            EXPECT_TRUE(std::count(lines.begin(), lines.end(), y)) << y;
        }
}

// Whether a pixel within a pixel and a half of the point (in pixel units) is black.
bool blackNear(const QImage& image, double px, double py)
{
    for (int y = int(py) - 2; y <= int(py) + 2; ++y)
        for (int x = int(px) - 2; x <= int(px) + 2; ++x)
            if (x >= 0 && y >= 0 && x < image.width() && y < image.height() && black(image, x, y) &&
                std::hypot(x + 0.5 - px, y + 0.5 - py) < 1.5)
                return true;
    return false;
}

TEST(TrueShapeMap, TheNotchCutsTheRimAndItsZoneIsDrawn)
{
    // 20 mm, 7 mm cells from 9 mm left of and below the centre: no grid line near the notch.
    Layout l = squareDies(20000, 7000);
    l.offsetXUm = l.offsetYUm = 1000;
    const int n = 600;
    for (const int32_t angle : {0, 90, 180, 270}) {
        SCOPED_TRACE(angle);
        l.notch = Notch{angle, 2500};
        const QImage map = drawMap(l, n);
        const MapFrame f(l.waferUm, n);
        // Millimetres outwards along the notch's radius, and across it.
        const double ux = std::sin(angle * M_PI / 180), uy = std::cos(angle * M_PI / 180), vx = -uy, vy = ux;
        const auto at = [&](double along, double across) {
            return std::pair{f.x(along * ux + across * vx), f.y(along * uy + across * vy)};
        };
        const auto blackAt = [&](double along, double across) {
            const auto [x, y] = at(along, across);
            return blackNear(map, x, y);
        };
        EXPECT_FALSE(blackAt(10, 0));                    // the rim, cut by the V
        EXPECT_TRUE(blackAt(std::sqrt(91.0), -3) && blackAt(-10, 0));  // the rim elsewhere
        EXPECT_TRUE(blackAt(9, 0));                      // the apex, 1 mm in
        EXPECT_TRUE(blackAt(9.5, 0.5) && blackAt(9.5, -0.5));  // its sides at 45 degrees
        EXPECT_FALSE(blackAt(9.5, 0));
        EXPECT_TRUE(blackAt(6.5, 0) && blackAt(9, 2.5) && blackAt(9 - 2.5 / std::sqrt(2.0), 2.5 / std::sqrt(2.0)));
    }
}

TEST(TrueShapeMap, FlatsAtEverySideEndTheirCircles)
{
    // Dies too small for grid lines; a primary flat at each side in turn and
    // a secondary one at the next side clockwise.
    for (const Side side : kSides) {
        SCOPED_TRACE(angleOf(side));
        Layout l = squareDies(150000, 200);
        l.edgeUm = 3000;
        l.keepout = Keepout::Flat;
        l.keepoutUm = 57500;
        l.flatSide = side;
        l.secondaryFlat = Flat{90000, kSides[(size_t(side) + 1) % 4]};
        const int n = 600;
        const QImage map = drawMap(l, n);
        const MapScene s = mapScene(l, n);
        for (const Side at : {side, l.secondaryFlat->side})
            for (const auto& chord : {s.keepouts[at], s.flats[at]}) {
                ASSERT_TRUE(chord);
                const bool vertical = acrossX(at);
                const int line = vertical ? s.frame.lineColumn(chord->across()) : s.frame.lineRow(chord->across());
                const int from = vertical ? s.frame.row(chord->to) : s.frame.column(chord->from);
                const int to = vertical ? s.frame.row(chord->from) : s.frame.column(chord->to);
                for (int k = from; k < to; ++k)
                    ASSERT_TRUE(vertical ? black(map, line, k) : black(map, k, line)) << k << " along " << line;
            }
        // Where the rim would cross the middle of each flat's side, nothing is drawn.
        for (const Side at : {side, l.secondaryFlat->side}) {
            const int64_t rim = s.waferRadius * (at == Side::Bottom || at == Side::Left ? -1 : 1);
            const int x = acrossX(at) ? s.frame.lineColumn(rim) : n / 2, y = acrossX(at) ? n / 2 : s.frame.lineRow(rim);
            EXPECT_EQ(map.pixel(x, y), kMapWindowColor.rgb()) << x << "," << y;
        }
        // The two flats of 57.5 and 90 mm meet outside the wafer: each chord
        // ends at the rim, the 90 mm flat 45 mm from its middle.
        const auto& second = s.flats[l.secondaryFlat->side];
        EXPECT_EQ(second->to - second->from, 2 * 90000);
    }
}

TEST(TrueShapeMap, DiesAKeepOutTakesAreGrey)
{
    // Grey exactly where the same wafer without its keep-out has whole dies
    // that the keep-out leaves unwhole; black lines may cross either.
    for (const Keepout keepout : {Keepout::Flat, Keepout::Notch}) {
        SCOPED_TRACE(int(keepout));
        Layout l = squareDies(150000, 6000, 100);
        l.keepout = keepout;
        l.keepoutUm = keepout == Keepout::Flat ? 90000 : 12000;
        Layout open = l;
        open.keepout = Keepout::None;
        const int n = 500;
        const QImage map = drawMap(l, n), without = drawMap(open, n);
        const QRgb grey = kMapExcludedColor.rgb(), blue = kMapWholeColor.rgb();
        int greys = 0;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const QRgb got = map.pixel(x, y), free = without.pixel(x, y);
                greys += got == grey;
                if (got == grey) {
                    ASSERT_EQ(free, blue) << x << "," << y;
                }
                if (free == blue && got != blue && got != qRgb(0, 0, 0)) {
                    ASSERT_EQ(got, grey) << x << "," << y;
                }
            }
        EXPECT_GT(greys, 0);
    }
}

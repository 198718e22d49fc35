// Exposure fields on the true-shape map: each field that reaches the usable
// circle framed in a line two pixels wide, the partial shots tinted under
// their dies and striped over them, and nowhere else.
#include <gtest/gtest.h>

#include "plotdraw/mapcolours.h"
#include "plotdraw/mapraster.h"
#include "plotdraw/mapscene.h"
#include "plotdraw/mapsvg.h"

using namespace vantle;
using vantle::planning::Layout;

namespace {

// The layout the tests below draw. The field is optional: resetting it in a copy leaves the same
// wafer and dies with no fields, which the tests use as a reference.
Layout fieldLayout()
{
    Layout l;
    l.waferUm = 150000;
    l.chipXUm = 5000;
    l.chipYUm = 4000;
    l.scribeXUm = l.scribeYUm = 1000;
    l.offsetXUm = 1700;
    l.field = planning::ExposureField{3, 2, 1, 0, false};
    return l;
}

// Half-open on both axes: the left column and top row belong to the box, the right column and
// bottom row do not, so a pixel on the edge two neighbours share counts for one of them only.
bool inside(const planning::FieldBox& b, const MapFrame& f, int x, int y)
{
    return x >= f.column(b.left) && x < f.column(b.right) && y >= f.row(b.top) && y < f.row(b.bottom);
}

} // namespace

TEST(MapFields, FieldsAreFramedTwoPixelsWide)
{
    const Layout l = fieldLayout();
    const int size = 400;
    const QImage map = drawMap(l, size);
    const MapScene s = mapScene(l, size);
    ASSERT_FALSE(s.fields.empty());
    for (const planning::FieldBox& b : s.fields) {
        const int x = s.frame.lineColumn(b.left), y = (s.frame.row(b.top) + s.frame.row(b.bottom)) / 2;
        // Both columns of the line are read, so x + 1 must lie in the image too: at size 400 a
        // line starting at column 399 is skipped.
        if (x < 0 || x + 1 >= size || y < 0 || y >= size) continue;
        EXPECT_EQ(map.pixel(x, y), qRgb(0, 0, 0)) << x << "," << y;
        EXPECT_EQ(map.pixel(x + 1, y), qRgb(0, 0, 0)) << x << "," << y;
    }
}

TEST(MapFields, OnlyPartialShotsAreTinted)
{
    const Layout l = fieldLayout();
    const int size = 400;
    const QImage map = drawMap(l, size);
    const MapScene s = mapScene(l, size);
    std::vector<int> tinted(s.fields.size());
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Only the exact colour counts. Stripes have the same colour as the tint, so both are
            // held to the partial shots here.
            if (map.pixel(x, y) != kMapPartialShotColor.rgb()) continue;
            bool inPartial = false;
            for (size_t k = 0; k < s.fields.size(); ++k)
                if (inside(s.fields[k], s.frame, x, y) && s.fields[k].shot == planning::ShotKind::Partial) {
                    inPartial = true;
                    ++tinted[k];
                }
            EXPECT_TRUE(inPartial) << x << "," << y;
        }
    // The converse: each partial shot shows its colour somewhere.
    for (size_t k = 0; k < s.fields.size(); ++k)
        if (s.fields[k].shot == planning::ShotKind::Partial) {
            EXPECT_GT(tinted[k], 0) << k;
        }

    // With no field the colour must not occur at all; otherwise the counts above could come from
    // something else in the map.
    Layout plain = l;
    plain.field.reset();
    const QImage without = drawMap(plain, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) ASSERT_NE(without.pixel(x, y), kMapPartialShotColor.rgb());
}

TEST(MapFields, PartialShotsAreStripedOverTheirWholeDies)
{
    const Layout l = fieldLayout();
    const int size = 400;
    const QImage map = drawMap(l, size);
    Layout plain = l;
    plain.field.reset();
    const QImage without = drawMap(plain, size);
    const MapScene s = mapScene(l, size);
    int partialShots = 0;
    for (const planning::FieldBox& b : s.fields) {
        if (b.shot != planning::ShotKind::Partial) continue;
        ++partialShots;
        int striped = 0, whole = 0;
        for (int y = std::max(0, s.frame.row(b.top)); y < std::min(size, s.frame.row(b.bottom)); ++y)
            for (int x = std::max(0, s.frame.column(b.left)); x < std::min(size, s.frame.column(b.right)); ++x) {
                // Stripes replace the die colour in the map with fields, so the plain map tells
                // which pixels belong to whole dies.
                if (without.pixel(x, y) != kMapWholeColor.rgb()) continue;
                ++whole;
                striped += map.pixel(x, y) == kMapPartialShotColor.rgb();
            }
        // A partial shot holds a whole die; about a third of its pixels carry a stripe.
        EXPECT_GT(whole, 0);
        // Between a fifth and a half, in whole numbers: of 300 die pixels, 61 to 149 may be
        // striped.
        EXPECT_GT(striped * 5, whole) << b.left << "," << b.bottom;
        EXPECT_LT(striped * 2, whole) << b.left << "," << b.bottom;
    }
    // Without a partial shot the loop above would have checked nothing.
    ASSERT_GT(partialShots, 0);
    const std::string svg = mapSvg(l, size, "");
    const size_t hatch = svg.find("<g class=\"partial-shot-hatch\" fill=\"url(#partial-shot-hatch)\">");
    ASSERT_NE(hatch, std::string::npos);
    // Later elements cover earlier ones in SVG. A missing dies group fails here as well, since
    // npos is the largest size_t.
    EXPECT_GT(hatch, svg.find("<g class=\"dies\""));  // over the dies
    const std::string rects = svg.substr(hatch, svg.find("</g>", hatch) - hatch);
    // One rectangle for each partial shot, counted up to the group's first closing tag.
    size_t n = 0;
    for (size_t at = rects.find("<rect"); at != std::string::npos; at = rects.find("<rect", at + 1)) ++n;
    EXPECT_EQ(n, size_t(partialShots));
}

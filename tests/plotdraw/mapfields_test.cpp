// Exposure fields on the true-shape map: each field that reaches the usable
// circle framed in a line two pixels wide, the partial shots tinted under
// their dies and nowhere else.
#include <gtest/gtest.h>

#include "plotdraw/mapcolours.h"
#include "plotdraw/mapraster.h"
#include "plotdraw/mapscene.h"

using namespace vantle;
using vantle::planning::Layout;

namespace {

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
            if (map.pixel(x, y) != kMapPartialShotColor.rgb()) continue;
            bool inPartial = false;
            for (size_t k = 0; k < s.fields.size(); ++k)
                if (inside(s.fields[k], s.frame, x, y) && s.fields[k].shot == planning::ShotKind::Partial) {
                    inPartial = true;
                    ++tinted[k];
                }
            EXPECT_TRUE(inPartial) << x << "," << y;
        }
    for (size_t k = 0; k < s.fields.size(); ++k)
        if (s.fields[k].shot == planning::ShotKind::Partial) {
            EXPECT_GT(tinted[k], 0) << k;
        }

    Layout plain = l;
    plain.field.reset();
    const QImage without = drawMap(plain, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) ASSERT_NE(without.pixel(x, y), kMapPartialShotColor.rgb());
}

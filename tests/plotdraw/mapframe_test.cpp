#include <gtest/gtest.h>

#include <cmath>

#include "plotdraw/mapframe.h"

using namespace vantle;

TEST(MapFrame, TheWaferFillsThePictureWithinItsMarginAtOneScale)
{
    // 100 mm wafer, 400 pixels: a margin of 6, so 388 pixels for 100 mm.
    const MapFrame f(100000, 400);
    EXPECT_EQ(f.margin(), 6);
    EXPECT_DOUBLE_EQ(f.pixelsPerMm(), 3.88);
    EXPECT_EQ(f.circle(100000), (CircleBox{6, 6, 394, 394}));
    EXPECT_EQ(f.column(0), 200);  // the centre, at 200.0, starts the right half
    EXPECT_EQ(f.row(0), 200);
    // An edge at 1 mm, 203.88 pixels: the columns from 204 lie right of it,
    // its line runs through column 203; upwards rows count down.
    EXPECT_EQ(f.column(2000), 204);
    EXPECT_EQ(f.lineColumn(2000), 203);
    EXPECT_EQ(f.row(2000), 196);
    EXPECT_EQ(f.lineRow(2000), 196);
}

TEST(MapFrame, NeighbouringCellsShareTheirEdgesAtEverySize)
{
    // Cells of a pitch and dies without a lane: with grid lines, each die ends
    // where the next cell's line is and the next die starts right after it;
    // without lines, each die starts where the last one ended.
    for (const int size : {10, 333, 400, 401, 801, 1000, 4096})
        for (const int64_t pitch : {1000, 2000, 3000, 6000, 25000, 50000}) {  // half micrometres
            const MapFrame f(100000, size);
            const bool lines = f.cellsSpan(int32_t(pitch / 2), int32_t(pitch / 2), 2);
            SCOPED_TRACE(::testing::Message() << size << " pixels, pitch " << pitch / 2 << " um");
            for (int64_t low = -100000 - pitch / 3; low < 100000; low += pitch) {
                const CellEdges a{low, low, low + pitch, low + pitch}, b{low + pitch, low + pitch, low + 2 * pitch, low + 2 * pitch};
                const PixelSpan ax = f.dieColumns(a, lines), bx = f.dieColumns(b, lines);
                const PixelSpan ay = f.dieRows(a, lines), by = f.dieRows(b, lines);
                if (lines) {
                    ASSERT_EQ(bx.lo, ax.hi + 1);
                    ASSERT_EQ(f.lineColumn(low + pitch), ax.hi);
                    ASSERT_EQ(ay.lo, by.hi + 1);  // b lies above a
                    ASSERT_EQ(f.lineRow(low + pitch), by.hi);
                } else {
                    // Where both dies span a pixel of their own; one narrower takes a pixel anyway.
                    if (f.column(low) < f.column(low + pitch) && f.column(low + pitch) < f.column(low + 2 * pitch)) {
                        ASSERT_EQ(bx.lo, ax.hi);
                    }
                    if (f.row(low + 2 * pitch) < f.row(low + pitch) && f.row(low + pitch) < f.row(low)) {
                        ASSERT_EQ(by.hi, ay.lo);
                    }
                }
                ASSERT_GE(ax.hi - ax.lo, 1);
                ASSERT_GE(ay.hi - ay.lo, 1);
                // A line runs through its edge's pixel.
                const double x = f.x(double(low) / 2000);
                ASSERT_LE(std::fabs(f.lineColumn(low) + 0.5 - x), 0.5 + 1e-9);
            }
        }
}

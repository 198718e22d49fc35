#pragma once
// Where a map of one scale for X and Y puts a wafer in a square picture: the
// whole wafer, centred, inside a margin. Lengths are half micrometres from the
// wafer centre, x to the right and y up, so that every die edge is exact.
// Each axis has one pixel function: regions that share an edge share its
// pixel, so cells meet without a gap at any size.
#include <cstdint>

#include "plotdraw/plotgeometry.h"

namespace vantle {

// Pixels lo <= p < hi.
struct PixelSpan {
    int32_t lo = 0, hi = 0;
    friend bool operator==(const PixelSpan&, const PixelSpan&) = default;
};

// A pitch cell along one axis and the die centred in it; low < high.
struct CellEdges {
    int64_t cellLow = 0, dieLow = 0, dieHigh = 0, cellHigh = 0;
};

class MapFrame {
public:
    // Requires waferUm > 0 and size > 0.
    MapFrame(int32_t waferUm, int32_t size);

    int32_t size() const { return size_; }
    int32_t margin() const { return margin_; }
    // The one scale, and where a point falls in pixel units from the
    // picture's left and top edges.
    double pixelsPerMm() const;
    double x(double mm) const;
    double y(double mm) const;

    // The first column whose centre lies at or right of x: a region from x0
    // to x1 covers the columns column(x0) .. column(x1) - 1.
    int32_t column(int64_t xHalfUm) const;
    // The first row whose centre lies at or below y: a region from y0 up to
    // y1 covers the rows row(y1) .. row(y0) - 1.
    int32_t row(int64_t yHalfUm) const;
    // A grid line's pixel: the one the line runs through, its centre within
    // half a pixel of it.
    int32_t lineColumn(int64_t xHalfUm) const;
    int32_t lineRow(int64_t yHalfUm) const;

    // Whether every pitch cell spans at least this many pixels each way.
    bool cellsSpan(int32_t pitchXUm, int32_t pitchYUm, int32_t pixels) const;
    // The pixels of a die; with grid lines, those between its cell's lines.
    // A die takes at least one pixel.
    PixelSpan dieColumns(const CellEdges& x, bool gridLines) const;
    PixelSpan dieRows(const CellEdges& y, bool gridLines) const;
    // A circle about the wafer centre: columns left..right-1, rows top..bottom-1.
    CircleBox circle(int64_t radiusHalfUm) const;

private:
    int64_t inner() const { return size_ - 2 * margin_; }

    int32_t size_, margin_;
    int64_t radius_;  // the wafer's, half micrometres
};

} // namespace vantle

#include "plotdraw/mapframe.h"

#include <algorithm>

namespace vantle {

namespace {

// b > 0
int64_t ceilDiv(int64_t a, int64_t b) { return a / b + (a % b > 0 ? 1 : 0); }
int64_t floorDiv(int64_t a, int64_t b) { return a / b - (a % b < 0 ? 1 : 0); }

// A die's pixels, kept off the grid lines on either side when they are drawn,
// and at least one pixel wide.
PixelSpan between(PixelSpan die, int lineBefore, int lineAfter, bool gridLines)
{
    if (gridLines) {
        die.lo = std::max(die.lo, lineBefore + 1);
        die.hi = std::min(die.hi, lineAfter);
    }
    die.hi = std::max(die.hi, die.lo + 1);
    return die;
}

} // namespace

MapFrame::MapFrame(int32_t waferUm, int32_t size)
    : size_(size), margin_(std::min(2 + size / 100, (size - 1) / 2)), radius_(waferUm)
{
}

double MapFrame::pixelsPerMm() const
{
    return double(size_ - 2 * margin_) / (double(radius_) / 1000);
}

double MapFrame::x(double mm) const
{
    return size_ / 2.0 + mm * pixelsPerMm();
}

double MapFrame::y(double mm) const
{
    return size_ / 2.0 - mm * pixelsPerMm();
}

// The point lies at size / 2 + x (size - 2 margin) / (2 radius) pixels; a
// column's centre at p + 0.5. In integers, exactly.
int32_t MapFrame::column(int64_t xHalfUm) const
{
    return int32_t(ceilDiv(int64_t(size_ - 1) * radius_ + xHalfUm * inner(), 2 * radius_));
}

int32_t MapFrame::row(int64_t yHalfUm) const
{
    return column(-yHalfUm);
}

int32_t MapFrame::lineColumn(int64_t xHalfUm) const
{
    return int32_t(floorDiv(int64_t(size_) * radius_ + xHalfUm * inner(), 2 * radius_));
}

int32_t MapFrame::lineRow(int64_t yHalfUm) const
{
    return lineColumn(-yHalfUm);
}

bool MapFrame::cellsSpan(int32_t pitchXUm, int32_t pitchYUm, int32_t pixels) const
{
    // 2 pitch (size - 2 margin) / (2 radius) >= pixels
    return int64_t(std::min(pitchXUm, pitchYUm)) * inner() >= int64_t(pixels) * radius_;
}

PixelSpan MapFrame::dieColumns(const CellEdges& e, bool gridLines) const
{
    return between({column(e.dieLow), column(e.dieHigh)}, lineColumn(e.cellLow), lineColumn(e.cellHigh), gridLines);
}

PixelSpan MapFrame::dieRows(const CellEdges& e, bool gridLines) const
{
    // Rows count downwards: the die's top edge gives its first row.
    return between({row(e.dieHigh), row(e.dieLow)}, lineRow(e.cellHigh), lineRow(e.cellLow), gridLines);
}

CircleBox MapFrame::circle(int64_t radiusHalfUm) const
{
    return {column(-radiusHalfUm), row(radiusHalfUm), column(radiusHalfUm), row(-radiusHalfUm)};
}

} // namespace vantle

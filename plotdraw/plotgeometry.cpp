/*
 * Turns wafer and chip sizes into pixel positions in a box of w_ by h_. The constructor sets up
 * two grids: the drawn one, which scales every position, and the count's own, which bounds the
 * walk over the chip map. The position methods divide by the drawn grid, so hasGrid() must hold
 * first. Circles are rounded, lines and cells truncated.
 */
#include "plotdraw/plotgeometry.h"

#include "engine/count.h"
#include "platform/checked.h"

namespace vantle {

// 190000 over chips of 10000 gives 19 + 2 = 21. A diameter of -30000 gives -1, which hasGrid()
// rejects.
static int32_t gridCount(Extended usableDiameter, int32_t chipSize)
{
    return checkedAdd(truncInt(usableDiameter / chipSize), 2);
}

// The usable diameter is in micrometres: a wafer of 200000 with an edgeloss of 5 gives 190000. An
// edgelossUm of 0 counts as given.
PlotGeometry::PlotGeometry(const PlotInputs& in, int32_t width, int32_t height)
    : in_(in), w_(width), h_(height),
      usableDiameter_(in.edgelossUm < 0 ? (in.waferSize * kMilli - checkedMul(2, in.edgeloss)) * 1000
                                        : (in.waferSize * kMilli - Extended(2 * int64_t(in.edgelossUm)) / 1000) * 1000),
      gridColumns_(gridCount(usableDiameter_, in.chipSizeX)),
      gridRows_(gridCount(usableDiameter_, in.chipSizeY)),
      chipColumns_(0), chipRows_(0)
{
    // The count's own grid, so that both walk the same cells of the map.
    const ChipGrid grid = makeChipGrid(in.chipSizeX, in.chipSizeY, 0, 0, in.effectiveWaferSize);
    chipColumns_ = grid.cols;
    chipRows_ = grid.rows;
}

bool PlotGeometry::chipsFitMap() const
{
    return chipColumns_ <= kChipMapSize && chipRows_ <= kChipMapSize;
}

// With 21 columns of 10000, no offset and a width of 420, a usable diameter of 190000 runs from x1
// = 20 to x2 = 400. Subtracting from h_ turns world Y over, so y1 is the lower edge.
CircleBox PlotGeometry::circle() const
{
    const Extended cellsX = checkedMul(gridColumns_, in_.chipSizeX);
    const Extended cellsY = checkedMul(gridRows_, in_.chipSizeY);
    const Extended left = checkedSub(in_.chipSizeX, in_.offsetX);
    const Extended bottom = checkedSub(in_.chipSizeY, in_.offsetY);
    CircleBox box;
    box.x1 = roundInt((left / cellsX) * w_);
    box.y1 = roundInt(h_ - (bottom / cellsY) * h_);
    box.x2 = roundInt(((usableDiameter_ + in_.chipSizeX - in_.offsetX) * w_) / cellsX);
    box.y2 = roundInt(h_ - ((usableDiameter_ + in_.chipSizeY - in_.offsetY) * h_) / cellsY);
    return box;
}

CircleBox PlotGeometry::waferCircle() const
{
    const int32_t edgeUm = in_.edgelossUm < 0 ? checkedMul(in_.edgeloss, 1000) : in_.edgelossUm;
    const Extended cellsX = checkedMul(gridColumns_, in_.chipSizeX);
    const Extended cellsY = checkedMul(gridRows_, in_.chipSizeY);
    const Extended left = checkedSub(checkedSub(in_.chipSizeX, in_.offsetX), edgeUm);
    const Extended bottom = checkedSub(checkedSub(in_.chipSizeY, in_.offsetY), edgeUm);
    CircleBox box;
    box.x1 = roundInt((left / cellsX) * w_);
    box.y1 = roundInt(h_ - (bottom / cellsY) * h_);
    box.x2 = roundInt(((in_.waferSize + left) * w_) / cellsX);
    box.y2 = roundInt(h_ - ((in_.waferSize + bottom) * h_) / cellsY);
    return box;
}

int32_t PlotGeometry::verticalLineX(int32_t k) const
{
    return truncInt((Extended(k) / gridColumns_) * (w_ - 1));
}

int32_t PlotGeometry::horizontalLineY(int32_t k) const
{
    return truncInt((Extended(k) / gridRows_) * (h_ - 1));
}

int32_t PlotGeometry::cellLeft(int32_t i) const
{
    // Starts one pixel after line i: at width 401 with 4 columns, cell 1 covers 101 to 199,
    // between the lines at 100 and 200.
    return truncInt((Extended(i) / gridColumns_) * (w_ - 1) + 1);
}

int32_t PlotGeometry::cellRight(int32_t i) const
{
    return truncInt((Extended(checkedAdd(i, 1)) / gridColumns_) * (w_ - 1));
}

int32_t PlotGeometry::cellTop(int32_t j) const
{
    // Rows count upwards, so a cell's top comes from j + 1.
    return truncInt(h_ - (h_ - 1) * (Extended(checkedAdd(j, 1)) / gridRows_));
}

int32_t PlotGeometry::cellBottom(int32_t j) const
{
    return truncInt(h_ - (h_ - 1) * (Extended(j) / gridRows_) - 1);
}

} // namespace vantle

/*
 * Walks the dies of a layout and hands each one, with its grid position and corners, to a visitor.
 * Whole dies come from a column scan that yields one run per column; whole and partial dies
 * together come from a cell map filled by countDies. Both turn grid indexes into places through
 * DiePlaces and visit nothing when the grid does not fit the chip map.
 */
#include "cli/dielist.h"

#include <vector>

#include "calc/derivedvalues.h"
#include "engine/count.h"
#include "engine/diecount.h"

namespace vantle::cli {

namespace {

// Half micrometres keep the centre on an integer when the usable diameter is odd. For a 100000 um
// wafer without edge loss, offset 0 and 1000 um chips, column 1 runs from -100000 to -98000, which
// is -50 to -49 mm.
class DiePlaces {
public:
    explicit DiePlaces(const Layout& l)
        // The grid starts at the corner of the usable circle's bounding square;
        // its centre, the wafer's, lies one usable radius further in.
        : radius_(int64_t(l.waferUm) - int64_t(l.edgeUm) * 2),
          px_(2 * int64_t(l.chipXUm)), py_(2 * int64_t(l.chipYUm)),
          ox_(2 * int64_t(l.offsetXUm) - radius_), oy_(2 * int64_t(l.offsetYUm) - radius_)
    {
    }
    Die at(int32_t i, int32_t j) const
    {
        Die d;
        d.column = i;
        d.row = j;
        // Indexes count from 1; index 0 gives the cell just before the first grid line.
        d.left = ox_ + px_ * (i - 1);
        d.right = d.left + px_;
        d.bottom = oy_ + py_ * (j - 1);
        d.top = d.bottom + py_;
        return d;
    }

private:
    int64_t radius_, px_, py_, ox_, oy_;  // half micrometres
};

} // namespace

void forEachWholeRun(const Layout& l, const std::function<void(const DieRun&)>& visit)
{
    const UsableWafer w = usableWaferUm(l.waferUm, l.edgeUm);  // as the count has it
    const ChipGrid grid = makeChipGrid(l.chipXUm, l.chipYUm, l.offsetXUm, l.offsetYUm, w.size);
    if (!grid.fitsChipMap()) return;
    const DiePlaces places(l);
    WholeChipScanner scanner(grid);
    for (int32_t i = 1; i <= grid.cols; ++i) {
        const RowRun run = scanner.column(i, w.radius);
        if (!run.empty()) visit({places.at(i, run.first), places.at(i, run.last)});
    }
}

void forEachWholeDie(const Layout& l, const std::function<void(const Die&)>& visit)
{
    const DiePlaces places(l);
    forEachWholeRun(l, [&](const DieRun& run) {
        for (int32_t j = run.first.row; j <= run.last.row; ++j) visit(places.at(run.first.column, j));
    });
}

void forEachDie(const Layout& l, const std::function<void(const Die&)>& visit)
{
    DieCountInput in;
    in.dieXUm = l.chipXUm;
    in.dieYUm = l.chipYUm;
    in.offsetXUm = l.offsetXUm;
    in.offsetYUm = l.offsetYUm;
    in.wafer = waferOutline(l.waferUm, l.edgeUm);
    const DieGrid grid = makeDieGrid(in);
    if (!grid.fitsChipMap()) return;
    // Cells 0..cols+1 by 0..rows+1: the partial dies reach one cell beyond the window's grid.
    const size_t stride = size_t(grid.rows) + 2;
    std::vector<uint8_t> cells(stride * (size_t(grid.cols) + 2));
    const MapBlock block{cells.data(), stride};
    countDies(in, &block);
    const DiePlaces places(l);
    for (int32_t k = 0; k <= grid.cols + 1; ++k) {
        // The block's columns are asked for from 1, so k = 0 reads column 1 and k = cols + 1 the
        // last one allocated.
        const uint8_t* column = block.column(k + 1);
        for (int32_t j = 0; j <= grid.rows + 1; ++j) {
            if (column[j] != kWholeDie && column[j] != kPartialDie) continue;
            Die d = places.at(k, j);
            d.whole = column[j] == kWholeDie;
            visit(d);
        }
    }
}

} // namespace vantle::cli

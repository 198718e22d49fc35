#include "planning/dielist.h"

#include <optional>
#include <vector>

#include "engine/diecount.h"

namespace vantle::planning {

namespace {

// A die sits centred in its pitch cell (die and scribe lane); the grid of
// cells starts at the corner of the usable circle's bounding square plus the
// offset, and the circle's centre, the wafer's, lies one usable radius further in.
class DiePlaces {
public:
    explicit DiePlaces(const Layout& l)
        : radius_(int64_t(l.waferUm) - int64_t(l.edgeUm) * 2),
          pitchX_(2 * int64_t(l.pitchXUm())), pitchY_(2 * int64_t(l.pitchYUm())),
          dieX_(2 * int64_t(l.chipXUm)), dieY_(2 * int64_t(l.chipYUm)),
          // half the scribe lane, in half micrometres
          startX_(2 * int64_t(l.offsetXUm) - radius_ + l.scribeXUm),
          startY_(2 * int64_t(l.offsetYUm) - radius_ + l.scribeYUm)
    {
    }
    Die at(int32_t i, int32_t j) const
    {
        Die d;
        d.column = i;
        d.row = j;
        d.left = startX_ + pitchX_ * (i - 1);
        d.right = d.left + dieX_;
        d.bottom = startY_ + pitchY_ * (j - 1);
        d.top = d.bottom + dieY_;
        return d;
    }

private:
    int64_t radius_, pitchX_, pitchY_, dieX_, dieY_, startX_, startY_;  // half micrometres
};

} // namespace

void forEachDie(const Layout& l, const std::function<void(const Die&)>& visit)
{
    const DieCountInput in{l.chipXUm, l.chipYUm, l.scribeXUm, l.scribeYUm, l.offsetXUm, l.offsetYUm, l.outline()};
    const DieGrid grid = makeDieGrid(in);
    if (!grid.fitsChipMap()) return;
    // Cells 0..cols+1 by 0..rows+1: the partial dies reach one cell beyond the window's grid.
    const size_t stride = size_t(grid.rows) + 2;
    std::vector<uint8_t> cells(stride * (size_t(grid.cols) + 2));
    const MapBlock block{cells.data(), stride};
    countDies(in, &block);
    const DiePlaces places(l);
    for (int32_t k = 0; k <= grid.cols + 1; ++k) {
        const uint8_t* column = block.column(k + 1);
        for (int32_t j = 0; j <= grid.rows + 1; ++j) {
            if (column[j] != kWholeDie && column[j] != kPartialDie) continue;
            Die d = places.at(k, j);
            d.whole = column[j] == kWholeDie;
            visit(d);
        }
    }
}

void forEachRun(const Layout& l, const std::function<void(const DieRun&)>& visit)
{
    // Dies touch only without a scribe lane between the rows.
    const bool touching = l.scribeYUm == 0;
    std::optional<DieRun> run;
    forEachDie(l, [&](const Die& d) {
        if (run && touching && d.whole == run->last.whole && d.column == run->last.column && d.row == run->last.row + 1) {
            run->last = d;
            return;
        }
        if (run) visit(*run);
        run = DieRun{d, d};
    });
    if (run) visit(*run);
}

} // namespace vantle::planning

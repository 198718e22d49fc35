/*
 * Turns a layout's count into dies with positions. countedCells has the counting engine fill a
 * column-by-column map of cell kinds, statusCells compares that map with one counted without
 * keep-out, flat and notch, and forEachDie walks either map and asks DiePlaces for the edges.
 * forEachRun joins touching dies as they come, so it relies on the walk going upwards within a
 * column.
 */
#include "planning/dielist.h"

#include <optional>
#include <vector>

#include "engine/diecount.h"

namespace vantle::planning {

// The diameter less two edge widths, in micrometres, already is the usable radius in half
// micrometres: 200000 and 3000 give 194000 halves, or 97 mm.
DiePlaces::DiePlaces(const Layout& l)
    : radius_(int64_t(l.waferUm) - int64_t(l.edgeUm) * 2),
      pitchX_(2 * int64_t(l.pitchXUm())), pitchY_(2 * int64_t(l.pitchYUm())),
      dieX_(2 * int64_t(l.chipXUm)), dieY_(2 * int64_t(l.chipYUm)),
      // half the scribe lane, in half micrometres
      startX_(2 * int64_t(l.offsetXUm) - radius_ + l.scribeXUm),
      startY_(2 * int64_t(l.offsetYUm) - radius_ + l.scribeYUm)
{
}

Die DiePlaces::at(int32_t i, int32_t j) const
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

DieCells countedCells(const Layout& l)
{
    const DieCountInput in{l.chipXUm, l.chipYUm, l.scribeXUm, l.scribeYUm, l.offsetXUm, l.offsetYUm, l.outline()};
    const DieGrid grid = makeDieGrid(in);
    DieCells c;
    // A grid too large for the chip map comes back with kinds empty, which a caller must test
    // before reading a column.
    if (!grid.fitsChipMap()) return c;
    c.cols = grid.cols;
    c.rows = grid.rows;
    c.kinds.resize(c.stride() * (size_t(grid.cols) + 2));
    const MapBlock block{c.kinds.data(), c.stride()};
    countDies(in, &block);
    return c;
}

DieCells statusCells(const Layout& l)
{
    DieCells cells = countedCells(l);
    if ((l.keepout == Keepout::None && !l.notch) || cells.kinds.empty()) return cells;
    Layout open = l;
    open.keepout = Keepout::None;
    open.keepoutUm = 0;
    open.notch.reset();
    open.secondaryFlat = std::nullopt;
    const DieCells free = countedCells(open);
    for (size_t k = 0; k < cells.kinds.size(); ++k)
        if (free.kinds[k] == kWholeDie && cells.kinds[k] != kWholeDie) cells.kinds[k] = kExcludedDie;
    return cells;
}

void forEachDie(const Layout& l, const std::function<void(const Die&)>& visit, bool excluded)
{
    const DieCells cells = excluded ? statusCells(l) : countedCells(l);
    const DiePlaces places(l);
    for (int32_t k = 0; k <= cells.cols + 1 && !cells.kinds.empty(); ++k) {
        const uint8_t* column = cells.column(k);
        for (int32_t j = 0; j <= cells.rows + 1; ++j) {
            if (column[j] != kWholeDie && column[j] != kPartialDie && column[j] != kExcludedDie) continue;
            Die d = places.at(k, j);
            d.whole = column[j] == kWholeDie;
            d.excluded = column[j] == kExcludedDie;
            visit(d);
        }
    }
}

void forEachRun(const Layout& l, const std::function<void(const DieRun&)>& visit, bool excluded)
{
    // Dies touch only without a scribe lane between the rows.
    const bool touching = l.scribeYUm == 0;
    std::optional<DieRun> run;
    forEachDie(l, [&](const Die& d) {
        // A change of status or column, or a skipped row, ends the run: rows 3, 4, 5 and 7 give
        // the runs 3..5 and 7..7.
        if (run && touching && d.whole == run->last.whole && d.excluded == run->last.excluded &&
            d.column == run->last.column && d.row == run->last.row + 1) {
            run->last = d;
            return;
        }
        if (run) visit(*run);
        run = DieRun{d, d};
    }, excluded);
    // A run is reported when the next one begins, so the last is still held here; without dies
    // there is none.
    if (run) visit(*run);
}

} // namespace vantle::planning

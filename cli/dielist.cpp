#include "cli/dielist.h"

#include "calc/derivedvalues.h"
#include "engine/count.h"

namespace vantle::cli {

void forEachWholeDie(const Layout& l, const std::function<void(const Die&)>& visit)
{
    const UsableWafer w = usableWaferUm(l.waferUm, l.edgeUm);  // as the count has it
    const ChipGrid grid = makeChipGrid(l.chipXUm, l.chipYUm, l.offsetXUm, l.offsetYUm, w.size);
    if (!grid.fitsChipMap()) return;
    // The grid starts at the corner of the usable circle's bounding square;
    // its centre, the wafer's, lies one usable radius further in.
    const int64_t radius = int64_t(l.waferUm) - int64_t(l.edgeUm) * 2;  // half micrometres
    const int64_t px = 2 * int64_t(l.chipXUm), py = 2 * int64_t(l.chipYUm);
    const int64_t ox = 2 * int64_t(l.offsetXUm) - radius, oy = 2 * int64_t(l.offsetYUm) - radius;
    WholeChipScanner scanner(grid);
    for (int32_t i = 1; i <= grid.cols; ++i) {
        const RowRun run = scanner.column(i, w.radius);
        for (int32_t j = run.first; j <= run.last; ++j) {
            Die d;
            d.column = i;
            d.row = j;
            d.left = ox + px * (i - 1);
            d.right = d.left + px;
            d.bottom = oy + py * (j - 1);
            d.top = d.bottom + py;
            visit(d);
        }
    }
}

} // namespace vantle::cli

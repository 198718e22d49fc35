#include "cli/reports.h"

#include "cli/windowtexts.h"
#include "engine/count.h"
#include "engine/effectivewafer.h"

namespace vantle::cli {

CountReport countReport(const Layout& l)
{
    const EffectiveWafer w = effectiveWafer(l.waferUm, l.edgeMm);
    const ChipGrid grid = makeChipGrid(l.chipXUm, l.chipYUm, l.offsetXUm, l.offsetYUm, w.size);
    CountReport r;
    r.layout = l;
    r.wholeChips = countWholeChipsOnGrid(grid, w.radius);
    r.shownChips = shownChips(r.wholeChips, l.yieldPercent);
    r.effectiveWaferSize = effectiveWaferSizeText(w);
    r.effectiveWaferArea = effectiveWaferAreaText(w);
    r.centerX = offsetFromCenter(l.waferUm, l.chipXUm, l.offsetXUm);
    r.centerY = offsetFromCenter(l.waferUm, l.chipYUm, l.offsetYUm);
    r.columns = grid.cols;
    r.rows = grid.rows;
    return r;
}

std::vector<OptimizeReport> optimizeReports(const std::vector<Layout>& layouts, int jobs,
                                            const SearchProgress& progress)
{
    std::vector<OffsetSearchInput> inputs;
    for (const Layout& l : layouts) {
        const EffectiveWafer w = effectiveWafer(l.waferUm, l.edgeMm);
        inputs.push_back({l.chipXUm, l.chipYUm, l.stepXUm, l.stepYUm, w.size, w.radius});
    }
    const std::vector<OffsetSearchResult> found = searchAll(inputs, jobs, progress);
    std::vector<OptimizeReport> reports;
    for (size_t k = 0; k < layouts.size(); ++k) {
        const Layout& l = layouts[k];
        const OffsetRaster raster = offsetRaster(l.chipXUm, l.chipYUm, l.stepXUm, l.stepYUm);
        const EffectiveWafer w = effectiveWafer(l.waferUm, l.edgeMm);
        OptimizeReport r;
        r.layout = l;
        r.layout.offsetXUm = raster.offsetXUm(found[k].candidate);
        r.layout.offsetYUm = raster.offsetYUm(found[k].candidate);
        r.best = found[k].best;
        r.shownChips = shownChips(r.best, l.yieldPercent);
        r.candidates = raster.candidates();
        r.effectiveWaferSize = effectiveWaferSizeText(w);
        r.effectiveWaferArea = effectiveWaferAreaText(w);
        reports.push_back(r);
    }
    return reports;
}

} // namespace vantle::cli

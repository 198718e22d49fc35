#include "cli/reports.h"

#include "calc/derivedvalues.h"
#include "engine/count.h"
#include "engine/effectivewafer.h"

namespace vantle::cli {

CountReport countReport(const Layout& l)
{
    const UsableWafer w = usableWafer(l.waferUm, l.edgeMm);
    const ChipGrid grid = makeChipGrid(l.chipXUm, l.chipYUm, l.offsetXUm, l.offsetYUm, w.size);
    CountReport r;
    r.layout = l;
    r.wholeChips = countWholeChipsOnGrid(grid, w.radius);
    r.numberOfChips = yieldedCountText(r.wholeChips, l.yieldPercent);
    r.effectiveWaferSize = w.sizeText;
    r.effectiveWaferArea = w.areaText;
    r.centerX = centreOffset(l.waferUm, l.chipXUm, l.offsetXUm).value();
    r.centerY = centreOffset(l.waferUm, l.chipYUm, l.offsetYUm).value();
    r.columns = grid.cols;
    r.rows = grid.rows;
    return r;
}

namespace {

OptimizeReport optimizeReport(const Layout& l, const OffsetSearchResult& found)
{
    const OffsetRaster raster = offsetRaster(l.chipXUm, l.chipYUm, l.stepXUm, l.stepYUm);
    const UsableWafer w = usableWafer(l.waferUm, l.edgeMm);
    OptimizeReport r;
    r.layout = l;
    r.layout.offsetXUm = raster.offsetXUm(found.candidate);
    r.layout.offsetYUm = raster.offsetYUm(found.candidate);
    r.best = found.best;
    r.numberOfChips = yieldedCountText(r.best, l.yieldPercent);
    r.candidates = raster.candidates();
    r.effectiveWaferSize = w.sizeText;
    r.effectiveWaferArea = w.areaText;
    return r;
}

} // namespace

std::vector<OptimizeReport> optimizeReports(const std::vector<Layout>& layouts, int jobs,
                                            const SearchProgress& progress, const ReportDone& done)
{
    std::vector<OffsetSearchInput> inputs;
    for (const Layout& l : layouts) {
        const EffectiveWafer w = effectiveWafer(l.waferUm, l.edgeMm);
        inputs.push_back({l.chipXUm, l.chipYUm, l.stepXUm, l.stepYUm, w.size, w.radius});
    }
    SearchDone onResult;
    if (done) onResult = [&](size_t k, const OffsetSearchResult& r) { done(k, optimizeReport(layouts[k], r)); };
    const std::vector<OffsetSearchResult> found = searchAll(inputs, jobs, progress, onResult);
    std::vector<OptimizeReport> reports;
    for (size_t k = 0; k < layouts.size(); ++k) reports.push_back(optimizeReport(layouts[k], found[k]));
    return reports;
}

} // namespace vantle::cli

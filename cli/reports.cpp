/*
 * Turns layouts into finished reports. A count is worked out directly from the layout's own
 * offset, while optimizing converts all layouts to search inputs, runs them through searchAll()
 * and builds a report from each result. Reports wanted early are made as their results arrive and
 * kept for the returned list, so each is built once.
 */
#include "cli/reports.h"

#include <optional>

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

// Used for the search and again for the margins, so both work on the same wafer and steps.
OffsetSearchInput searchInput(const Layout& l)
{
    const EffectiveWafer w = effectiveWafer(l.waferUm, l.edgeMm);
    return {l.chipXUm, l.chipYUm, l.stepXUm, l.stepYUm, w.size, w.radius};
}

OptimizeReport optimizeReport(const Layout& l, const OffsetSearchResult& found)
{
    const OffsetRaster raster = offsetRaster(l.chipXUm, l.chipYUm, l.stepXUm, l.stepYUm);
    const UsableWafer w = usableWafer(l.waferUm, l.edgeMm);
    OptimizeReport r;
    r.layout = l;
    // The report's layout carries the best offset in place of the one passed in. The raster has to
    // match the search's, as the candidate is only a number within it.
    r.layout.offsetXUm = raster.offsetXUm(found.candidate);
    r.layout.offsetYUm = raster.offsetYUm(found.candidate);
    r.best = found.best;
    r.numberOfChips = yieldedCountText(r.best, l.yieldPercent);
    r.candidates = raster.candidates();
    r.candidatesAtBest = found.reaching;
    r.margins = offsetMargins(searchInput(l), found);
    r.effectiveWaferSize = w.sizeText;
    r.effectiveWaferArea = w.areaText;
    return r;
}

} // namespace

std::vector<OptimizeReport> optimizeReports(const std::vector<Layout>& layouts, int jobs,
                                            const SearchProgress& progress, const ReportDone& done)
{
    std::vector<OffsetSearchInput> inputs;
    for (const Layout& l : layouts) inputs.push_back(searchInput(l));
    // Filled by the callback, which searchAll() runs on the calling thread, so it needs no lock.
    std::vector<std::optional<OptimizeReport>> made(layouts.size());
    // Stays empty without `done`, and searchAll() then hands nothing over.
    SearchDone onResult;
    if (done)
        onResult = [&](size_t k, const OffsetSearchResult& r) {
            made[k] = optimizeReport(layouts[k], r);
            done(k, *made[k]);
        };
    const std::vector<OffsetSearchResult> found = searchAll(inputs, jobs, progress, onResult);
    std::vector<OptimizeReport> reports;
    // Without a callback no report has been made yet, and all are built here.
    for (size_t k = 0; k < layouts.size(); ++k) reports.push_back(made[k] ? *made[k] : optimizeReport(layouts[k], found[k]));
    return reports;
}

} // namespace vantle::cli

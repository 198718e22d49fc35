/*
 * Layouts become search inputs and line shapes for the threaded line search, which gives one
 * result per layout. Margins are found afterwards by walking the raster from the best candidate in
 * four directions and testing each offset, for planning by recounting its dies. The walk stops at
 * the raster's rim and does not wrap round to the next pitch cell.
 */
#include "planning/planningsearch.h"

#include <optional>

#include "engine/diecount.h"
#include "engine/dieline.h"

namespace vantle::planning {

namespace {

DieCountInput dieInput(const Layout& l, int32_t offsetX, int32_t offsetY, const WaferOutline& outline)
{
    return {l.chipXUm, l.chipYUm, l.scribeXUm, l.scribeYUm, offsetX, offsetY, outline};
}

DieSearchInput searchInput(const Layout& l)
{
    return {l.chipXUm, l.chipYUm, l.scribeXUm, l.scribeYUm, l.stepXUm, l.stepYUm, l.outline()};
}

} // namespace

std::vector<OffsetSearchResult> searchPlanning(const std::vector<Layout>& layouts, int jobs,
                                               const SearchProgress& progress, const SearchDone& handOver, std::stop_token stop)
{
    std::vector<DieSearchInput> inputs;
    std::vector<LineShape> shapes;
    for (const Layout& l : layouts) {
        inputs.push_back(searchInput(l));
        // Used only within this pass, before the next push_back can move the inputs in memory.
        const DieLineSearch search(inputs.back());
        shapes.push_back({search.lines(), search.candidatesPerLine()});
    }
    return searchLines(shapes, lineSearcher<DieLineSearch>(inputs), jobs, progress, handOver, std::move(stop));
}

OffsetMargins rasterMargins(const OffsetRaster& raster, int32_t candidate,
                            const std::function<bool(int32_t offsetXUm, int32_t offsetYUm)>& atBest)
{
    // Candidates count along Y first: with nY = 10, candidate 37 is i = 3, j = 7, so its offset is
    // 3 * stepXUm, 7 * stepYUm.
    const int32_t i = candidate / raster.nY, j = candidate % raster.nY;
    const auto steps = [&](int32_t di, int32_t dj) {
        int32_t n = 0;
        for (int32_t a = i + di, b = j + dj; a >= 0 && a < raster.nX && b >= 0 && b < raster.nY; a += di, b += dj) {
            if (!atBest(a * raster.stepXUm, b * raster.stepYUm)) break;
            ++n;
        }
        return n;
    };
    return {steps(-1, 0) * raster.stepXUm, steps(1, 0) * raster.stepXUm, steps(0, -1) * raster.stepYUm,
            steps(0, 1) * raster.stepYUm};
}

OffsetMargins planningMargins(const Layout& l, const OffsetSearchResult& found)
{
    const WaferOutline outline = l.outline();
    return rasterMargins(offsetRaster(l.pitchXUm(), l.pitchYUm(), l.stepXUm, l.stepYUm), found.candidate,
                         [&](int32_t x, int32_t y) {
                             // The comparison needs a count made by the rules of the search: the
                             // layout's outline and scribe lanes, whole dies only.
                             return countDies(dieInput(l, x, y, outline), nullptr, DieTally::WholeOnly).whole == found.best;
                         });
}

} // namespace vantle::planning

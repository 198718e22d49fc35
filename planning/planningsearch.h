#pragma once
// The offset search for production planning: every offset of the raster over
// the pitch cell, counted with the scribe lane and the keep-out line, on
// several threads; the first best wins, as in the window's search.
#include <functional>
#include <vector>

#include "planning/layout.h"
#include "planning/parallelsearch.h"
#include "engine/offsetsearch.h"

namespace vantle::planning {

// One result per layout: the best whole-die count and the first raster
// candidate (offsetRaster of the pitch and the steps) that reaches it. `done`
// gets each result in layout order as soon as it and those before it are known.
std::vector<OffsetSearchResult> searchPlanning(const std::vector<Layout>& layouts, int jobs,
                                               const SearchProgress& progress = {}, const SearchDone& done = {},
                                               std::stop_token stop = {});

// How far the best offset moves along the raster, each way, with every
// candidate passed still at the best (as offsetMargins for the window's search).
OffsetMargins planningMargins(const Layout& layout, const OffsetSearchResult& found);

// The same for any search: how far from `candidate` the offsets (X, Y) of
// the raster stay where `atBest` holds.
OffsetMargins rasterMargins(const OffsetRaster& raster, int32_t candidate,
                            const std::function<bool(int32_t offsetXUm, int32_t offsetYUm)>& atBest);

} // namespace vantle::planning

#pragma once
// The offset search with an exposure field: every die offset of the raster
// and, at each, every field offset. The best has the most whole dies (with
// fullShotsOnly the most dies in full shots), then the fewest shots; among
// equals the first in the search's order wins: die offsets as the raster
// numbers them, at each the field offsets by column, then by row.
#include <cstdint>
#include <functional>
#include <stop_token>
#include <vector>

#include "planning/fieldshots.h"
#include "planning/layout.h"
#include "planning/parallelsearch.h"
#include "engine/offsetruns.h"
#include "engine/offsetsearch.h"

namespace vantle::planning {

struct FieldSearchResult {
    FieldChoice best;
    int32_t candidate = 0;  // of the raster, the first at the best
    int32_t reaching = 0;   // candidates at the best figures
    OffsetRuns atBest;      // those candidates
};

using FieldSearchDone = std::function<void(size_t input, const FieldSearchResult& result)>;

// One result per layout, over offsetRaster of its pitch and steps; a layout
// without a field has fields of one die. As searchPlanning: on `jobs`
// threads, results handed over in layout order, a stop raises SearchCancelled.
std::vector<FieldSearchResult> searchFields(const std::vector<Layout>& layouts, int jobs,
                                            const SearchProgress& progress = {}, const FieldSearchDone& done = {},
                                            std::stop_token stop = {});

// The first best field offset at the layout's die offsets.
FieldChoice bestFieldOffset(const Layout& layout);

// How far the best die offset moves along the raster, each way, with every
// candidate passed at the best figures.
OffsetMargins fieldMargins(const Layout& layout, const FieldSearchResult& found);

} // namespace vantle::planning

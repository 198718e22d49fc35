/*
 * Turns layouts into reports of die counts, yields, costs and shots. countReport evaluates the
 * offsets as given; optimizeReports picks one of three searches for the whole list, and an
 * optimizeReport overload brings each result into a common form for one shared builder. That
 * builder moves the layout to the best offset, adds the robust one and compares five placements.
 * Whole-die counts stay unrestricted throughout, while the planning figures take only the dies of
 * full shots where the field demands it.
 */
#include "planning/reports.h"

#include <algorithm>
#include <optional>

#include "calc/derivedvalues.h"
#include "planning/alignment.h"
#include "planning/dieyield.h"
#include "planning/fieldsearch.h"
#include "planning/planningsearch.h"
#include "planning/robustoffset.h"
#include "engine/count.h"
#include "engine/diecount.h"
#include "engine/waferoutline.h"

namespace vantle::planning {

namespace {

DieCounts diesAt(const Layout& l, int32_t offsetX, int32_t offsetY, DieTally tally)
{
    const DieCountInput in{l.chipXUm, l.chipYUm, l.scribeXUm, l.scribeYUm, offsetX, offsetY, l.outline()};
    return countDies(in, nullptr, tally);
}

} // namespace

// The caller may already have cut dies.whole down to full shots; yield and cost follow from what
// it passes. At a wafer cost of 5000, 500 whole and 400 good dies give 10 per die and 12.5 per
// good die. With no dies to share it, a cost stays empty instead of dividing by zero.
PlanningFigures planningFigures(const Layout& l, const DieCounts& dies)
{
    PlanningFigures f;
    f.partialDies = dies.partial;
    f.edgeDies = dies.edge;
    if (l.defects) f.dieYield = dieYield(*l.defects, dieAreaCm2(l.chipXUm, l.chipYUm));
    // Without a defect density the die yield counts as 1, so only the flat yield lowers the
    // number.
    f.goodDies = goodDies(dies.whole, l.yieldPercent, f.dieYield.value_or(1));
    if (l.waferCost) {
        if (dies.whole > 0) f.costPerDie = *l.waferCost / dies.whole;
        if (f.goodDies > 0) f.costPerGoodDie = *l.waferCost / f.goodDies;
    }
    return f;
}

UsableFigures usableFigures(const Layout& l)
{
    const WaferOutline w = waferOutline(l.waferUm, l.edgeUm);
    return {shownUsableSizeUm(w, l.edgeUm), usableArea(w.usableRadius)};
}

CountReport countReport(const Layout& l)
{
    const WaferOutline w = waferOutline(l.waferUm, l.edgeUm);
    const ChipGrid grid = makeChipGrid(l.pitchXUm(), l.pitchYUm(), l.offsetXUm, l.offsetYUm, w.usableSize);
    const DieCounts dies = diesAt(l, l.offsetXUm, l.offsetYUm, DieTally::All);
    CountReport r;
    r.layout = l;
    r.wholeChips = dies.whole;
    // Taken from all whole dies, before the full-shot limit that the planning figures below
    // observe.
    r.numberOfChips = yieldedCount(r.wholeChips, l.yieldPercent);
    r.usable = usableFigures(l);
    r.centerX = centreOffset(l.waferUm, l.edgeUm, l.pitchXUm(), l.offsetXUm).value();
    r.centerY = centreOffset(l.waferUm, l.edgeUm, l.pitchYUm(), l.offsetYUm).value();
    r.columns = grid.cols;
    r.rows = grid.rows;
    DieCounts counted = dies;
    if (l.field) {
        r.shots = shotCounts(l);
        // A process that exposes no partial field gets only the dies of full shots.
        if (l.field->fullShotsOnly) counted.whole = r.shots->diesInFullShots;
    }
    r.planning = planningFigures(l, counted);
    return r;
}

namespace {

// Carries neither scribe lanes nor the layout's own outline, so it fits only layouts for which
// windowsGrid() holds; both callers check that first.
OffsetSearchInput searchInput(const Layout& l)
{
    const WaferOutline w = waferOutline(l.waferUm, l.edgeUm);
    return {l.chipXUm, l.chipYUm, l.stepXUm, l.stepYUm, w.usableSize, w.usableRadius};
}

} // namespace

namespace {

PlacementCount placementCount(const Layout& l, Placement placement, int32_t offsetX, int32_t offsetY)
{
    const DieCounts dies = diesAt(l, offsetX, offsetY, DieTally::All);
    DieCounts counted = dies;
    if (l.field && l.field->fullShotsOnly) {
        // shotCounts takes its offsets from the layout, so the placement goes into a copy. The
        // wholeDies returned below still holds the full count; only the planning figures see the
        // limit.
        Layout placed = l;
        placed.offsetXUm = offsetX;
        placed.offsetYUm = offsetY;
        counted.whole = shotCounts(placed).diesInFullShots;
    }
    return {placement, offsetX, offsetY, dies.whole, planningFigures(l, counted)};
}

AlignedCount aligned(const PlacementCount& p) { return {p.offsetXUm, p.offsetYUm, p.wholeDies}; }

// The corner is the layout's offsets as given, before the search moved them.
std::vector<PlacementCount> placementCounts(const Layout& l, const OptimizeReport& r)
{
    const auto centred = [&](Placement p, Alignment a) {
        return placementCount(l, p, alignedOffset(a, l.waferUm, l.edgeUm, l.pitchXUm()),
                              alignedOffset(a, l.waferUm, l.edgeUm, l.pitchYUm()));
    };
    // The order must be that of Placement, because optimizeReport picks the Die and Street entries
    // by the enum's value. The Best entry reuses the figures already in r instead of counting
    // again.
    return {placementCount(l, Placement::Corner, l.offsetXUm, l.offsetYUm), centred(Placement::Die, Alignment::Die),
            centred(Placement::Street, Alignment::Street),
            {Placement::Best, r.layout.offsetXUm, r.layout.offsetYUm, r.best, r.planning},
            placementCount(l, Placement::Robust, r.robustOffsetXUm, r.robustOffsetYUm)};
}

} // namespace

namespace {

// What a search found: its first best candidate, the candidates at the best and their margins.
struct Found {
    std::optional<int32_t> best;  // whole dies, where the search counted them
    int32_t candidate = 0, reaching = 0;
    OffsetMargins margins;
    // Refers into the search result, which has to outlive this struct; both callers build it as a
    // temporary for one call.
    const OffsetRuns& atBest;
};

OptimizeReport optimizeReport(const Layout& l, const Found& found)
{
    const OffsetRaster raster = offsetRaster(l.pitchXUm(), l.pitchYUm(), l.stepXUm, l.stepYUm);
    OptimizeReport r;
    r.layout = l;
    r.layout.offsetXUm = raster.offsetXUm(found.candidate);
    r.layout.offsetYUm = raster.offsetYUm(found.candidate);
    r.candidates = raster.candidates();
    r.candidatesAtBest = found.reaching;
    r.atBest = found.atBest;
    r.margins = found.margins;
    // The raster repeats with the pitch here, so a run of best offsets can go on past its edge,
    // which is why the pitches are passed along.
    const RobustOffset robust = robustOffset(raster, l.pitchXUm(), l.pitchYUm(), found.atBest);
    r.robustOffsetXUm = raster.offsetXUm(robust.candidate);
    r.robustOffsetYUm = raster.offsetYUm(robust.candidate);
    r.robustMargins = robust.margins;
    r.usable = usableFigures(l);
    DieCounts dies = diesAt(r.layout, r.layout.offsetXUm, r.layout.offsetYUm, DieTally::All);
    // The field search hands over no whole-die count, so the one just made stands in. Otherwise
    // the search's number is kept and put into dies, which supplies the partial and edge dies.
    r.best = found.best.value_or(dies.whole);
    dies.whole = r.best;
    r.numberOfChips = yieldedCount(r.best, l.yieldPercent);
    if (r.layout.field) {
        r.shots = shotCounts(r.layout);
        if (l.field->fullShotsOnly) dies.whole = r.shots->diesInFullShots;
    }
    r.planning = planningFigures(l, dies);
    // Has to follow the steps that set the moved offsets, best, the robust offset and planning,
    // since the Best and Robust entries are read from r.
    r.placements = placementCounts(l, r);
    r.dieAligned = aligned(r.placements[size_t(Placement::Die)]);
    r.streetAligned = aligned(r.placements[size_t(Placement::Street)]);
    return r;
}

OptimizeReport optimizeReport(const Layout& l, const OffsetSearchResult& found)
{
    // Chosen per layout, not per list: a window grid in a mixed sweep is searched by
    // searchPlanning, yet its margins come from offsetMargins.
    const OffsetMargins margins = l.windowsGrid() ? offsetMargins(searchInput(l), found) : planningMargins(l, found);
    return optimizeReport(l, Found{found.best, found.candidate, found.reaching, margins, found.atBest});
}

OptimizeReport optimizeReport(const Layout& l, const FieldSearchResult& found)
{
    Layout fielded = l;
    // A layout without a field gets here when another in the list has one, and then starts from a
    // default ExposureField. The value is read from l, not from the copy, whose old field emplace
    // destroys.
    ExposureField& f = fielded.field.emplace(l.field.value_or(ExposureField{}));
    f.offsetColumns = found.best.offsetColumns;
    f.offsetRows = found.best.offsetRows;
    return optimizeReport(fielded, Found{std::nullopt, found.candidate, found.reaching, fieldMargins(l, found), found.atBest});
}

template <typename Result>
std::vector<OptimizeReport> reportsOf(const std::vector<Layout>& layouts, const std::vector<Result>& found,
                                      std::vector<std::optional<OptimizeReport>>& made)
{
    std::vector<OptimizeReport> reports;
    // The search has ended by the time this runs, so made already holds the reports its hand-over
    // built; the rest are built here, with the overload chosen by Result.
    for (size_t k = 0; k < layouts.size(); ++k) reports.push_back(made[k] ? *made[k] : optimizeReport(layouts[k], found[k]));
    return reports;
}

} // namespace

std::vector<OptimizeReport> optimizeReports(const std::vector<Layout>& layouts, int jobs,
                                            const SearchProgress& progress, const ReportDone& done, std::stop_token stop)
{
    // A report made for the hand-over is kept, not made again.
    std::vector<std::optional<OptimizeReport>> made(layouts.size());
    // Generic so that it fits both callback types; the type of found selects the optimizeReport
    // overload. made has its full size beforehand, so slot k exists whenever a result arrives.
    const auto handOver = [&](size_t k, const auto& found) {
        made[k] = optimizeReport(layouts[k], found);
        done(k, *made[k]);
    };
    if (std::any_of(layouts.begin(), layouts.end(), [](const Layout& l) { return l.field.has_value(); })) {
        FieldSearchDone onResult;
        // Without a callback onResult stays empty, made stays unfilled and reportsOf builds the
        // reports after the search.
        if (done) onResult = handOver;
        return reportsOf(layouts, searchFields(layouts, jobs, progress, onResult, stop), made);
    }
    SearchDone onResult;
    if (done) onResult = handOver;
    // A sweep may mix window grids with scribe lanes: the planning search counts both.
    if (!std::all_of(layouts.begin(), layouts.end(), [](const Layout& l) { return l.windowsGrid(); }))
        return reportsOf(layouts, searchPlanning(layouts, jobs, progress, onResult, stop), made);
    // One input per layout in the same order, because reportsOf pairs result k with layout k.
    std::vector<OffsetSearchInput> inputs;
    for (const Layout& l : layouts) inputs.push_back(searchInput(l));
    return reportsOf(layouts, searchAll(inputs, jobs, progress, onResult, stop), made);
}

} // namespace vantle::planning

#pragma once
// What count, optimize and sweep find for validated inputs.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "planning/fields.h"
#include "planning/alignment.h"
#include "planning/layout.h"
#include "planning/parallelsearch.h"
#include "engine/diecount.h"

namespace vantle::planning {

// What production planning adds to a count: the dies at the rim, the die
// yield of the defect density and the cost per die.
struct PlanningFigures {
    int32_t partialDies = 0;
    int32_t edgeDies = 0;             // whose cell crosses the wafer's physical edge
    std::optional<Extended> dieYield;  // 0..1, with a defect density
    int32_t goodDies = 0;             // with the flat yield and the die yield
    std::optional<Extended> costPerDie, costPerGoodDie;  // with a wafer cost and dies to share it
};

// Where the search's gain shows: the counts of the two fixed alignments.
struct AlignedCount {
    int32_t offsetXUm = 0, offsetYUm = 0;
    int32_t wholeDies = 0;
};

// One placement of the grid and what it gives.
struct PlacementCount {
    Placement placement = Placement::Corner;
    int32_t offsetXUm = 0, offsetYUm = 0;
    int32_t wholeDies = 0;
    PlanningFigures planning;
};

// The usable wafer as the results show it.
struct UsableFigures {
    int64_t sizeUm = 0;   // the diameter, shownUsableSizeUm
    int32_t areaMm2 = 0;  // rounded to whole square millimetres
};

struct CountReport {
    Layout layout;
    PlanningFigures planning;
    int32_t wholeChips = 0;
    int32_t numberOfChips = 0;  // with the yield, as the window shows it
    UsableFigures usable;
    int32_t centerX = 0, centerY = 0;  // the grid's offset from the wafer centre, um
    int32_t columns = 0, rows = 0;
    std::optional<ShotCounts> shots;  // with an exposure field
};

CountReport countReport(const Layout& layout);
UsableFigures usableFigures(const Layout& layout);
PlanningFigures planningFigures(const Layout& layout, const DieCounts& dies);

struct OptimizeReport {
    Layout layout;  // with the offsets at the best candidate
    std::string ratio;  // the sweep's ratio text, if the chip size came from one
    int32_t best = 0;
    int32_t numberOfChips = 0;
    int32_t candidates = 0;
    // The plateau: candidates of the raster at the best count, and how far
    // the best offset moves along the raster each way while the count stays.
    int32_t candidatesAtBest = 0;
    OffsetMargins margins;
    // Among the offsets at the best, the one farthest from any that misses it.
    int32_t robustOffsetXUm = 0, robustOffsetYUm = 0;
    OffsetMargins robustMargins;
    UsableFigures usable;
    PlanningFigures planning;  // at the best offset
    AlignedCount dieAligned, streetAligned;
    std::vector<PlacementCount> placements;  // in the order of Placement
    std::optional<ShotCounts> shots;  // with an exposure field, at the best offsets of both
};

// Each report in layout order, as soon as it and every one before it is known.
using ReportDone = std::function<void(size_t index, const OptimizeReport& report)>;

// One search per layout, over its steps, on `jobs` threads; a stop requested
// before the end raises SearchCancelled. With an exposure field the field's
// offset is searched too (searchFields) and the report's layout holds it.
std::vector<OptimizeReport> optimizeReports(const std::vector<Layout>& layouts, int jobs,
                                            const SearchProgress& progress = {}, const ReportDone& done = {},
                                            std::stop_token stop = {});

} // namespace vantle::planning

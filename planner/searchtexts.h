#pragma once
// A best-offset search's report as the planner shows it: the first best and
// the robust offset, and the placements side by side, made from the report alone.
#include <string>
#include <vector>

#include "planner/resulttexts.h"
#include "planning/reports.h"

namespace vantle::planner {

std::vector<ResultRow> searchRows(const planning::OptimizeReport& report);
std::vector<std::string> searchCaptions();

// One row per placement, in the report's order, a text per column.
std::vector<std::string> placementColumns();
std::vector<std::vector<std::string>> placementRows(const planning::OptimizeReport& report);

} // namespace vantle::planner

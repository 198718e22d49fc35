#pragma once
// What the planner window shows for one set of inputs: the library's count
// report, the figures the window adds to it, and every die for the map; or
// the message on the first input out of its limits.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "planner/plannerinputs.h"
#include "planning/dielist.h"
#include "planning/reports.h"

namespace vantle::planner {

struct PlannerReport {
    planning::CountReport count;
    Extended utilisation = 0;             // whole dies' area over the wafer's, 0..1
    std::optional<int64_t> wafersNeeded;  // for the target, with good dies to reach it
    std::vector<planning::Die> dies;      // whole, partial and excluded, in the library's order
};

struct PlannerOutcome {
    PlannerInputs inputs;
    std::optional<PlannerReport> report;
    std::string error;  // when there is no report
};

// Touches no shared state: runs on any thread.
PlannerOutcome plan(const PlannerInputs& inputs);

// ceil(target / good dies); none without a target or without good dies.
std::optional<int64_t> wafersNeeded(int32_t targetGoodDies, int32_t goodDies);

// Whole dies' area over the physical wafer's.
Extended waferUtilisation(const planning::Layout& layout, int32_t wholeDies);

} // namespace vantle::planner

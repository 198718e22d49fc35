#pragma once
// The planner's results and a die's place as the window shows them: a
// caption and a text per row, made from the report alone.
#include <string>
#include <vector>

#include "planner/plannerreport.h"

namespace vantle::planner {

struct ResultRow {
    std::string caption, text;
};

// The same captions in the same order for every report.
std::vector<ResultRow> resultRows(const PlannerReport& report);
std::vector<std::string> resultCaptions();

// The inputs with their units, as a report lists them.
std::vector<ResultRow> inputRows(const PlannerInputs& inputs);

// Column, row, centre and corners in millimetres, and whether whole, partial or across the edge.
std::string dieText(const planning::Layout& layout, const planning::Die& die);

} // namespace vantle::planner

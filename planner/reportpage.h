#pragma once
// The planner's one-page report for a design review: the map with its
// legend, the inputs, the results and, after a search, the best offset and
// the placements side by side; painted on any page (a PDF file, a printer).
#include <string>
#include <vector>

#include <QRect>

#include "planner/plannerreport.h"
#include "planner/resulttexts.h"
#include "planning/reports.h"

class QPainter;

namespace vantle::planner {

struct ReportContent {
    planning::Layout layout;
    std::vector<ResultRow> inputs, results, search;
    std::vector<std::string> placementColumns;
    std::vector<std::vector<std::string>> placements;  // none without a search
};

// `search` may be null: the report then says that no search was run.
ReportContent reportContent(const PlannerInputs& inputs, const PlannerReport& report,
                            const planning::OptimizeReport* search);

// `page` in the painter's device pixels.
void paintReport(QPainter& painter, const QRect& page, const ReportContent& content);

// An A4 PDF document of the one page.
std::string reportPdf(const ReportContent& content);

} // namespace vantle::planner

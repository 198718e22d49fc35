/*
 * Words a search report as caption rows and as a table of placements. Both lists have a shape that
 * callers build their widgets from before any search has run, so captions and columns must not
 * vary with the report.
 */
#include "planner/searchtexts.h"

#include "platform/numformat.h"

namespace vantle::planner {

namespace {

std::string um(int32_t x, int32_t y) { return std::to_string(x) + ", " + std::to_string(y) + " um"; }

std::string margins(const OffsetMargins& m)
{
    return "-X " + std::to_string(m.minusXUm) + ", +X " + std::to_string(m.plusXUm) + ", -Y " +
           std::to_string(m.minusYUm) + ", +Y " + std::to_string(m.plusYUm) + " um";
}

} // namespace

std::vector<ResultRow> searchRows(const planning::OptimizeReport& r)
{
    // The first row reads, for example, "120, 340 um: 512 whole dies".
    return {
        {"First best", um(r.layout.offsetXUm, r.layout.offsetYUm) + ": " + std::to_string(r.best) + " whole dies"},
        {"Margins", margins(r.margins)},
        {"Robust offset", um(r.robustOffsetXUm, r.robustOffsetYUm)},
        {"Robust margins", margins(r.robustMargins)},
        {"Offsets at best", std::to_string(r.candidatesAtBest) + " of " + std::to_string(r.candidates)},
    };
}

// Taken from an empty report, which keeps the captions and their order the same as in searchRows
// without a second list.
std::vector<std::string> searchCaptions()
{
    std::vector<std::string> captions;
    for (const ResultRow& row : searchRows(planning::OptimizeReport{})) captions.push_back(row.caption);
    return captions;
}

// The order must match the cells that placementRows puts into each row.
std::vector<std::string> placementColumns()
{
    return {"Placement", "Offset (um)", "Whole", "Partial", "Good", "Cost/good die"};
}

std::vector<std::vector<std::string>> placementRows(const planning::OptimizeReport& r)
{
    std::vector<std::vector<std::string>> rows;
    for (const planning::PlacementCount& p : r.placements) {
        // Optional: a placement without a cost per good die gets a dash, so that each row still
        // has six cells.
        const auto& cost = p.planning.costPerGoodDie;
        rows.push_back({planning::placementName(p.placement), std::to_string(p.offsetXUm) + ", " + std::to_string(p.offsetYUm),
                        std::to_string(p.wholeDies), std::to_string(p.planning.partialDies),
                        std::to_string(p.planning.goodDies), cost ? formatFixed(*cost, 0, 4) : "-"});
    }
    return rows;
}

} // namespace vantle::planner

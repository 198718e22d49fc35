/*
 * Turns one set of inputs into an outcome: a checked layout gives the count report, and from these
 * two come the utilisation, the wafers for the target and the die list, while an invalid input
 * becomes the outcome's error text.
 */
#include "planner/plannerreport.h"

#include <numbers>

#include "planning/layoutinputs.h"

namespace vantle::planner {

std::optional<int64_t> wafersNeeded(int32_t target, int32_t good)
{
    if (target <= 0 || good <= 0) return std::nullopt;
    // 1000 wanted at 300 good dies gives 1299 / 300 = 4; the 64-bit sum keeps a large target from
    // overflowing.
    return (int64_t(target) + good - 1) / good;
}

Extended waferUtilisation(const planning::Layout& l, int32_t whole)
{
    const Extended radius = Extended(l.waferUm) / 2;
    return Extended(whole) * l.chipXUm * l.chipYUm / (std::numbers::pi_v<Extended> * radius * radius);
}

PlannerOutcome plan(const PlannerInputs& inputs)
{
    PlannerOutcome out{inputs, std::nullopt, {}};
    try {
        const planning::Layout layout = checkedLayout(inputs);
        PlannerReport r;
        r.count = planning::countReport(layout);
        r.utilisation = waferUtilisation(layout, r.count.wholeChips);
        r.wafersNeeded = wafersNeeded(inputs.targetGoodDies, r.count.planning.goodDies);
        r.dies.reserve(size_t(r.count.wholeChips) + size_t(r.count.planning.partialDies));
        planning::forEachDie(layout, [&](const planning::Die& d) { r.dies.push_back(d); }, true);
        // Set last, so a throw midway leaves the outcome without a report.
        out.report = std::move(r);
    } catch (const planning::EInvalidInput& e) {
        out.error = e.what();
    }
    return out;
}

} // namespace vantle::planner

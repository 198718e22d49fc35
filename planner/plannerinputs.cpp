/*
 * Turns the planner's inputs into a checked layout, and compares or replaces groups of them.
 * checkedLayout pairs the numbers with their command-line options, so a refusal can name the
 * option, and runs the checks in stages, the later ones on the layout already built.
 */
#include "planner/plannerinputs.h"

#include "engine/calcstate.h"
#include "planning/fields.h"
#include "planning/layoutinputs.h"
#include "planning/standardflats.h"

namespace vantle::planner {

namespace {

planning::Tracked tracked(int32_t value, const char* option, const char* label = "")
{
    return {value, {option, label, ""}};
}

std::string dieName(const planning::Layout& l)
{
    return "chip of " + std::to_string(l.chipXUm) + " x " + std::to_string(l.chipYUm) + " um";
}

void checkPlanningNumbers(const PlannerInputs& in)
{
    if (in.defects) {
        // Written as a negated range so that a NaN, which fails both comparisons, is refused too.
        if (!(in.defects->defectsPerCm2 >= 0 && in.defects->defectsPerCm2 <= 1000))
            throw planning::EInvalidInput("--defect-density: is out of range (0..1000 per cm2)");
        // The cluster value is checked for this model alone; with another one it may hold
        // anything.
        if (in.defects->model == planning::YieldModel::NegativeBinomial && !(in.defects->cluster > 0))
            throw planning::EInvalidInput("--cluster: is too small (above 0)");
    }
    if (in.waferCost && !(*in.waferCost >= 0)) throw planning::EInvalidInput("--wafer-cost: is too small (0 or more)");
    if (in.targetGoodDies < 0) throw planning::EInvalidInput("--target: is too small (0 or more)");
}

} // namespace

// The order matters: the plain inputs are checked before t.layout() derives anything from them,
// the grid check needs that layout, and the field is added and checked last.
planning::Layout checkedLayout(const PlannerInputs& in)
{
    planning::Inputs t;
    t.waferUm = tracked(in.waferUm, "--wafer");
    t.edgeUm = tracked(in.edgeUm, "--edge");
    t.chipXUm = tracked(in.dieXUm, "--chip", "X ");
    t.chipYUm = tracked(in.dieYUm, "--chip", "Y ");
    t.offsetXUm = tracked(in.offsetXUm, "--offset", "X ");
    t.offsetYUm = tracked(in.offsetYUm, "--offset", "Y ");
    // PlannerInputs has no step, so both are filled with 1.
    t.stepXUm = tracked(1, "--step", "X ");
    t.stepYUm = tracked(1, "--step", "Y ");
    t.yieldPercent = tracked(in.yieldPercent, "--yield");
    t.scribeXUm = tracked(in.scribeXUm, "--scribe", "X ");
    t.scribeYUm = tracked(in.scribeYUm, "--scribe", "Y ");
    t.keepout = in.keepout;
    // The same number belongs to either of two options, so the keep-out's kind picks the name a
    // message will use.
    t.keepoutUm = tracked(in.keepoutUm, in.keepout == Keepout::Flat ? "--flat" : "--notch-keepout");
    // Replaces the keepoutUm set above with the flat that goes with the wafer's size.
    if (in.keepout == Keepout::Flat && in.standardFlat) t.keepoutUm = tracked(planning::semiFlatUm(in.waferUm), "--flat");
    t.flatSide = in.flatSide;
    if (in.secondaryFlat) {
        t.secondaryFlatUm = tracked(in.secondaryFlat->lengthUm, "--secondary-flat");
        t.secondaryFlatSide = in.secondaryFlat->side;
    }
    if (in.notch) {
        t.notchAngle = in.notch->angle;
        t.notchZoneUm = tracked(in.notch->zoneUm, "--notch-zone");
    }
    t.alignment = in.alignment;
    t.alignmentY = in.alignmentY;
    t.defects = in.defects;
    t.waferCost = in.waferCost;
    checkInputs(t, planning::kUsesOffsets);
    checkPlanningNumbers(in);
    planning::Layout layout = t.layout();
    checkGrid(t, layout, dieName(layout));
    layout.field = in.field;
    if (layout.field) planning::checkField(layout, in.largestFieldXUm, in.largestFieldYUm);
    return layout;
}

// Works on its own copies: what places the grid is made alike in both, then the rest is compared
// whole, so a member added later counts as a difference unless reset here. Offsets of 0 and 500
// compare equal; a field present in just one of them does not.
bool sameButPlacement(PlannerInputs a, PlannerInputs b)
{
    for (PlannerInputs* in : {&a, &b}) {
        in->alignment = in->alignmentY = planning::Alignment::Corner;
        in->offsetXUm = in->offsetYUm = 0;
        if (in->field) in->field->offsetColumns = in->field->offsetRows = 0;
    }
    return a == b;
}

PlannerInputs withWindowInputs(PlannerInputs in, const TCalcState& s)
{
    in.waferUm = s.WaferSize;
    // An Edgeloss of 3 becomes 3000 here.
    in.edgeUm = s.Edgeloss * 1000;
    in.dieXUm = s.ChipSizeX;
    in.dieYUm = s.ChipSizeY;
    in.offsetXUm = s.OffsetX;
    in.offsetYUm = s.OffsetY;
    in.yieldPercent = s.Yield;
    // The offsets taken over are measured from the corner alignment, so another alignment left in
    // `in` would give them a different meaning.
    in.alignment = in.alignmentY = planning::Alignment::Corner;
    return in;
}

} // namespace vantle::planner

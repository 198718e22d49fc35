#pragma once
// What the planner window holds, as numbers: every input of a planning count
// and the target the wafers needed are counted for. Pure values, no widgets.
#include <cstdint>
#include <optional>
#include <string>

#include "planning/alignment.h"
#include "planning/exposurefield.h"
#include "planning/fields.h"
#include "planning/layout.h"

namespace vantle {
struct TCalcState;
}

namespace vantle::planner {

struct PlannerInputs {
    int32_t waferUm = 200000;
    int32_t edgeUm = 3000;
    int32_t dieXUm = 10000, dieYUm = 10000;
    int32_t scribeXUm = 0, scribeYUm = 0;
    planning::Alignment alignment = planning::Alignment::Corner;  // along X
    planning::Alignment alignmentY = planning::Alignment::Corner;
    int32_t offsetXUm = 0, offsetYUm = 0;  // along an axis of the corner alignment
    Keepout keepout = Keepout::None;
    int32_t keepoutUm = 0;
    bool standardFlat = false;  // with a flat: the standard flat of the wafer size, not keepoutUm
    Side flatSide = Side::Bottom;       // with a flat
    std::optional<Flat> secondaryFlat;  // beside a flat
    std::optional<Notch> notch;         // the V in the rim
    std::optional<planning::ExposureField> field;
    int32_t largestFieldXUm = int32_t(planning::kLargestFieldXUm);  // the scanner's field
    int32_t largestFieldYUm = int32_t(planning::kLargestFieldYUm);
    int32_t yieldPercent = 100;
    std::optional<planning::DefectYield> defects;
    std::optional<Extended> waferCost;
    int32_t targetGoodDies = 0;  // none asked for at 0
    bool operator==(const PlannerInputs&) const = default;
};

// Equal but for where the grid goes: the alignments, offsets and field
// offsets, which an offset search runs through.
bool sameButPlacement(PlannerInputs a, PlannerInputs b);

// The layout the inputs count, or EInvalidInput with the command-line
// program's message, which names the input by its option ("--chip: X ...").
planning::Layout checkedLayout(const PlannerInputs& in);

// The main window's wafer, edge loss, chip size, offsets and yield on top of `in`.
PlannerInputs withWindowInputs(PlannerInputs in, const TCalcState& state);

} // namespace vantle::planner

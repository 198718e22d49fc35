#pragma once
// The planner's inputs as the window's fields hold them, text by text, and
// the numbers they give: a text that is no number is named as the
// command-line program names it, by the option that takes it.
#include <string>

#include "planner/plannerinputs.h"

namespace vantle::planner {

struct InputTexts {
    std::string waferMm, edgeMm, dieXUm, dieYUm, scribeXUm, scribeYUm;
    planning::Alignment alignment = planning::Alignment::Corner, alignmentY = planning::Alignment::Corner;
    std::string offsetXUm, offsetYUm;
    Keepout keepout = Keepout::None;
    bool standardFlat = false;
    std::string keepoutUm, yieldPercent;
    Side flatSide = Side::Bottom;
    std::string secondaryFlatUm;  // empty: none
    Side secondaryFlatSide = Side::Right;
    std::optional<Side> notchSide;
    std::string notchZoneUm;  // empty: no zone
    std::string field, fieldOffset;  // "CxR" (empty: none) and "I,J" (empty: 0,0)
    std::string largestField;        // "W x H" in mm (empty: the common scanner field)
    bool fullShotsOnly = false;
    std::string defectDensity;  // empty: no die yield
    planning::YieldModel model = planning::YieldModel::Poisson;
    std::string cluster, waferCost, targetGoodDies;  // empty: none
    bool operator==(const InputTexts&) const = default;
};

// Raises EInvalidInput on the first text that gives no number.
PlannerInputs inputsOf(const InputTexts& texts);
InputTexts textsOf(const PlannerInputs& inputs);
// The field of the field's texts alone, none for an empty size.
std::optional<planning::ExposureField> fieldOf(const InputTexts& texts);

// Eighteen digits give back every decimal of up to eighteen digits typed.
std::string decimalText(Extended v);

} // namespace vantle::planner

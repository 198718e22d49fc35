/*
 * Turns counts and inputs into finished texts, with units and a fixed number of decimals. A value
 * that is absent becomes a dash and its row stays, so the list of rows does not depend on the
 * data. resultCaptions relies on this when it reads the captions off an empty report. Geometry of
 * a die arrives in half micrometres, most settings in whole ones, and each has its own path to
 * millimetres.
 */
#include "planner/resulttexts.h"

#include "planner/inputtexts.h"
#include "planner/plannersettings.h"
#include "planning/dieedge.h"
#include "planning/lengthtext.h"
#include "platform/numformat.h"

namespace vantle::planner {

namespace {

std::string fixed(Extended v, int decimals) { return formatFixed(v, 0, decimals); }
std::string percent(Extended fraction) { return fixed(fraction * 100, 2) + " %"; }
// 2000 half micrometres make a millimetre, and four decimals show a single half, 0.0005, without
// rounding: 12345 gives 6.1725.
std::string mm(int64_t halfUm) { return fixed(Extended(halfUm) / 2000, 4); }
std::string point(int64_t x, int64_t y) { return "(" + mm(x) + ", " + mm(y) + ")"; }

// The formatter runs only on a value that is there, so it need not handle absence itself.
template <typename T, typename Text>
std::string orDash(const std::optional<T>& v, Text text)
{
    return v ? text(*v) : "-";
}

std::string sideText(Side s) { return " at " + std::to_string(angleOf(s)); }

// A secondary flat counts only beside a primary one; a value set under another keep-out is left
// out of the texts.
std::optional<Flat> secondaryFlat(const PlannerInputs& in)
{
    return in.keepout == Keepout::Flat ? in.secondaryFlat : std::nullopt;
}

std::string keepoutText(const PlannerInputs& in)
{
    if (in.keepout == Keepout::None) return "none";
    // standardFlat has a say only when the keep-out is a flat. A standard flat is named without
    // its length; the other two kinds get keepoutUm in millimetres.
    const bool flat = in.keepout == Keepout::Flat, standard = flat && in.standardFlat;
    std::string text = standard ? "standard flat" : flat ? "flat" : "notch keep-out";
    if (!standard) text += " " + planning::millimetreText(in.keepoutUm) + " mm";
    // A bottom flat alone reads as it always has.
    if (flat && (in.flatSide != Side::Bottom || secondaryFlat(in))) text += sideText(in.flatSide);
    return text;
}

std::string secondaryFlatText(const PlannerInputs& in)
{
    const auto f = secondaryFlat(in);
    return f ? planning::millimetreText(f->lengthUm) + " mm" + sideText(f->side) : "-";
}

std::string notchText(const PlannerInputs& in)
{
    if (!in.notch) return "-";
    const std::string text = "at " + std::to_string(in.notch->angle);
    // A zone of zero means none, and the text ends after the angle.
    return in.notch->zoneUm ? text + ", zone " + planning::millimetreText(in.notch->zoneUm) + " mm" : text;
}

} // namespace

std::vector<ResultRow> resultRows(const PlannerReport& r)
{
    const planning::CountReport& c = r.count;
    const planning::PlanningFigures& f = c.planning;
    const auto money = [](Extended v) { return fixed(v, 4); };
    // No row may depend on the report's content: a caption missing from an empty report would be
    // missing from resultCaptions too.
    return {
        {"Whole dies", std::to_string(c.wholeChips)},
        {"Partial dies", std::to_string(f.partialDies)},
        {"Across the edge", std::to_string(f.edgeDies)},
        {"Good dies", std::to_string(f.goodDies)},
        {"Die yield", orDash(f.dieYield, percent)},
        {"Cost per die", orDash(f.costPerDie, money)},
        {"Cost per good die", orDash(f.costPerGoodDie, money)},
        {"Wafer utilisation", percent(r.utilisation)},
        {"Wafers needed", orDash(r.wafersNeeded, [](int64_t n) { return std::to_string(n); })},
        {"Usable wafer", fixed(Extended(c.usable.sizeUm) / 1000, 3) + " mm, " + std::to_string(c.usable.areaMm2) + " mm2"},
        {"Grid", std::to_string(c.columns) + " x " + std::to_string(c.rows)},
        {"Grid offset", std::to_string(c.layout.offsetXUm) + ", " + std::to_string(c.layout.offsetYUm) + " um"},
        {"Shots", orDash(c.shots, [](const planning::ShotCounts& s) {
             // Reads as, for example, "12: 8 full, 4 partial".
             return std::to_string(s.shots) + ": " + std::to_string(s.fullShots) + " full, " +
                    std::to_string(s.partialShots) + " partial";
         })},
        {"Dies in full shots", orDash(c.shots, [](const planning::ShotCounts& s) { return std::to_string(s.diesInFullShots); })},
    };
}

std::vector<ResultRow> inputRows(const PlannerInputs& in)
{
    const auto pair = [](int32_t x, int32_t y, const char* between) {
        return std::to_string(x) + between + std::to_string(y) + " um";
    };
    // Stays a dash without an exposure field; otherwise the size and the offset are worded by
    // textsOf.
    std::string field = "-";
    if (in.field) {
        const InputTexts t = textsOf(in);
        field = t.field + " dies, offset " + t.fieldOffset + (in.field->fullShotsOnly ? ", full shots only" : "");
    }
    std::string alignment = std::string(alignmentName(in.alignment)) + ", " + alignmentName(in.alignmentY);
    // One axis at the corner is enough to list the offsets, and they are listed as a pair.
    if (in.alignment == planning::Alignment::Corner || in.alignmentY == planning::Alignment::Corner)
        alignment += "; offset " + pair(in.offsetXUm, in.offsetYUm, ", ");
    // The cluster parameter follows the model's name only for the negative binomial model, the one
    // case where it is printed.
    const std::string defects =
        in.defects ? decimalText(in.defects->defectsPerCm2) + " per cm2, " + planning::yieldModelName(in.defects->model) +
                         (in.defects->model == planning::YieldModel::NegativeBinomial
                              ? " alpha " + decimalText(in.defects->cluster)
                              : "")
                   : "-";
    // Absent settings keep their row here as well, and a target of zero or less counts as no
    // target.
    return {
        {"Wafer", planning::millimetreText(in.waferUm) + " mm"},
        {"Edge loss", planning::millimetreText(in.edgeUm) + " mm"},
        {"Die", pair(in.dieXUm, in.dieYUm, " x ")},
        {"Scribe lanes", pair(in.scribeXUm, in.scribeYUm, ", ")},
        {"Alignment", alignment},
        {"Keep-out", keepoutText(in)},
        {"Secondary flat", secondaryFlatText(in)},
        {"V notch", notchText(in)},
        {"Exposure field", field},
        {"Yield", std::to_string(in.yieldPercent) + " %"},
        {"Defect density", defects},
        {"Wafer cost", in.waferCost ? decimalText(*in.waferCost) : "-"},
        {"Target", in.targetGoodDies > 0 ? std::to_string(in.targetGoodDies) + " good dies" : "-"},
    };
}

// Works on a default report, so resultRows must cope with every optional value being empty.
std::vector<std::string> resultCaptions()
{
    std::vector<std::string> captions;
    for (const ResultRow& row : resultRows(PlannerReport{})) captions.push_back(row.caption);
    return captions;
}

std::string dieText(const planning::Layout& l, const planning::Die& d)
{
    // Whole is tested first, then excluded; partial is what remains. The edge is a separate test
    // for dies that are not whole, so a die can read ", excluded, across the edge".
    std::string status = d.whole ? ", whole" : d.excluded ? ", excluded" : ", partial";
    if (!d.whole && planning::acrossTheEdge(l, d)) status += ", across the edge";
    // All coordinates go through point and therefore are half micrometres: 10000 and -5000 read
    // "(5.0000, -2.5000)".
    return "Column " + std::to_string(d.column) + ", row " + std::to_string(d.row) + status +
           "; centre " + point(d.centreX(), d.centreY()) + " mm; corners " + point(d.left, d.bottom) + " to " +
           point(d.right, d.top) + " mm";
}

} // namespace vantle::planner

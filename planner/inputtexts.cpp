/*
 * Converts the texts of the input fields to planner numbers and back. inputsOf reads the texts in
 * a fixed order and stops at the first bad one with EInvalidInput, whose message starts with the
 * option's name. Lengths and most whole numbers go through decimal, a check of the typed decimal
 * places and a range check, while pairs of counts go through whole, which takes digits alone.
 * Texts that the chosen settings make irrelevant are not read. textsOf goes the other way and
 * leaves the texts of absent parts blank.
 */
#include "planner/inputtexts.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <tuple>

#include "planning/layoutinputs.h"
#include "planning/lengthtext.h"

namespace vantle::planner {

namespace {

// Strips blanks and tabs only. A text of nothing else returns early, since substr from npos would
// throw.
std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// strtold also takes hexadecimal, exponents, "inf" and "nan"; the letter search refuses them, so
// "1e3" is an error and not 1000. The empty test comes first in both places because end is still
// null then. A minus sign is accepted.
Extended decimal(const std::string& text, const char* option)
{
    const std::string t = trimmed(text);
    char* end = nullptr;
    const Extended v = t.empty() ? 0 : std::strtold(t.c_str(), &end);
    if (t.empty() || *end != '\0' || !std::isfinite(v) || t.find_first_of("xXpPeEnNiI") != std::string::npos)
        throw planning::EInvalidInput(std::string(option) + ": \"" + t + "\" is not a number");
    return v;
}

// Digits after the decimal point up to the last one that is not 0: decided
// on the text, which a binary fraction would blur.
size_t placesOf(const std::string& text)
{
    const std::string t = trimmed(text);
    const size_t dot = t.find('.');
    if (dot == std::string::npos) return 0;
    // The search stops at the point at the latest, so last is never npos. In "1.250" the point is
    // at 1 and the last digit other than 0 at 3, giving 2 places; in "3.000" both are at 1, giving
    // 0.
    const size_t last = t.find_last_not_of('0');
    return last > dot ? last - dot : 0;
}

void checkPlaces(const std::string& text, const char* option, size_t places, const char* what)
{
    if (placesOf(text) > places) throw planning::EInvalidInput(std::string(option) + ": \"" + trimmed(text) + "\" " + what);
}

// Whole micrometres from a length in `scale` (1 or 1000) micrometres per unit.
int32_t micrometres(const std::string& text, const char* option, Extended scale)
{
    // Rounding removes the binary error of the product, and the check on the text then refuses
    // what rounding would hide: in millimetres "12.345" gives 12345, while "12.3456" would round
    // to 12346 but has four places.
    const Extended um = std::round(decimal(text, option) * scale);
    checkPlaces(text, option, scale == 1000 ? 3 : 0, "is not a whole number of micrometres");
    // Tested before the cast, which is undefined for a value outside the range of int32_t.
    // Negative values within it pass.
    if (std::fabs(um) > Extended(std::numeric_limits<int32_t>::max()))
        throw planning::EInvalidInput(std::string(option) + ": " + trimmed(text) + " is too large");
    return int32_t(um);
}

int32_t whole(const std::string& text, const std::string& option)
{
    const std::string t = trimmed(text);
    const bool digits = !t.empty() && t.find_first_not_of("0123456789") == std::string::npos;
    if (!digits) throw planning::EInvalidInput(option + ": \"" + t + "\" is not a whole number");
    // Nine digits are at most 999999999, which fits an int32_t, so stoi cannot overflow.
    if (t.size() > 9) throw planning::EInvalidInput(option + ": \"" + t + "\" is too large");
    return std::stoi(t);
}

// Splits at the first separator only: "2x3" gives 2 and 3, and in "2x3x4" the rest "3x4" is
// refused by whole. Blanks around either number are trimmed there.
std::pair<int32_t, int32_t> wholePair(const std::string& text, const char* separators, const std::string& option,
                                      const char* form)
{
    const std::string t = trimmed(text);
    const auto at = t.find_first_of(separators);
    if (at == std::string::npos) throw planning::EInvalidInput(option + ": \"" + t + "\" is not " + form);
    return {whole(t.substr(0, at), option), whole(t.substr(at + 1), option)};
}

// The largest field in whole micrometres; an empty text keeps the common one.
void readLargestField(const std::string& text, PlannerInputs& in)
{
    const std::string t = trimmed(text);
    if (t.empty()) return;
    const auto at = t.find_first_of("xX,");
    if (at == std::string::npos) throw planning::EInvalidInput("--max-field: \"" + t + "\" is not WxH");
    const int32_t width = micrometres(t.substr(0, at), "--max-field", 1000);
    const int32_t height = micrometres(t.substr(at + 1), "--max-field", 1000);
    // Both sizes are read and checked before either is stored, so an error leaves the inputs as
    // they were. "26x33" gives 26000 and 33000.
    if (width <= 0 || height <= 0) throw planning::EInvalidInput("--max-field: \"" + t + "\" is not a size above 0");
    in.largestFieldXUm = width;
    in.largestFieldYUm = height;
}

// A blank text means no value, which is not the same as a typed 0.
std::optional<Extended> optionalDecimal(const std::string& text, const char* option)
{
    if (trimmed(text).empty()) return std::nullopt;
    return decimal(text, option);
}

} // namespace

// The g format drops trailing zeros, so 2.5 gives "2.5". Eighteen digits with sign, point and
// exponent fit well within the buffer.
std::string decimalText(Extended v)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.18Lg", v);
    return buffer;
}

// With a blank size the offset text is not looked at. A blank offset leaves the defaults of
// ExposureField, and a negative one is refused because whole takes digits only.
std::optional<planning::ExposureField> fieldOf(const InputTexts& t)
{
    if (trimmed(t.field).empty()) return std::nullopt;
    planning::ExposureField f;
    std::tie(f.columns, f.rows) = wholePair(t.field, "xX", "--field", "CxR");
    if (!trimmed(t.fieldOffset).empty())
        std::tie(f.offsetColumns, f.offsetRows) = wholePair(t.fieldOffset, ",", "--field-offset", "I,J");
    f.fullShotsOnly = t.fullShotsOnly;
    return f;
}

PlannerInputs inputsOf(const InputTexts& t)
{
    PlannerInputs in;
    in.waferUm = micrometres(t.waferMm, "--wafer", 1000);
    // A second, tighter limit than the one in micrometres: "200.25" passes there as 200250 but is
    // refused here for its two places.
    checkPlaces(t.waferMm, "--wafer", 1, "is finer than 0.1 mm");
    in.edgeUm = micrometres(t.edgeMm, "--edge", 1000);
    in.dieXUm = micrometres(t.dieXUm, "--chip", 1);
    in.dieYUm = micrometres(t.dieYUm, "--chip", 1);
    in.scribeXUm = micrometres(t.scribeXUm, "--scribe", 1);
    in.scribeYUm = micrometres(t.scribeYUm, "--scribe", 1);
    in.alignment = t.alignment;
    in.alignmentY = t.alignmentY;
    // Each axis reads its offset only under corner alignment; otherwise the text may hold anything
    // and the offset keeps its default.
    if (t.alignment == planning::Alignment::Corner) in.offsetXUm = micrometres(t.offsetXUm, "--offset", 1);
    if (t.alignmentY == planning::Alignment::Corner) in.offsetYUm = micrometres(t.offsetYUm, "--offset", 1);
    in.keepout = t.keepout;
    // The standard flat counts only while the keepout is a flat, so a tick left over from another
    // choice has no effect. When it counts, the keepout length is not read.
    in.standardFlat = t.keepout == Keepout::Flat && t.standardFlat;
    if (t.keepout != Keepout::None && !in.standardFlat)
        in.keepoutUm = micrometres(t.keepoutUm, t.keepout == Keepout::Flat ? "--flat" : "--notch-keepout", 1);
    if (t.keepout == Keepout::Flat) {
        in.flatSide = t.flatSide;
        if (!trimmed(t.secondaryFlatUm).empty())
            in.secondaryFlat = Flat{micrometres(t.secondaryFlatUm, "--secondary-flat", 1), t.secondaryFlatSide};
    }
    if (t.notchSide) {
        const bool zone = !trimmed(t.notchZoneUm).empty();
        in.notch = Notch{angleOf(*t.notchSide), zone ? micrometres(t.notchZoneUm, "--notch-zone", 1) : 0};
    }
    // Checked before micrometres so that a fraction such as "92.5" is reported as not a whole
    // number, without mention of micrometres.
    checkPlaces(t.yieldPercent, "--yield", 0, "is not a whole number");
    in.yieldPercent = micrometres(t.yieldPercent, "--yield", 1);  // a whole number, as the micrometres are
    if (const auto density = optionalDecimal(t.defectDensity, "--defect-density")) {
        planning::DefectYield y{t.model, *density, 1};
        // Only this model needs the cluster text, and here a blank one is an error.
        if (t.model == planning::YieldModel::NegativeBinomial) y.cluster = decimal(t.cluster, "--cluster");
        in.defects = y;
    }
    in.waferCost = optionalDecimal(t.waferCost, "--wafer-cost");
    if (!trimmed(t.targetGoodDies).empty()) {
        checkPlaces(t.targetGoodDies, "--target", 0, "is not a whole number");
        in.targetGoodDies = micrometres(t.targetGoodDies, "--target", 1);
    }
    in.field = fieldOf(t);
    // Without an exposure field the largest field's text is ignored, even a wrong one.
    if (in.field) readLargestField(t.largestField, in);
    return in;
}

InputTexts textsOf(const PlannerInputs& in)
{
    InputTexts t;
    t.waferMm = planning::millimetreText(in.waferUm);
    t.edgeMm = planning::millimetreText(in.edgeUm);
    t.dieXUm = std::to_string(in.dieXUm);
    t.dieYUm = std::to_string(in.dieYUm);
    t.scribeXUm = std::to_string(in.scribeXUm);
    t.scribeYUm = std::to_string(in.scribeYUm);
    t.alignment = in.alignment;
    t.alignmentY = in.alignmentY;
    t.offsetXUm = std::to_string(in.offsetXUm);
    t.offsetYUm = std::to_string(in.offsetYUm);
    t.keepout = in.keepout;
    t.keepoutUm = std::to_string(in.keepoutUm);
    t.standardFlat = in.standardFlat;
    t.flatSide = in.flatSide;
    if (in.secondaryFlat) {
        t.secondaryFlatUm = std::to_string(in.secondaryFlat->lengthUm);
        t.secondaryFlatSide = in.secondaryFlat->side;
    }
    if (in.notch) {
        t.notchSide = sideAt(in.notch->angle);
        t.notchZoneUm = std::to_string(in.notch->zoneUm);
    }
    if (in.field) {
        t.field = std::to_string(in.field->columns) + "x" + std::to_string(in.field->rows);
        t.fieldOffset = std::to_string(in.field->offsetColumns) + "," + std::to_string(in.field->offsetRows);
        t.fullShotsOnly = in.field->fullShotsOnly;
    }
    // Written only when it differs from the common field; a blank text makes readLargestField keep
    // the common one. The blanks around the x are trimmed again on reading.
    if (in.largestFieldXUm != planning::kLargestFieldXUm || in.largestFieldYUm != planning::kLargestFieldYUm)
        t.largestField = planning::millimetreText(in.largestFieldXUm) + " x " + planning::millimetreText(in.largestFieldYUm);
    t.yieldPercent = std::to_string(in.yieldPercent);
    if (in.defects) {
        t.defectDensity = decimalText(in.defects->defectsPerCm2);
        t.model = in.defects->model;
        t.cluster = decimalText(in.defects->cluster);
    }
    if (in.waferCost) t.waferCost = decimalText(*in.waferCost);
    // A target of 0 stands for none and stays blank.
    if (in.targetGoodDies > 0) t.targetGoodDies = std::to_string(in.targetGoodDies);
    return t;
}

} // namespace vantle::planner

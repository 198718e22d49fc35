/*
 * Carries the planner's inputs to and from the text keys of one settings section. Reading starts
 * from inputs given by the caller and replaces a value where its key holds something usable, so a
 * partial section still yields complete inputs. Writing puts the word none for an absent optional,
 * which reading takes as a reset rather than as a missing key. Plain integers run through one
 * table shared by both directions; flats, notch and field have readers of their own, since their
 * keys depend on one another.
 */
#include "planner/plannersettings.h"

#include <array>
#include <cstdlib>
#include <tuple>
#include <utility>

#include "engine/settings.h"
#include "planner/inputtexts.h"
#include "planning/layoutinputs.h"
#include "platform/errors.h"
#include "platform/inifile.h"

namespace vantle::planner {

namespace {

struct IntKey {
    int32_t PlannerInputs::*value;
    const char* key;
};

// A new plain integer input is stored and read back once it has a row here; renaming a key drops
// the value saved under the old one.
constexpr IntKey kIntKeys[] = {
    {&PlannerInputs::waferUm, "WaferUm"},     {&PlannerInputs::edgeUm, "EdgeUm"},
    {&PlannerInputs::dieXUm, "DieXUm"},       {&PlannerInputs::dieYUm, "DieYUm"},
    {&PlannerInputs::scribeXUm, "ScribeXUm"}, {&PlannerInputs::scribeYUm, "ScribeYUm"},
    {&PlannerInputs::offsetXUm, "OffsetXUm"}, {&PlannerInputs::offsetYUm, "OffsetYUm"},
    {&PlannerInputs::keepoutUm, "KeepoutUm"}, {&PlannerInputs::yieldPercent, "Yield"},
    {&PlannerInputs::targetGoodDies, "TargetGoodDies"},
};

constexpr std::array kAlignments{planning::Alignment::Corner, planning::Alignment::Die, planning::Alignment::Street};
constexpr std::array kKeepouts{Keepout::None, Keepout::Flat, Keepout::Notch};

// Finds the value by comparing the text with the name of each candidate, so the function that
// writes a choice also reads it. The match is exact: "Die" with a capital gives `def`, as does an
// empty text.
template <typename T, size_t N, typename Name>
T named(const std::string& text, const std::array<T, N>& all, Name name, T def)
{
    for (T v : all)
        if (text == name(v)) return v;
    return def;
}

// Takes the text as a number when strtold consumes it to the end: 0.5 passes, while 0.5x and none
// stop early and give nothing.
std::optional<Extended> number(const std::string& text)
{
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const Extended v = std::strtold(text.c_str(), &end);
    if (*end != '\0') return std::nullopt;
    return v;
}

// The field as the window's fields read it; an unreadable one keeps what `in` has.
void readField(const IniContent& c, PlannerInputs& in)
{
    const std::string field = c.readString(kPlannerSection, "Field", "");
    if (field == "none") in.field.reset();
    // A reset or a missing key is settled here, so fieldOf() below gets a text that was really
    // stored.
    if (field.empty() || field == "none") return;
    InputTexts t;
    t.field = field;
    t.fieldOffset = c.readString(kPlannerSection, "FieldOffset", "");
    t.fullShotsOnly = c.readInteger(kPlannerSection, "FullShotsOnly", 0) != 0;
    try {
        in.field = fieldOf(t);
    } catch (const planning::EInvalidInput&) {
    }
}

// A side as its angle, 0, 90, 180 or 270; another keeps `def`.
Side sideKey(const IniContent& c, const char* key, Side def)
{
    return sideAt(c.readInteger(kPlannerSection, key, angleOf(def))).value_or(def);
}

// "none", or a length and the side of its angle; a text that is neither keeps what `in` has.
void readFlatsAndNotch(const IniContent& c, PlannerInputs& in)
{
    const auto read = [&](const char* key) { return c.readString(kPlannerSection, key, ""); };
    const auto whole = [&](const char* key) { return c.readInteger(kPlannerSection, key, -1); };
    in.flatSide = sideKey(c, "FlatAngle", in.flatSide);
    if (read("SecondaryFlatUm") == "none") in.secondaryFlat.reset();
    // The default of -1 cannot be a length, so 0 or more means a stored one.
    if (const int32_t length = whole("SecondaryFlatUm"); length >= 0) {
        // Without a usable angle key the flat keeps the side it had, or takes the right one when
        // there was none.
        const Side beside = in.secondaryFlat ? in.secondaryFlat->side : Side::Right;
        in.secondaryFlat = Flat{length, sideKey(c, "SecondaryFlatAngle", beside)};
    }
    if (read("NotchAngle") == "none") in.notch.reset();
    // A missing key reads as -1, which is no notch angle, and so leaves the notch as it was.
    if (const int32_t angle = whole("NotchAngle"); notchAngle(angle))
        in.notch = Notch{angle, c.readInteger(kPlannerSection, "NotchZoneUm", in.notch ? in.notch->zoneUm : 0)};
}

} // namespace

const char* alignmentName(planning::Alignment a)
{
    switch (a) {
    case planning::Alignment::Die: return "die";
    case planning::Alignment::Street: return "street";
    default: return "corner";
    }
}

const char* keepoutName(Keepout k)
{
    switch (k) {
    case Keepout::Flat: return "flat";
    case Keepout::Notch: return "notch";
    default: return "none";
    }
}

PlannerInputs readPlannerInputs(const IniContent& c, PlannerInputs in)
{
    const auto read = [&](const char* key) { return c.readString(kPlannerSection, key, ""); };
    for (const IntKey& k : kIntKeys) in.*k.value = c.readInteger(kPlannerSection, k.key, in.*k.value);
    in.alignment = named(read("AlignmentX"), kAlignments, alignmentName, in.alignment);
    in.alignmentY = named(read("AlignmentY"), kAlignments, alignmentName, in.alignmentY);
    in.keepout = named(read("Keepout"), kKeepouts, keepoutName, in.keepout);
    const std::string density = read("DefectDensity");
    if (density == "none") in.defects.reset();
    // Neither none nor a missing key parses as a number, so both skip this block. A density alone
    // gives Poisson with cluster 1, not the model that `in` came with.
    if (const auto d = number(density)) {
        planning::DefectYield y{planning::YieldModel::Poisson, *d, number(read("Cluster")).value_or(1)};
        y.model = planning::yieldModelNamed(read("YieldModel")).value_or(y.model);
        in.defects = y;
    }
    const std::string cost = read("WaferCost");
    if (cost == "none") in.waferCost.reset();
    if (const auto v = number(cost)) in.waferCost = v;
    in.standardFlat = c.readInteger(kPlannerSection, "StandardFlat", in.standardFlat) != 0;
    readFlatsAndNotch(c, in);
    readField(c, in);
    const int32_t width = c.readInteger(kPlannerSection, "LargestFieldXUm", in.largestFieldXUm);
    const int32_t height = c.readInteger(kPlannerSection, "LargestFieldYUm", in.largestFieldYUm);
    // Both sides change together or not at all: 20000 by 0 keeps the earlier pair rather than
    // mixing it with a new width.
    if (width > 0 && height > 0) std::tie(in.largestFieldXUm, in.largestFieldYUm) = std::pair{width, height};
    return in;
}

// Leaves out the companion keys of an absent optional, such as YieldModel without a density. Older
// ones may stay in the content, as reading turns to them after it has found the main value.
void writePlannerInputs(IniContent& c, const PlannerInputs& in)
{
    const auto write = [&](const char* key, const std::string& value) { c.writeString(kPlannerSection, key, value); };
    for (const IntKey& k : kIntKeys) c.writeInteger(kPlannerSection, k.key, in.*k.value);
    write("AlignmentX", alignmentName(in.alignment));
    write("AlignmentY", alignmentName(in.alignmentY));
    write("Keepout", keepoutName(in.keepout));
    write("DefectDensity", in.defects ? decimalText(in.defects->defectsPerCm2) : "none");
    if (in.defects) {
        write("YieldModel", planning::yieldModelName(in.defects->model));
        write("Cluster", decimalText(in.defects->cluster));
    }
    write("WaferCost", in.waferCost ? decimalText(*in.waferCost) : "none");
    c.writeInteger(kPlannerSection, "StandardFlat", in.standardFlat);
    c.writeInteger(kPlannerSection, "FlatAngle", angleOf(in.flatSide));
    write("SecondaryFlatUm", in.secondaryFlat ? std::to_string(in.secondaryFlat->lengthUm) : "none");
    if (in.secondaryFlat) c.writeInteger(kPlannerSection, "SecondaryFlatAngle", angleOf(in.secondaryFlat->side));
    write("NotchAngle", in.notch ? std::to_string(in.notch->angle) : "none");
    if (in.notch) c.writeInteger(kPlannerSection, "NotchZoneUm", in.notch->zoneUm);
    // The field goes through the window's texts because readField() parses it back with fieldOf()
    // from the same form.
    const InputTexts field = textsOf(in);
    write("Field", in.field ? field.field : "none");
    c.writeInteger(kPlannerSection, "LargestFieldXUm", in.largestFieldXUm);
    c.writeInteger(kPlannerSection, "LargestFieldYUm", in.largestFieldYUm);
    if (in.field) {
        write("FieldOffset", field.fieldOffset);
        c.writeInteger(kPlannerSection, "FullShotsOnly", in.field->fullShotsOnly);
    }
}

PlannerInputs loadPlannerInputs(const std::string& fileName, PlannerInputs defaults)
{
    try {
        // The reader works on a copy, so a failed read still returns the defaults unchanged.
        return readPlannerInputs(IniFile(fileName).read(), defaults);
    } catch (const EIniReadError&) {
        return defaults;
    }
}

void savePlannerInputs(const PlannerInputs& inputs)
{
    SettingsToWrite target = settingsToWrite();
    writePlannerInputs(target.content, inputs);
    target.file.write(target.content);
}

} // namespace vantle::planner

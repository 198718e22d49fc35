/*
 * Describes each value of a result once, as a field that can give a line of text, a CSV cell and a
 * JSON value, and then lists the fields that make up each form of output. Small builders make
 * single fields, group functions return them in order, and the make functions join the groups into
 * the text, CSV and JSON of a count, a search, a sweep or a placement. The order in a list is the
 * order of output, and some lists are also read by index. The finished lists are built once and
 * shared by reference.
 */
#include "cli/resultfields.h"

#include <cstdio>

#include <QJsonArray>

#include "calc/datalog.h"
#include "cli/lengths.h"
#include "cli/logrecord.h"
#include "planning/dieyield.h"
#include "platform/numformat.h"

namespace vantle::cli {

using namespace planning;

// Decides whether the planning columns appear in the CSV. For defects, wafer cost and field it is
// their presence that counts, so a wafer cost of 0 brings the columns in as well.
bool planningColumns(const Layout& l) { return !l.windowsGeometry() || l.defects || l.waferCost || l.field; }

namespace {

// The format takes a long double, so Extended has to remain one; another type would need another
// length letter.
std::string decimalText(Extended v, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*Lf", decimals, v);
    return text;
}

// Up to 9 decimals, without trailing zeros: as a decimal option was given.
std::string shortText(Extended v)
{
    // The decimal point stops the trimming, so zeros before it survive: 10 becomes "10.000000000",
    // then "10.", then "10", while 0.5 ends as "0.5".
    std::string text = decimalText(v, 9);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
}

std::string pair(int32_t x, int32_t y, const char* separator) { return std::to_string(x) + separator + std::to_string(y); }

// Lets one field template serve both a bare layout and a report that holds one. The sweep's
// heading has only a layout, and this overload is picked for it.
const Layout& layoutOf(const Layout& l) { return l; }
template <typename R>
const Layout& layoutOf(const R& r)
{
    return r.layout;
}

// A whole number, in each form it has a name for.
template <typename R>
Field<R> whole(std::string caption, std::string header, std::string key, std::function<int32_t(const R&)> of,
               bool (*inCsv)(const Layout&) = nullptr)
{
    // One function makes the text for the line and the cell, so the two can't differ. Callers name
    // R themselves, as it can't be deduced from a lambda passed as a std::function.
    const auto text = [of](const R& r) { return std::to_string(of(r)); };
    Field<R> f{std::move(caption), std::move(header), std::move(key), {}, text, [of](const R& r) {
                   return std::optional<QJsonValue>(of(r));
               }, inCsv};
    // Without a caption the line stays unset, and without a header the cell is taken out again;
    // the JSON value is set in either case.
    if (!f.caption.empty()) f.line = text;
    if (f.header.empty()) f.cell = {};
    return f;
}

// For values that the text and the CSV show in another form or not at all: line and cell both stay
// unset.
template <typename R>
Field<R> jsonOnly(std::string key, std::function<std::optional<QJsonValue>(const R&)> value)
{
    return {"", "", std::move(key), {}, {}, std::move(value)};
}

// For text that puts several values on one line; the CSV and JSON get them from separate fields.
template <typename R>
Field<R> lineOnly(std::string caption, std::function<std::optional<std::string>(const R&)> line)
{
    return {std::move(caption), "", "", std::move(line)};
}

// The inputs.

template <typename R>
Field<R> waferSize()
{
    // The JSON number is made in two steps, first to tenths of a millimetre by whole-number
    // division and then to millimetres: 200000 gives 2000, then 200.0.
    return {"Wafer size", "WaferSize", "waferSizeMm",
            [](const R& r) { return std::optional(millimetreText(layoutOf(r).waferUm) + " mm"); },
            [](const R& r) { return millimetreText(layoutOf(r).waferUm); },
            [](const R& r) { return std::optional<QJsonValue>(layoutOf(r).waferUm / 100 / 10.0); }};
}

// The text and the cell share millimetreText(), the line adding its unit. The JSON divides by
// 1000.0 to keep the fraction, so 2500 um becomes 2.5.
template <typename R>
Field<R> edgeLoss()
{
    return {"Edge loss", "Edgeloss", "edgeLossMm",
            [](const R& r) { return std::optional(millimetreText(layoutOf(r).edgeUm) + " mm"); },
            [](const R& r) { return millimetreText(layoutOf(r).edgeUm); },
            [](const R& r) { return std::optional<QJsonValue>(layoutOf(r).edgeUm / 1000.0); }};
}

// The pitch is added when there is a scribe lane in at least one direction; without any lane the
// line ends after the chip's size.
template <typename R>
Field<R> chipSize()
{
    return lineOnly<R>("Chip size", [](const R& r) {
        const Layout& l = layoutOf(r);
        std::string text = pair(l.chipXUm, l.chipYUm, " x ") + " um";
        if (l.scribeXUm || l.scribeYUm) text += " (pitch " + pair(l.pitchXUm(), l.pitchYUm(), " x ") + " um)";
        return std::optional(text);
    });
}

// The cell and the JSON value stay the bare number that whole() makes; only the line is replaced,
// to add the percent sign.
template <typename R>
Field<R> yield()
{
    Field<R> f = whole<R>("Yield", "Yield", "yieldPercent", [](const R& r) { return layoutOf(r).yieldPercent; });
    f.line = [](const R& r) { return std::optional(std::to_string(layoutOf(r).yieldPercent) + " %"); };
    return f;
}

// Both steps on one line of text; stepColumns() gives the same two values to the CSV and JSON, one
// field each.
template <typename R>
Field<R> steps()
{
    return lineOnly<R>("Steps", [](const R& r) {
        return std::optional(pair(layoutOf(r).stepXUm, layoutOf(r).stepYUm, ", ") + " um");
    });
}

template <typename R>
Fields<R> stepColumns()
{
    return {whole<R>("", "StepX", "stepXUm", [](const R& r) { return layoutOf(r).stepXUm; }),
            whole<R>("", "StepY", "stepYUm", [](const R& r) { return layoutOf(r).stepYUm; })};
}

// The order matters: the sweep's rows pick X as entry 0 and Y as entry 1.
template <typename R>
Fields<R> chipColumns()
{
    return {whole<R>("", "ChipSizeX", "chipSizeXUm", [](const R& r) { return layoutOf(r).chipXUm; }),
            whole<R>("", "ChipSizeY", "chipSizeYUm", [](const R& r) { return layoutOf(r).chipYUm; })};
}

// A plain function, because a field's CSV condition is a function pointer.
bool hasNotch(const Layout& l) { return l.notch.has_value(); }

// Expects 0, 90, 180 or 270; whatever is not one of the first three is called left.
const char* notchSide(int32_t angle)
{
    return angle == 0 ? "top" : angle == 90 ? "right" : angle == 180 ? "bottom" : "left";
}

// The result is never null. Other kinds of keep-out give an empty text, which the KeepoutLength
// column tests by its first character.
const char* keepoutKind(const Layout& l)
{
    return l.keepout == Keepout::Flat ? "flat" : l.keepout == Keepout::Notch ? "notch" : "";
}

// keepoutUm holds the length for a flat and for a notch alike, so the kind is checked before it is
// read as a flat's length.
std::optional<Flat> primaryFlat(const Layout& l)
{
    if (l.keepout != Keepout::Flat) return std::nullopt;
    return Flat{l.keepoutUm, l.flatSide};
}

// A second flat counts only beside a first one: with another kind of keep-out it is left out even
// if the layout still has it.
std::optional<Flat> secondaryFlat(const Layout& l) { return l.keepout == Keepout::Flat ? l.secondaryFlat : std::nullopt; }

using FlatOf = std::optional<Flat> (*)(const Layout&);

// Takes the function that picks the flat, so the caller decides which of the two is measured. A
// layout without that flat gives no value, not a length of 0.
template <typename R>
std::function<std::optional<QJsonValue>(const R&)> flatLength(FlatOf flat)
{
    return [flat](const R& r) -> std::optional<QJsonValue> {
        if (const auto f = flat(layoutOf(r))) return f->lengthUm / 1000.0;
        return std::nullopt;
    };
}

// A flat's angle, or (length) its length in millimetres, in a CSV column.
template <typename R>
Field<R> flatColumn(std::string header, std::string key, FlatOf flat, bool length)
{
    // An absent flat gives an empty cell, so the row keeps its number of columns.
    const auto cell = [flat, length](const R& r) {
        const auto f = flat(layoutOf(r));
        if (!f) return std::string();
        return length ? millimetreText(f->lengthUm) : std::to_string(angleOf(f->side));
    };
    // The JSON value is the angle whatever `length` says. The length column is therefore made
    // without a key, and its length goes into the JSON through flatLength() instead.
    std::function<std::optional<QJsonValue>(const R&)> value;
    if (!key.empty())
        value = [flat](const R& r) -> std::optional<QJsonValue> {
            if (const auto f = flat(layoutOf(r))) return angleOf(f->side);
            return std::nullopt;
        };
    return {"", std::move(header), std::move(key), {}, cell, value, sidedFlats};
}

// The planning inputs in the text, after the window's.
template <typename R>
Fields<R> planningInputLines()
{
    // Makes the line for one kind of keep-out. Flat and notch each get a field of their own from
    // it, and at most one of them has something to say for a given layout.
    const auto keepoutLine = [](Keepout kind) {
        return [kind](const R& r) -> std::optional<std::string> {
            const Layout& l = layoutOf(r);
            if (l.keepout != kind) return std::nullopt;
            // primaryFlat() has a value only for a flat, so a notch falls through to the plain
            // length below.
            if (const auto flat = primaryFlat(l)) return flatText(l, *flat);
            return millimetreText(l.keepoutUm) + " mm";
        };
    };
    // The JSON counterpart of keepoutLine, with the same test of the kind, so the line and the
    // value appear together.
    const auto keepoutValue = [](Keepout kind) {
        return [kind](const R& r) -> std::optional<QJsonValue> {
            const Layout& l = layoutOf(r);
            if (l.keepout != kind) return std::nullopt;
            return l.keepoutUm / 1000.0;
        };
    };
    // Each of these fields gives a line and a JSON value but no CSV cell; planningInputColumns()
    // has the cells. An input that is not in use gives nullopt in both.
    return {lineOnly<R>("Scribe lane",
                        [](const R& r) -> std::optional<std::string> {
                            const Layout& l = layoutOf(r);
                            if (!l.scribeXUm && !l.scribeYUm) return std::nullopt;
                            return pair(l.scribeXUm, l.scribeYUm, ", ") + " um";
                        }),
            {"Flat", "", "flatMm", keepoutLine(Keepout::Flat), {}, keepoutValue(Keepout::Flat)},
            {"Secondary flat", "", "secondaryFlatMm",
             [](const R& r) -> std::optional<std::string> {
                 const Layout& l = layoutOf(r);
                 if (const auto f = secondaryFlat(l)) return flatText(l, *f);
                 return std::nullopt;
             },
             {}, flatLength<R>(secondaryFlat)},
            {"Notch keep-out", "", "notchKeepoutMm", keepoutLine(Keepout::Notch), {}, keepoutValue(Keepout::Notch)},
            {"Notch", "", "notchAngle",
             [](const R& r) -> std::optional<std::string> {
                 const auto& n = layoutOf(r).notch;
                 if (!n) return std::nullopt;
                 // The depth is fixed wording, not a value read from the layout.
                 return std::to_string(n->angle) + " (" + notchSide(n->angle) + "), 1 mm deep";
             },
             {},
             [](const R& r) -> std::optional<QJsonValue> {
                 const auto& n = layoutOf(r).notch;
                 if (!n) return std::nullopt;
                 return n->angle;
             }},
            {"Notch zone", "", "notchZoneMm",
             [](const R& r) -> std::optional<std::string> {
                 const auto& n = layoutOf(r).notch;
                 // A zone of 0 counts as no zone and is left out of the text; the JSON value makes
                 // the same test. The CSV column still shows it.
                 if (!n || !n->zoneUm) return std::nullopt;
                 return millimetreText(n->zoneUm) + " mm";
             },
             {},
             [](const R& r) -> std::optional<QJsonValue> {
                 const auto& n = layoutOf(r).notch;
                 if (!n || !n->zoneUm) return std::nullopt;
                 return n->zoneUm / 1000.0;
             }},
            {"Defect density", "", "defectDensityPerCm2",
             [](const R& r) -> std::optional<std::string> {
                 const auto& d = layoutOf(r).defects;
                 if (!d) return std::nullopt;
                 std::string model = yieldModelName(d->model);
                 // The cluster is named only with the negative binomial model, the same condition
                 // as for its JSON value.
                 if (d->model == YieldModel::NegativeBinomial) model += ", cluster " + shortText(d->cluster);
                 return shortText(d->defectsPerCm2) + " per cm2 (" + model + ")";
             },
             {},
             [](const R& r) -> std::optional<QJsonValue> {
                 const auto& d = layoutOf(r).defects;
                 if (!d) return std::nullopt;
                 // QJsonValue has no form for a long double, so the value is narrowed to double;
                 // the text is made from the full one.
                 return double(d->defectsPerCm2);
             }},
            {"Wafer cost", "", "waferCost",
             [](const R& r) -> std::optional<std::string> {
                 const auto& c = layoutOf(r).waferCost;
                 if (!c) return std::nullopt;
                 return decimalText(*c, 2);
             },
             {},
             [](const R& r) -> std::optional<QJsonValue> {
                 const auto& c = layoutOf(r).waferCost;
                 if (!c) return std::nullopt;
                 return double(*c);
             }}};
}

// The planning inputs' columns and keys that the text shows in other words.
template <typename R>
Fields<R> planningInputColumns()
{
    // The columns come in this order in every CSV that has them. Most wait for planningColumns(),
    // while the flat angles and the notch have narrower conditions of their own. The last two
    // fields are for JSON alone.
    return {whole<R>("", "ScribeX", "scribeXUm", [](const R& r) { return layoutOf(r).scribeXUm; }, planningColumns),
            whole<R>("", "ScribeY", "scribeYUm", [](const R& r) { return layoutOf(r).scribeYUm; }, planningColumns),
            whole<R>("", "PitchX", "pitchXUm", [](const R& r) { return layoutOf(r).pitchXUm(); }, planningColumns),
            whole<R>("", "PitchY", "pitchYUm", [](const R& r) { return layoutOf(r).pitchYUm(); }, planningColumns),
            {"", "Keepout", "", {}, [](const R& r) { return std::string(keepoutKind(layoutOf(r))); }, {}, planningColumns},
            {"", "KeepoutLength", "", {},
             [](const R& r) {
                 // The kind's text is empty without a flat or notch, and the length is then left
                 // empty too.
                 const Layout& l = layoutOf(r);
                 return *keepoutKind(l) ? millimetreText(l.keepoutUm) : std::string();
             },
             {}, planningColumns},
            flatColumn<R>("FlatAngle", "flatAngle", primaryFlat, false),
            flatColumn<R>("SecondaryFlat", "", secondaryFlat, true),
            flatColumn<R>("SecondaryFlatAngle", "secondaryFlatAngle", secondaryFlat, false),
            {"", "NotchAngle", "", {}, [](const R& r) { return std::to_string(layoutOf(r).notch->angle); }, {}, hasNotch},
            {"", "NotchZone", "", {}, [](const R& r) { return millimetreText(layoutOf(r).notch->zoneUm); }, {}, hasNotch},
            jsonOnly<R>("yieldModel",
                        [](const R& r) -> std::optional<QJsonValue> {
                            const auto& d = layoutOf(r).defects;
                            if (!d) return std::nullopt;
                            return QString::fromStdString(yieldModelName(d->model));
                        }),
            jsonOnly<R>("cluster", [](const R& r) -> std::optional<QJsonValue> {
                // Two conditions: there must be a defect density, and its model must be the one
                // that uses a cluster.
                const auto& d = layoutOf(r).defects;
                if (!d || d->model != YieldModel::NegativeBinomial) return std::nullopt;
                return double(d->cluster);
            })};
}

// What production planning adds to the results.
template <typename R>
Fields<R> planningFigures()
{
    // Makes a cell from a pointer to the figure, a scale and a number of decimals. A yield of 0.9
    // with scale 100 and 4 decimals becomes "90.0000"; a figure that is not known leaves the cell
    // empty.
    const auto decimalCell = [](std::optional<Extended> PlanningFigures::*figure, Extended scale, int decimals) {
        return [=](const R& r) {
            const auto& v = r.planning.*figure;
            return v ? decimalText(*v * scale, decimals) : std::string();
        };
    };
    // Takes the same scale as the cell, so CSV and JSON agree on the unit, but it leaves the
    // rounding to the reader.
    const auto decimalValue = [](std::optional<Extended> PlanningFigures::*figure, Extended scale) {
        return [=](const R& r) -> std::optional<QJsonValue> {
            const auto& v = r.planning.*figure;
            if (!v) return std::nullopt;
            return double(*v * scale);
        };
    };
    // Tells two cases apart: without a wafer cost there is no line, while a given cost whose
    // figure could not be formed shows "-".
    const auto costLine = [](std::optional<Extended> PlanningFigures::*figure) {
        return [=](const R& r) -> std::optional<std::string> {
            if (!layoutOf(r).waferCost) return std::nullopt;
            const auto& v = r.planning.*figure;
            return v ? decimalText(*v, 4) : "-";
        };
    };
    Field<R> good = whole<R>("Good dies", "GoodDies", "goodDies", [](const R& r) { return r.planning.goodDies; }, planningColumns);
    // The line is tied to a die yield, without which no number of good dies is shown in the text.
    // The cell and the JSON value from whole() don't have this condition.
    good.line = [](const R& r) -> std::optional<std::string> {
        if (!r.planning.dieYield) return std::nullopt;
        return std::to_string(r.planning.goodDies);
    };
    // makeSearchForms() reads this list by index: 0 for partial dies, 1 for edge dies and 3 for
    // good dies. A field put in before these would shift the sweep's columns without any error.
    return {whole<R>("Partial dies", "PartialDies", "partialDies", [](const R& r) { return r.planning.partialDies; },
                     planningColumns),
            whole<R>("Dies across the edge", "EdgeDies", "edgeDies", [](const R& r) { return r.planning.edgeDies; },
                     planningColumns),
            {"Die yield", "DieYield", "dieYieldPercent",
             [](const R& r) -> std::optional<std::string> {
                 if (!r.planning.dieYield) return std::nullopt;
                 return decimalText(*r.planning.dieYield * 100, 2) + " %";
             },
             decimalCell(&PlanningFigures::dieYield, 100, 4), decimalValue(&PlanningFigures::dieYield, 100),
             planningColumns},
            good,
            {"Cost per die", "CostPerDie", "costPerDie", costLine(&PlanningFigures::costPerDie),
             decimalCell(&PlanningFigures::costPerDie, 1, 6), decimalValue(&PlanningFigures::costPerDie, 1),
             planningColumns},
            {"Cost per good die", "CostPerGoodDie", "costPerGoodDie", costLine(&PlanningFigures::costPerGoodDie),
             decimalCell(&PlanningFigures::costPerGoodDie, 1, 6), decimalValue(&PlanningFigures::costPerGoodDie, 1),
             planningColumns}};
}

// Shown in the text and the JSON only; the fields have no CSV cell, so the lists for the CSV leave
// the group out.
template <typename R>
Fields<R> usableWafer()
{
    return {{"Effective wafer size", "", "effectiveWaferSizeMm",
             [](const R& r) { return std::optional(millimetreText(r.usable.sizeUm) + " mm"); },
             {},
             [](const R& r) { return std::optional<QJsonValue>(double(r.usable.sizeUm) / 1000.0); }},
            {"Effective wafer area", "", "effectiveWaferAreaMm2",
             [](const R& r) { return std::optional(std::to_string(r.usable.areaMm2) + " mm2"); },
             {},
             [](const R& r) { return std::optional<QJsonValue>(r.usable.areaMm2); }}};
}

// Works on its own copy, so one field can stand in the sweep's rows with a title and a width and
// in the other forms without them.
template <typename R>
Field<R> inColumn(Field<R> f, std::string title, int width)
{
    f.column = std::move(title);
    f.width = width;
    return f;
}

// Appends in order and keeps duplicates. The left side is taken by value, so a chain of sums
// builds on its temporaries and leaves the named groups unchanged.
template <typename R>
Fields<R> operator+(Fields<R> a, const Fields<R>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Every field of a report, for its JSON object.
template <typename R>
Fields<R> allOf(const std::vector<Fields<R>>& groups)
{
    // Nothing is filtered here: fields that have only a line come along with their group and carry
    // neither a key nor a value.
    Fields<R> all;
    for (const Fields<R>& g : groups) all = all + g;
    return all;
}

// The condition for the shot columns. It asks for the field in the layout, while the cells ask for
// the counts in the report.
bool hasField(const Layout& l) { return l.field.has_value(); }

// The exposure field and its shots, where the layout has one.
template <typename R>
Fields<R> shotFields()
{
    // Makes the three forms of one shot count. In `*r.shots.*of` the star in front binds first, so
    // it reads the member `of` of the counts held in r.shots. A report without counts gives no
    // line, an empty cell and no JSON value.
    const auto count = [](const char* caption, const char* header, const char* key, int32_t ShotCounts::*of) {
        return Field<R>{caption, header, key,
                        [of](const R& r) -> std::optional<std::string> {
                            if (!r.shots) return std::nullopt;
                            return std::to_string(*r.shots.*of);
                        },
                        [of](const R& r) { return r.shots ? std::to_string(*r.shots.*of) : std::string(); },
                        [of](const R& r) -> std::optional<QJsonValue> {
                            if (!r.shots) return std::nullopt;
                            return *r.shots.*of;
                        },
                        hasField};
    };
    // Reads the field's own settings from the layout, not the counts, so these values don't depend
    // on r.shots.
    const auto dies = [](const char* key, int32_t ExposureField::*of) {
        return jsonOnly<R>(key, [of](const R& r) -> std::optional<QJsonValue> {
            if (!r.layout.field) return std::nullopt;
            return *r.layout.field.*of;
        });
    };
    // The size comes from a function of the layout in micrometres, and dividing by 1000.0 keeps
    // the fraction of a millimetre.
    const auto size = [](const char* key, int64_t (*of)(const Layout&)) {
        return jsonOnly<R>(key, [of](const R& r) -> std::optional<QJsonValue> {
            if (!r.layout.field) return std::nullopt;
            return double(of(r.layout)) / 1000.0;
        });
    };
    // One line gathers what the JSON-only fields below give singly. Reading r.layout and r.shots
    // directly limits this group to reports; it can't be made for a bare layout as the input lines
    // can.
    return {lineOnly<R>("Exposure field",
                        [](const R& r) -> std::optional<std::string> {
                            const auto& f = r.layout.field;
                            if (!f) return std::nullopt;
                            return pair(f->columns, f->rows, " x ") + " dies, " + millimetreText(fieldWidthUm(r.layout)) +
                                   " x " + millimetreText(fieldHeightUm(r.layout)) + " mm, offset " +
                                   pair(f->offsetColumns, f->offsetRows, ", ") + (f->fullShotsOnly ? ", full shots only" : "");
                        }),
            dies("fieldColumns", &ExposureField::columns), dies("fieldRows", &ExposureField::rows),
            dies("fieldOffsetColumns", &ExposureField::offsetColumns), dies("fieldOffsetRows", &ExposureField::offsetRows),
            size("fieldSizeXMm", fieldWidthUm), size("fieldSizeYMm", fieldHeightUm),
            jsonOnly<R>("fullShotsOnly", [](const R& r) -> std::optional<QJsonValue> {
                if (!r.layout.field) return std::nullopt;
                return r.layout.field->fullShotsOnly;
            }),
            count("Shots", "Shots", "shots", &ShotCounts::shots),
            count("Full shots", "FullShots", "fullShots", &ShotCounts::fullShots),
            count("Partial shots", "PartialShots", "partialShots", &ShotCounts::partialShots),
            count("Dies in full shots", "DiesInFullShots", "diesInFullShots", &ShotCounts::diesInFullShots),
            count("Coverage shots", "CoverageShots", "coverageShots", &ShotCounts::coverageShots)};
}

Fields<PlacementCount> makePlacementFields()
{
    using P = PlacementCount;
    // Gives a numeric field its table column at once, with a width of 8. `of` is a plain function
    // pointer here, so the lambdas passed in can't capture anything.
    const auto number = [](const char* column, const char* header, const char* key, int32_t (*of)(const P&)) {
        return inColumn(whole<P>("", header, key, of), column, 8);
    };
    const auto cost = [](const P& p) { return p.planning.costPerGoodDie; };
    const Field<P> placement{"", "Placement", "placement", {}, [](const P& p) { return std::string(placementName(p.placement)); },
                             [](const P& p) { return std::optional<QJsonValue>(placementName(p.placement)); }};
    // An unknown cost is an empty cell but an explicit JSON null: the optional holds a value, and
    // that value is null. decimalValue in planningFigures() gives no value at all in the same
    // case.
    const Field<P> costPerGoodDie{"", "CostPerGoodDie", "costPerGoodDie", {},
                                  [cost](const P& p) { return cost(p) ? decimalText(*cost(p), 6) : std::string(); },
                                  [cost](const P& p) { return std::optional(cost(p) ? QJsonValue(double(*cost(p))) : QJsonValue()); }};
    return {inColumn(placement, "Placement", 9),
            number("OffsetX", "OffsetX", "offsetXUm", [](const P& p) { return p.offsetXUm; }),
            number("OffsetY", "OffsetY", "offsetYUm", [](const P& p) { return p.offsetYUm; }),
            number("Whole", "WholeDies", "wholeDies", [](const P& p) { return p.wholeDies; }),
            number("Partial", "PartialDies", "partialDies", [](const P& p) { return p.planning.partialDies; }),
            number("Good", "GoodDies", "goodDies", [](const P& p) { return p.planning.goodDies; }),
            inColumn(costPerGoodDie, "CostPerGoodDie", 14)};
}

CountForms makeCountForms()
{
    using R = CountReport;
    // The whole log header stands as the header of a single field, and its cell is the whole log
    // record. A count passes its number of chips as the second argument of logRecord(); a search
    // passes it as the third.
    const Field<R> logRecordField{"", kDataLogHeader, "", {}, [](const R& r) {
                                      return logRecord(r.layout, intToStr(r.numberOfChips), "");
                                  }};
    const Field<R> offset = lineOnly<R>("Offset", [](const R& r) {
        return std::optional(pair(r.layout.offsetXUm, r.layout.offsetYUm, ", ") + " um");
    });
    // With neither a caption nor a header, whole() leaves only the JSON value. The text shows both
    // offsets through the single line above.
    const Fields<R> offsets = {whole<R>("", "", "offsetXUm", [](const R& r) { return r.layout.offsetXUm; }),
                               whole<R>("", "", "offsetYUm", [](const R& r) { return r.layout.offsetYUm; })};
    const Fields<R> counts = {whole<R>("Whole chips", "", "wholeChips", [](const R& r) { return r.wholeChips; }),
                              whole<R>("Number of chips", "", "numberOfChips", [](const R& r) { return r.numberOfChips; })};
    // Lines that join two numbers alternate with fields that give the same numbers singly to the
    // JSON.
    const Fields<R> grid = {
        lineOnly<R>("Offset from center", [](const R& r) { return std::optional("(" + pair(r.centerX, r.centerY, ",") + ") um"); }),
        whole<R>("", "", "offsetFromCenterXUm", [](const R& r) { return r.centerX; }),
        whole<R>("", "", "offsetFromCenterYUm", [](const R& r) { return r.centerY; }),
        lineOnly<R>("Columns x rows", [](const R& r) { return std::optional(pair(r.columns, r.rows, " x ")); }),
        whole<R>("", "", "columns", [](const R& r) { return r.columns; }),
        whole<R>("", "", "rows", [](const R& r) { return r.rows; })};
    CountForms forms;
    // The text begins with the inputs, then gives the counts, the usable wafer and the grid, and
    // ends with the planning figures and shots.
    forms.text = Fields<R>{waferSize<R>(), edgeLoss<R>(), chipSize<R>(), offset, yield<R>()} + planningInputLines<R>() +
                 counts + usableWafer<R>() + grid + planningFigures<R>() + shotFields<R>();
    // The log record has to come first, so a layout without planning inputs gives just the log's
    // own columns.
    forms.csv = Fields<R>{logRecordField} + planningInputColumns<R>() + planningFigures<R>() + shotFields<R>();
    // Takes both planning input groups, as each has keys that the other lacks: the lengths are in
    // the first, the scribe lane, pitch and angles in the second.
    forms.json = allOf<R>({{waferSize<R>(), edgeLoss<R>(), yield<R>()}, chipColumns<R>(), offsets, planningInputLines<R>(),
                           planningInputColumns<R>(), counts, usableWafer<R>(), grid, planningFigures<R>(), shotFields<R>()});
    return forms;
}

// Reads like "512 at -100, 250 um".
std::string alignedText(const AlignedCount& a) { return std::to_string(a.wholeDies) + " at " + pair(a.offsetXUm, a.offsetYUm, ", ") + " um"; }

Fields<OptimizeReport> alignments()
{
    using R = OptimizeReport;
    // Builds the three fields of one alignment. The key is a prefix: "dieCentred" gives
    // dieCentredWholeDies, dieCentredOffsetXUm and dieCentredOffsetYUm. Only the count has a CSV
    // column, and its line is replaced by one that names the offset too.
    const auto of = [](AlignedCount R::*which, const char* caption, const char* header, const std::string& key) {
        Field<R> count = whole<R>(caption, header, key + "WholeDies", [which](const R& r) { return (r.*which).wholeDies; },
                                  planningColumns);
        count.line = [which](const R& r) { return std::optional(alignedText(r.*which)); };
        return Fields<R>{count, whole<R>("", "", key + "OffsetXUm", [which](const R& r) { return (r.*which).offsetXUm; }),
                         whole<R>("", "", key + "OffsetYUm", [which](const R& r) { return (r.*which).offsetYUm; })};
    };
    // Six fields in all, three for each alignment, so the counts are at 0 and 3, where the sweep's
    // rows look for them.
    return of(&R::dieAligned, "Die-centred", "DieCentred", "dieCentred") +
           of(&R::streetAligned, "Street-centred", "StreetCentred", "streetCentred");
}

SearchForms makeSearchForms()
{
    using R = OptimizeReport;
    const Field<R> logRecordField{"", kDataLogHeader, "", {}, [](const R& r) {
                                      return logRecord(r.layout, "", intToStr(r.numberOfChips));
                                  }};
    // The CSV cell is the ratio as it stands, empty or not, while the JSON has no value for an
    // empty one.
    const Field<R> ratio{"", "Ratio", "ratio", {}, [](const R& r) { return r.ratio; },
                         [](const R& r) -> std::optional<QJsonValue> {
                             if (r.ratio.empty()) return std::nullopt;
                             return QString::fromStdString(r.ratio);
                         }};
    const Field<R> candidates = whole<R>("Candidates", "Candidates", "candidates", [](const R& r) { return r.candidates; });
    // The best offset is read from the report's layout, so that layout must already carry the
    // offset found and not the one first given.
    const Field<R> bestOffset = lineOnly<R>("Best offset", [](const R& r) {
        return std::optional(pair(r.layout.offsetXUm, r.layout.offsetYUm, ", ") + " um");
    });
    const Fields<R> bestOffsets = {
        whole<R>("", "BestOffsetX", "bestOffsetXUm", [](const R& r) { return r.layout.offsetXUm; }),
        whole<R>("", "BestOffsetY", "bestOffsetYUm", [](const R& r) { return r.layout.offsetYUm; })};
    const Field<R> robustOffset = lineOnly<R>("Robust offset", [](const R& r) {
        return std::optional(pair(r.robustOffsetXUm, r.robustOffsetYUm, ", ") + " um");
    });
    const Fields<R> robustOffsets = {
        whole<R>("", "RobustOffsetX", "robustOffsetXUm", [](const R& r) { return r.robustOffsetXUm; }),
        whole<R>("", "RobustOffsetY", "robustOffsetYUm", [](const R& r) { return r.robustOffsetYUm; })};
    const Field<R> best = whole<R>("Best whole chips", "WholeChips", "bestWholeChips", [](const R& r) { return r.best; });
    const Field<R> numberOfChips =
        whole<R>("Number of chips", "Numberofchips", "numberOfChips", [](const R& r) { return r.numberOfChips; });
    const Field<R> atBest =
        whole<R>("Candidates at best", "CandidatesAtBest", "candidatesAtBest", [](const R& r) { return r.candidatesAtBest; });
    // Takes the member to read, so the best and the robust offset share the wording. A line reads
    // like "-X 100, +X 250, -Y 0, +Y 50 um".
    const auto marginLine = [](const char* caption, OffsetMargins R::*which) {
        return lineOnly<R>(caption, [which](const R& r) {
            const OffsetMargins& m = r.*which;
            return std::optional("-X " + std::to_string(m.minusXUm) + ", +X " + std::to_string(m.plusXUm) + ", -Y " +
                                 std::to_string(m.minusYUm) + ", +Y " + std::to_string(m.plusYUm) + " um");
        });
    };
    const auto marginColumns = [](const std::string& header, const std::string& key, OffsetMargins R::*which) {
        // `column` runs at once and may refer to header and key, but the lambda it stores outlives
        // this call and so copies its two pointers. "Margin" and "MinusX" make MarginMinusX, with
        // the key marginMinusXUm.
        const auto column = [&](const char* side, int32_t OffsetMargins::*of) {
            return whole<R>("", header + side, key + side + "Um", [which, of](const R& r) { return (r.*which).*of; });
        };
        return Fields<R>{column("MinusX", &OffsetMargins::minusXUm), column("PlusX", &OffsetMargins::plusXUm),
                         column("MinusY", &OffsetMargins::minusYUm), column("PlusY", &OffsetMargins::plusYUm)};
    };
    const Field<R> margin = marginLine("Margin", &R::margins);
    const Fields<R> margins = marginColumns("Margin", "margin", &R::margins);
    const Field<R> robustMargin = marginLine("Robust margin", &R::robustMargins);
    const Fields<R> robustMargins = marginColumns("RobustMargin", "robustMargin", &R::robustMargins);
    // Each placement becomes an object made from placementFields(), the same list that serves the
    // placement table. A report without placements gives an empty array, not a missing value.
    const Field<R> placements = jsonOnly<R>("placements", [](const R& r) -> std::optional<QJsonValue> {
        QJsonArray rows;
        for (const PlacementCount& p : r.placements) rows.append(jsonObject(placementFields(), p));
        return rows;
    });
    // Shared by the three CSV forms below, so the planning columns stand in the same order in
    // each.
    const Fields<R> planningColumnsOnly = planningInputColumns<R>() + planningFigures<R>();
    SearchForms forms;
    // The inputs come first, then the search's result with its margins, and last the wafer, the
    // figures, the alignments and the shots.
    forms.text = Fields<R>{waferSize<R>(), edgeLoss<R>(), chipSize<R>(), steps<R>(), yield<R>()} +
                 planningInputLines<R>() +
                 Fields<R>{best, numberOfChips, bestOffset, candidates, atBest, margin, robustOffset, robustMargin} +
                 usableWafer<R>() + planningFigures<R>() + alignments() + shotFields<R>();
    forms.csv = Fields<R>{logRecordField, atBest} + margins + robustOffsets + robustMargins + planningColumnsOnly +
                alignments() + shotFields<R>();
    // The log line leaves out the candidates at best, the margins, the robust offset and the
    // alignments, which the full CSV has.
    forms.logCsv = Fields<R>{logRecordField} + planningColumnsOnly + shotFields<R>();
    // A sweep's row has no log record, so wafer size, edge loss, yield, chip size and steps get
    // columns of their own. The shots are not among its columns.
    forms.sweepCsv = Fields<R>{waferSize<R>(), edgeLoss<R>(), yield<R>(), ratio} + chipColumns<R>() + stepColumns<R>() +
                     Fields<R>{candidates} + bestOffsets + robustOffsets + Fields<R>{best, numberOfChips, atBest} + margins +
                     robustMargins + planningColumnsOnly + alignments();
    // Groups that also hold fields for the text can be passed whole. The placements, the one
    // nested array, come last.
    forms.json = allOf<R>({{waferSize<R>(), edgeLoss<R>(), yield<R>(), ratio}, chipColumns<R>(), stepColumns<R>(),
                           planningInputLines<R>(), planningInputColumns<R>(),
                           {best, numberOfChips, candidates, atBest}, bestOffsets, robustOffsets, margins,
                           robustMargins, usableWafer<R>(), planningFigures<R>(), alignments(), shotFields<R>(),
                           {placements}});
    // Picked by index for the sweep's rows, so these entries depend on the order inside the three
    // group functions.
    const Fields<R> chips = chipColumns<R>(), figures = planningFigures<R>(), aligned = alignments();
    // The window's columns, then the dies at the rim, the good dies and the two alignments.
    forms.sweepRow = {inColumn(ratio, "Ratio", 8),           inColumn(chips[0], "ChipX", 9),
                      inColumn(chips[1], "ChipY", 9),        inColumn(best, "Best", 10),
                      inColumn(numberOfChips, "Shown", 8),   inColumn(bestOffsets[0], "OffsetX", 8),
                      inColumn(bestOffsets[1], "OffsetY", 8), inColumn(candidates, "Candidates", 10),
                      inColumn(figures[0], "Partial", 8),    inColumn(figures[1], "Edge", 8),
                      inColumn(figures[3], "Good", 10),      inColumn(aligned[0], "DieCtr", 10),
                      inColumn(aligned[3], "StreetCtr", 10)};
    // Made for a bare layout, since the heading is written before any row has a report. Only
    // groups that read their values through layoutOf() can be used here.
    forms.sweepHeadText = Fields<Layout>{waferSize<Layout>(), edgeLoss<Layout>(), steps<Layout>(), yield<Layout>()} +
                          planningInputLines<Layout>();
    return forms;
}

} // namespace

const Fields<PlacementCount>& placementFields()
{
    // Built on the first call, which the language makes safe with several threads, and then kept
    // to the end of the program, so callers may hold on to the reference.
    static const Fields<PlacementCount> fields = makePlacementFields();
    return fields;
}

const CountForms& countForms()
{
    static const CountForms forms = makeCountForms();
    return forms;
}

const SearchForms& searchForms()
{
    // The placements field calls placementFields() only when a value is asked for, so building
    // these forms doesn't build that list.
    static const SearchForms forms = makeSearchForms();
    return forms;
}

} // namespace vantle::cli

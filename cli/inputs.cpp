#include "cli/inputs.h"

#include <algorithm>
#include <cmath>

#include "calc/derivedvalues.h"
#include "calc/storedinputs.h"
#include "cli/lengths.h"
#include "cli/echo.h"
#include "cli/numbers.h"
#include "cli/usageerror.h"
#include "cli/windowstart.h"
#include "engine/count.h"
#include "engine/effectivewafer.h"
#include "engine/offsetsearch.h"
#include "engine/wafersizes.h"
#include "platform/numformat.h"

namespace vantle::cli {

namespace {

struct Field {
    Tracked Inputs::*input;
    int32_t Layout::*value;
    const char* key;     // in the settings file
    const char* option;  // on the command line
    const char* axis;
};

constexpr Field kFields[] = {
    {&Inputs::waferUm, &Layout::waferUm, "WaferSize", "--wafer", ""},
    {&Inputs::edgeUm, &Layout::edgeUm, "Edgeloss", "--edge", ""},
    {&Inputs::chipXUm, &Layout::chipXUm, "ChipSizeX", "--chip", "X "},
    {&Inputs::chipYUm, &Layout::chipYUm, "ChipSizeY", "--chip", "Y "},
    {&Inputs::offsetXUm, &Layout::offsetXUm, "OffsetX", "--offset", "X "},
    {&Inputs::offsetYUm, &Layout::offsetYUm, "OffsetY", "--offset", "Y "},
    {&Inputs::stepXUm, &Layout::stepXUm, "StepX", "--step", "X "},
    {&Inputs::stepYUm, &Layout::stepYUm, "StepY", "--step", "Y "},
    {&Inputs::yieldPercent, &Layout::yieldPercent, "Yield", "--yield", ""},
};

template <typename OriginOf>
Inputs fromLayout(const Layout& layout, const OriginOf& originOf)
{
    Inputs in;
    for (const Field& f : kFields) in.*f.input = Tracked{layout.*f.value, originOf(f)};
    return in;
}

void setPair(const ParsedArgs& args, const std::string& option, Tracked& x, Tracked& y)
{
    if (const auto text = args.value(option)) {
        const auto [vx, vy] = parseLengthPair(*text, option, LengthUnit::Micrometre);
        x = {vx, {option, "X ", ""}};
        y = {vy, {option, "Y ", ""}};
    }
}

void setLength(const ParsedArgs& args, const std::string& option, LengthUnit bare, Tracked& t)
{
    if (const auto text = args.value(option)) t = {parseLength(*text, option, bare), {option, "", ""}};
}

// A decimal number at or above 0, for densities and amounts; a negative
// one is named as out of `range`.
std::optional<Extended> decimalOption(const ParsedArgs& args, const std::string& option, const std::string& range)
{
    const auto text = args.value(option);
    if (!text) return std::nullopt;
    if (text->starts_with('-')) {
        try {
            parseDecimal(std::string_view(*text).substr(1), option);
        } catch (const EUsage&) {
            parseDecimal(*text, option);  // names the whole text as no number
        }
        throw EUsage(option + ": " + echoed(*text) + " is too small (" + range + ")");
    }
    const Decimal d = parseDecimal(*text, option);
    return Extended(d.units) / std::pow(10.0L, d.decimals);
}

void setPlanning(const ParsedArgs& args, Inputs& in)
{
    setPair(args, "--scribe", in.scribeXUm, in.scribeYUm);
    const auto flat = args.value("--flat");
    const auto notch = args.value("--notch-keepout");
    if (flat && notch) throw EUsage("--flat and --notch-keepout exclude each other");
    if (flat) {
        in.keepout = Keepout::Flat;
        setLength(args, "--flat", LengthUnit::Micrometre, in.keepoutUm);
    }
    if (notch) {
        in.keepout = Keepout::Notch;
        setLength(args, "--notch-keepout", LengthUnit::Micrometre, in.keepoutUm);
    }
    if (const auto align = args.value("--align")) {
        if (*align == "corner") in.alignment = Alignment::Corner;
        else if (*align == "die") in.alignment = Alignment::Die;
        else if (*align == "street") in.alignment = Alignment::Street;
        else throw EUsage("--align: " + inQuotes(*align) + " is not corner, die or street");
        // Corner is the offsets as given.
        if (in.alignment != Alignment::Corner && args.has("--offset"))
            throw EUsage("--align " + *align + " and --offset exclude each other");
    }

    const auto density = decimalOption(args, "--defect-density", "0..1000 per cm2");
    const auto model = args.value("--yield-model");
    const auto cluster = decimalOption(args, "--cluster", "above 0");
    if ((model || cluster) && !density) throw EUsage(std::string(model ? "--yield-model" : "--cluster") + " needs --defect-density");
    if (density) {
        DefectYield y{YieldModel::Poisson, *density, 1};
        if (model) {
            const auto named = yieldModelNamed(*model);
            if (!named)
                throw EUsage("--yield-model: " + inQuotes(*model) + " is not poisson, murphy, seeds, moore or negative-binomial");
            y.model = *named;
        }
        if (y.model == YieldModel::NegativeBinomial) {
            if (!cluster) throw EUsage("--yield-model negative-binomial needs --cluster ALPHA");
            if (!(*cluster > 0)) throw EUsage("--cluster: " + echoed(*args.value("--cluster")) + " is too small (above 0)");
            y.cluster = *cluster;
        } else if (cluster) {
            throw EUsage("--cluster goes with --yield-model negative-binomial only");
        }
        if (*density > 1000) throw EUsage("--defect-density: " + echoed(*args.value("--defect-density")) + " is too large (0..1000 per cm2)");
        in.defects = y;
    }
    in.waferCost = decimalOption(args, "--wafer-cost", "0 or more");
}

void setWhole(const ParsedArgs& args, const std::string& option, Tracked& t)
{
    if (const auto text = args.value(option)) t = {parseWhole(*text, option), {option, "", ""}};
}

void setWafer(const ParsedArgs& args, Tracked& wafer)
{
    const auto mm = args.value("--wafer");
    const auto item = args.value("--item");
    if (mm && item) throw EUsage("--wafer and --item exclude each other");
    if (mm && (mm->ends_with("mm") || mm->ends_with("um"))) {
        const int32_t um = parseLength(*mm, "--wafer", LengthUnit::Millimetre);
        if (um % 100 != 0) throw EUsage("--wafer: " + inQuotes(*mm) + " is finer than 0.1 mm");
        if (um > kInputMax * 1000) throw EUsage("--wafer: " + millimetreText(um) + " mm is too large (1..32670 mm)");
        wafer = {um, {"--wafer", "", ""}};
    } else if (mm) {
        if (mm->starts_with('-')) {
            try {
                parseTenths(std::string_view(*mm).substr(1), "--wafer");
            } catch (const EUsage&) {
                parseTenths(*mm, "--wafer");  // names the whole text as no number
            }
            throw EUsage("--wafer: " + echoed(*mm) + " mm is too small (1..32670 mm)");
        }
        const int32_t tenths = parseTenths(*mm, "--wafer");
        if (tenths > kInputMax * 10) throw EUsage("--wafer: " + *mm + " mm is too large (1..32670 mm)");
        wafer = {tenths * 100, {"--wafer", "", ""}};
    }
    if (item) {
        const int32_t k = parseWhole(*item, "--item");
        if (k < 0 || k > 6) throw EUsage("--item: " + *item + (k < 0 ? " is too small" : " is too large") + " (0..6)");
        wafer = {*standardWaferSize(k), {"--item", "", ""}};
    }
}

std::string millimetres(Extended mm)
{
    std::string text = formatFixed(mm, 0, 1);
    if (text.ends_with(".0")) text.resize(text.size() - 2);
    // A usable wafer of nothing comes out a hair below zero in the 48-bit reals.
    return text == "-0" ? "0" : text;
}

// "too small" or "too large", and the range it misses.
[[noreturn]] void outOfRange(const Origin& o, bool below, const std::string& value, const std::string& range)
{
    throw EUsage(o.option + ": " + o.label + value + o.note + (below ? " is too small" : " is too large") + " (" +
                 range + ")");
}

} // namespace

Layout Inputs::layout() const
{
    Layout l;
    for (const Field& f : kFields) l.*f.value = (this->*f.input).value;
    l.scribeXUm = scribeXUm.value;
    l.scribeYUm = scribeYUm.value;
    l.keepout = keepout;
    l.keepoutUm = keepout == Keepout::None ? 0 : keepoutUm.value;
    l.defects = defects;
    l.waferCost = waferCost;
    if (alignment != Alignment::Corner) {
        l.offsetXUm = alignedOffset(alignment, l.waferUm, l.edgeUm, l.pitchXUm());
        l.offsetYUm = alignedOffset(alignment, l.waferUm, l.edgeUm, l.pitchYUm());
    }
    return l;
}

Inputs readInputs(const ParsedArgs& args)
{
    Inputs in = fromLayout(Layout{}, [](const Field& f) { return Origin{f.option, f.axis, " (the default)"}; });
    if (args.has("--settings")) {
        const std::string file = args.value("--settings").value_or(windowSettingsFile());
        const std::string note = " in " + inQuotes(file);
        in = fromLayout(windowStartLayout(file),
                        [&](const Field& f) { return Origin{"--settings", std::string(f.key) + " ", note}; });
    }
    setWafer(args, in.waferUm);
    setLength(args, "--edge", LengthUnit::Millimetre, in.edgeUm);
    setPair(args, "--chip", in.chipXUm, in.chipYUm);
    setPair(args, "--offset", in.offsetXUm, in.offsetYUm);
    setPair(args, "--step", in.stepXUm, in.stepYUm);
    setWhole(args, "--yield", in.yieldPercent);
    setPlanning(args, in);
    return in;
}

void checkRange(const Origin& origin, int64_t value, int64_t lo, int64_t hi, const std::string& unit)
{
    if (value < lo || value > hi)
        outOfRange(origin, value < lo, std::to_string(value), std::to_string(lo) + ".." + std::to_string(hi) + " " + unit);
}

void checkRange(const Tracked& t, int32_t lo, int32_t hi, const std::string& unit) { checkRange(t.origin, t.value, lo, hi, unit); }

int32_t chipSizeMax(int32_t waferUm) { return waferUm; }

int32_t chipAreaMax(int32_t waferUm) { return int32_t(int64_t(waferUm) * waferUm / 1000000); }

void checkWafer(const Tracked& w)
{
    if (w.value < 1000 || w.value > kInputMax * 1000) outOfRange(w.origin, w.value < 1000, millimetres(w.value * kMilli) + " mm", "1..32670 mm");
}

void checkInputs(const Inputs& in, unsigned uses)
{
    const Tracked& w = in.waferUm;
    checkWafer(w);
    // The window's limit rounds the radius, which for a wafer in tenths of a
    // millimetre can lie beyond it and leave a negative usable wafer.
    const int64_t edgeMax = std::min(int64_t(edgelossLimit(w.value)) * 1000, int64_t(w.value) / 2);
    if (in.edgeUm.value < 0 || in.edgeUm.value > edgeMax)
        outOfRange(in.edgeUm.origin, in.edgeUm.value < 0, millimetreText(in.edgeUm.value), "0.." + millimetreText(edgeMax) + " mm");
    const int32_t chipMax = chipSizeMax(w.value);
    checkRange(in.chipXUm, kChipSizeMin, chipMax, "um");
    checkRange(in.chipYUm, kChipSizeMin, chipMax, "um");
    checkRange(in.yieldPercent, 0, 100, "%");
    checkRange(in.scribeXUm, 0, kInputMax, "um");
    checkRange(in.scribeYUm, 0, kInputMax, "um");
    const int32_t pitchX = in.chipXUm.value + in.scribeXUm.value, pitchY = in.chipYUm.value + in.scribeYUm.value;
    if (in.keepout == Keepout::Flat) checkRange(in.keepoutUm, 1, w.value - 1, "um");
    if (in.keepout == Keepout::Notch) checkRange(in.keepoutUm, 1, w.value / 2, "um");
    if (in.alignment != Alignment::Corner && !(uses & kUsesOffsets))
        throw EUsage("--align goes with count, map and dies: optimize and sweep search the offsets and report both alignments");
    if (uses & kUsesOffsets) {
        checkRange(in.offsetXUm, 0, pitchX, "um");
        checkRange(in.offsetYUm, 0, pitchY, "um");
    }
    if (uses & kUsesSteps) {
        checkRange(in.stepXUm, 1, pitchX, "um");
        checkRange(in.stepYUm, 1, pitchY, "um");
    }
}

namespace {

struct Named {
    const Tracked& input;
    std::string text;  // its value as the file's key holds it
    bool involved = true;
};

// Those of the values that came from a settings file, as "--settings: Key
// value, Key value in "file": ", so that a message on them names their keys.
std::string fromSettings(const std::vector<Named>& values)
{
    std::string keys, note;
    for (const Named& v : values) {
        if (!v.involved || v.input.origin.option != "--settings") continue;
        keys += (keys.empty() ? "" : ", ") + v.input.origin.label + v.text;
        note = v.input.origin.note;
    }
    return keys.empty() ? "" : "--settings: " + keys + note + ": ";
}

// The usable diameter's inputs and the chip sizes of the failing directions.
std::string gridFromSettings(const Inputs& in, bool failsX, bool failsY)
{
    return fromSettings({{in.waferUm, millimetres(in.waferUm.value * kMilli) + " mm"},
                         {in.edgeUm, millimetreText(in.edgeUm.value), in.edgeUm.value != 0},
                         {in.chipXUm, std::to_string(in.chipXUm.value), failsX},
                         {in.chipYUm, std::to_string(in.chipYUm.value), failsY}});
}

} // namespace

void checkGrid(const Inputs& in, const Layout& l, const std::string& what)
{
    const WaferOutline w{l.outline()};
    const std::string usable = millimetres(w.usableSize);
    const int32_t px = l.pitchXUm(), py = l.pitchYUm();
    if (!gridFitsChipMap(w.usableSize, px, py))
        throw EUsage(gridFromSettings(in, !gridFitsChipMap(w.usableSize, px, px), !gridFitsChipMap(w.usableSize, py, py)) +
                     what + " on a usable diameter of " + usable + " mm needs more than " +
                     std::to_string(kChipMapSize) + " columns or rows, more than the chip map holds");
    const ChipGrid grid = makeChipGrid(px, py, 0, 0, w.usableSize);
    if (grid.cols < 1 || grid.rows < 1)
        throw EUsage(gridFromSettings(in, grid.cols < 1, grid.rows < 1) + "the usable wafer (" + usable +
                     " mm) is too small for one " + what);
}

void checkRaster(const Inputs& in, const Layout& l, const std::string& what)
{
    const OffsetRaster r = offsetRaster(l.pitchXUm(), l.pitchYUm(), l.stepXUm, l.stepYUm);
    const int64_t offsets = int64_t(r.nX) * r.nY;
    const std::string steps = std::to_string(l.stepXUm) + "," + std::to_string(l.stepYUm);
    const std::string file = fromSettings({{in.stepXUm, std::to_string(l.stepXUm)}, {in.stepYUm, std::to_string(l.stepYUm)}});
    if (offsets > INT32_MAX)
        throw EUsage((file.empty() ? "--step: " + steps : file + "steps " + steps) + " on " + what + " gives " +
                     std::to_string(offsets) + " offsets, more than the search can count");
}

} // namespace vantle::cli

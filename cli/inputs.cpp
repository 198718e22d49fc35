#include "cli/inputs.h"

#include <algorithm>

#include "calc/derivedvalues.h"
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

constexpr int32_t kInputMax = 32670;
constexpr int32_t kChipMin = 10;

struct Field {
    Tracked Inputs::*input;
    int32_t Layout::*value;
    const char* key;     // in the settings file
    const char* option;  // on the command line
    const char* axis;
};

constexpr Field kFields[] = {
    {&Inputs::waferUm, &Layout::waferUm, "WaferSize", "--wafer", ""},
    {&Inputs::edgeMm, &Layout::edgeMm, "Edgeloss", "--edge", ""},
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

void setPair(const ParsedArgs& args, const std::string& option, char separator, Tracked& x, Tracked& y)
{
    if (const auto text = args.value(option)) {
        const auto [vx, vy] = parsePair(*text, separator, option);
        x = {vx, {option, "X ", ""}};
        y = {vy, {option, "Y ", ""}};
    }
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
    if (mm) {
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
    const std::string text = formatFixed(mm, 0, 1);
    return text.ends_with(".0") ? text.substr(0, text.size() - 2) : text;
}

// "too small" or "too large", and the range it misses.
[[noreturn]] void outOfRange(const Tracked& t, bool below, const std::string& value, const std::string& range)
{
    const Origin& o = t.origin;
    throw EUsage(o.option + ": " + o.label + value + o.note + (below ? " is too small" : " is too large") + " (" +
                 range + ")");
}

} // namespace

Layout Inputs::layout() const
{
    Layout l;
    for (const Field& f : kFields) l.*f.value = (this->*f.input).value;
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
    setWhole(args, "--edge", in.edgeMm);
    setPair(args, "--chip", 'x', in.chipXUm, in.chipYUm);
    setPair(args, "--offset", ',', in.offsetXUm, in.offsetYUm);
    setPair(args, "--step", ',', in.stepXUm, in.stepYUm);
    setWhole(args, "--yield", in.yieldPercent);
    return in;
}

void checkRange(const Tracked& t, int32_t lo, int32_t hi, const std::string& unit)
{
    if (t.value < lo || t.value > hi)
        outOfRange(t, t.value < lo, std::to_string(t.value), std::to_string(lo) + ".." + std::to_string(hi) + " " + unit);
}

int32_t chipSizeMax(int32_t waferUm) { return std::min(kInputMax, waferUm); }

void checkInputs(const Inputs& in, unsigned uses)
{
    const Tracked& w = in.waferUm;
    if (w.value < 1000 || w.value > kInputMax * 1000) outOfRange(w, w.value < 1000, millimetres(w.value * kMilli) + " mm", "1..32670 mm");
    checkRange(in.edgeMm, 0, edgelossLimit(w.value), "mm");
    const int32_t chipMax = chipSizeMax(w.value);
    checkRange(in.chipXUm, kChipMin, chipMax, "um");
    checkRange(in.chipYUm, kChipMin, chipMax, "um");
    checkRange(in.yieldPercent, 0, 100, "%");
    if (uses & kUsesOffsets) {
        checkRange(in.offsetXUm, 0, in.chipXUm.value, "um");
        checkRange(in.offsetYUm, 0, in.chipYUm.value, "um");
    }
    if (uses & kUsesSteps) {
        checkRange(in.stepXUm, 1, in.chipXUm.value, "um");
        checkRange(in.stepYUm, 1, in.chipYUm.value, "um");
    }
}

void checkGrid(const Layout& l, const std::string& what)
{
    const EffectiveWafer w = effectiveWafer(l.waferUm, l.edgeMm);
    const std::string usable = millimetres(w.size);
    if (!gridFitsChipMap(w.size, l.chipXUm, l.chipYUm))
        throw EUsage(what + " on a usable diameter of " + usable + " mm needs more than " +
                     std::to_string(kChipMapSize) + " columns or rows, more than the chip map holds");
    const ChipGrid grid = makeChipGrid(l.chipXUm, l.chipYUm, 0, 0, w.size);
    if (grid.cols < 1 || grid.rows < 1)
        throw EUsage("the usable wafer (" + usable + " mm) is too small for one " + what);
}

void checkRaster(const Layout& l, const std::string& what)
{
    const OffsetRaster r = offsetRaster(l.chipXUm, l.chipYUm, l.stepXUm, l.stepYUm);
    const int64_t offsets = int64_t(r.nX) * r.nY;
    if (offsets > INT32_MAX)
        throw EUsage("--step: " + std::to_string(l.stepXUm) + "," + std::to_string(l.stepYUm) + " on " + what +
                     " gives " + std::to_string(offsets) + " offsets, more than the search can count");
}

} // namespace vantle::cli

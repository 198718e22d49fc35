/*
 * Builds a command's inputs in layers: a full set of values from the default layout or a settings
 * file, then the given options on top, each replacing a value together with its origin. An option
 * that is absent leaves the layer below as it was. The wafer is settled before the planning
 * options, because a flat's length may be derived from it. Texts that cannot be read, values out
 * of range and options that do not go together end in EUsage.
 */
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
#include "engine/offsetsearch.h"
#include "engine/wafersizes.h"
#include "planning/standardflats.h"
#include "platform/numformat.h"

namespace vantle::cli {

using namespace planning;

namespace {

// Ties a value in Layout to its tracked counterpart in Inputs, so one loop can copy them all. The
// option and axis name the origin of a default, the key that of a value from the settings file.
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

// Fills just the inputs listed in kFields; the planning inputs keep what Inputs starts them with.
// The callback supplies the origin, since the same copy serves the defaults and the settings file.
template <typename OriginOf>
Inputs fromLayout(const Layout& layout, const OriginOf& originOf)
{
    Inputs in;
    for (const Field& f : kFields) in.*f.input = Tracked{layout.*f.value, originOf(f)};
    return in;
}

// A single length sets both axes, as parseLengthPair returns it twice; numbers without a unit are
// micrometres. Both lengths are parsed before either input changes.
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
    // The sign is taken off first to tell two errors apart: -5 is a number and so too small, while
    // -abc fails the first parse and is parsed again whole, so that the message quotes it with its
    // minus.
    if (text->starts_with('-')) {
        try {
            parseDecimal(std::string_view(*text).substr(1), option);
        } catch (const EUsage&) {
            parseDecimal(*text, option);  // names the whole text as no number
        }
        throw EUsage(option + ": " + echoed(*text) + " is too small (" + range + ")");
    }
    const Decimal d = parseDecimal(*text, option);
    // The decimal arrives as an integer and a count of places: 25 units with 2 decimals give 25 /
    // 10^2 = 0.25.
    return Extended(d.units) / std::pow(10.0L, d.decimals);
}

// `whole`: the value names both axes, which a search may place too.
Alignment alignmentNamed(const std::string& name, bool whole)
{
    if (name == "corner") return Alignment::Corner;
    if (name == "die") return Alignment::Die;
    if (name == "street") return Alignment::Street;
    throw EUsage("--align: " + inQuotes(name) + (whole ? " is not corner, die, street, best or robust" : " is not corner, die or street"));
}

// A flat's "LENGTH[@ANGLE]", the angle one of the sides' as prober maps give them.
struct SidedLength {
    std::string length;
    std::optional<Side> side;
};

// Splits at the last @, so 57.5mm@180 gives the length 57.5mm and the side whose angle is 180. The
// angle is compared as text, which means 090 is refused. The length is not checked here but when
// the caller parses it; a missing angle is also left to the caller.
SidedLength sidedLength(const std::string& text, const std::string& option)
{
    const size_t at = text.rfind('@');
    if (at == std::string::npos) return {text, std::nullopt};
    const std::string angle = text.substr(at + 1);
    for (const Side s : kSides)
        if (angle == std::to_string(angleOf(s))) return {text.substr(0, at), s};
    throw EUsage(option + ": " + inQuotes(angle) + " is not an angle of 0 (top), 90 (right), 180 (bottom) or 270 (left)");
}

// Needs in.waferUm to be final, because the length "semi" is looked up from the wafer size. A
// primary flat without an angle lies at the bottom, whereas a secondary one must name its side;
// "semi" is understood for the primary only.
void setFlats(const ParsedArgs& args, const std::string& flat, Inputs& in)
{
    in.keepout = Keepout::Flat;
    const SidedLength primary = sidedLength(flat, "--flat");
    in.flatSide = primary.side.value_or(Side::Bottom);
    const int32_t um = primary.length == "semi" ? semiFlatUm(in.waferUm.value)
                                                : parseLength(primary.length, "--flat", LengthUnit::Micrometre);
    in.keepoutUm = {um, {"--flat", "", ""}};
    const auto text = args.value("--secondary-flat");
    if (!text) return;
    const SidedLength secondary = sidedLength(*text, "--secondary-flat");
    if (!secondary.side) throw EUsage("--secondary-flat: " + inQuotes(*text) + " needs its angle: LENGTH@ANGLE");
    in.secondaryFlatUm = Tracked{parseLength(secondary.length, "--secondary-flat", LengthUnit::Micrometre),
                                 {"--secondary-flat", "", ""}};
    in.secondaryFlatSide = *secondary.side;
}

void setPlanning(const ParsedArgs& args, Inputs& in)
{
    setPair(args, "--scribe", in.scribeXUm, in.scribeYUm);
    const auto flat = args.value("--flat");
    const auto notch = args.value("--notch-keepout");
    // A flat and a notch keepout share in.keepout and in.keepoutUm, so only one of them can be
    // given.
    if (flat && notch) throw EUsage("--flat and --notch-keepout exclude each other");
    if (!flat && args.has("--secondary-flat")) throw EUsage("--secondary-flat needs a primary flat (--flat)");
    if (flat) setFlats(args, *flat, in);
    if (notch) {
        in.keepout = Keepout::Notch;
        setLength(args, "--notch-keepout", LengthUnit::Micrometre, in.keepoutUm);
    }
    // The option may stand without a value and then means 180. The check on the next line reads
    // the angle set here, so the order matters.
    if (args.has("--notch")) in.notchAngle = args.value("--notch") ? parseWhole(*args.value("--notch"), "--notch") : 180;
    if (args.has("--notch-zone") && !in.notchAngle) throw EUsage("--notch-zone needs --notch");
    setLength(args, "--notch-zone", LengthUnit::Micrometre, in.notchZoneUm);
    if (const auto align = args.value("--align")) {
        const auto comma = align->find(',');
        // best and robust only set in.searched. Other values name an alignment for X and, after a
        // comma, one for Y: die,street differs by axis, die alone applies to both. A second comma
        // ends up in the Y name and is refused there.
        if (*align == "best") in.searched = Placement::Best;
        else if (*align == "robust") in.searched = Placement::Robust;
        else {
            in.alignment = alignmentNamed(align->substr(0, comma), comma == std::string::npos);
            in.alignmentY = comma == std::string::npos ? in.alignment : alignmentNamed(align->substr(comma + 1), false);
        }
        // Corner is the offsets as given.
        if ((in.alignment != Alignment::Corner || in.alignmentY != Alignment::Corner || in.searched) && args.has("--offset"))
            throw EUsage("--align " + *align + " and --offset exclude each other");
    }

    const auto density = decimalOption(args, "--defect-density", "0..1000 per cm2");
    const auto model = args.value("--yield-model");
    const auto cluster = decimalOption(args, "--cluster", "above 0");
    // Without a density there is no yield to model, so the options that refine it are refused
    // rather than ignored.
    if ((model || cluster) && !density) throw EUsage(std::string(model ? "--yield-model" : "--cluster") + " needs --defect-density");
    if (density) {
        DefectYield y{YieldModel::Poisson, *density, 1};
        if (model) {
            const auto named = yieldModelNamed(*model);
            if (!named)
                throw EUsage("--yield-model: " + inQuotes(*model) + " is not poisson, murphy, seeds, moore or negative-binomial");
            y.model = *named;
        }
        // The cluster value is required by the negative-binomial model and refused with the
        // others. decimalOption lets 0 through, hence the separate test that it is above 0.
        if (y.model == YieldModel::NegativeBinomial) {
            if (!cluster) throw EUsage("--yield-model negative-binomial needs --cluster ALPHA");
            if (!(*cluster > 0)) throw EUsage("--cluster: " + echoed(*args.value("--cluster")) + " is too small (above 0)");
            y.cluster = *cluster;
        } else if (cluster) {
            throw EUsage("--cluster goes with --yield-model negative-binomial only");
        }
        // Only the upper bound is tested here, as decimalOption has already refused negative
        // densities. in.defects is set after the last check, so it never holds a half-checked
        // yield.
        if (*density > 1000) throw EUsage("--defect-density: " + echoed(*args.value("--defect-density")) + " is too large (0..1000 per cm2)");
        in.defects = y;
    }
    in.waferCost = decimalOption(args, "--wafer-cost", "0 or more");
}

void setWhole(const ParsedArgs& args, const std::string& option, Tracked& t)
{
    if (const auto text = args.value(option)) t = {parseWhole(*text, option), {option, "", ""}};
}

// A size with a unit is parsed as a length, a bare one as tenths of a millimetre; both end in
// micrometres. So 300mm gives 300000 directly, and 300 gives 3000 tenths times 100, the same
// value.
void setWafer(const ParsedArgs& args, Tracked& wafer)
{
    const auto mm = args.value("--wafer");
    const auto item = args.value("--item");
    if (mm && item) throw EUsage("--wafer and --item exclude each other");
    if (mm && (mm->ends_with("mm") || mm->ends_with("um"))) {
        const int32_t um = parseLength(*mm, "--wafer", LengthUnit::Millimetre);
        // A tenth of a millimetre is 100 um, so 150.05mm, which is 150050 um, leaves 50 and is
        // refused. This holds sizes with a unit to the same step as bare ones.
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
        // kInputMax counts millimetres, hence the factor 10 here and 1000 above. Testing before
        // the multiplication keeps the product within 32 bits.
        if (tenths > kInputMax * 10) throw EUsage("--wafer: " + *mm + " mm is too large (1..32670 mm)");
        wafer = {tenths * 100, {"--wafer", "", ""}};
    }
    if (item) {
        const int32_t k = parseWhole(*item, "--item");
        // Must come before the lookup, whose result is dereferenced without a test.
        if (k < 0 || k > 6) throw EUsage("--item: " + *item + (k < 0 ? " is too small" : " is too large") + " (0..6)");
        wafer = {*standardWaferSize(k), {"--item", "", ""}};
    }
}

} // namespace

Inputs readInputs(const ParsedArgs& args)
{
    Inputs in = fromLayout(Layout{}, [](const Field& f) { return Origin{f.option, f.axis, " (the default)"}; });
    // This replaces the whole set of inputs, so it has to run before the options are applied.
    // Given without a value, --settings reads the window's own settings file.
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

} // namespace vantle::cli

#include "cli/commands.h"

#include <chrono>

#include "calc/chipsizecalc.h"
#include "cli/commonoptions.h"
#include "cli/inputs.h"
#include "cli/mapimage.h"
#include "cli/numbers.h"
#include "cli/outputfile.h"
#include "cli/progressbar.h"
#include "cli/reports.h"
#include "cli/usageerror.h"
#include "plotdraw/plotgeometry.h"

namespace vantle::cli {

namespace {

std::string chipName(const Layout& l)
{
    return "chip of " + std::to_string(l.chipXUm) + " x " + std::to_string(l.chipYUm) + " um";
}

std::vector<OptimizeReport> search(const std::vector<Layout>& layouts, int jobs, const char* label,
                                   const ReportDone& done = {})
{
    ProgressBar bar(label);
    ReportDone shown;
    if (done) shown = [&](size_t k, const OptimizeReport& r) {
        bar.wipe();
        done(k, r);
    };
    return optimizeReports(layouts, jobs, [&](int64_t d, int64_t total) { bar.update(d, total); }, shown);
}



// The chip sizes of a sweep, each with the option that gave it.
struct SweepChip {
    std::string ratio;
    Tracked x, y;
};

std::vector<SweepChip> sweepChips(const ParsedArgs& args)
{
    const auto area = args.value("--area");
    const auto ratios = args.value("--ratio");
    const auto chips = args.value("--chips");
    if (chips && (area || ratios)) throw EUsage("--chips excludes --area and --ratio");
    std::vector<SweepChip> sizes;
    if (chips) {
        for (const auto& [x, y] : parseSizeList(*chips, "--chips")) {
            const std::string note = " in " + std::to_string(x) + "x" + std::to_string(y);
            sizes.push_back({"", {x, {"--chips", "X ", note}}, {y, {"--chips", "Y ", note}}});
        }
        return sizes;
    }
    if (!area || !ratios) throw EUsage("sweep needs --area and --ratio, or --chips (see vantle-cli sweep --help)");
    const Tracked a{parseWhole(*area, "--area"), {"--area", "", ""}};
    checkRange(a, 1, 2147, "mm2");
    for (const Decimal& r : parseRange(*ratios, "--ratio")) {
        const std::string text = r.text();
        const auto [x, y] = chipSizesForArea(a.value, text);
        const std::string note = " from ratio " + text;
        sizes.push_back({text, {x, {"--ratio", "chip X ", note}}, {y, {"--ratio", "chip Y ", note}}});
    }
    return sizes;
}

} // namespace

void runCount(const std::vector<std::string>& argv)
{
    const ParsedArgs args = parseArgs(argv, inputOptions() + std::vector<OptionSpec>{{"--chip"}, {"--offset"}} +
                                                planningOptions() + outputOptions(), "count");
    const OutputStyle style = readOutputStyle(args, Format::Text);
    const Inputs inputs = readInputs(args);
    checkInputs(inputs, kUsesOffsets);
    const Layout layout = inputs.layout();
    checkGrid(layout, chipName(layout));
    OutputFile out(args.value("--output"), args.has("--append"));
    ResultStream stream(out, style, false, logHead(layout));
    stream.add(countItem(countReport(layout)));
    stream.finish();
}

void runDies(const std::vector<std::string>& argv)
{
    const ParsedArgs args = parseArgs(argv, inputOptions() + std::vector<OptionSpec>{{"--chip"}, {"--offset"}} +
                                                outputOptions(), "dies");
    const OutputStyle style = readOutputStyle(args, Format::Csv);
    const Inputs inputs = readInputs(args);
    checkInputs(inputs, kUsesOffsets);
    const Layout layout = inputs.layout();
    checkGrid(layout, chipName(layout));
    OutputFile out(args.value("--output"), args.has("--append"));
    ResultStream stream(out, style, true, dieHead());
    stream.batch();
    forEachWholeDie(layout, [&](const Die& d) { stream.add(dieItem(d, style.format)); });
    stream.finish();
}

void runOptimize(const std::vector<std::string>& argv)
{
    const ParsedArgs args = parseArgs(
        argv,
        inputOptions() + std::vector<OptionSpec>{{"--chip"}, {"--step"}, {"--jobs"}} + planningOptions() + outputOptions(),
        "optimize");
    const OutputStyle style = readOutputStyle(args, Format::Text);
    const int jobs = readJobs(args);
    const Inputs inputs = readInputs(args);
    checkInputs(inputs, kUsesSteps);
    const Layout layout = inputs.layout();
    checkGrid(layout, chipName(layout));
    checkRaster(layout, chipName(layout));
    OutputFile out(args.value("--output"), args.has("--append"));
    ResultStream stream(out, style, false, logHead(layout));
    const auto start = std::chrono::steady_clock::now();
    const OptimizeReport report = search({layout}, jobs, "optimize").front();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    stream.add(optimizeItem(report, took.count()));
    stream.finish();
}

void runSweep(const std::vector<std::string>& argv)
{
    const ParsedArgs args = parseArgs(
        argv,
        inputOptions() + std::vector<OptionSpec>{{"--area"}, {"--ratio"}, {"--chips"}, {"--step"}, {"--jobs"}} +
            planningOptions() + outputOptions(),
        "sweep");
    const OutputStyle style = readOutputStyle(args, Format::Csv);
    const int jobs = readJobs(args);
    const Inputs base = readInputs(args);
    std::vector<Layout> layouts;
    std::vector<std::string> ratios;
    for (const SweepChip& chip : sweepChips(args)) {
        Inputs inputs = base;
        inputs.chipXUm = chip.x;
        inputs.chipYUm = chip.y;
        checkInputs(inputs, kUsesSteps);
        const Layout layout = inputs.layout();
        checkGrid(layout, chipName(layout));
        checkRaster(layout, chipName(layout));
        layouts.push_back(layout);
        ratios.push_back(chip.ratio);
    }
    OutputFile out(args.value("--output"), args.has("--append"));
    ResultStream stream(out, style, true, sweepHead(layouts.front()));
    search(layouts, jobs, "sweep", [&](size_t k, OptimizeReport row) {
        row.ratio = ratios[k];
        stream.add(sweepItem(row));
    });
    stream.finish();
}

void runMap(const std::vector<std::string>& argv)
{
    const ParsedArgs args = parseArgs(
        argv,
        inputOptions() + std::vector<OptionSpec>{{"--chip"}, {"--offset"}, {"--gif"}, {"--size"}} + planningOptions(),
        "map");
    const auto file = args.value("--gif");
    if (!file) throw EUsage("map needs --gif FILE (see vantle-cli map --help)");
    Tracked size{400, {"--size", "", " (the default)"}};
    if (const auto text = args.value("--size")) size = {parseWhole(*text, "--size"), {"--size", "", ""}};
    checkRange(size, 10, 4096, "pixels");
    const Inputs inputs = readInputs(args);
    checkInputs(inputs, kUsesOffsets);
    // The plot leaves smaller chips out, and a picture of one colour makes no GIF.
    const int32_t chipMax = chipSizeMax(inputs.waferUm.value);
    checkRange(inputs.chipXUm, kSmallestPlottedChip, chipMax, "um for a map");
    checkRange(inputs.chipYUm, kSmallestPlottedChip, chipMax, "um for a map");
    const Layout layout = inputs.layout();
    checkGrid(layout, chipName(layout));
    writeMapGif(drawMap(layout, size.value), *file);
}

} // namespace vantle::cli

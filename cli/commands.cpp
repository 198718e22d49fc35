/*
 * Implements count, dies, optimize, sweep and map. Each one parses its arguments, refuses options
 * that do not go together, builds a checked Layout, and only then opens the output and computes.
 * checkedLayout is the common gate for a layout, and search the common way to the offset optimizer
 * with its progress bar. Results go through a ResultStream that ends with finish(), while die
 * matrices and pictures are written whole and end with commit().
 */
#include "cli/commands.h"

#include <algorithm>
#include <cctype>
#include <chrono>

#include "calc/chipsizecalc.h"
#include "calc/storedinputs.h"
#include "cli/commonoptions.h"
#include "cli/echo.h"
#include "cli/fieldoptions.h"
#include "cli/inprocess.h"
#include "cli/inputs.h"
#include "cli/lengths.h"
#include "cli/numbers.h"
#include "cli/outputfile.h"
#include "cli/progressbar.h"
#include "cli/resultfields.h"
#include "cli/usageerror.h"
#include "planning/dielist.h"
#include "planning/fieldsearch.h"
#include "planning/probermap.h"
#include "planning/reports.h"
#include "plotdraw/mapfile.h"
#include "plotdraw/mapimage.h"
#include "plotdraw/mapraster.h"

namespace vantle::cli {

using namespace planning;

namespace {

std::string chipName(const Layout& l)
{
    return "chip of " + std::to_string(l.chipXUm) + " x " + std::to_string(l.chipYUm) + " um";
}

// The layout that the checked inputs count, its grid checked too and, for
// a search, its raster of offsets.
Layout checkedLayout(const Inputs& inputs, unsigned uses)
{
    // The inputs are checked before a layout is made of them, and the grid before the raster laid
    // over it. The uses bits tell which inputs this command depends on.
    checkInputs(inputs, uses);
    const Layout layout = inputs.layout();
    checkGrid(inputs, layout, chipName(layout));
    if (uses & kUsesSteps) checkRaster(inputs, layout, chipName(layout));
    return layout;
}

// One report per layout. A caller with a single layout takes front(); a sweep passes a callback
// and gets each report with the index of its layout.
std::vector<OptimizeReport> search(const std::vector<Layout>& layouts, int jobs, const char* label,
                                   const ReportDone& done = {})
{
    ProgressBar bar(label);
    ReportDone shown;
    // The bar is wiped before the caller prints, or its row would land on the bar's line. Without
    // a callback shown stays empty, so that no wrapper ends up calling an empty function.
    if (done) shown = [&](size_t k, const OptimizeReport& r) {
        bar.wipe();
        done(k, r);
    };
    return optimizeReports(layouts, jobs, [&](int64_t d, int64_t total) { bar.update(d, total); }, shown,
                           commandStop());
}



// The chip sizes of a sweep, each with the option that gave it.
struct SweepChip {
    // The ratio as text for the output row, empty for sizes from --chips.
    std::string ratio;
    Tracked x, y;
};

std::vector<SweepChip> sweepChips(const ParsedArgs& args, const Tracked& wafer)
{
    const auto area = args.value("--area");
    const auto ratios = args.value("--ratio");
    const auto chips = args.value("--chips");
    if (chips && (area || ratios)) throw EUsage("--chips excludes --area and --ratio");
    std::vector<SweepChip> sizes;
    if (chips) {
        for (const auto& [x, y] : parseSizeList(*chips, "--chips")) {
            const std::string note = " in " + std::to_string(x) + "x" + std::to_string(y);
            // The origin lets a later message name the option, the side and the list entry, such
            // as "X" in 5000x4000. No range is checked here; runSweep sends each size through
            // checkedLayout.
            sizes.push_back({"", {x, {"--chips", "X ", note}}, {y, {"--chips", "Y ", note}}});
        }
        return sizes;
    }
    if (!area || !ratios) throw EUsage("sweep needs --area and --ratio, or --chips (see vantle-cli sweep --help)");
    // Checked first because the limits for area and chip size below are computed from the wafer.
    checkWafer(wafer);
    const Tracked a{parseWhole(*area, "--area"), {"--area", "", ""}};
    checkRange(a, 1, chipAreaMax(wafer.value), "mm2");
    for (const Decimal& r : parseRange(*ratios, "--ratio")) {
        const std::string text = r.text();
        // The ratio goes in as text, so it is read just as the window's field is. 100 mm2 at ratio
        // 4 gives X = sqrt(25000000) = 5000 and Y = sqrt(400000000) = 20000.
        const auto [x, y] = chipSizesForArea(a.value, text);
        const std::string note = " from ratio " + text;
        const Origin ox{"--ratio", "chip X ", note}, oy{"--ratio", "chip Y ", note};
        // Beyond any wafer a size may not fit 32 bits: checked before it is held.
        checkRange(ox, x, kChipSizeMin, chipSizeMax(wafer.value), "um");
        checkRange(oy, y, kChipSizeMin, chipSizeMax(wafer.value), "um");
        // The casts lose nothing, as both sizes have passed the range check.
        sizes.push_back({text, {int32_t(x), ox}, {int32_t(y), oy}});
    }
    return sizes;
}

// The inputs of a command other than count, which alone takes a searched placement.
Inputs inputsUnsearched(const ParsedArgs& args)
{
    // Refused here, not in parsing, because the searched placements are values of --align, an
    // option these commands do accept.
    const Inputs inputs = readInputs(args);
    if (inputs.searched) throw EUsage("--align best and robust go with count only");
    return inputs;
}

// Count's layout, with its field: at the offsets given or aligned, or where
// a search at the steps puts the grid (and the field).
Layout countedLayout(const ParsedArgs& args)
{
    const Inputs inputs = readInputs(args);
    if (!inputs.searched) {
        // Without a search these two would have no effect, so they are refused and not silently
        // ignored.
        if (args.has("--step") || args.has("--jobs")) throw EUsage("--step and --jobs go with --align best or robust");
        Layout layout = checkedLayout(inputs, kUsesOffsets);
        readField(args, layout);
        return layout;
    }
    // The search needs the raster of steps checked, where the branch above needs the offsets.
    Layout layout = checkedLayout(inputs, kUsesSteps);
    readSearchedField(args, layout);
    const OptimizeReport found = search({layout}, readJobs(args), "count").front();
    // The report's layout is returned whole, as it already describes the best placement.
    if (*inputs.searched == Placement::Best) return found.layout;
    // The robust offsets differ from those in the report's layout, so they are put into our own
    // copy.
    layout.offsetXUm = found.robustOffsetXUm;
    layout.offsetYUm = found.robustOffsetYUm;
    if (layout.field) {
        // Must follow the two assignments above: the field is fitted to the grid at the offsets
        // the layout holds now.
        const FieldChoice there = bestFieldOffset(layout);
        layout.field->offsetColumns = there.offsetColumns;
        layout.field->offsetRows = there.offsetRows;
    }
    return layout;
}

} // namespace

void runCount(const std::vector<std::string>& argv)
{
    const ParsedArgs args =
        parseArgs(argv, inputOptions() + std::vector<OptionSpec>{{"--chip"}, {"--offset"}, {"--step"}, {"--jobs"}} +
                            planningOptions() + fieldOptions(true) + outputOptions(), "count");
    // Read before the layout, so a wrong output option is reported before a possibly long search.
    const OutputStyle style = readOutputStyle(args, Format::Text);
    const Layout layout = countedLayout(args);
    // Opened once the layout has passed its checks; refused input never gets this far.
    OutputFile out(args.value("--output"), args.has("--append"));
    ResultStream stream(out, style, false, logHead(layout));
    stream.add(countItem(countReport(layout)));
    stream.finish();
}

namespace {

ParsedArgs diesArgs(const std::vector<std::string>& argv)
{
    // Shared by runDies and diesLayout, so both accept the same options. The wafer options are
    // listed one by one in place of planningOptions(), and --notch may stand without a value.
    return parseArgs(argv,
                     inputOptions() +
                         std::vector<OptionSpec>{{"--chip"},   {"--offset"}, {"--align"},
                                                 {"--scribe"}, {"--flat"},   {"--secondary-flat"}, {"--notch-keepout"},
                                                 {"--notch", true, true}, {"--notch-zone"},
                                                 {"--format"}, {"--device"}, {"--lot"},
                                                 {"--wafer-id"}} +
                         fieldOptions(true) + outputOptions(),
                     "dies");
}

// With its exposure field.
Layout layoutOfDies(const ParsedArgs& args)
{
    // Dies are listed at given or aligned offsets, so no steps are needed and no raster is
    // checked.
    Layout layout = checkedLayout(inputsUnsearched(args), kUsesOffsets);
    readField(args, layout);
    return layout;
}

// --format sinf or ascii: the die matrix instead of the list.
std::optional<std::string> dieMatrixFormat(const ParsedArgs& args)
{
    const auto format = args.value("--format");
    for (const char* option : {"--device", "--lot", "--wafer-id"}) {
        // An absent format compares unequal to "sinf", so the labels are refused for the plain
        // list as well.
        if (args.has(option) && format != "sinf") throw EUsage(std::string(option) + " goes with --format sinf");
        // A line break would end the header line early.
        if (args.value(option).value_or("").find_first_of("\r\n") != std::string::npos)
            throw EUsage(std::string(option) + ": a name on one line");
    }
    if (!format) {
        // Without --format the result is the die list, which this option does not apply to.
        if (args.has("--full-shots-only")) throw EUsage("--full-shots-only goes with --format sinf or ascii");
        return std::nullopt;
    }
    if (*format != "sinf" && *format != "ascii") throw EUsage("--format: " + inQuotes(*format) + " is not sinf or ascii");
    // A matrix has a fixed text form, so the styles of the list are refused. --output and --append
    // are not in this list and stay usable.
    for (const char* option : {"--text", "--csv", "--json", "--json-lines", "--header", "--crlf"})
        if (args.has(option)) throw EUsage("--format and " + std::string(option) + " exclude each other");
    return format;
}

} // namespace

// Gives the layout that runDies would list for the same arguments, without opening an output. The
// rules on --format and the label options are not applied here.
Layout diesLayout(const std::vector<std::string>& argv)
{
    return layoutOfDies(diesArgs(argv));
}

void runDies(const std::vector<std::string>& argv)
{
    const ParsedArgs args = diesArgs(argv);
    // Nothing means the list. Called ahead of the layout, so conflicting options are reported
    // first.
    const auto matrixFormat = dieMatrixFormat(args);
    const OutputStyle style = readOutputStyle(args, Format::Csv);
    const Layout layout = layoutOfDies(args);
    OutputFile out(args.value("--output"), args.has("--append"));
    if (matrixFormat) {
        const DieMatrix matrix = dieMatrix(layout);
        const ProberLabels labels{args.value("--device").value_or(""), args.value("--lot").value_or(""),
                                  args.value("--wafer-id").value_or("")};
        // The matrix is written in one piece, past the ResultStream, so this branch has to commit
        // the file itself.
        out.write(*matrixFormat == "sinf" ? sinfMap(layout, matrix, labels) : asciiMap(matrix));
        out.commit();
        return;
    }
    ResultStream stream(out, style, true, dieHead(layout.field.has_value()));
    stream.batch();
    // Each die becomes a row as it is visited, so this function never holds the list. dieItem gets
    // the field that also decided the heading above, which keeps the columns in step.
    forEachDie(layout, [&](const Die& d) { stream.add(dieItem(d, style.format, layout.field)); });
    stream.finish();
}

void runOptimize(const std::vector<std::string>& argv)
{
    const ParsedArgs args = parseArgs(
        argv,
        inputOptions() + std::vector<OptionSpec>{{"--chip"}, {"--offset"}, {"--step"}, {"--jobs"}, {"--placements", false}} +
            planningOptions() + fieldOptions(true) + outputOptions(),
        "optimize");
    const OutputStyle style = readOutputStyle(args, Format::Text);
    const bool placements = args.has("--placements");
    // Tested on the style in effect, and that is Text by default, so --csv has to be given along
    // with --placements.
    if (placements && style.format != Format::Csv) throw EUsage("--placements goes with --csv only");
    const int jobs = readJobs(args);
    const Inputs inputs = inputsUnsearched(args);
    // Two checks on the same inputs: the first covers the steps, the grid and the raster; the
    // second adds the offsets.
    Layout layout = checkedLayout(inputs, kUsesSteps);
    checkInputs(inputs, kUsesOffsets);  // the offsets given are the corner placement
    readSearchedField(args, layout);
    OutputFile out(args.value("--output"), args.has("--append"));
    if (placements) {
        ResultStream stream(out, style, true, placementHead());
        // One row for each placement, in place of the single summary row below.
        for (const ResultItem& row : placementItems(search({layout}, jobs, "optimize").front())) stream.add(row);
        stream.finish();
        return;
    }
    // CR LF records are lines of the window's log, which has no plateau columns.
    const bool logLine = style.crlf || out.endsInCrLf();
    // The same logLine goes to the heading and to the row, or their columns would differ. Besides
    // --crlf, an output that already ends in CR LF turns it on, so appended lines match the log.
    ResultStream stream(out, style, false, optimizeHead(layout, logLine));
    // The time covers the search alone, after the output is open, and becomes part of the row.
    const auto start = std::chrono::steady_clock::now();
    const OptimizeReport report = search({layout}, jobs, "optimize").front();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    stream.add(optimizeItem(report, took.count(), logLine));
    stream.finish();
}

namespace {

// The values a sweep runs through for one option: its list, or the one value
// (or none) given. X,Y alone is the one scribe lane it is everywhere else.
std::vector<std::optional<std::string>> sweepValues(const ParsedArgs& args, const std::string& option)
{
    const auto text = args.value(option);
    // One absent value, not an empty list, so that the nested loops of sweepWafers still run once
    // for this option.
    if (!text) return {std::nullopt};
    // "80,100" is one lane with X and Y, while "80,100,120" has two commas and is a list. A colon
    // or an x also makes it a list, as in "80x100,90x110".
    const bool pair = option == "--scribe" && std::count(text->begin(), text->end(), ',') == 1 &&
                      text->find_first_of(":xX") == std::string::npos;
    if (pair) return {*text};
    std::vector<std::optional<std::string>> values;
    for (const std::string& v : parseValueList(*text, option)) values.emplace_back(v);
    return values;
}

// Every wafer, edge loss and scribe lane of the sweep, in this order, each
// with the options as one count would read them.
std::vector<ParsedArgs> sweepWafers(const ParsedArgs& args, SweepTable& table)
{
    const auto wafers = sweepValues(args, "--wafer"), edges = sweepValues(args, "--edge");
    const auto scribes = sweepValues(args, "--scribe");
    // An option with more than one value sets its flag. The flags travel in table to both the
    // heading and the rows.
    table.wafers = wafers.size() > 1;
    table.edges = edges.size() > 1;
    table.scribes = scribes.size() > 1;
    std::vector<ParsedArgs> each;
    for (const auto& wafer : wafers)
        for (const auto& edge : edges)
            for (const auto& scribe : scribes) {
                // Each combination starts from all the options and replaces the lists by single
                // values, so the ordinary readers can be used on it. An option that was not given
                // stays absent and keeps its default. Two wafers, three edge losses and one lane
                // give six sets, the lane changing fastest.
                ParsedArgs one = args;
                if (wafer) one.setValue("--wafer", *wafer);
                if (edge) one.setValue("--edge", *edge);
                if (scribe) one.setValue("--scribe", *scribe);
                each.push_back(one);
            }
    return each;
}

} // namespace

void runSweep(const std::vector<std::string>& argv)
{
    const ParsedArgs args = parseArgs(
        argv,
        inputOptions() + std::vector<OptionSpec>{{"--area"}, {"--ratio"}, {"--chips"}, {"--step"}, {"--jobs"}} +
            planningOptions() + fieldOptions(true) + outputOptions(),
        "sweep");
    // The field options are accepted by the parser and refused here, which gives a message with
    // the reason in place of "unknown option".
    for (const OptionSpec& field : fieldOptions(true))
        if (args.has(field.name))
            throw EUsage(field.name + " goes with count, optimize, dies and map: sweep's rows count no shots");
    const OutputStyle style = readOutputStyle(args, Format::Csv);
    const int jobs = readJobs(args);
    SweepTable table;
    std::vector<Layout> layouts;
    std::vector<std::string> ratios;
    constexpr size_t kMaxRows = 1000000;
    for (const ParsedArgs& wafer : sweepWafers(args, table)) {
        // Read once for each wafer, edge loss and lane; the loop below changes nothing but the
        // chip size.
        const Inputs base = inputsUnsearched(wafer);
        // The limits depend on the wafer, so the sizes are worked out anew for each one. A ratio
        // that fits 300 mm may be refused on a smaller wafer.
        for (const SweepChip& chip : sweepChips(wafer, base.waferUm)) {
            Inputs inputs = base;
            inputs.chipXUm = chip.x;
            inputs.chipYUm = chip.y;
            layouts.push_back(checkedLayout(inputs, kUsesSteps));
            // Kept parallel to layouts: entry k of both belongs to the same row.
            ratios.push_back(chip.ratio);
            // Tested while the list grows, so an oversized sweep stops at row 1000001 and not
            // after using up memory. The search has not started by then.
            if (layouts.size() > kMaxRows) throw EUsage("sweep: more than " + std::to_string(kMaxRows) + " rows");
        }
    }
    // True when a row has a flat whose keep-out differs from the first row's. With the same flat
    // throughout it stays false.
    table.flats = std::any_of(layouts.begin(), layouts.end(), [&](const Layout& l) {
        return l.keepout == Keepout::Flat && l.keepoutUm != layouts.front().keepoutUm;
    });
    // One set of columns for all rows: the planning ones if any row has them.
    const auto planning = std::find_if(layouts.begin(), layouts.end(), planningColumns);
    // The first layout with planning columns stands for the whole table, otherwise the first row
    // does. Rows without such values still get the same columns.
    table.columns = planning == layouts.end() ? layouts.front() : *planning;
    OutputFile out(args.value("--output"), args.has("--append"));
    ResultStream stream(out, style, true, sweepHead(table));
    std::optional<OptimizeReport> best;
    // Rows are written as their reports come in, not after the whole search. The index k finds the
    // ratio, which the layout given to the search does not carry.
    search(layouts, jobs, "sweep", [&](size_t k, OptimizeReport row) {
        row.ratio = ratios[k];
        stream.add(sweepItem(row, table));
        // Strictly greater, so among equal counts the report that arrived first stays. Taken after
        // the ratio is set, as the summary uses this copy.
        if (!best || row.best > best->best) best = row;
    });
    // A closing line is for readers; the other formats hold nothing but rows.
    if (style.format == Format::Text && best) stream.add(sweepSummary(*best));
    stream.finish();
}

namespace {

// The first source that applies decides: --format, then --gif, then PNG for standard output, then
// the ending of the file name. So "--format svg" wins over a name ending in ".png".
MapFormat mapFormat(const ParsedArgs& args, const std::string& file)
{
    std::string type;
    const char* from = "--format";
    if (const auto given = args.value("--format")) {
        type = *given;
    } else if (args.has("--gif")) {
        type = "gif";
    } else if (file == "-") {
        type = "png";
    } else {
        from = "--out";
        const size_t dot = file.rfind('.');
        // A dot counts when no slash follows it. "maps.d/wafer" has no ending, so the type stays
        // empty and is refused below.
        if (dot != std::string::npos && file.find('/', dot) == std::string::npos) type = file.substr(dot + 1);
        // The ending is matched in any case, so "MAP.PNG" works, while a --format value is
        // compared as typed. The unsigned char parameter keeps tolower within its defined range
        // for bytes above 127.
        std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    }
    if (type == "png") return MapFormat::Png;
    if (type == "svg") return MapFormat::Svg;
    if (type == "gif") return MapFormat::Gif;
    // Names the option the type was taken from. --gif and standard output always set a known type,
    // so they do not get here.
    if (std::string(from) == "--format") throw EUsage("--format: " + inQuotes(type) + " is not png, svg or gif");
    throw EUsage("--out: " + inQuotes(file) + " does not end in .png, .svg or .gif (or give --format)");
}

} // namespace

void runMap(const std::vector<std::string>& argv)
{
    const ParsedArgs args =
        parseArgs(argv,
                  inputOptions() + std::vector<OptionSpec>{{"--chip"},   {"--offset"}, {"--out"},
                                                           {"--gif"},    {"--format"}, {"--size"},
                                                           {"--caption", false}, {"--window-picture", false}} +
                      planningOptions() + fieldOptions(),
                  "map");
    const auto out = args.value("--out"), gif = args.value("--gif");
    if (out && gif) throw EUsage("--out and --gif exclude each other");
    if (!out && !gif) throw EUsage("map needs --out FILE (see vantle-cli map --help)");
    const std::string file = out ? *out : *gif;
    if (file.empty())
        throw EUsage(std::string(out ? "--out" : "--gif") + " needs a file name (\"-\" for standard output)");
    // Settled before the layout is built, so a wrong ending is reported without further work.
    const MapFormat format = mapFormat(args, file);
    const bool window = args.has("--window-picture");
    if (window && format == MapFormat::Svg) throw EUsage("--window-picture is the window's bitmap: PNG or GIF, not SVG");
    if (window && args.has("--field")) throw EUsage("--window-picture is the window's plot, which has no fields: leave out --field");
    Layout layout = checkedLayout(inputsUnsearched(args), kUsesOffsets);
    readField(args, layout);
    // The default depends on the layout, so the size comes after it. It passes the same range
    // check as a given size, and its origin lets the message say that it was the default.
    Tracked size{window ? defaultWindowPictureSize(layout) : defaultMapSize(layout), {"--size", "", " (the default)"}};
    if (const auto text = args.value("--size")) size = {parseWhole(*text, "--size"), {"--size", "", ""}};
    checkRange(size, kMinimumMapSize, kMaximumMapSize, "pixels");
    // Stays empty when no caption was asked for, and is passed on in both branches.
    const std::string caption = args.has("--caption") ? mapCaption(layout) : "";

    // Map takes no --append, so this is fixed to false.
    OutputFile target(file, false);
    if (window) {
        const QImage picture = withTextBand(drawWindowPicture(layout, planning::countedCells(layout), size.value),
                                            layoutTextBand(size.value, {}, caption));
        // PNG and GIF are the two formats left here, as SVG was refused above.
        target.write(format == MapFormat::Png ? pngBytes(picture) : gifBytes(picture));
    } else {
        target.write(mapFileBytes(layout, format, size.value, caption));
    }
    // Comes last, so an exception while drawing or encoding leaves without a commit.
    target.commit();
}

} // namespace vantle::cli

/*
 * Builds the option tables that commands join with operator+, then reads parsed arguments into an
 * output style and a thread count. The tables only describe the options; which of them go together
 * is decided in readOutputStyle, which throws EUsage for a combination that cannot work.
 */
#include "cli/commonoptions.h"

#include "cli/inputs.h"
#include "cli/numbers.h"
#include "planning/parallelsearch.h"
#include "cli/usageerror.h"

namespace vantle::cli {

using namespace planning;

std::vector<OptionSpec> inputOptions()
{
    // The first flag says whether the option takes a value, the second that the value may be left
    // out, as in --settings [FILE].
    return {{"--settings", true, true}, {"--wafer"}, {"--item"}, {"--edge"}, {"--yield"}};
}

std::vector<OptionSpec> planningOptions()
{
    return {{"--scribe"},      {"--align"},   {"--flat"},       {"--secondary-flat"}, {"--notch-keepout"},
            {"--notch", true, true}, {"--notch-zone"}, {"--defect-density"}, {"--yield-model"}, {"--cluster"},
            {"--wafer-cost"}};
}

std::vector<OptionSpec> outputOptions()
{
    return {{"--text", false},   {"--json", false}, {"--json-lines", false}, {"--csv", false},
            {"--header", false}, {"--crlf", false}, {"--output"},            {"--append", false}};
}

std::vector<OptionSpec> operator+(std::vector<OptionSpec> a, const std::vector<OptionSpec>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

OutputStyle readOutputStyle(const ParsedArgs& args, Format byDefault)
{
    const std::pair<const char*, Format> formats[] = {{"--text", Format::Text},
                                                      {"--json", Format::Json},
                                                      {"--json-lines", Format::JsonLines},
                                                      {"--csv", Format::Csv}};
    OutputStyle style{byDefault, args.has("--header"), args.has("--crlf")};
    const char* chosen = nullptr;
    // Goes through all four formats instead of stopping at the first match, so that --json with
    // --csv is refused.
    for (const auto& [option, format] : formats) {
        if (!args.has(option)) continue;
        if (chosen) throw EUsage(std::string(chosen) + " and " + option + " exclude each other");
        chosen = option;
        style.format = format;
    }
    // Tests the final format, so a command that defaults to CSV takes --header without --csv.
    if (style.header && style.format != Format::Csv) throw EUsage("--header goes with CSV output only");
    if (style.crlf && style.format != Format::Csv) throw EUsage("--crlf goes with CSV output only");
    if (args.has("--append") && !args.has("--output")) throw EUsage("--append needs --output FILE");
    // Without --output the optional is empty and differs from "", so only a name given as empty is
    // refused.
    if (args.value("--output") == "") throw EUsage("--output needs a file name (\"-\" for standard output)");
    if (args.has("--append") && style.format == Format::Json)
        throw EUsage("--append cannot add to one JSON document; use --json-lines");
    return style;
}

int readJobs(const ParsedArgs& args)
{
    const auto text = args.value("--jobs");
    // The default is returned without the range check below.
    if (!text) return defaultJobs();
    const Tracked jobs{parseWhole(*text, "--jobs"), {"--jobs", "", ""}};
    checkRange(jobs, 1, 1024, "threads");
    return jobs.value;
}

} // namespace vantle::cli

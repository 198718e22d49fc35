/*
 * Reads the exposure field options into a layout. The pitch must already be in the layout, because
 * the finished field is checked against it at the end. A search goes through readSearchedField,
 * which refuses a fixed field offset and leaves the rest to readField.
 */
#include "cli/fieldoptions.h"

#include "cli/echo.h"
#include "cli/lengths.h"
#include "cli/numbers.h"
#include "cli/usageerror.h"
#include "planning/fields.h"
#include "planning/layoutinputs.h"

namespace vantle::cli {

using namespace planning;

namespace {

// Needs exactly one separator: "3x4" gives 3 and 4, while "3" and "3x4x5" throw with the expected
// form in the message.
std::pair<int32_t, int32_t> wholePair(const std::string& text, const char* separators, const std::string& option,
                                      const char* form)
{
    const auto at = text.find_first_of(separators);
    if (at == std::string::npos || text.find_first_of(separators, at + 1) != std::string::npos)
        throw EUsage(option + ": " + inQuotes(text) + " is not " + form);
    return {parseWhole(std::string_view(text).substr(0, at), option), parseWhole(std::string_view(text).substr(at + 1), option)};
}

} // namespace

std::vector<OptionSpec> fieldOptions(bool counts)
{
    std::vector<OptionSpec> options{{"--field"}, {"--field-offset"}, {"--max-field"}};
    if (counts) options.push_back({"--full-shots-only", false});
    return options;
}

void readField(const ParsedArgs& args, Layout& layout)
{
    const auto text = args.value("--field");
    // Without --field the layout is left as it was, but options that only refine a field are
    // refused rather than ignored.
    if (!text) {
        for (const char* option : {"--field-offset", "--max-field", "--full-shots-only"})
            if (args.has(option)) throw EUsage(std::string(option) + " needs --field CxR");
        return;
    }
    ExposureField f;
    std::tie(f.columns, f.rows) = wholePair(*text, "xX", "--field", "CxR");
    if (const auto offset = args.value("--field-offset"))
        std::tie(f.offsetColumns, f.offsetRows) = wholePair(*offset, ",", "--field-offset", "I,J");
    f.fullShotsOnly = args.has("--full-shots-only");
    std::pair<int64_t, int64_t> largest{kLargestFieldXUm, kLargestFieldYUm};
    if (const auto max = args.value("--max-field")) {
        largest = parseLengthPair(*max, "--max-field", LengthUnit::Millimetre);
        if (largest.first <= 0 || largest.second <= 0)
            throw EUsage("--max-field: " + inQuotes(*max) + " is not a size above 0");
    }
    // Stored first, since checkField reads the field and the pitch from the same layout.
    layout.field = f;
    checkField(layout, largest.first, largest.second);
}

void readSearchedField(const ParsedArgs& args, Layout& layout)
{
    // Without --field this test passes, and readField reports the missing --field instead.
    if (args.has("--field-offset") && args.has("--field"))
        throw EUsage("--field-offset goes with a fixed grid offset: the search chooses the field offset");
    readField(args, layout);
}

} // namespace vantle::cli

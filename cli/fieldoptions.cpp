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

std::pair<int32_t, int32_t> wholePair(const std::string& text, const char* separators, const std::string& option,
                                      const char* form)
{
    const auto at = text.find_first_of(separators);
    if (at == std::string::npos) throw EUsage(option + ": " + inQuotes(text) + " is not " + form);
    return {parseWhole(std::string_view(text).substr(0, at), option), parseWhole(std::string_view(text).substr(at + 1), option)};
}

std::string sizeText(int64_t xUm, int64_t yUm) { return millimetreText(xUm) + " x " + millimetreText(yUm) + " mm"; }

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
    if (!text) {
        for (const char* option : {"--field-offset", "--max-field", "--full-shots-only"})
            if (args.has(option)) throw EUsage(std::string(option) + " needs --field CxR");
        return;
    }
    ExposureField f;
    std::tie(f.columns, f.rows) = wholePair(*text, "xX", "--field", "CxR");
    checkRange(Origin{"--field", "C ", ""}, f.columns, 1, 10000, "dies");
    checkRange(Origin{"--field", "R ", ""}, f.rows, 1, 10000, "dies");
    if (const auto offset = args.value("--field-offset")) {
        std::tie(f.offsetColumns, f.offsetRows) = wholePair(*offset, ",", "--field-offset", "I,J");
        checkRange(Origin{"--field-offset", "I ", ""}, f.offsetColumns, 0, f.columns - 1, "dies");
        checkRange(Origin{"--field-offset", "J ", ""}, f.offsetRows, 0, f.rows - 1, "dies");
    }
    f.fullShotsOnly = args.has("--full-shots-only");
    std::pair<int64_t, int64_t> largest{26000, 33000};
    if (const auto max = args.value("--max-field")) {
        largest = parseLengthPair(*max, "--max-field", LengthUnit::Millimetre);
        if (largest.first <= 0 || largest.second <= 0)
            throw EUsage("--max-field: " + inQuotes(*max) + " is not a size above 0");
    }
    layout.field = f;
    const int64_t width = fieldWidthUm(layout), height = fieldHeightUm(layout);
    if (width > largest.first || height > largest.second)
        throw EInvalidInput("--field: a field of " + std::to_string(f.columns) + " x " + std::to_string(f.rows) + " dies, " +
                            sizeText(width, height) + ", is larger than the largest field, " +
                            sizeText(largest.first, largest.second));
}

void readSearchedField(const ParsedArgs& args, Layout& layout)
{
    if (args.has("--field-offset") && args.has("--field"))
        throw EUsage("--field-offset goes with a fixed grid offset: the search chooses the field offset");
    readField(args, layout);
}

} // namespace vantle::cli

/*
 * Looks a wafer diameter up in a small table of flat lengths, both in micrometres, and turns a
 * failed lookup into an error worded for the --flat option. Diameters match exactly: 100000 gives
 * 32500, 100001 gives nothing.
 */
#include "planning/standardflats.h"

#include <utility>

#include "planning/layoutinputs.h"
#include "planning/lengthtext.h"

namespace vantle::planning {

std::optional<int32_t> standardFlatUm(int32_t waferUm)
{
    constexpr std::pair<int32_t, int32_t> kFlats[] = {
        {50800, 15880}, {76200, 22220}, {100000, 32500}, {125000, 42500}, {150000, 57500}};
    for (const auto& [wafer, flat] : kFlats)
        if (wafer == waferUm) return flat;
    return std::nullopt;
}

bool notchedWafer(int32_t waferUm) { return waferUm == 200000 || waferUm == 300000; }

int32_t semiFlatUm(int32_t waferUm)
{
    const std::string wafer = "a " + millimetreText(waferUm) + " mm wafer";
    // Tested before the table, so that 200000 gets the hint about --notch and not the general
    // message below.
    if (notchedWafer(waferUm)) throw EInvalidInput("--flat semi: " + wafer + " has a notch, not a flat (see --notch)");
    if (const auto flat = standardFlatUm(waferUm)) return *flat;
    throw EInvalidInput("--flat semi: " + wafer + " has no standard flat (50.8, 76.2, 100, 125 or 150 mm)");
}

} // namespace vantle::planning

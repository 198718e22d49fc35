#include "planning/standardflats.h"

#include <utility>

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

} // namespace vantle::planning

#pragma once
// The dies of a count as the die lists write them, one record a die:
// positions in millimetres from the wafer centre, x to the right, y up.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "planning/dielist.h"

namespace vantle::planning {

// Half micrometres as millimetres, exactly: "-12.500", "3.0005"; three
// decimals unless the half micrometre needs a fourth.
std::string millimetresOfHalves(int64_t halves);

// With a field, each die's field and its place in it follow.
std::vector<std::string> dieCsvHeader(bool fields = false);
std::string dieCsvRecord(const Die& die, const std::optional<ExposureField>& field = std::nullopt);
std::string dieJsonObject(const Die& die, const std::optional<ExposureField>& field = std::nullopt);

// Every die of the layout: the header line and the records, LF-ended; one JSON array.
std::string dieListCsv(const Layout& layout);
std::string dieListJson(const Layout& layout);

} // namespace vantle::planning

#pragma once
#include <cstdint>
#include <string>

namespace vantle::planning {

// Micrometres as millimetres, without trailing zeros: "2.5", "3", "0.001".
std::string millimetreText(int64_t um);

} // namespace vantle::planning

#pragma once
// A value of the user's as a message shows it: control characters escaped,
// a long value shortened, so that one message stays one readable line.
#include <string>
#include <string_view>

namespace vantle::cli {

std::string echoed(std::string_view value);
// echoed() in double quotes.
std::string inQuotes(std::string_view value);

} // namespace vantle::cli

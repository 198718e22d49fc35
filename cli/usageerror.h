#pragma once
// A fault in what the user asked for (an option, a value, a combination of
// them). Its message names the option; the program ends with status 2.
#include "platform/errors.h"

namespace vantle::cli {

inline constexpr int kExitFailure = 1;  // the work itself failed (a file, the arithmetic)
inline constexpr int kExitUsage = 2;

struct EUsage : Exception {
    using Exception::Exception;
};

} // namespace vantle::cli

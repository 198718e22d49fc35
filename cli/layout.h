#pragma once
// The command line is a front end over the planning library: its names are
// the command line's own.
#include "planning/layout.h"

namespace vantle::cli {
using namespace vantle::planning;
} // namespace vantle::cli

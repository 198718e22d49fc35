#pragma once
// --field, --field-offset, --max-field and --full-shots-only: the exposure
// field of a layout.
#include <vector>

#include "cli/args.h"
#include "planning/layout.h"

namespace vantle::cli {

// With `counts`, --full-shots-only too.
std::vector<OptionSpec> fieldOptions(bool counts = false);

// The field the options give, checked against the layout's pitch; none without --field.
void readField(const ParsedArgs& args, planning::Layout& layout);
// The same for a search, which chooses the field offset itself.
void readSearchedField(const ParsedArgs& args, planning::Layout& layout);

} // namespace vantle::cli

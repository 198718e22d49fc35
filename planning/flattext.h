#pragma once
// A flat as the outputs name it: its length, and its side once a flat lies
// elsewhere than at the bottom, so that a plain bottom flat reads as it always has.
#include <string>

#include "planning/layout.h"

namespace vantle::planning {

// Flats off the bottom or two of them: their angles are shown, and have CSV columns.
bool sidedFlats(const Layout& layout);
// "57.5 mm", with " at 90" where the angles are shown.
std::string flatText(const Layout& layout, const Flat& flat);
// The flats, notch keep-out and notch as a caption's clauses, each after ", ";
// empty without them.
std::string outlineClauses(const Layout& layout);

} // namespace vantle::planning

#pragma once
// The dies of a count one by one, where they lie on the wafer: for a prober's
// die list, a reticle plan or a vector map.
#include <cstdint>
#include <functional>

#include "planning/layout.h"

namespace vantle::planning {

// Lengths in half micrometres from the wafer centre, x to the right, y up,
// so that every edge and centre is exact.
struct Die {
    int32_t column = 0, row = 0;  // the chip map's indices, from 1 (0 for a die left of or below it)
    bool whole = true;            // else partial: on the usable wafer only in part
    int64_t left = 0, bottom = 0, right = 0, top = 0;
    int64_t centreX() const { return (left + right) / 2; }
    int64_t centreY() const { return (bottom + top) / 2; }
};

// Dies of one column, rows first..last, all whole or all partial, that touch
// (no scribe lane between the rows): the dies at both ends.
struct DieRun {
    Die first, last;
};

// Every die of the planning count (which, without scribe lanes and keep-out,
// is the window's count): the whole dies, exactly the cells count counts,
// and the partial dies (cells that reach the usable wafer without a whole
// die), column by column and upwards within a column; up to 25 million
// dies, so one at a time.
void forEachDie(const Layout& layout, const std::function<void(const Die&)>& visit);
void forEachRun(const Layout& layout, const std::function<void(const DieRun&)>& visit);

} // namespace vantle::planning

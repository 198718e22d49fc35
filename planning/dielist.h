#pragma once
// The dies of a count one by one, where they lie on the wafer: for a prober's
// die list, a reticle plan or a vector map.
#include <cstdint>
#include <functional>
#include <vector>

#include "planning/layout.h"

namespace vantle::planning {

// Lengths in half micrometres from the wafer centre, x to the right, y up,
// so that every edge and centre is exact.
struct Die {
    int32_t column = 0, row = 0;  // the chip map's indices, from 1 (0 for a die left of or below it)
    bool whole = true;            // else partial: on the usable wafer only in part
    bool excluded = false;        // not whole for a keep-out alone: whole on the wafer without it
    int64_t left = 0, bottom = 0, right = 0, top = 0;
    int64_t centreX() const { return (left + right) / 2; }
    int64_t centreY() const { return (bottom + top) / 2; }
};

// A die sits centred in its pitch cell (die and scribe lane); the grid of
// cells starts at the corner of the usable circle's bounding square plus the
// offset, and the circle's centre, the wafer's, lies one usable radius further in.
class DiePlaces {
public:
    explicit DiePlaces(const Layout& layout);
    Die at(int32_t column, int32_t row) const;

private:
    int64_t radius_, pitchX_, pitchY_, dieX_, dieY_, startX_, startY_;  // half micrometres
};

// The planning count's cells of a layout, kWholeDie, kPartialDie or 0:
// cells 0..cols+1 by 0..rows+1, as the partial dies reach one cell beyond the
// window's grid. None for a grid larger than the chip map.
struct DieCells {
    int32_t cols = 0, rows = 0;
    std::vector<uint8_t> kinds;
    size_t stride() const { return size_t(rows) + 2; }
    const uint8_t* column(int32_t k) const { return kinds.data() + size_t(k) * stride(); }
};

DieCells countedCells(const Layout& layout);

// The counted cells, and kExcludedDie where a die is whole only without the
// layout's flat, notch keep-out or notch.
inline constexpr uint8_t kExcludedDie = 3;
DieCells statusCells(const Layout& layout);

// Dies of one column, rows first..last, all whole or all partial, that touch
// (no scribe lane between the rows): the dies at both ends.
struct DieRun {
    Die first, last;
};

// Every die of the planning count (which, without scribe lanes and keep-out,
// is the window's count): the whole dies, exactly the cells count counts,
// and the partial dies (cells that reach the usable wafer without a whole
// die), column by column and upwards within a column; up to 25 million
// dies, so one at a time. With `excluded` the dies a keep-out excludes as well.
void forEachDie(const Layout& layout, const std::function<void(const Die&)>& visit, bool excluded = false);
void forEachRun(const Layout& layout, const std::function<void(const DieRun&)>& visit, bool excluded = false);

} // namespace vantle::planning

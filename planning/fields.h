#pragma once
// The exposure fields over a layout's die grid. A die at column c, row r
// (from 1) lies in field ((c - 1 + I) div C, (r - 1 + J) div R), numbered
// from 1 like the columns and rows (0 for the field left of or below the
// first), I, J the field offset. A field is always C x R cells, some of
// which may lie outside the die grid: such cells hold no whole die.
#include <cstdint>
#include <vector>

#include "planning/dielist.h"
#include "planning/layout.h"

namespace vantle::planning {

struct ShotCounts {
    int32_t shots = 0;            // fields holding at least one whole die
    int32_t fullShots = 0;        // all C x R dies whole
    int32_t partialShots = 0;
    int32_t diesInFullShots = 0;
    int32_t coverageShots = 0;    // fields that reach the usable circle at all
};

// Without a field in the layout, every die is its own field.
ShotCounts shotCounts(const Layout& layout);

// A field that reaches the usable circle, in half micrometres from the wafer
// centre as the die list's dies; its shot full, partial or none (no whole die).
enum class ShotKind { None, Partial, Full };
struct FieldBox {
    int64_t left = 0, bottom = 0, right = 0, top = 0;
    ShotKind shot = ShotKind::None;
};

// Every field that reaches the usable circle, column by column and upwards.
std::vector<FieldBox> fieldBoxes(const Layout& layout);

struct FieldPlace {
    int32_t fieldColumn = 0, fieldRow = 0;      // from 1
    int32_t inFieldColumn = 0, inFieldRow = 0;  // from 1
};

FieldPlace fieldPlace(const ExposureField& field, int32_t column, int32_t row);

// The counted cells (countedCells), and with fullShotsOnly the whole dies of
// partial shots marked partial: a process that exposes no partial field
// leaves them unusable.
DieCells fullShotCells(const Layout& layout);

// The field's size in micrometres.
int64_t fieldWidthUm(const Layout& layout);
int64_t fieldHeightUm(const Layout& layout);

} // namespace vantle::planning

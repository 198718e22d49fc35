#pragma once
// The count for production planning: dies with a scribe lane around them,
// keep-out lines for flats or a notch, and the dies at the rim that are not
// whole. With no scribe and no line it counts what the window's count counts.
//
// The grid is of pitch cells (die + scribe) laid from the usable square's
// corner plus the offset, as the window lays its chip cells; the die sits
// centred in its cell. Along one axis, with t = pitch x (k - 1):
//   cell k: offset + t  ..  offset + (t + pitch)
//   die k:  offset + (t + inset)  ..  offset + ((t + inset) + die)
// A die is whole when its four corners pass the window's corner test against
// the usable radius, in the window's numeric model, and it lies on or inside
// every usable line. The rest is decided exactly, on the outline in half
// micrometres (ExactOutline): a die is partial when its cell shares area with
// the usable region (the usable disc inside the usable lines) and it is not
// whole; it crosses the edge when its cell shares area both with the wafer
// (its disc inside the wafer's lines) and with what lies outside it. A cell
// that only touches a line or a circle shares no area with it.
#include <cstdint>

#include "engine/count.h"
#include "engine/waferoutline.h"
#include "engine/withinradius.h"
#include "platform/numeric.h"

namespace vantle {

struct DieCountInput {
    int32_t dieXUm = 0, dieYUm = 0;
    int32_t scribeXUm = 0, scribeYUm = 0;
    int32_t offsetXUm = 0, offsetYUm = 0;  // of the pitch grid
    WaferOutline wafer;
};

struct DieAxis {
    Real48 pitch, inset, die, offset;
};

// Columns and rows as the window reckons them, with the pitch in place of the
// chip size; the map holds cells 0..cols+1 and 0..rows+1, the cells the plot shows.
struct DieGrid {
    DieAxis x, y;
    int32_t cols = 0, rows = 0;
    bool fitsChipMap() const { return cols <= kChipMapSize && rows <= kChipMapSize; }
};

DieGrid makeDieGrid(const DieCountInput& input);

struct DieCounts {
    int32_t whole = 0;
    int32_t partial = 0;
    int32_t edge = 0;  // cells across the wafer's physical edge
    friend bool operator==(const DieCounts&, const DieCounts&) = default;
};

inline constexpr uint8_t kWholeDie = 1;
inline constexpr uint8_t kPartialDie = 2;

// WholeOnly leaves partial and edge at 0 and the map without partial dies,
// for searches that compare whole counts alone.
enum class DieTally { All, WholeOnly };

// How far die k's farther edge along the axis lies from `centre`, formed as
// the corner test forms it.
Extended dieReach(const DieAxis& axis, int32_t k, Extended centre);

// Whether die (k, j) passes the corner test against the usable radius, as
// countDies decides it.
bool cornersWithin(const DieGrid& grid, const WithinRadius& usable, int32_t k, int32_t j);

// Cell (k, j) of the map, k in 0..cols+1 and j in 0..rows+1, at
// block.column(k + 1)[j]: kWholeDie, kPartialDie or 0. Every cell of that
// range is written. A grid larger than the chip map counts nothing and
// leaves the block alone. Needs die sizes above 0, scribes of 0 or more and
// offsets from 0 to the pitch. A notch is applied as engine/notchcount.h says.
DieCounts countDies(const DieCountInput& input, const MapBlock* block = nullptr, DieTally tally = DieTally::All);

} // namespace vantle

#pragma once
// What a map of one scale for X and Y shows and where, shared by the picture
// and the vector drawing so that both draw the same: the frame, the pitch
// grid, the usable circle with its keep-out lines and the wafer with its flats.
// Lengths in half micrometres from the wafer centre, x to the right, y up.
#include <cstdint>
#include <optional>
#include <vector>

#include "planning/dielist.h"
#include "planning/layout.h"
#include "planning/fields.h"
#include "plotdraw/mapframe.h"
#include "plotdraw/mapnotch.h"

namespace vantle {

// A chord of a circle about the centre on the line of one side: `at` from
// the centre towards that side, from `from` to `to` along the line (x at the
// top and bottom, y at the left and right), ending where the circle or the
// line of a side beside it cuts it.
struct Chord {
    Side side = Side::Bottom;
    int64_t at = 0, from = 0, to = 0;
    // The line's x at the left and right, its y at the top and bottom.
    int64_t across() const { return side == Side::Bottom || side == Side::Left ? -at : at; }
};
using Chords = BySide<Chord>;

struct MapScene {
    explicit MapScene(const MapFrame& f) : frame(f) {}

    MapFrame frame;
    bool gridLines = false;  // where every cell spans kSmallestGridCell pixels
    int64_t usableRadius = 0, waferRadius = 0;
    Chords keepouts;  // across the usable circle
    Chords flats;     // the wafer's, in place of its rim beyond them
    std::optional<NotchMark> notch;  // a V cut from the rim
    // The pitch grid's edges that fall in the picture, in x and in y; none
    // without grid lines.
    std::vector<int64_t> edgesX, edgesY;
    // The cell and die of a die along each axis.
    CellEdges columnEdges(const planning::Die& d) const { return {d.left - laneX, d.left, d.right, d.right + laneX}; }
    CellEdges rowEdges(const planning::Die& d) const { return {d.bottom - laneY, d.bottom, d.top, d.top + laneY}; }
    int64_t laneX = 0, laneY = 0;  // half the scribe lane, each side of a die
    std::vector<planning::FieldBox> fields;  // with an exposure field: those that reach the usable circle
};

MapScene mapScene(const planning::Layout& layout, int32_t size);

} // namespace vantle

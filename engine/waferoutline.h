#pragma once
// The wafer as production planning sees it: the physical disc, the usable
// disc inside the edge exclusion, and keep-out lines for flats or a notch.
// Lengths are millimetres; the usable disc is the window's effective wafer
// whenever the edge exclusion is a whole number of millimetres.
#include <array>
#include <cstdint>
#include <optional>

#include "engine/keepoutline.h"
#include "engine/notch.h"
#include "platform/numeric.h"

namespace vantle {

enum class Keepout { None, Flat, Notch };

// A flat's chord and the side it cuts.
struct Flat {
    int32_t lengthUm = 0;
    Side side = Side::Bottom;
    friend bool operator==(const Flat&, const Flat&) = default;
};

// The same outline in half micrometres from the wafer centre, y up: from
// inputs in whole micrometres every die edge, cell edge and contact is a
// whole number of them, so a touch can be told from an overlap exactly.
struct ExactOutline {
    int64_t usableRadius = 0;
    int64_t waferRadius = 0;
    SideLines usableLines, waferLines;
};

// How far from the centre towards each side the region ends; none where only the rim bounds it.
using SideDistances = BySide<Real48>;

struct WaferOutline {
    Real48 usableSize;    // diameter inside the edge exclusion
    Real48 usableRadius;
    Real48 waferRadius;   // the physical rim
    SideDistances usableLines, waferLines;
    ExactOutline exact;
    // Never with a flat; its keep-out line, if any, lies at its own side.
    std::optional<Notch> notch = std::nullopt;
};

// flatOrDepthUm: the primary flat's chord length at `side`, or the notch
// keep-out's depth from the rim at `side`; a secondary flat only beside a
// primary one. The edge exclusion applies along a flat as along the rim; a
// notch's keep-out is measured from the physical rim.
WaferOutline waferOutline(int32_t waferUm, int32_t edgeUm, Keepout keepout = Keepout::None,
                          int32_t flatOrDepthUm = 0, Side side = Side::Bottom,
                          std::optional<Flat> secondaryFlat = std::nullopt);

// The window's wafer: its edge loss in whole millimetres, any that twice fits
// 32 bits (a larger one is a range error), as the window may hold while a
// value is typed; for edge losses waferOutline takes, the same outline.
WaferOutline windowWaferOutline(int32_t waferUm, int32_t edgelossMm);

} // namespace vantle

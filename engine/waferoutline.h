#pragma once
// The wafer as production planning sees it: the physical disc, the usable
// disc inside the edge exclusion, and a keep-out line below the centre for a
// flat or a notch. Lengths are millimetres; the usable disc is the window's
// effective wafer whenever the edge exclusion is a whole number of millimetres.
#include <cstdint>
#include <optional>

#include "engine/keepoutline.h"
#include "engine/notch.h"
#include "platform/numeric.h"

namespace vantle {

enum class Keepout { None, Flat, Notch };

// The same outline in half micrometres from the wafer centre, y up: from
// inputs in whole micrometres every die edge, cell edge and contact is a
// whole number of them, so a touch can be told from an overlap exactly.
struct ExactOutline {
    int64_t usableRadius = 0;
    int64_t waferRadius = 0;
    std::optional<KeepoutLine> usableLine, waferLine;
};

struct WaferOutline {
    Real48 usableSize;    // diameter inside the edge exclusion
    Real48 usableRadius;
    Real48 waferRadius;   // the physical rim
    // How far below the centre the usable region and the wafer itself end
    // (-Y); none when only the rim bounds them.
    std::optional<Real48> usableLine, waferLine;
    ExactOutline exact;
    // Never with a flat; with a keep-out line only at the bottom.
    std::optional<Notch> notch = std::nullopt;
};

// flatOrDepthUm: the flat's chord length, or the notch keep-out's depth from
// the bottom of the rim. The edge exclusion applies along a flat as along the
// rim; a notch's keep-out is measured from the physical rim.
WaferOutline waferOutline(int32_t waferUm, int32_t edgeUm, Keepout keepout = Keepout::None,
                          int32_t flatOrDepthUm = 0);

// The window's wafer: its edge loss in whole millimetres, any that twice fits
// 32 bits (a larger one is a range error), as the window may hold while a
// value is typed; for edge losses waferOutline takes, the same outline.
WaferOutline windowWaferOutline(int32_t waferUm, int32_t edgelossMm);

} // namespace vantle

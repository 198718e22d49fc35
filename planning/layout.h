#pragma once
// The inputs of one count as one set of numbers: the window's, in the units
// the window holds them (but the edge loss to the micrometre), then those of
// production planning, whose defaults leave every number the window's.
#include <cstdint>
#include <optional>

#include "planning/dieyield.h"
#include "planning/exposurefield.h"
#include "engine/waferoutline.h"

namespace vantle::planning {

struct Layout {
    int32_t waferUm = 100000;
    int32_t edgeUm = 0;
    int32_t chipXUm = 1000;  // the die
    int32_t chipYUm = 1000;
    int32_t offsetXUm = 0;   // of the pitch grid
    int32_t offsetYUm = 0;
    int32_t stepXUm = 100;
    int32_t stepYUm = 100;
    int32_t yieldPercent = 100;

    int32_t scribeXUm = 0;
    int32_t scribeYUm = 0;
    Keepout keepout = Keepout::None;
    int32_t keepoutUm = 0;  // the flat's length or the notch keep-out's depth
    std::optional<Notch> notch = std::nullopt;  // the V in the rim, never with a flat
    Side flatSide = Side::Bottom;
    std::optional<Flat> secondaryFlat = std::nullopt;  // only beside a flat
    std::optional<DefectYield> defects = std::nullopt;
    std::optional<Extended> waferCost = std::nullopt;
    std::optional<ExposureField> field = std::nullopt;

    int32_t pitchXUm() const { return chipXUm + scribeXUm; }
    int32_t pitchYUm() const { return chipYUm + scribeYUm; }
    // No scribe lane and no keep-out line: the window's count and search apply.
    bool windowsGrid() const { return scribeXUm == 0 && scribeYUm == 0 && keepout == Keepout::None && !notch; }
    // The window's geometry as well: an edge loss the window can hold.
    bool windowsGeometry() const { return windowsGrid() && edgeUm % 1000 == 0; }
    // A notch keep-out line lies at the notch, at the bottom without one.
    Side keepoutSide() const { return keepout == Keepout::Notch ? (notch ? *sideAt(notch->angle) : Side::Bottom) : flatSide; }
    WaferOutline outline() const
    {
        WaferOutline w = waferOutline(waferUm, edgeUm, keepout, keepoutUm, keepoutSide(), secondaryFlat);
        w.notch = notch;
        return w;
    }
};

} // namespace vantle::planning

#pragma once
// Whether a die of the die list lies across the wafer's physical edge: its
// pitch cell shares area both with the wafer (its disc inside its flats,
// less a notch's V) and with what lies outside it, decided exactly as the
// count's dies across the edge.
#include <optional>

#include "engine/notchgeometry.h"
#include "engine/waferoutline.h"
#include "planning/dielist.h"

namespace vantle::planning {

// The outline is worked out once, for the many dies a map paints.
class EdgeCrossing {
public:
    explicit EdgeCrossing(const Layout& layout);
    bool operator()(const Die& die) const;

private:
    int32_t scribeXUm_ = 0, scribeYUm_ = 0;
    ExactOutline wafer_;
    std::optional<NotchShape> notch_;
};

bool acrossTheEdge(const Layout& layout, const Die& die);

} // namespace vantle::planning

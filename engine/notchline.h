#pragma once
// The whole dies a notch takes from the line search's counts, a line of
// candidates at a time: candidate i at the offsets (i x stepX, offsetY).
#include <cstdint>
#include <vector>

#include "engine/diecount.h"
#include "engine/notchgeometry.h"
#include "engine/withinradius.h"

namespace vantle {

class NotchLineLoss {
public:
    // The wafer has a notch.
    NotchLineLoss(int32_t dieXUm, int32_t dieYUm, int32_t scribeXUm, int32_t scribeYUm, const WaferOutline& wafer);
    // Takes the dies, whole without the notch, that the V or the zone takes
    // off counts[i]. Needs a step of 0 or more.
    void takeFrom(std::vector<int32_t>& counts, int32_t stepXUm, int32_t offsetYUm) const;

private:
    DieCountInput in_;  // at offset 0
    DieGrid grid_;
    NotchShape shape_;
    WithinRadius usable_;
};

} // namespace vantle

#pragma once
// A scanner's exposure field: a block of C x R pitch cells of the die grid,
// stepped across the wafer as one shot.
#include <cstdint>

namespace vantle::planning {

struct ExposureField {
    int32_t columns = 1, rows = 1;            // dies per field
    int32_t offsetColumns = 0, offsetRows = 0;  // of the field boundaries along the die grid, in dies
    bool fullShotsOnly = false;               // count only the dies of full shots
    bool operator==(const ExposureField&) const = default;
};

} // namespace vantle::planning

#pragma once
// The counts of one line of the offset raster at once: one X offset and every
// Y offset (j - 1) x stepY, j = 1..points, each equal to the count of that
// candidate on its own. Swapping X and Y in the input gives the lines along X.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/count.h"
#include "engine/withinradius.h"
#include "platform/numeric.h"

namespace vantle {

struct OffsetLineInput {
    int32_t chipSizeXUm = 0;
    int32_t chipSizeYUm = 0;
    int32_t stepYUm = 0;  // along the line
    int32_t points = 0;   // candidates on the line
    Extended effectiveWaferSize = 0;
    Extended effectiveWaferRadius = 0;
};

class OffsetLineCounter {
public:
    explicit OffsetLineCounter(const OffsetLineInput& input);
    // Entry j - 1 is the count at (offsetXUm, (j - 1) x stepY). Lines may
    // come in any order; the next X offset along is the cheapest.
    const std::vector<int32_t>& count(int32_t offsetXUm);
    // Whether count() has to count each candidate on its own, in full.
    bool countsEachCandidate() const;

private:
    // Whether the line has candidates and a grid with cells that may count.
    bool countsAnyCell() const;
    void countOneByOne(Extended ox);
    void addColumn(int32_t i, Extended ox);
    int changeSinceLastLine(int32_t i, double oxd, double pxd, double nearX, double rd, double nearZero) const;

    OffsetLineInput in_;
    ChipGrid grid_;
    WithinRadius within_;
    bool stepFunctions_ = false;
    std::vector<Extended> oy_;  // the stored Y offset of each candidate
    std::vector<double> oyD_;   // the same (a 48-bit real is exact in a double)
    std::vector<int32_t> counts_;
    std::vector<int32_t> changes_;  // what each candidate adds to the one before
    int32_t always_ = 0;            // cells whole at every candidate of the line
    std::optional<Extended> limit_;  // the corner test as one comparison of a sum of squares
    struct {
        double nearZero;       // a double this close to 0 does not decide a sign
        double passes, fails;  // a double sum of squares up to / from these decides the test
    } margins_{};
    // The last line's X offset and each column's run ends there (-1: none known).
    std::optional<Extended> lastOx_;
    double lastOxD_ = 0;
    int drift_ = 0;  // the sign of the move from the last line's X offset
    std::vector<int32_t> lastU1_, lastDn_;
};

} // namespace vantle

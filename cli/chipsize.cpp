/*
 * Narrows the ratio to 48 bits before computing the sizes; text that is no number throws.
 */
#include "cli/chipsize.h"

#include "platform/numeric.h"

namespace vantle::cli {

ChipSizes sweepChipSize(int32_t areaMm2, const std::string& ratioText)
{
    const Real48 ratio = parseRatioText(ratioText).value();
    return chipSizesFor(areaFromSquareMillimetres(areaMm2), ratio);
}

} // namespace vantle::cli

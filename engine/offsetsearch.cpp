#include "engine/offsetsearch.h"

#include "engine/count.h"
#include "platform/checked.h"

namespace vantle {

OffsetRaster offsetRaster(int32_t chipSizeXUm, int32_t chipSizeYUm, int32_t stepXUm, int32_t stepYUm)
{
    const auto size = [](int32_t chip, int32_t step) { return checkedAdd(truncInt(fdiv(chip, step)), 1); };
    return {size(chipSizeXUm, stepXUm), size(chipSizeYUm, stepYUm), stepXUm, stepYUm};
}

int32_t OffsetRaster::candidates() const { return checkedMul(nX, nY); }
int32_t OffsetRaster::offsetXUm(int32_t candidate) const { return checkedMul(candidate / nY, stepXUm); }
int32_t OffsetRaster::offsetYUm(int32_t candidate) const { return checkedMul(candidate % nY, stepYUm); }

OffsetSearchResult searchOffsets(const OffsetSearchInput& in, int32_t first, int32_t last)
{
    const OffsetRaster raster = offsetRaster(in.chipSizeXUm, in.chipSizeYUm, in.stepXUm, in.stepYUm);
    CountInput count{in.chipSizeXUm, in.chipSizeYUm, 0, 0, in.effectiveWaferSize, in.effectiveWaferRadius};
    OffsetSearchResult result{0, first};
    for (int32_t c = first; c < last; ++c) {
        count.offsetXUm = raster.offsetXUm(c);
        count.offsetYUm = raster.offsetYUm(c);
        const int32_t n = countWholeChips(count);
        if (result.best < n) result = {n, c};
    }
    return result;
}

OffsetSearchResult firstBestOf(const OffsetSearchResult& a, const OffsetSearchResult& b)
{
    if (a.best != b.best) return a.best > b.best ? a : b;
    return a.candidate <= b.candidate ? a : b;
}

OffsetSearchResult optimizeOffsetPure(const OffsetSearchInput& in)
{
    const OffsetRaster raster = offsetRaster(in.chipSizeXUm, in.chipSizeYUm, in.stepXUm, in.stepYUm);
    return searchOffsets(in, 0, raster.candidates());
}

} // namespace vantle

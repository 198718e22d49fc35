/*
 * Computes the limits, counts and texts that are derived from the wafer, chip and offset inputs.
 * The functions keep no state; those returning a text mostly format the result of a numeric
 * neighbour, so the number and its text cannot drift apart. Zero chip sizes or steps give an empty
 * result or false before a division can meet them.
 */
#include "calc/derivedvalues.h"

#include "engine/calcstate.h"
#include "engine/offsetsearch.h"
#include "engine/waferoutline.h"
#include "platform/checked.h"
#include "platform/numformat.h"

namespace vantle {

// Half the diameter, scaled to millimetres: 300000 um gives 150.
int32_t edgelossLimit(int32_t waferSizeUm) { return roundInt(waferSizeUm * kHalfMilli); }

bool gridFitsChipMap(Extended effectiveWaferSize, int32_t chipSizeX, int32_t chipSizeY)
{
    if (chipSizeX == 0 || chipSizeY == 0) return false;
    // The usable size comes in millimetres, the chip sizes in micrometres. The quotients stay
    // unrounded, so a grid of exactly kChipMapSize fits and a fraction more does not.
    const Extended microns = effectiveWaferSize * 1000;
    return !(microns / chipSizeX > kChipMapSize || microns / chipSizeY > kChipMapSize);
}

std::optional<std::string> optPointsText(int32_t chipSizeX, int32_t chipSizeY, int32_t stepX, int32_t stepY)
{
    if (stepX == 0 || stepY == 0) return std::nullopt;
    return intToStr(checkedSub(offsetRaster(chipSizeX, chipSizeY, stepX, stepY).candidates(), 1));
}

// Multiplied first and cut, not rounded: 1234 chips at 95 % are 117230 / 100 = 1172. The product
// is overflow-checked, which limits the count to 21474836 at 100 %.
int32_t yieldedCount(int32_t count, int32_t yield) { return truncInt(checkedMul(count, yield) * kCenti); }

std::string yieldedCountText(int32_t count, int32_t yield) { return intToStr(yieldedCount(count, yield)); }

std::string chipAreaText(Extended areaUm2, int width, int decimals)
{
    return formatFixed(areaUm2 * kMicro, width, decimals);
}

std::optional<Extended> chipRatio(int32_t chipSizeX, int32_t chipSizeY)
{
    if (chipSizeX == 0) return std::nullopt;
    return Extended(chipSizeY) / chipSizeX;
}

std::string usableSizeText(Real48 size) { return intToStr(roundInt(size)); }

int32_t usableArea(Real48 radius) { return roundInt((radius * radius) * kPi); }

std::string usableAreaText(Real48 radius) { return intToStr(usableArea(radius)); }

int64_t shownUsableSizeUm(const WaferOutline& wafer, int32_t edgelossUm)
{
    // A finer edge loss than the window knows: rounding to whole millimetres
    // would show a diameter the count does not use.
    if (edgelossUm % 1000 != 0) return std::max<int64_t>(0, wafer.exact.usableRadius);
    // Rounded to millimetres first and scaled back after, so the value ends in three zeros.
    return int64_t(roundInt(wafer.usableSize)) * 1000;
}

std::optional<int32_t> centreOffset(int32_t waferSizeUm, int64_t edgelossUm, int32_t chipSize, int32_t offset)
{
    if (chipSize == 0) return std::nullopt;
    // In half micrometres, exactly: the centre lies at the usable diameter.
    const int64_t period = 2 * int64_t(chipSize);
    // The second remainder lifts a negative one, from an offset beyond the centre, into 0 up to
    // the period. Wafer 300000, edge loss 3000, chip 4000, offset 1000: 292000 % 8000 = 4000 half
    // micrometres, so 2000 um.
    const int64_t past = ((int64_t(waferSizeUm) - 2 * edgelossUm - 2 * int64_t(offset)) % period + period) % period;
    // 5 halves (2.5) become 2 and 7 halves (3.5) become 4.
    const int64_t halfUp = past / 2 + (past % 2 == 1 && (past / 2) % 2 == 1);  // halves to even
    // Rounding up can reach the pitch itself: on a pitch of 10, 19 halves become 10, which is the
    // next grid line and so 0.
    return int32_t(halfUp % chipSize);
}

std::string centreOffsetText(int32_t waferSizeUm, int64_t edgelossUm, int32_t chipSizeX, int32_t chipSizeY,
                             int32_t offsetX, int32_t offsetY)
{
    const auto cx = centreOffset(waferSizeUm, edgelossUm, chipSizeX, offsetX);
    const auto cy = centreOffset(waferSizeUm, edgelossUm, chipSizeY, offsetY);
    if (!cx || !cy) return {};
    return "(" + intToStr(*cx) + "," + intToStr(*cy) + ")";
}

} // namespace vantle

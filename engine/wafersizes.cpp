/*
 * Maps between window items, micrometre diameters and settings-file keys through one table, whose
 * index is the item number.
 */
#include "engine/wafersizes.h"

#include <iterator>

#include "platform/numeric.h"

namespace vantle {

namespace {

struct StandardSize {
    int32_t micrometres;
    int32_t key;  // tenths of a millimetre in the settings file
};

constexpr StandardSize kStandardSizes[] = {
    {50800, 508}, {76200, 768}, {100000, 1000}, {125000, 1250}, {150000, 1500}, {200000, 2000}, {300000, 3000},
};

constexpr int kStandardCount = static_cast<int>(std::size(kStandardSizes));

} // namespace

std::optional<int32_t> standardWaferSize(int item)
{
    if (item < 0 || item >= kStandardCount) return std::nullopt;
    return kStandardSizes[item].micrometres;
}

int waferSizeItem(int32_t storedWaferSizeUm)
{
    // The match is on the key: 76800 read from the file gives 768 and item 1, while 76200 gives
    // 762 and falls through to the other item.
    const int32_t tenths = roundInt(storedWaferSizeUm * kCenti);
    for (int item = 0; item < kStandardCount; ++item)
        if (kStandardSizes[item].key == tenths) return item;
    return kOtherWaferSizeItem;
}

int32_t storedWaferSize(int32_t waferSizeUm)
{
    for (const StandardSize& size : kStandardSizes)
        if (size.micrometres == waferSizeUm) return size.key;
    // Sizes outside the table are cut to whole tenths: 76250 gives 762.
    return truncInt(waferSizeUm * kCenti);
}

} // namespace vantle

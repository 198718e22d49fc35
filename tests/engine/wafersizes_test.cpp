/*
 * Pins the mapping between item number, diameter and file key in both directions. The key is the
 * diameter divided by 100, except that 76200 is stored as 768.
 */
#include <gtest/gtest.h>

#include "engine/wafersizes.h"

using namespace vantle;

TEST(WaferSizes, ItemsAreTheirDiametersAndTheFileKeysThe3InchItem768)
{
    const int32_t diameters[] = {50800, 76200, 100000, 125000, 150000, 200000, 300000};
    for (int item = 0; item < 7; ++item) EXPECT_EQ(standardWaferSize(item), diameters[item]) << item;
    EXPECT_EQ(standardWaferSize(kOtherWaferSizeItem), std::nullopt);
    EXPECT_EQ(standardWaferSize(-1), std::nullopt);

    // Read from the file: the diameter is the stored tenths times 100.
    struct Read { int32_t storedUm; int item; };
    // 76200 itself reads as item 7, like the unmatched 123400, because item 1 answers only to 768
    // times 100.
    const Read reads[] = {{50800, 0}, {76800, 1}, {100000, 2}, {125000, 3}, {150000, 4}, {200000, 5},
                          {300000, 6}, {76200, 7}, {123400, 7}, {100100, 7}, {0, 7}};
    for (const auto& r : reads) EXPECT_EQ(waferSizeItem(r.storedUm), r.item) << r.storedUm;

    struct Stored { int32_t um; int32_t key; };
    // 76200 and 76800 share the key 768, so the file cannot tell them apart.
    const Stored stores[] = {{76200, 768}, {50800, 508}, {300000, 3000}, {76000, 760}, {76800, 768},
                             {123400, 1234}, {0, 0}};
    for (const auto& st : stores) EXPECT_EQ(storedWaferSize(st.um), st.key) << st.um;
    // Every standard item comes back to itself through the file.
    for (int item = 0; item < 7; ++item)
        EXPECT_EQ(waferSizeItem(storedWaferSize(*standardWaferSize(item)) * 100), item) << item;
}

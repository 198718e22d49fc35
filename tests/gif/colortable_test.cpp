/*
 * Exercises TColorTable, which keeps two parallel lists of 256 places: Entries as colour triples
 * and Colors as 32-bit values. The constructor presets Entries by kind and leaves Colors at zero;
 * ColorsToEntries later carries Colors over. Count limits the search and the copy but can be set
 * freely, so values above 256 are tried as well.
 */
#include <gtest/gtest.h>

#include "gif/colortable.h"

using namespace vantle;

TEST(TColorTable, PresetsFillEntriesOnlyAndCountIsTheKind)
{
    TColorTable none(0);
    EXPECT_EQ(none.Count, 0);
    EXPECT_EQ(none.Entries[0], (TColorEntry{0, 0, 0}));
    EXPECT_EQ(none.Entries[1], (TColorEntry{255, 255, 255}));
    for (int i = 0; i < 256; ++i) ASSERT_EQ(none.Colors[i], 0u);

    TColorTable two(2);
    EXPECT_EQ(two.Count, 2);
    EXPECT_EQ(two.Entries[1], (TColorEntry{255, 255, 255}));

    TColorTable four(4);
    EXPECT_EQ(four.Count, 4);
    // Four has no palette of its own: its entries are black, unlike kinds 0 and 2, whose entry 1
    // is white.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(four.Entries[i], (TColorEntry{0, 0, 0}));

    TColorTable sixteen(16);
    EXPECT_EQ(sixteen.Entries[1], (TColorEntry{128, 0, 0}));
    EXPECT_EQ(sixteen.Entries[8], (TColorEntry{192, 192, 192}));
    EXPECT_EQ(sixteen.Entries[12], (TColorEntry{0, 0, 255}));
    EXPECT_EQ(sixteen.Entries[15], (TColorEntry{255, 255, 255}));
    EXPECT_EQ(sixteen.Entries[16], (TColorEntry{0, 0, 0}));

    TColorTable grey(256);
    EXPECT_EQ(grey.Count, 256);
    EXPECT_EQ(grey.Entries[0], (TColorEntry{0, 0, 0}));
    EXPECT_EQ(grey.Entries[128], (TColorEntry{128, 128, 128}));
    EXPECT_EQ(grey.Entries[255], (TColorEntry{255, 255, 255}));

    // An unknown kind is accepted and kept as Count, although it exceeds the 256 places.
    TColorTable odd(300);
    EXPECT_EQ(odd.Count, 300);
    EXPECT_EQ(odd.Entries[1], (TColorEntry{0, 0, 0}));
}

TEST(TColorTable, IndexOfColorSearchesDownwardOverAll32Bits)
{
    TColorTable t(0);
    EXPECT_EQ(t.IndexOfColor(0), -1);
    // Indices 3 and 7 hold the same value, and the higher one wins. Index 5 differs only in the
    // top byte, which counts in the comparison.
    t.Count = 8;
    t.Colors[3] = 0x123456;
    t.Colors[7] = 0x123456;
    t.Colors[5] = 0x01123456;
    EXPECT_EQ(t.IndexOfColor(0x123456), 7);
    EXPECT_EQ(t.IndexOfColor(0x01123456), 5);
    EXPECT_EQ(t.IndexOfColor(0x02123456), -1);
    // Searching down from Count - 1 would begin at index 256, past the last place.
    t.Count = 257;
    EXPECT_THROW(t.IndexOfColor(1), ERangeError);
}

TEST(TColorTable, RoundCountUpToGifTableSizes)
{
    // Counts from 1 to 256 go up to the next power of two, with 2 as the least; zero, negative
    // counts and those above 256 stay as they are.
    const std::pair<int, int> cases[] = {{-3, -3}, {0, 0},     {1, 2},     {2, 2},     {3, 4},     {5, 8},
                                         {9, 16},  {17, 32},   {33, 64},   {64, 64},   {65, 128},  {128, 128},
                                         {129, 256}, {255, 256}, {256, 256}, {300, 300}};
    for (auto [before, after] : cases) {
        TColorTable t(0);
        t.Count = before;
        t.RoundCountUp();
        EXPECT_EQ(t.Count, after) << before;
    }
}

TEST(TColorTable, ColorsToEntriesDropsTheHighByteAndStopsAtCount)
{
    // Kind 16 gives entry 3 a visible preset, so a copy running past Count would show.
    TColorTable t(16);
    t.Count = 3;
    // Red comes from the lowest byte, so 0xAAFF8040 gives 0x40, 0x80, 0xFF and the 0xAA is lost.
    t.Colors[0] = 0xAAFF8040;
    t.Colors[3] = 0x00112233;
    t.ColorsToEntries();
    EXPECT_EQ(t.Entries[0], (TColorEntry{0x40, 0x80, 0xFF}));
    EXPECT_EQ(t.Entries[1], (TColorEntry{0, 0, 0}));
    EXPECT_EQ(t.Entries[3], (TColorEntry{128, 128, 0}));  // untouched preset

    // With Count at zero nothing is copied, and entry 0 keeps the earlier colour.
    t.Count = 0;
    t.Colors[0] = 0x00FFFFFF;
    t.ColorsToEntries();
    EXPECT_EQ(t.Entries[0], (TColorEntry{0x40, 0x80, 0xFF}));

    t.Count = 257;
    EXPECT_THROW(t.ColorsToEntries(), ERangeError);
    EXPECT_THROW(t.Entries[256], ERangeError);
    EXPECT_THROW(t.Colors[-1], ERangeError);
}

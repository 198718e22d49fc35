/*
 * Covers TBigByteArray, a bounds-checked block of bytes indexed from one, and TByteArray2D, which
 * lays its rows end to end in such a block. Bad indices, overflowing index arithmetic, rows of the
 * wrong length and refused memory each have to raise their own error. Row access is by copy, so
 * rows and matrix do not share bytes.
 */
#include <sys/resource.h>

#include <gtest/gtest.h>

#include "gif/bytearrays.h"
#include "giftesthelpers.h"

using namespace vantle;
using vantle::test::arrayOf;

TEST(TBigByteArray, IndicesRunFromOneToCount)
{
    // A count of zero is legal, and then even index 1 is out of bounds.
    TBigByteArray empty(0);
    EXPECT_EQ(empty.Count(), 0);
    EXPECT_THROW(empty.GetValue(1), EIndexOutOfBounds);

    TBigByteArray a(10);
    a.SetValue(1, 11);
    a.SetValue(10, 20);
    EXPECT_EQ(a.GetValue(1), 11);
    EXPECT_EQ(a.GetValue(10), 20);
    // Data() counts from zero, so element 10 is Data()[9].
    EXPECT_EQ(a.Data()[9], 20);
    for (int bad : {0, -1, 11}) {
        EXPECT_THROW(a.GetValue(bad), EIndexOutOfBounds) << bad;
        EXPECT_THROW(a.SetValue(bad, 1), EIndexOutOfBounds) << bad;
    }
    try {
        a.GetValue(11);
    } catch (const EIndexOutOfBounds& e) {
        EXPECT_STREQ(e.what(), "Dynamic array index out of bounds");
    }
}

TEST(TBigByteArray, NewBlockIsCleared)
{
    TBigByteArray a(4096);
    for (int i = 1; i <= a.Count(); ++i) ASSERT_EQ(a.GetValue(i), 0) << i;
}

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's shadow memory leaves no room for an address-space limit;
// its own allocation limit refuses the block instead, as a full machine would.
extern "C" const char* __asan_default_options() { return "allocator_may_return_null=1:max_allocation_size_mb=1024"; }
#endif

TEST(TBigByteArray, BlockThatCannotBeHadRaisesNotEnoughMemoryWithTheCount)
{
#if !defined(__SANITIZE_ADDRESS__)
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &saved), 0);
    // The copy keeps the hard limit, so only the soft one drops and the process may raise it again
    // afterwards.
    rlimit tight = saved;
    tight.rlim_cur = rlim_t(1) << 30;  // far below the 2 GB asked for
    ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
#endif
    // The text is kept and compared only after the old limit is back, since the limit holds for
    // the whole process and would squeeze later tests too.
    std::string message;
    try {
        TBigByteArray huge(2000000000);
    } catch (const ENotEnoughMemory& e) {
        message = e.what();
    }
#if !defined(__SANITIZE_ADDRESS__)
    setrlimit(RLIMIT_AS, &saved);
#endif
    EXPECT_EQ(message,
              "error in TBigByteArray.create: Not enough contiguous memory available\r\n"
              " requested memory block: 2000000000 bytes");
}

TEST(TByteArray2D, ElementsAreRowMajorThroughTheFlatIndexOnly)
{
    TByteArray2D m(3, 2);
    EXPECT_EQ(m.Bytes().Count(), 6);
    // Element (x, y) sits at (y - 1) * columns + x, so (1, 2) in a matrix of 3 columns is 3 + 1 =
    // 4.
    m.SetValue(1, 2, 7);
    EXPECT_EQ(m.Bytes().GetValue(4), 7);
    m.SetValue(3, 1, 9);
    EXPECT_EQ(m.GetValue(0, 2), 9);  // column 0 of row 2 is the last of row 1
    EXPECT_EQ(m.GetValue(4, 1), 7);  // column 4 of row 1 is the first of row 2
    // Here the flat index is 3 + 4 = 7, one past the 6 bytes; column 4 alone was no error in row
    // 1.
    EXPECT_THROW(m.GetValue(4, 2), EIndexOutOfBounds);
    EXPECT_THROW(m.SetValue(1, 0, 1), EIndexOutOfBounds);
    EXPECT_THROW(m.GetValue(1, 3), EIndexOutOfBounds);
}

TEST(TByteArray2D, IndexArithmeticOverflowIsAnError)
{
    // 65536 * 65536 is 2^32, which does not fit in 32 bits.
    EXPECT_THROW(TByteArray2D(65536, 65536), EIntOverflow);
    TByteArray2D m(2, 2);
    EXPECT_THROW(m.GetValue(1, INT32_MIN), EIntOverflow);
    // Row 2 starts after 2 bytes, and adding INT32_MAX to that overflows.
    EXPECT_THROW(m.GetValue(INT32_MAX, 2), EIntOverflow);
}

TEST(TByteArray2D, GetRowIsAnIndependentCopy)
{
    auto m = vantle::test::matrixOf(3, 2, {1, 2, 3, 4, 5, 6});
    auto row = m->GetRow(2);
    ASSERT_EQ(row->Count(), 3);
    EXPECT_EQ(row->GetValue(1), 4);
    EXPECT_EQ(row->GetValue(3), 6);
    // Writes are tried in both directions: first the copy changes and then the matrix, and neither
    // may show in the other.
    row->SetValue(1, 99);
    EXPECT_EQ(m->GetValue(1, 2), 4);
    m->SetValue(2, 2, 77);
    EXPECT_EQ(row->GetValue(2), 5);
    EXPECT_THROW(m->GetRow(0), EIndexOutOfBounds);
    EXPECT_THROW(m->GetRow(3), EIndexOutOfBounds);
}

TEST(TByteArray2D, SetRowTestsTheRowFirstThenTheLengthAndChangesNothingOnFailure)
{
    auto m = vantle::test::matrixOf(3, 2, {1, 2, 3, 4, 5, 6});
    // Both the row number and the length are wrong here, so the index error shows which test comes
    // first.
    EXPECT_THROW(m->SetRow(3, *arrayOf({9, 9})), EIndexOutOfBounds);
    try {
        m->SetRow(1, *arrayOf({9, 9}));
        ADD_FAILURE() << "a short row was accepted";
    } catch (const EIndexOutOfBounds&) {
        ADD_FAILURE() << "wrong error";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "Row doesn't have equal number of elements as Matrix row");
    }
    // The matrix still holds 1 to 6, so neither failed call wrote part of its row.
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(m->Bytes().GetValue(i), i);

    m->SetRow(2, *arrayOf({7, 8, 9}));
    EXPECT_EQ(m->GetValue(1, 2), 7);
    EXPECT_EQ(m->GetValue(3, 2), 9);
    EXPECT_EQ(m->GetValue(3, 1), 3);
}

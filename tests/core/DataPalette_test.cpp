/*
 * Pins down how a palette's entry count relates to its stored values: growing clears, shrinking
 * keeps, and copying and comparing stop at the count. The last test covers the shared pointer,
 * which gives the writer its own palette before a change.
 */
#include "core/DataPalette.h"

#include <gtest/gtest.h>

namespace {

using Tavil::DataStorage::DataPalette;
using Tavil::DataStorage::DataPalettePtr;

TEST(DataPalette, GrowingZeroesNewEntriesAndShrinkingKeepsTheOldValues)
{
    DataPalette palette;
    palette.setRgbCount(3);
    for (unsigned i = 0; i < 3; ++i)
        palette.setRgb(i, 0xFF000000u | i);
    palette.setRgb(3, 0xDEADBEEFu); // outside the palette for now
    palette.setRgbCount(5);
    EXPECT_EQ(palette.rgbCount(), 5u);
    EXPECT_EQ(palette.rgb(2), 0xFF000002u);
    EXPECT_EQ(palette.rgb(3), 0u);
    EXPECT_EQ(palette.rgb(4), 0u);
    palette.setRgb(4, 0x11223344u);
    // Shrinking only lowers the count, so entry 4 can still be read below. Growing again would
    // clear it.
    palette.setRgbCount(2);
    EXPECT_EQ(palette.rgbCount(), 2u);
    EXPECT_EQ(palette.rgb(4), 0x11223344u);
    // A count above 256 is cut to 256, the number of values an 8-bit index can take.
    palette.setRgbCount(1000);
    EXPECT_EQ(palette.rgbCount(), 256u);
}

TEST(DataPalette, CopiesAndComparesOnlyTheEntriesInUse)
{
    DataPalette a;
    a.setRgbCount(2);
    a.setRgb(0, 1);
    a.setRgb(1, 2);
    a.setRgb(7, 99);
    const DataPalette copy(a);
    EXPECT_EQ(copy.rgbCount(), 2u);
    EXPECT_EQ(copy.rgb(1), 2u);
    EXPECT_EQ(copy.rgb(7), 0u);
    EXPECT_TRUE(copy == a);

    DataPalette b(a);
    b.setRgb(7, 5);
    EXPECT_TRUE(b == a);
    b.setSmooth(true);
    EXPECT_FALSE(b == a);
    b.setSmooth(false);
    b.setRgb(1, 3);
    EXPECT_FALSE(b == a);
}

TEST(DataPalette, SharedPalettesCloneBeforeAWrite)
{
    DataPalettePtr first(new DataPalette());
    DataPalettePtr second = first;
    // rw() detaches second before the write, so first still sees a count of 0.
    second.rw()->setRgbCount(4);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(first->rgbCount(), 0u);
    EXPECT_FALSE(first.isEqualContent(second));
    DataPalettePtr third(new DataPalette(*second));
    EXPECT_TRUE(third.isEqualContent(second));
}

} // namespace

/*
 * Checks the arithmetic that converts between element coordinates and grid cells, for square cells
 * of 64, 128 and 8 elements. Rects are half-open, so a right or bottom edge on a cell boundary
 * does not reach into the next cell. The cases sit on either side of such boundaries, where
 * rounding in the wrong direction shows.
 */
#include "core/Grid.h"

#include <gtest/gtest.h>

namespace {

using Rect = Tavil::Detail::RectT<int>;
using Size = Tavil::Detail::SizeT<int>;
using Point = Tavil::Detail::PointT<int>;
using Tiles = Tavil::DataStorage::tGrid<64u, 64u>;
using Nodes = Tavil::DataStorage::tGrid<128u, 128u>;
using Blocks = Tavil::DataStorage::tGrid<8u, 8u>;

TEST(Grid, GridSizeRoundsUpToWholeCells)
{
    EXPECT_EQ(Tiles::CalcGridSize(Size(100, 64)), Size(2, 1));
    EXPECT_EQ(Tiles::CalcGridSize(Size(0, 1)), Size(0, 1));
    EXPECT_EQ(Tiles::CalcGridSize(Size(65, 128)), Size(2, 2));
}

TEST(Grid, ElementCoordinatesMapToCells)
{
    EXPECT_EQ(Tiles::ElementCoord2Node(63, 64), Point(0, 1));
    EXPECT_EQ(Tiles::ElementCoord2Node(128, 0), Point(2, 0));
    EXPECT_EQ(Nodes::ElementCoord2Node(255, 256), Point(1, 2));
}

TEST(Grid, ElementRectMapsToCoveringCellRect)
{
    EXPECT_EQ(Tiles::ElementRect2Nodes(Rect(0, 0, 65, 64)), Rect(0, 0, 2, 1));
    // Column 63 alone stays in cell 0, while rows 64 to 128 span cells 1 and 2, hence the
    // exclusive end 3.
    EXPECT_EQ(Tiles::ElementRect2Nodes(Rect(63, 64, 64, 129)), Rect(0, 1, 1, 3));
    EXPECT_EQ(Tiles::Node2ElementRect(2, 3), Rect(128, 192, 192, 256));
}

TEST(Grid, AlignedRectWidensToCellBoundaries)
{
    EXPECT_EQ(Tiles::AlignedRect(Rect(10, 70, 100, 130)), Rect(0, 64, 128, 192));
    EXPECT_EQ(Tiles::AlignedRect(Rect(64, 0, 128, 64)), Rect(64, 0, 128, 64));
    EXPECT_EQ(Blocks::AlignedRect(Rect(9, 7, 17, 8)), Rect(8, 0, 24, 8));
}

TEST(Grid, ShrinkRectGivesTheNextCoarserLevel)
{
    EXPECT_EQ(Tiles::ShrinkRect(Rect(0, 0, 101, 100), 2), Rect(0, 0, 51, 50));
    // Starts round down and ends round up: 3 / 2 gives 1, 7 / 2 gives 4.
    EXPECT_EQ(Tiles::ShrinkRect(Rect(3, 5, 7, 9), 2), Rect(1, 2, 4, 5));
    const auto d = Nodes::ShrinkRect(Tavil::Detail::RectT<double>(1, 2, 5, 7), 2.0);
    EXPECT_EQ(d, Tavil::Detail::RectT<double>(0.5, 1, 2.5, 3.5));
}

} // namespace

/*
 * Exercises a region kept as a list of disjoint rectangles together with their bounding box.
 * Include, Exclude, ClipTo and adjust rewrite the list, and the tests check that members never
 * overlap and that the bounds follow. Where the exact split matters they compare the list itself
 * through rectsOf; elsewhere they compare covered cells through cellsOf, which leaves the split
 * open.
 */
#include "core/Region.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using Rect = Tavil::Detail::RectT<int>;
using Region = Tavil::Detail::tRegion<int>;

std::vector<Rect> rectsOf(const Region& r)
{
    return r.rects();
}

// Cells covered by the region, each counted once per rect that holds it.
std::vector<std::pair<int, int>> cellsOf(const Region& region)
{
    // Duplicates are kept on purpose: a cell held by two members appears twice, which is how the
    // overlap checks find a broken region.
    std::vector<std::pair<int, int>> cells;
    for (const Rect& r : region)
        for (Rect::iterator it(r); it; ++it)
            cells.emplace_back(it.x(), it.y());
    std::sort(cells.begin(), cells.end());
    return cells;
}

std::vector<std::pair<int, int>> cellsOf(std::initializer_list<Rect> rects)
{
    std::vector<std::pair<int, int>> cells;
    for (const Rect& r : rects)
        for (Rect::iterator it(r); it; ++it)
            cells.emplace_back(it.x(), it.y());
    std::sort(cells.begin(), cells.end());
    // The expected rects may overlap, so repeated cells are dropped here to obtain their union.
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
    return cells;
}

TEST(Region, StartsEmptyWithZeroBounds)
{
    Region r;
    EXPECT_TRUE(r.isEmpty());
    EXPECT_EQ(r.BoundsBox(), Rect(0, 0, 0, 0));
    EXPECT_FALSE(r.intersects(Rect(-100, -100, 100, 100)));
}

TEST(Region, IncludeMergesSideBySideThenStackedNeighbours)
{
    Region r;
    EXPECT_TRUE(r.Include(Rect(0, 0, 10, 10)));
    EXPECT_TRUE(r.Include(Rect(10, 0, 20, 10)));
    EXPECT_EQ(rectsOf(r), std::vector<Rect>{Rect(0, 0, 20, 10)});
    // This rect can merge only because the first two already became one of the same width, 0 to
    // 20.
    EXPECT_TRUE(r.Include(Rect(0, 10, 20, 20)));
    EXPECT_EQ(rectsOf(r), std::vector<Rect>{Rect(0, 0, 20, 20)});
    EXPECT_EQ(r.BoundsBox(), Rect(0, 0, 20, 20));
}

TEST(Region, IncludeOfCoveredOrEmptyRectChangesNothing)
{
    Region r(Rect(0, 0, 10, 10));
    EXPECT_FALSE(r.Include(Rect(2, 2, 5, 5)));
    EXPECT_FALSE(r.Include(Rect(0, 0, 10, 10)));
    // Zero width, 3 to 3, makes this rect empty, and it is refused just like a covered one.
    EXPECT_FALSE(r.Include(Rect(3, 3, 3, 8)));
    EXPECT_EQ(rectsOf(r), std::vector<Rect>{Rect(0, 0, 10, 10)});
}

TEST(Region, IncludeKeepsRectsDisjointAndCoversTheUnion)
{
    Region r;
    r.Include(Rect(0, 0, 10, 10));
    r.Include(Rect(5, 5, 15, 15));
    r.Include(Rect(-3, 8, 4, 20));
    r.Include(Rect(2, 2, 12, 4));
    const auto cells = cellsOf(r);
    EXPECT_EQ(cells, cellsOf({Rect(0, 0, 10, 10), Rect(5, 5, 15, 15), Rect(-3, 8, 4, 20), Rect(2, 2, 12, 4)}));
    // The cells are sorted, so a cell covered twice would show as two equal neighbours.
    EXPECT_EQ(std::adjacent_find(cells.begin(), cells.end()), cells.end()) << "rects overlap";
    EXPECT_EQ(r.BoundsBox(), Rect(-3, 0, 15, 20));
}

TEST(Region, IncludeOfCoveringRectDropsTheCoveredOnes)
{
    Region r;
    r.Include(Rect(0, 0, 2, 2));
    r.Include(Rect(5, 5, 7, 7));
    EXPECT_TRUE(r.Include(Rect(-1, -1, 10, 10)));
    EXPECT_EQ(rectsOf(r), std::vector<Rect>{Rect(-1, -1, 10, 10)});
}

TEST(Region, IncludeOfRegionReportsWhetherAnyRectChangedIt)
{
    Region r(Rect(0, 0, 10, 10));
    EXPECT_FALSE(r.Include(Region()));
    EXPECT_FALSE(r.Include(Region(Rect(1, 1, 2, 2))));
    Region other(Rect(1, 1, 2, 2));
    // The first member of other is already covered and the second is new; one change is enough for
    // true.
    other.Include(Rect(20, 0, 30, 10));
    EXPECT_TRUE(r.Include(other));
    EXPECT_EQ(cellsOf(r), cellsOf({Rect(0, 0, 10, 10), Rect(20, 0, 30, 10)}));
    // Source and target are the same object here, so the call reads the list it may be changing.
    EXPECT_FALSE(r.Include(r)) << "including itself adds nothing";
}

TEST(Region, ExcludeOfInnerRectLeavesFourPiecesInOrder)
{
    Region r(Rect(0, 0, 10, 10));
    EXPECT_TRUE(r.Exclude(Rect(5, 5, 6, 6)));
    // The order is top, left, right, bottom, with the sides limited to row 5, the same as for
    // RectT::subtract.
    const std::vector<Rect> expected = {{0, 0, 10, 5}, {0, 5, 5, 6}, {6, 5, 10, 6}, {0, 6, 10, 10}};
    EXPECT_EQ(rectsOf(r), expected);
    EXPECT_EQ(r.BoundsBox(), Rect(0, 0, 10, 10));
}

TEST(Region, ExcludeReportsNoChangeForEmptyOrDisjointInput)
{
    Region r(Rect(0, 0, 10, 10));
    EXPECT_FALSE(r.Exclude(Rect(20, 20, 30, 30)));
    // RectT::subtract yields no pieces for an empty operand, but excluding an empty rect must
    // leave the member whole.
    EXPECT_FALSE(r.Exclude(Rect(5, 5, 5, 5)));
    EXPECT_FALSE(Region().Exclude(Rect(0, 0, 5, 5)));
    EXPECT_FALSE(r.Exclude(Region()));
    EXPECT_EQ(rectsOf(r), std::vector<Rect>{Rect(0, 0, 10, 10)});
}

TEST(Region, ExcludeOfEverythingEmptiesAndBoundsFollow)
{
    Region r(Rect(0, 0, 10, 10));
    r.Include(Rect(20, 0, 30, 10));
    // This covers the second member completely and misses the first, so the bounds shrink from x1
    // = 30 to 10.
    EXPECT_TRUE(r.Exclude(Rect(15, -5, 40, 40)));
    EXPECT_EQ(r.BoundsBox(), Rect(0, 0, 10, 10));
    EXPECT_TRUE(r.Exclude(Region(Rect(0, 0, 10, 10))));
    EXPECT_TRUE(r.isEmpty());
    EXPECT_EQ(r.BoundsBox(), Rect(0, 0, 0, 0));
}

TEST(Region, ClipToIntersectsAndDropsEmptiedRects)
{
    Region r(Rect(0, 0, 10, 10));
    r.Include(Rect(20, 0, 30, 10));
    // The second member starts at 20, beyond the clip edge 15, and is dropped instead of being
    // kept as an inverted rect.
    r.ClipTo(Rect(5, 2, 15, 8));
    EXPECT_EQ(rectsOf(r), std::vector<Rect>{Rect(5, 2, 10, 8)});
    EXPECT_EQ(r.BoundsBox(), Rect(5, 2, 10, 8));
}

// An empty clip rect means no clipping, not an empty result. Code that wants to clear the region
// cannot do it this way.
TEST(Region, ClipToEmptyRectLeavesRegionAsItWas)
{
    Region r(Rect(0, 0, 10, 10));
    r.ClipTo(Rect(3, 3, 3, 3));
    EXPECT_EQ(rectsOf(r), std::vector<Rect>{Rect(0, 0, 10, 10)});
}

TEST(Region, IntersectsNeedsAStrictOverlapWithAMember)
{
    Region r(Rect(0, 0, 10, 10));
    r.Include(Rect(20, 20, 30, 30));
    EXPECT_TRUE(r.intersects(Rect(9, 9, 11, 11)));
    EXPECT_FALSE(r.intersects(Rect(10, 0, 20, 10))) << "touching is not overlapping";
    // The bounds are (0, 0, 30, 30), so a test against them alone would answer true; the members
    // have to be checked as well.
    EXPECT_FALSE(r.intersects(Rect(12, 12, 18, 18))) << "inside bounds but between members";
    EXPECT_FALSE(r.intersects(Rect(40, 40, 50, 50)));
}

TEST(Region, AdjustMovesTheEdgesOfASingleRect)
{
    Region r(Rect(10, 10, 20, 20));
    // The offsets are added to x0, y0, x1 and y1 in turn: 10 - 1, 10 + 2, 20 + 3, 20 - 4.
    r.adjust(-1, 2, 3, -4);
    EXPECT_EQ(rectsOf(r), std::vector<Rect>{Rect(9, 12, 23, 16)});
    EXPECT_EQ(r.BoundsBox(), Rect(9, 12, 23, 16));
}

TEST(Region, AdjustGrowsEveryRectAndMergesOverlaps)
{
    Region r(Rect(0, 0, 10, 10));
    r.Include(Rect(12, 0, 20, 10));
    // Grown by 2, the members reach x = 12 and x = 10 and overlap in a strip two wide, which has
    // to be resolved to keep them disjoint.
    r.adjust(-2, -2, 2, 2);
    EXPECT_EQ(cellsOf(r), cellsOf({Rect(-2, -2, 12, 12), Rect(10, -2, 22, 12)}));
    const auto cells = cellsOf(r);
    EXPECT_EQ(std::adjacent_find(cells.begin(), cells.end()), cells.end()) << "rects overlap";
    EXPECT_EQ(r.BoundsBox(), Rect(-2, -2, 22, 12));
}

TEST(Region, AdjustShrinkOnlyTrimsAtTheBoundingBox)
{
    Region r(Rect(0, 0, 10, 10));
    r.Include(Rect(12, 0, 20, 10));
    // The bounds (0, 0, 20, 10) shrink to (2, 2, 18, 8) and the members are cut to that. The
    // facing edges at 10 and 12 stay where they are.
    r.adjust(2, 2, -2, -2);
    const std::vector<Rect> expected = {{2, 2, 10, 8}, {12, 2, 18, 8}};
    EXPECT_EQ(rectsOf(r), expected);
}

TEST(Region, AdjustShrinkingPastTheBoundsEmptiesTheRegion)
{
    Region r(Rect(0, 0, 10, 10));
    r.Include(Rect(12, 0, 20, 10));
    // The bounds 0..20 turn into the inverted 15..5. Unlike ClipTo with an empty rect, this
    // empties the region.
    r.adjust(15, 0, -15, 0);
    EXPECT_TRUE(r.isEmpty());
}

TEST(Region, AdjustWithMixedOffsetsClipsThenGrows)
{
    Region r(Rect(0, 0, 10, 10));
    r.Include(Rect(20, 0, 30, 10));
    // Positive left offsets trim the bounds, 0 to 5, so the inner left edge at 20 stays. Positive
    // right offsets move every member, 10 to 11 and 30 to 31.
    r.adjust(5, 0, 1, 0);  // trims the left edge, grows the right edges
    const auto cells = cellsOf(r);
    EXPECT_EQ(cells, cellsOf({Rect(5, 0, 11, 10), Rect(20, 0, 31, 10)}));
}

TEST(Region, LocalSubstractGivesPiecesOfOuterOutsideInner)
{
    Region r;
    Rect out[4];
    // The rect to remove comes first and the one to cut comes second. It touches the left and
    // bottom edges, so only a top and a right piece remain.
    const int n = r.localSubstract(Rect(0, 2, 4, 10), Rect(0, 0, 10, 10), out);
    const std::vector<Rect> expected = {{0, 0, 10, 2}, {4, 2, 10, 10}};
    EXPECT_EQ(std::vector<Rect>(out, out + n), expected);
}

TEST(Region, CopyAssignAndSwapCarryRectsAndBounds)
{
    Region a(Rect(0, 0, 5, 5));
    a.Include(Rect(10, 10, 15, 15));
    Region b = a;
    EXPECT_EQ(rectsOf(b), rectsOf(a));
    EXPECT_EQ(b.BoundsBox(), Rect(0, 0, 15, 15));
    Region c;
    c = Rect(1, 1, 2, 2);
    // The bounds must travel with the rects, or c would answer with the box of its former
    // contents.
    swap(b, c);
    EXPECT_EQ(rectsOf(b), std::vector<Rect>{Rect(1, 1, 2, 2)});
    EXPECT_EQ(c.BoundsBox(), Rect(0, 0, 15, 15));
    // Assigning a rect replaces the contents, so an empty one leaves an empty region.
    c = Rect(0, 0, 0, 0);
    EXPECT_TRUE(c.isEmpty());
}

} // namespace

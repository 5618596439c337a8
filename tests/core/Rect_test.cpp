/*
 * Pins down the arithmetic of the point, size and rectangle types and of round_cast. Rectangles
 * are half-open: x1 and y1 lie just outside, and a rectangle whose end does not exceed its start
 * on either axis is empty. Subtraction and iteration have a fixed order that the tests compare
 * exactly.
 */
#include "core/Point.h"
#include "core/Rect.h"
#include "core/RoundCast.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Tavil::round_cast;
using Tavil::Detail::PointT;
using Tavil::Detail::RectT;
using Tavil::Detail::SizeT;
using Rect = RectT<int>;

TEST(Point, ConvertsFromToolkitTypesByAccessors)
{
    const PointT<int> p(QPoint(3, -4));
    EXPECT_EQ(p, PointT<int>(3, -4));
    const PointT<double> pd(QPoint(7, 8));
    EXPECT_EQ(pd, PointT<double>(7.0, 8.0));
    const SizeT<int> s(QSize(5, 6));
    EXPECT_EQ(s, SizeT<int>(5, 6));
}

TEST(Point, DivisionTruncatesForIntAndKeepsFractionsForFloat)
{
    // Integer division truncates toward zero, so -7 / 2 is -3 and not the floor, -4.
    EXPECT_EQ(PointT<int>(7, -7) / 2, PointT<int>(3, -3));
    EXPECT_EQ(PointT<float>(7.0f, 1.0f) / 2, PointT<float>(3.5f, 0.5f));
    EXPECT_EQ(PointT<int>(9, 8) / PointT<int>(2, 4), PointT<int>(4, 2));
}

TEST(Point, SwapExchangesBothCoordinates)
{
    PointT<int> a(1, 2), b(3, 4);
    swap(a, b);
    EXPECT_EQ(a, PointT<int>(3, 4));
    EXPECT_EQ(b, PointT<int>(1, 2));
}

TEST(Rect, RoundTripsThroughInclusiveToolkitRect)
{
    // QRect is inclusive: this one has right() = 14 and bottom() = 25, which become x1 = 15 and y1
    // = 26.
    const QRect q(10, 20, 5, 6);
    const Rect r(q);
    EXPECT_EQ(r, Rect(10, 20, 15, 26));
    EXPECT_EQ(static_cast<QRect>(r), q);
}

// The axes are handled separately: the first rect has only its x edges swapped, the second only
// its y edges.
TEST(Rect, NormalizeSwapsInvertedCorners)
{
    RectT<float> r(5.f, 1.f, 2.f, 3.f);
    r.normalize();
    EXPECT_EQ(r, RectT<float>(2.f, 1.f, 5.f, 3.f));
    RectT<double> d(0, 9, 1, -1);
    d.normalize();
    EXPECT_EQ(d, RectT<double>(0, -1, 1, 9));
}

TEST(Rect, CenterUsesIntegerDivision)
{
    EXPECT_EQ(Rect(0, 0, 5, 3).center(), PointT<int>(2, 1));
    EXPECT_EQ(RectT<double>(0, 0, 5, 3).center(), PointT<double>(2.5, 1.5));
}

TEST(Rect, UnionAndIntersectionAreComponentwise)
{
    Rect u(0, 0, 10, 10);
    u |= Rect(5, -5, 20, 8);
    EXPECT_EQ(u, Rect(0, -5, 20, 10));

    Rect i(0, 0, 10, 10);
    i &= Rect(5, -5, 20, 8);
    EXPECT_EQ(i, Rect(5, 0, 10, 8));

    // Disjoint operands give an empty (possibly inverted) intersection.
    Rect e(0, 0, 2, 2);
    e &= Rect(5, 5, 6, 6);
    EXPECT_TRUE(e.isEmpty());

    // The union makes no exception for empty operands.
    Rect withEmpty(10, 10, 20, 20);
    // The empty rect still pulls the corner to (0, 0), so callers who want to ignore empty
    // operands must test for them first.
    withEmpty |= Rect(0, 0, 0, 0);
    EXPECT_EQ(withEmpty, Rect(0, 0, 20, 20));
}

TEST(Rect, IntersectionWithDoubleRectTruncatesTowardZero)
{
    Rect r(-10, -10, 10, 10);
    // The edges -2.7, 1.9, 3.9 and 8.5 lose their fractions, so the left edge moves inward while
    // the top edge moves outward.
    r &= RectT<double>(-2.7, 1.9, 3.9, 8.5);
    EXPECT_EQ(r, Rect(-2, 1, 3, 8));
}

TEST(Rect, SubtractCutsTopLeftRightBottomInOrder)
{
    struct Case {
        const char* name;
        Rect self, other;
        std::vector<Rect> pieces;
    };
    // The top and bottom pieces span the full width, and the side pieces fill just the rows
    // between them. An empty operand on either side gives no pieces, so an empty result does not
    // prove that self was covered.
    const Case cases[] = {
        {"hole in the middle", {0, 0, 10, 10}, {4, 4, 6, 6},
         {{0, 0, 10, 4}, {0, 4, 4, 6}, {6, 4, 10, 6}, {0, 6, 10, 10}}},
        {"disjoint gives self", {0, 0, 10, 10}, {20, 20, 30, 30}, {{0, 0, 10, 10}}},
        {"touching edge is disjoint", {0, 0, 10, 10}, {10, 0, 20, 10}, {{0, 0, 10, 10}}},
        {"empty other gives nothing", {0, 0, 10, 10}, {5, 5, 5, 9}, {}},
        {"empty self gives nothing", {3, 3, 3, 3}, {0, 0, 10, 10}, {}},
        {"equal gives nothing", {1, 2, 3, 4}, {1, 2, 3, 4}, {}},
        {"covered gives nothing", {2, 2, 4, 4}, {0, 0, 10, 10}, {}},
        {"right half cut", {0, 0, 10, 10}, {5, -5, 15, 15}, {{0, 0, 5, 10}}},
        {"bottom cut", {0, 0, 10, 10}, {-1, 7, 11, 12}, {{0, 0, 10, 7}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rect out[4];
        // Four slots suffice, one per side; the return value tells how many were filled.
        const int n = c.self.subtract(c.other, out);
        EXPECT_EQ(std::vector<Rect>(out, out + n), c.pieces);
    }
}

TEST(Rect, IteratorWalksRowsLeftToRight)
{
    std::vector<PointT<int>> cells;
    for (Rect::iterator it(Rect(1, 5, 3, 7)); it; ++it)
        cells.push_back(*it);
    const std::vector<PointT<int>> expected = {{1, 5}, {2, 5}, {1, 6}, {2, 6}};
    EXPECT_EQ(cells, expected);
}

TEST(Rect, IteratorOverEmptyRectYieldsNothing)
{
    // The last rect is inverted, x1 = 2 below x0 = 5, and has to count as finished from the start.
    for (const Rect& r : {Rect(0, 0, 0, 5), Rect(0, 0, 5, 0), Rect(5, 5, 2, 9)}) {
        SCOPED_TRACE(testing::Message() << r.x0 << "," << r.y0 << "," << r.x1 << "," << r.y1);
        EXPECT_FALSE(static_cast<bool>(Rect::iterator(r)));
    }
}

TEST(RoundCast, HalvesGoAwayFromZero)
{
    const struct {
        double in;
        int out;
    } cases[] = {{2.5, 3}, {-2.5, -3}, {-0.4, 0}, {0.4, 0}, {0.5, 1}, {-0.5, -1}, {1.49999, 1}, {-1.5, -2}, {0.0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(round_cast(c.in), c.out);
    }
    EXPECT_EQ(round_cast(PointT<double>(-0.5, 0.5)), PointT<int>(-1, 1));
    EXPECT_EQ(round_cast(SizeT<double>(2.5, 3.49)), SizeT<int>(3, 3));
    // Each edge is rounded by itself and nothing is normalized: 0.49 and -0.51 become 0 and -1, an
    // inverted rect.
    EXPECT_EQ(round_cast(RectT<double>(-1.5, 0.49, 2.5, -0.51)), Rect(-2, 0, 3, -1));
}

} // namespace

/*
 * Checks the brush that marks pixels with discs and thick line segments, by painting into small
 * images and comparing the pixels with a rule worked out by hand. The usual path is that
 * loadedData makes an image, markValue is set, MarkCircle or MarkStroke paints with it, and marks
 * reads the result back as samples. The value has to be set before the call that is to use it.
 * Some tests call the BrushMarks functions directly, to check the rounding or to paint a stroke in
 * one piece, and others watch the notifications through UpdateCounter or the size of markBuffer.
 */
#include "StrokesTestSupport.h"

#include "drawing/BrushMarkGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

using namespace StrokesTest;

namespace {

using Covered = std::function<bool(int x, int y)>;

/// Every pixel of the image is marked with `value` exactly where `covered`
/// holds and is 0 elsewhere; the first few mismatches are reported.
void expectMarks(const Samples& samples, const Covered& covered, unsigned char value)
{
    int mismatches = 0;
    for (int y = 0; y < samples.height; ++y)
        for (int x = 0; x < samples.width; ++x) {
            const unsigned char expected = covered(x, y) ? value : 0;
            // The increment stands after &&, so it runs for every wrong pixel and for no right
            // one. Only the first eight are printed, but the check after the loops still shows the
            // full count.
            if (samples.at(x, y) != expected && ++mismatches <= 8)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") holds " << int(samples.at(x, y))
                              << ", expected " << int(expected);
        }
    EXPECT_EQ(mismatches, 0);
}

Covered inRect(const RectT<int>& r)
{
    // The rectangle is captured by value because callers pass temporaries, which are gone by the
    // time the rule is called. The right and bottom edges are excluded, so {10, 10, 11, 11} is one
    // pixel.
    return [r](int x, int y) { return r.contains(x, y); };
}

TEST(BrushMarkGeometry, RoundsHalvesUpwardAndHoldsWildValuesInRange)
{
    // The results match floor(v + 0.5): -2.5 gives floor(-2.0) = -2, while -2.6 gives floor(-2.1)
    // = -3. Rounding halves away from zero would turn -2.5 into -3.
    EXPECT_EQ(BrushMarks::roundCoordinate(2.5f), 3);
    EXPECT_EQ(BrushMarks::roundCoordinate(-2.5f), -2);
    EXPECT_EQ(BrushMarks::roundCoordinate(-2.6f), -3);
    EXPECT_EQ(BrushMarks::roundCoordinate(0.49f), 0);
    // The difference of two coordinates held to this limit is at most 2 to the power 30, which
    // still fits a 32-bit int. NaN needs a fixed result too, since a plain cast of it to int is
    // undefined; here it lands on the lower limit.
    const int limit = 1 << 29;
    EXPECT_EQ(BrushMarks::roundCoordinate(1e20f), limit);
    EXPECT_EQ(BrushMarks::roundCoordinate(-1e20f), -limit);
    EXPECT_EQ(BrushMarks::roundCoordinate(std::numeric_limits<float>::infinity()), limit);
    EXPECT_EQ(BrushMarks::roundCoordinate(std::numeric_limits<float>::quiet_NaN()), -limit);
}

TEST(BrushMarks, CircleMarksThePixelsOfItsSizeAndShape)
{
    struct Case {
        const char* name;
        PointT<float> centre;
        float radius;
        Covered covered;
    };
    // The box runs from centre - radius to centre + radius, both rounded, with the far edge
    // excluded. Radius 0.5 at 10 gives 9.5 and 10.5, so [10, 11); radius 0.2 gives 9.8 and 10.2,
    // which both round to 10 and leave nothing.
    const Case cases[] = {
        {"radius 0.2 rounds to an empty box", {10.0f, 10.0f}, 0.2f, inRect({})},
        {"radius 0.5 marks one pixel", {10.0f, 10.0f}, 0.5f, inRect({10, 10, 11, 11})},
        {"radius 1 marks a 2 x 2 block", {10.0f, 10.0f}, 1.0f, inRect({9, 9, 11, 11})},
        {"radius 3 leaves out the corners of its 6 x 6 box", {10.0f, 10.0f}, 3.0f,
         [](int x, int y) {
             // The centre of corner pixel (7, 7) is 2.5 away on both axes, and 12.5 is more than
             // 9. Its neighbour (7, 8) has 6.25 + 2.25 = 8.5 and stays in.
             const bool corner = (x == 7 || x == 12) && (y == 7 || y == 12);
             return RectT<int>(7, 7, 13, 13).contains(x, y) && !corner;
         }},
        {"the disc's centre comes from the rounded box", {10.3f, 9.8f}, 2.5f,
         [](int x, int y) {
             // Box [8, 13) x [7, 12) around the centre (10.5, 9.5).
             const float dx = 10.5f - (x + 0.5f), dy = 9.5f - (y + 0.5f);
             // 10.3 -/+ 2.5 is 7.8 and 12.8, rounded to 8 and 13, whose middle is 10.5 and not
             // 10.3. Vertically 7.3 and 12.3 become 7 and 12.
             return RectT<int>(8, 7, 13, 12).contains(x, y) && dx * dx + dy * dy <= 6.25f;
         }},
        {"clipping keeps the disc in place", {1.0f, 1.0f}, 3.0f,
         [](int x, int y) {
             // The whole box is [-2, 4) with its middle at 1. Taking the middle of the clipped box
             // [0, 4) would move the disc to 2.
             const float dx = 1.0f - (x + 0.5f), dy = 1.0f - (y + 0.5f);
             return x < 4 && y < 4 && dx * dx + dy * dy <= 9.0f;
         }},
        {"a disc wholly outside marks nothing", {-20.0f, 5.0f}, 4.0f, inRect({})},
        {"a negative radius marks nothing", {10.0f, 10.0f}, -3.0f, inRect({})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new image, so marks of an earlier case cannot hide a missing pixel.
        auto data = loadedData({32, 24});
        data->markValue = 2;
        data->MarkCircle(c.centre, c.radius);
        expectMarks(marks(*data), c.covered, 2);
    }
}

TEST(BrushMarks, StrokeMarksACapsuleAroundTheSegment)
{
    struct Case {
        const char* name;
        PointT<float> from;
        PointT<float> to;
        float radius;
        Covered covered;
    };
    // For radius 2, pixel (101, 4) is 1.5 past the end and 0.5 off the line, 2.5 < 4, so it is in;
    // (101, 3) has 2.25 + 2.25 = 4.5 and is out. Unlike the disc, a stroke leaves out a distance
    // equal to the radius: with 1.5, row 6 has its centre at 6.5 and stays free. That strict rule
    // alone would lose a stroke of radius 0.5 along y = 5, whose row centre 5.5 is exactly 0.5
    // away, so boxes one pixel thin are filled outright.
    const Case cases[] = {
        {"horizontal stroke: four rows, a two-row cap, the left cap clipped", {0.0f, 5.0f}, {100.0f, 5.0f}, 2.0f,
         [](int x, int y) { return (x <= 100 && y >= 3 && y <= 6) || (x == 101 && (y == 4 || y == 5)); }},
        {"the same stroke drawn backwards", {100.0f, 5.0f}, {0.0f, 5.0f}, 2.0f,
         [](int x, int y) { return (x <= 100 && y >= 3 && y <= 6) || (x == 101 && (y == 4 || y == 5)); }},
        {"pixel centres at exactly the radius are left out", {0.0f, 5.0f}, {100.0f, 5.0f}, 1.5f,
         inRect({0, 4, 101, 6})},
        {"a box one pixel high is filled", {10.2f, 5.0f}, {20.0f, 5.0f}, 0.5f, inRect({10, 5, 21, 6})},
        {"a box one pixel wide is filled", {7.0f, 3.0f}, {7.0f, 9.0f}, 0.5f, inRect({7, 3, 8, 10})},
        {"equal end points mark nothing", {30.0f, 10.0f}, {30.0f, 10.0f}, 5.0f, inRect({})},
        {"a stroke wholly outside marks nothing", {-50.0f, -50.0f}, {-10.0f, -40.0f}, 3.0f, inRect({})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto data = loadedData({120, 16});
        data->markValue = 1;
        data->MarkStroke(c.from, c.to, c.radius);
        expectMarks(marks(*data), c.covered, 1);
    }
}

TEST(BrushMarks, DiagonalStrokeMarksThePixelsNearTheSegment)
{
    auto data = loadedData({40, 40});
    data->markValue = 2;
    const PointT<float> from(5.0f, 6.0f), to(30.0f, 25.0f);
    const float radius = 3.0f;
    data->MarkStroke(from, to, radius);
    // Pixel centres clearly inside or clearly outside the capsule; the band
    // around the boundary is left to the float arithmetic.
    const Samples samples = marks(*data);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            const double dx = to.x - from.x, dy = to.y - from.y;
            // Projects the pixel centre onto the line and holds the result between the end points,
            // which gives the round caps. The division needs two distinct end points; here the
            // divisor is 25 * 25 + 19 * 19 = 986.
            const double t = std::clamp(((px - from.x) * dx + (py - from.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
            const double d = std::hypot(px - (from.x + t * dx), py - (from.y + t * dy));
            if (std::fabs(d - radius) < 1e-3)
                continue;
            ASSERT_EQ(samples.at(x, y), d < radius ? 2 : 0) << "pixel (" << x << ", " << y << ") at distance " << d;
        }
}

TEST(BrushMarks, LongSlantedStrokeIsDrawnInPiecesWithTheSamePixels)
{
    const PointT<float> from(3.0f, 4.0f), to(390.0f, 251.0f);
    const float radius = 2.5f;
    // Without this precondition the stroke might be painted in one piece, and the comparison below
    // would prove nothing about joining pieces.
    ASSERT_TRUE(BrushMarks::needsSplitting(from, to, radius));

    auto data = loadedData({400, 260});
    data->markValue = 1;
    UpdateCounter updates(data->strokes);
    data->MarkStroke(from, to, radius);
    EXPECT_GT(updates.count, 1) << "each piece writes back and notifies on its own";

    // The same stroke tested pixel by pixel in one piece.
    const RectT<int> box = BrushMarks::strokeBox(from, to, radius);
    // The painter gets both rectangles: the matrix covers only the clipped area, while the box is
    // that of the whole stroke.
    const RectT<int> area = box & RectT<int>(0, 0, 400, 260);
    Tavil::MatrixDynamic<unsigned char> whole;
    whole.Resize(area.size());
    BrushMarks::paintStroke(whole, area, box, from, to, radius, 1);
    // The area test has to come first, because it keeps the matrix from being indexed outside its
    // bounds. Subtracting the area's corner turns image coordinates into matrix coordinates.
    expectMarks(marks(*data), [&](int x, int y) { return area.contains(x, y) && whole(x - area.x0, y - area.y0) == 1; },
                1);
}

TEST(BrushMarks, FarAwayEndPointsFinishAndMarkOnlyTheVisiblePart)
{
    auto data = loadedData({64, 64});
    data->markValue = 2;
    data->MarkStroke({-1e18f, -1e18f}, {1e18f, 1e18f}, 1.5f);
    const Samples samples = marks(*data);
    // The segment runs along x = y, so the centre of each pixel (i, i) lies on it. This catches
    // both lost precision and a stroke that vanishes when its far ends are cut.
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ(samples.at(i, i), 2) << "diagonal pixel " << i;
    // This corner's centre is about 44.5 pixels from the diagonal, far beyond the radius of 1.5.
    EXPECT_EQ(samples.at(63, 0), 0);
    EXPECT_EQ(samples.at(0, 63), 0);
}

TEST(BrushMarks, NonFiniteInputMarksNothing)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    auto data = loadedData({32, 32});
    data->markValue = 1;
    data->MarkCircle({nan, 5.0f}, 3.0f);
    data->MarkCircle({5.0f, 5.0f}, nan);
    data->MarkStroke({nan, 1.0f}, {10.0f, 10.0f}, 2.0f);
    data->MarkStroke({1.0f, 1.0f}, {10.0f, 10.0f}, nan);
    // Counting the zeros once at the end covers all four calls, as a single marked pixel from one
    // of them would lower the count.
    EXPECT_EQ(marks(*data).count(0), 32 * 32);
}

TEST(BrushMarks, MarksWriteThePencilValueAndTheEraserRemovesThem)
{
    auto data = loadedData({48, 48});
    data->markValue = 1;
    data->MarkCircle({12.0f, 12.0f}, 6.0f);
    data->markValue = 2;
    data->MarkStroke({12.0f, 12.0f}, {40.0f, 12.0f}, 3.0f);
    const Samples painted = marks(*data);
    // The centre of (12, 6) is 5.5 rows above the stroke's line, outside its radius of 3, but
    // within 6 of the disc's centre.
    EXPECT_EQ(painted.at(12, 6), 1) << "the red disc above the blue stroke stays";
    EXPECT_EQ(painted.at(12, 12), 2) << "the blue stroke covers the disc's middle";
    EXPECT_EQ(painted.at(38, 12), 2);

    data->markValue = 0;
    // Radius 20 around y = 12 reaches down to row 31, while the marks lie in rows 6 to 17, so one
    // stroke removes them all.
    data->MarkStroke({0.0f, 12.0f}, {48.0f, 12.0f}, 20.0f);
    EXPECT_EQ(marks(*data).count(0), 48 * 48);
    EXPECT_TRUE(data->strokes.channelReadOnly(Channel_Indexed).isTileMonotone(0))
        << "an erased tile goes back to a shared single-value tile";
}

TEST(BrushMarks, RepaintingChangesNothingButStillNotifies)
{
    auto data = loadedData({32, 32});
    data->markValue = 2;
    data->MarkCircle({16.0f, 16.0f}, 5.0f);
    const Samples first = marks(*data);
    // Created after the first circle, so that only the repeat is counted. The notification follows
    // from a mark reaching the image, not from a pixel changing its value.
    UpdateCounter updates(data->strokes);
    data->MarkCircle({16.0f, 16.0f}, 5.0f);
    EXPECT_EQ(marks(*data), first);
    EXPECT_EQ(updates.count, 1);
}

TEST(BrushMarks, MarksThatChangeNothingOutsideTheImageDoNotNotify)
{
    auto data = loadedData({32, 32});
    UpdateCounter updates(data->strokes);
    data->markValue = 1;
    // One mark misses the image and the other has equal end points; neither leaves a pixel to
    // write.
    data->MarkCircle({-10.0f, -10.0f}, 3.0f);
    data->MarkStroke({5.0f, 5.0f}, {5.0f, 5.0f}, 3.0f);
    EXPECT_EQ(updates.count, 0);
}

TEST(BrushMarks, MarksBeforeAnyPhotoDoNothing)
{
    DataUtils data;
    data.markValue = 1;
    data.MarkCircle({5.0f, 5.0f}, 3.0f);
    // Long enough to reach across a good-sized image, yet with no levels there is nothing to paint
    // on.
    data.MarkStroke({0.0f, 0.0f}, {300.0f, 200.0f}, 2.0f);
    EXPECT_EQ(data.strokes.levelCount(), 0);
}

TEST(BrushMarks, ScratchBufferGrowsToTheLargestClippedBox)
{
    auto data = loadedData({100, 100});
    data->markValue = 1;
    data->MarkCircle({50.0f, 50.0f}, 10.0f);
    // 50 -/+ 10 gives a box from 40 to 60 on both axes, hence 20 x 20.
    EXPECT_EQ(data->markBuffer.size(), SizeT<int>(20, 20));
    data->MarkCircle({50.0f, 50.0f}, 3.0f);
    EXPECT_EQ(data->markBuffer.size(), SizeT<int>(20, 20)) << "a smaller mark reuses the buffer";
    data->MarkStroke({10.0f, 10.0f}, {12.0f, 60.0f}, 2.0f);
    // x runs from 8 to 14 and y from 8 to 62. The height of 54 does not fit into 20, and the new
    // size is the box itself, so the old width of 20 is given up rather than kept as a maximum.
    EXPECT_EQ(data->markBuffer.size(), SizeT<int>(6, 54)) << "narrower but higher: resized to the box";
    // The box of a mark near the edge is clipped before the buffer is sized.
    data->MarkCircle({99.0f, 99.0f}, 30.0f);
    // The box starts at 99 - 30 = 69 and is cut at 100, leaving 31 pixels each way instead of 60.
    EXPECT_EQ(data->markBuffer.size(), SizeT<int>(31, 31));
}

} // namespace

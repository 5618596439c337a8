// The tone-curve editor: tables, point normalisation, mouse editing and the
// override cursor.

#include "appframework/ToneCurve.h"

#include "AppRun.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Tavil::GUI::CurvePoint;
using Tavil::GUI::ToneCurve;

// SetCurve exchanges its argument with the editor's table, so the first call hands out the real
// table and leaves zeros in the editor. The copy is taken before the second call, which restores
// the table and fills the argument with those zeros again.
std::vector<unsigned int> displayTable(ToneCurve& curve)
{
    std::vector<unsigned int> table(256);
    std::vector<unsigned int> copy;
    EXPECT_TRUE(curve.SetCurve(table));
    copy = table;
    EXPECT_TRUE(curve.SetCurve(table)); // put it back
    return copy;
}

// Sends a mouse event at area coordinates (x from the left, y from the bottom).
void mouse(ToneCurve& curve, QEvent::Type type, int x, int y, Qt::MouseButton button = Qt::NoButton)
{
    // Widget rows count downwards, so area height y is row 257 - y: a height of 138 is sent as row
    // 119.
    const QPointF local(x, 256 - y + 1);
    // Qt leaves the released button out of buttons() on a release. A move without a button is a
    // hover, one with a button is a drag.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, local, curve.mapToGlobal(local), button, held, Qt::NoModifier);
    QApplication::sendEvent(&curve, &event);
}

// The move comes first, so that the editor sees the pointer hover at the place before the press,
// as with a real mouse.
void click(ToneCurve& curve, int x, int y, Qt::MouseButton button)
{
    mouse(curve, QEvent::MouseMove, x, y);
    mouse(curve, QEvent::MouseButtonPress, x, y, button);
    mouse(curve, QEvent::MouseButtonRelease, x, y, button);
}

TEST(ToneCurve, FreshEditorIsTheIdentityInEveryTable)
{
    AppRun run;
    ToneCurve curve;
    const std::vector<unsigned int> display = displayTable(curve);
    for (unsigned int i = 0; i < 256; ++i)
        ASSERT_EQ(display[i], i);
    std::vector<unsigned short> words;
    curve.GetCurve(words, 65536);
    ASSERT_EQ(words.size(), 65536u);
    std::vector<float> floats;
    curve.GetCurve(floats, 65536);
    ASSERT_EQ(floats.size(), 65536u);
    std::vector<unsigned char> bytes;
    curve.GetCurve(bytes, 256);
    ASSERT_EQ(bytes.size(), 256u);
    for (int i = 0; i < 65536; ++i) {
        ASSERT_EQ(words[i], i);
        // Exact comparison is sound: i is below 2^24 and the divisor is a power of two, so a float
        // holds each quotient exactly. The last one is 65535 / 65536, just under 1.
        ASSERT_EQ(floats[i], static_cast<float>(i) / 65536.0f) << i;
        if (i < 256) {
            ASSERT_EQ(bytes[i], i);
        }
    }
    EXPECT_LT(floats.back(), 1.0f);
}

TEST(ToneCurve, SetPointsClampsAndNormalises)
{
    AppRun run;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Coordinates are limited to 0 to 1 and missing ends are filled in with (0, 0) and (1, 1). A
    // point already at x = 0 or x = 1 serves as that end: (-0.2, 1.4) becomes (0, 1), so only the
    // right end is added, and a NaN pair becomes (0, 0).
    const struct
    {
        const char* name;
        std::vector<CurvePoint> in;
        std::vector<CurvePoint> stored;
    } cases[] = {
        {"middle point", {{0.5f, 0.5f}}, {{0, 0}, {0.5f, 0.5f}, {1, 1}}},
        {"clamped to the top", {{-0.2f, 1.4f}}, {{0, 1}, {1, 1}}},
        {"no points", {}, {{0, 0}, {1, 1}}},
        {"ends kept", {{0, 0.2f}, {1, 0.8f}}, {{0, 0.2f}, {1, 0.8f}}},
        {"NaN taken as 0", {{nan, nan}}, {{0, 0}, {1, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ToneCurve curve;
        curve.SetPoints(c.in);
        // Starts with a junk point, so the size check below fails if GetPoints appends instead of
        // replacing.
        std::vector<CurvePoint> out{{9, 9}};
        curve.GetPoints(out);
        ASSERT_EQ(out.size(), c.stored.size());
        for (std::size_t i = 0; i < out.size(); ++i) {
            EXPECT_EQ(out[i].x, c.stored[i].x) << i;
            EXPECT_EQ(out[i].y, c.stored[i].y) << i;
        }
    }
    ToneCurve middle;
    middle.SetPoints({{0.5f, 0.5f}});
    const std::vector<unsigned int> identity = displayTable(middle);
    for (unsigned int i = 0; i < 256; ++i)
        ASSERT_EQ(identity[i], i);
    ToneCurve top;
    // Both ends are at height 1, so the whole table sits at its largest value, 255.
    top.SetPoints({{-0.2f, 1.4f}});
    for (unsigned int v : displayTable(top))
        ASSERT_EQ(v, 255u);
}

TEST(ToneCurve, FlatCurveRoundsHalfAwayFromZero)
{
    AppRun run;
    ToneCurve curve;
    // On a scale of 0 to 255 the height 0.5 is 127.5; the table must hold 128, so cutting off the
    // fraction would fail.
    curve.SetPoints({{0, 0.5f}, {1, 0.5f}});
    for (unsigned int v : displayTable(curve))
        ASSERT_EQ(v, 128u);
}

TEST(ToneCurve, SplineSlopeIsContinuousAtInteriorPoints)
{
    AppRun run;
    ToneCurve curve;
    curve.SetPoints({{0, 0}, {0.25f, 0.5f}, {0.75f, 0.5f}, {1, 1}});
    std::vector<unsigned short> t;
    curve.GetCurve(t, 65536);
    // The knots are the interior points' x in table entries: 0.25 * 65536 = 16384 and 0.75 * 65536
    // = 49152.
    for (int knot : {16384, 49152}) {
        SCOPED_TRACE(knot);
        EXPECT_NEAR(t[knot], 32768, 2); // passes through the point
        // Second-order one-sided differences, so the curvature cancels.
        const int d = 256;
        const double left = (3.0 * t[knot] - 4.0 * t[knot - d] + t[knot - 2 * d]) / (2 * d);
        const double right = (-3.0 * t[knot] + 4.0 * t[knot + d] - t[knot + 2 * d]) / (2 * d);
        EXPECT_NEAR(left, right, 0.05);
    }
    // Between the two interior points the natural spline overshoots the
    // straight line, rising after the first and dipping before the last.
    EXPECT_GT(t[24576], 32768);
    EXPECT_LT(t[40960], 32768);
    // The points are symmetric about (0.5, 0.5), so the heights at x = 0.375 and x = 0.625 add up
    // to the full scale, apart from rounding.
    EXPECT_NEAR(t[24576] + t[40960], 65536, 4);
}

// Stored presets and unfinished drags may leave points out of order, on one
// x, NaN, outside [0, 1], alone or by the hundred: the tables stay defined.
TEST(ToneCurve, DegeneratePointsGiveDefinedTables)
{
    AppRun run;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<CurvePoint> many;
    // 401 points that jump between 0 and 1 at every step, the steepest zigzag that fits the range.
    for (int i = 0; i <= 400; ++i)
        many.emplace_back(i / 400.0f, (i % 2) ? 1.0f : 0.0f);
    const struct
    {
        const char* name;
        std::vector<CurvePoint> points;
    } cases[] = {
        {"unsorted", {{0, 0}, {0.7f, 0.2f}, {0.3f, 0.9f}, {1, 1}}},
        {"duplicate x", {{0, 0}, {0.5f, 0.1f}, {0.5f, 0.9f}, {1, 1}}},
        {"NaN", {{0, 0}, {nan, 0.4f}, {0.5f, nan}, {1, 1}}},
        {"single", {{0.3f, 0.3f}}},
        {"several hundred", many},
    };
    // Only the range of the results is checked, not the shape of the curve, since such points have
    // no single right curve.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ToneCurve curve;
        curve.SetPoints(c.points);
        std::vector<unsigned short> words;
        curve.GetCurve(words, 4096);
        ASSERT_EQ(words.size(), 4096u);
        for (unsigned short v : words)
            ASSERT_LT(v, 4096);
        std::vector<unsigned char> bytes;
        curve.GetCurve(bytes, 256);
        // Both tables start at the same place on the curve; dividing by 4096 / 256 = 16 brings the
        // word down to the byte scale.
        EXPECT_EQ(bytes.front(), words.front() / 16);
    }
}

TEST(ToneCurve, GetCurveRefusesSizesOutsideItsLimits)
{
    AppRun run;
    ToneCurve curve;
    const struct
    {
        int n;
        bool bytes;
    } cases[] = {{0, false}, {-5, false}, {65537, false}, {0, true}, {257, true}};
    // The largest accepted sizes, 65536 entries and 256 for bytes, are used in the identity test;
    // these cases lie just past them, at zero or below.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.n);
        // The run gathers messages over all the cases, so each case counts from where the one
        // before it ended.
        const int before = run.criticalMessages().size();
        // Three sevens make any resize or overwrite visible: a refused call must leave both length
        // and contents alone.
        std::vector<float> floats(3, 7.0f);
        std::vector<unsigned short> words(3, 7);
        std::vector<unsigned char> bytes(3, 7);
        if (c.bytes) {
            curve.GetCurve(bytes, c.n);
            EXPECT_EQ(bytes, std::vector<unsigned char>(3, 7));
        } else {
            curve.GetCurve(floats, c.n);
            curve.GetCurve(words, c.n);
            EXPECT_EQ(floats, std::vector<float>(3, 7.0f));
            EXPECT_EQ(words, std::vector<unsigned short>(3, 7));
        }
        EXPECT_GT(run.criticalMessages().size(), before);
    }
}

TEST(ToneCurve, SetCurveOfTheWrongSizeChangesNothing)
{
    AppRun run;
    ToneCurve curve;
    std::vector<unsigned int> wrong(255, 3);
    EXPECT_FALSE(curve.SetCurve(wrong));
    EXPECT_EQ(wrong, std::vector<unsigned int>(255, 3));
    std::vector<unsigned int> right(256, 3);
    EXPECT_TRUE(curve.SetCurve(right));
    // The exchange hands back the table that was in the editor. It is still the identity, so the
    // refused call above did not alter it.
    EXPECT_EQ(right[200], 200u);
}

TEST(ToneCurve, LeftClickCapturesNearPointsAndInsertsElsewhere)
{
    AppRun run;
    ToneCurve curve;
    curve.show();
    // A flat curve at height 128 with its interior point at (128, 128), so distances to the point
    // and to the curve are easy to read off the clicks.
    curve.SetPoints({{0, 0.5f}, {0.5f, 0.5f}, {1, 0.5f}});
    QSignalSpy changed(&curve, &ToneCurve::ChangedByMouse);
    std::vector<CurvePoint> points;

    click(curve, 130, 138, Qt::LeftButton); // 2 to the side, 10 above: captured
    curve.GetPoints(points);
    EXPECT_EQ(points.size(), 3u);
    EXPECT_EQ(changed.count(), 0);

    click(curve, 160, 148, Qt::LeftButton); // 20 above the curve: nothing
    curve.GetPoints(points);
    EXPECT_EQ(points.size(), 3u);

    click(curve, 132, 138, Qt::LeftButton); // 4 to the side: a new point
    curve.GetPoints(points);
    ASSERT_EQ(points.size(), 4u);
    // The new point lands where the mouse was, 10 above the old curve, not on the curve itself.
    // Its x of 132 is right of the point at 128, hence index 2.
    EXPECT_FLOAT_EQ(points[2].x, 132 / 256.0f);
    EXPECT_FLOAT_EQ(points[2].y, 138 / 256.0f);
    // The count runs from the start of the test, so this one signal belongs to the insertion.
    EXPECT_EQ(changed.count(), 1);
}

TEST(ToneCurve, RightClickRemovesInteriorPointsOnly)
{
    AppRun run;
    ToneCurve curve;
    curve.show();
    curve.SetPoints({{0, 0}, {0.5f, 0.5f}, {1, 1}});
    QSignalSpy changed(&curve, &ToneCurve::ChangedByMouse);
    std::vector<CurvePoint> points;
    // Both clicks are one unit from an end point in each direction, so it is the rule about ends
    // that keeps the points, not the distance.
    click(curve, 1, 1, Qt::RightButton); // the first point stays
    click(curve, 255, 255, Qt::RightButton); // the last too
    curve.GetPoints(points);
    EXPECT_EQ(points.size(), 3u);
    EXPECT_EQ(changed.count(), 0);
    // 3 to the side and 2 above the middle point is still near enough to remove it.
    click(curve, 131, 130, Qt::RightButton);
    curve.GetPoints(points);
    EXPECT_EQ(points.size(), 2u);
    EXPECT_EQ(changed.count(), 1);
}

TEST(ToneCurve, DragFollowsTheMouseAndAPointDroppedOnItsNeighbourGoes)
{
    AppRun run;
    ToneCurve curve;
    curve.show();
    curve.SetPoints({{0, 0}, {0.25f, 0.25f}, {0.5f, 0.5f}, {1, 1}});
    QSignalSpy changed(&curve, &ToneCurve::ChangedByMouse);
    std::vector<CurvePoint> points;

    mouse(curve, QEvent::MouseMove, 64, 64);
    mouse(curve, QEvent::MouseButtonPress, 64, 64, Qt::LeftButton);
    mouse(curve, QEvent::MouseMove, 80, 100, Qt::LeftButton);
    curve.GetPoints(points);
    EXPECT_FLOAT_EQ(points[1].x, 80 / 256.0f);
    EXPECT_FLOAT_EQ(points[1].y, 100 / 256.0f);
    // Read in the middle of the drag: the table already follows the point before the button is
    // released.
    EXPECT_EQ(displayTable(curve)[80], 100u);
    mouse(curve, QEvent::MouseMove, 128, 100, Qt::LeftButton); // onto the neighbour's x
    mouse(curve, QEvent::MouseButtonRelease, 128, 100, Qt::LeftButton);
    curve.GetPoints(points);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_FLOAT_EQ(points[1].x, 0.5f);
    // The whole gesture, two moves and the release, gives one signal.
    EXPECT_EQ(changed.count(), 1);
}

TEST(ToneCurve, DraggingFarOutsideKeepsTablesDefined)
{
    AppRun run;
    ToneCurve curve;
    curve.show();
    curve.SetPoints({{0, 0}, {0.5f, 0.5f}, {1, 1}});
    mouse(curve, QEvent::MouseMove, 128, 128);
    mouse(curve, QEvent::MouseButtonPress, 128, 128, Qt::LeftButton);
    // Far past the top left corner, then the bottom right. No release is sent, so the tables and
    // the final painting are taken with the drag still going on.
    mouse(curve, QEvent::MouseMove, -5000, 9000, Qt::LeftButton);
    mouse(curve, QEvent::MouseMove, 9000, -5000, Qt::LeftButton);
    for (unsigned int v : displayTable(curve))
        ASSERT_LT(v, 256u);
    std::vector<float> floats;
    curve.GetCurve(floats, 1024);
    // A NaN fails this check too, because every ordered comparison with NaN is false.
    for (float v : floats)
        ASSERT_TRUE(v >= 0.0f && v < 1.0f);
    (void)curve.grab();
}

TEST(ToneCurve, OverrideCursorFollowsTheHoverAndLeavesTheStackBalanced)
{
    AppRun run;
    // Override cursors form one stack for the whole application; it must be empty here for the
    // last check to mean anything.
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    {
        Tavil::GUI::HistToneCurve curve;
        // A second editor, never shown, must leave the stack balanced as well when it is
        // destroyed.
        ToneCurve second;
        curve.show();
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::ArrowCursor);
        curve.SetPoints({{0, 0}, {0.5f, 0.5f}, {1, 1}});
        mouse(curve, QEvent::MouseMove, 128, 128);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::SizeAllCursor);
        // 6 above the diagonal and far from the points, so near the curve only. The next position,
        // (200, 20), is 180 below the curve and near nothing.
        mouse(curve, QEvent::MouseMove, 64, 70);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::CrossCursor);
        mouse(curve, QEvent::MouseMove, 200, 20);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::ArrowCursor);
        const QImage picture = curve.grab().toImage();
        // The curve's black diagonal and the white background.
        EXPECT_EQ(picture.pixelColor(129, 256 - 128), QColor(Qt::black));
        // Row 56 is height 201 by the mapping in mouse(), far above the curve's height of 60 at
        // this x.
        EXPECT_EQ(picture.pixelColor(60, 256 - 200), QColor(Qt::white));
    }
    // Both editors are gone by now while the application still lives, so a cursor left behind by
    // either would show here.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace

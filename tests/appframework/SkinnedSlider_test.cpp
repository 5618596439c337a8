/*
 * Checks two sliders without a test fixture: each test builds its own slider after an AppRun and
 * drives it directly. The SkinnedSlider tests set an integer range and a double range, then follow
 * values through the linear mapping in both directions, including empty ranges, NaN and
 * infinities, and count the signals each change emits. The ViewSlider tests send synthetic mouse
 * events and read single pixels of the grabbed widget, so they depend on the exact pixel geometry
 * of the marker.
 */
#include "appframework/SkinnedSlider.h"
#include "appframework/ViewSlider.h"

#include "AppRun.h"
#include "MouseEvents.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

using Tavil::GUI::SkinnedSlider;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// atMin is the double at intMin and atMax the one at intMax. atMin may be the larger, which makes
// the mapping decrease.
struct Ranges
{
    int intMin, intMax;
    double atMin, atMax;
};

// Call this before setting a value: QSlider clamps to the range in force, and its default maximum
// of 99 would turn position 100 into 99.
void configure(SkinnedSlider& slider, const Ranges& r)
{
    slider.setRange(r.intMin, r.intMax);
    slider.setDoubleRange(r.atMin, r.atMax);
}

TEST(SkinnedSlider, MapsPositionsOntoTheDoubleRange)
{
    AppRun run;
    // Expected values are atMin plus the covered share of the double range: position -5 in -10..10
    // is 5 of 20 steps, so -1 + 2 * 5 / 20 = -0.5.
    const struct
    {
        Ranges ranges;
        int position;
        double expected;
    } cases[] = {
        {{1, 100, 1.3, 1.0}, 1, 1.3},   {{1, 100, 1.3, 1.0}, 100, 1.0}, {{0, 10, 0, 1}, 3, 0.3},
        {{0, 10, 0, 0}, 7, 0.0},        // empty double range reads 0 whatever the position
        {{5, 5, 2.0, 4.0}, 5, 2.0},     // empty integer range reads the lower bound
        {{-10, 10, -1, 1}, -5, -0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        SkinnedSlider slider(Qt::Horizontal);
        configure(slider, c.ranges);
        slider.setValue(c.position);
        EXPECT_NEAR(slider.getDoubleValue(), c.expected, 1e-12);
    }
}

TEST(SkinnedSlider, DoubleValuesRoundToTheNearestPositionHalvesUp)
{
    AppRun run;
    // t is the unrounded distance from intMin in positions. For 1.15 in 1.3..1.0 it is 0.5 * 99 =
    // 49.5, which rounds to 50 and gives 1 + 50 = 51.
    const struct
    {
        Ranges ranges;
        double x;
        int converted; // convertDoubleToInt, not clamped
        int position;  // after setDoubleValue, clamped
    } cases[] = {
        {{1, 100, 1.3, 1.0}, 1.15, 51, 51}, // t = 49.5 rounds up
        {{0, 10, 0, 1}, 0.25, 3, 3},        // t = 2.5 rounds up
        {{0, 10, 0, 1}, 2.0, 20, 10},
        {{0, 10, 0, 1}, -0.25, -2, 0},      // t = -2.5: halves go up for negative t too
        {{0, 10, 0, 1}, -0.26, -3, 0},
        // Values no int can hold saturate; NaN is the minimum.
        {{0, 10, 0, 1}, kNaN, 0, 0},
        {{0, 10, 0, 1}, kInf, INT_MAX, 10},
        {{0, 10, 0, 1}, -kInf, INT_MIN, 0},
        {{0, 10, 0, 1}, 1e300, INT_MAX, 10},
        {{3, 10, 0, 1}, -1e300, INT_MIN, 3},
        {{0, 10, 1, 0}, kInf, INT_MIN, 0},  // decreasing mapping turns the sign
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        SkinnedSlider slider(Qt::Horizontal);
        configure(slider, c.ranges);
        // No case expects 5, so a setter that silently ignored its argument would fail the
        // position check.
        slider.setValue(5);
        EXPECT_EQ(slider.convertDoubleToInt(c.x), c.converted);
        slider.setDoubleValue(c.x);
        EXPECT_EQ(slider.value(), c.position);
    }
}

TEST(SkinnedSlider, EmptyDoubleRangeIgnoresDoubleSetters)
{
    AppRun run;
    // Equal bounds count as empty even when they are not zero: with 2.5 and 2.5 the slider still
    // reads 0.0, not 2.5.
    for (const Ranges& r : {Ranges{0, 10, 0, 0}, Ranges{0, 10, 2.5, 2.5}}) {
        SkinnedSlider slider(Qt::Horizontal);
        configure(slider, r);
        slider.setValue(4);
        // The spies are attached after the position is set, so they count only what the double
        // setters emit.
        QSignalSpy ints(&slider, &QSlider::valueChanged);
        QSignalSpy doubles(&slider, &SkinnedSlider::valueDoubleChanged);
        for (double x : {0.0, 1.0, kNaN, kInf, -kInf})
            slider.setDoubleValue(x);
        EXPECT_EQ(slider.value(), 4);
        EXPECT_EQ(slider.getDoubleValue(), 0.0);
        EXPECT_EQ(slider.convertDoubleToInt(1.0), 0);
        EXPECT_EQ(ints.count() + doubles.count(), 0);
    }
}

TEST(SkinnedSlider, SignalsOfEachKindOfChange)
{
    AppRun run;
    SkinnedSlider slider(Qt::Horizontal);
    configure(slider, {0, 10, 0, 1});
    slider.setValue(2);
    QSignalSpy ints(&slider, &QSlider::valueChanged);
    QSignalSpy doubles(&slider, &SkinnedSlider::valueDoubleChanged);

    // The same value: nothing at all.
    slider.setValue(2);
    slider.setDoubleValue(0.2);
    EXPECT_EQ(ints.count() + doubles.count(), 0);

    // Through either slot: the int once, the double twice (change, then slot).
    slider.setValue(5);
    ASSERT_EQ(ints.count(), 1);
    EXPECT_EQ(ints.takeFirst().at(0).toInt(), 5);
    ASSERT_EQ(doubles.count(), 2);
    EXPECT_DOUBLE_EQ(doubles.at(0).at(0).toDouble(), 0.5);
    EXPECT_DOUBLE_EQ(doubles.at(1).at(0).toDouble(), 0.5);
    doubles.clear();
    slider.setDoubleValue(0.8);
    // takeFirst above emptied this spy, so the one entry comes from setDoubleValue alone.
    EXPECT_EQ(ints.count(), 1);
    EXPECT_EQ(doubles.count(), 2);
    ints.clear();
    doubles.clear();

    // A range change alone emits no double; one that clamps the value does.
    slider.setRange(0, 20);
    EXPECT_EQ(doubles.count(), 0);
    // The value is 8 from the 0.8 above, so it fits 0..20 but is clamped to 4 here. Position 4 is
    // now the maximum and reads 1.0.
    slider.setRange(0, 4);
    EXPECT_EQ(slider.value(), 4);
    EXPECT_EQ(ints.count(), 1);
    ASSERT_GE(doubles.count(), 1);
    EXPECT_DOUBLE_EQ(doubles.last().at(0).toDouble(), 1.0);

    // The signature connection reaches the hiding slot, not the base class's.
    QSlider source;
    source.setRange(0, 4);
    // String-based connections look the slot up by name at run time. Two doubles for one change
    // show that SkinnedSlider's own slot ran, since the change by itself accounts for only one.
    QObject::connect(&source, SIGNAL(valueChanged(int)), &slider, SLOT(setValue(int)));
    doubles.clear();
    source.setValue(1);
    EXPECT_EQ(slider.value(), 1);
    EXPECT_EQ(doubles.count(), 2);
}

// Format_RGB32 reads back with full alpha, so pixels can be compared with 0xFF...... constants.
QImage grabbed(QWidget& widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(ViewSlider, LeftPressJumpsTwoButtonsDoNot)
{
    AppRun run;
    ViewSlider slider;
    slider.setOrientation(Qt::Horizontal);
    slider.setRange(0, 100);
    slider.resize(110, 20);
    const int w = slider.width();
    // At width 110 the position is x - 4: 4 gives 0, 54 gives 50 and w - 6 = 104 gives 100. An
    // expected 37 means the press left the starting value alone.
    const struct
    {
        int x;
        Qt::MouseButtons held;
        int expected;
    } cases[] = {
        {4, Qt::LeftButton, 0},
        {w - 6, Qt::LeftButton, 100},
        {54, Qt::LeftButton, 50},
        {w - 6, Qt::LeftButton | Qt::RightButton, 37},
        {w - 6, Qt::RightButton, 37},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        slider.setValue(37);
        // The pressed button is the left one in each case; only the set of held buttons varies,
        // and the jump needs that set to be exactly the left button.
        MouseEvents::press(slider, QPoint(c.x, 10), Qt::LeftButton, c.held);
        MouseEvents::release(slider, QPoint(c.x, 10));
        EXPECT_EQ(slider.value(), c.expected);
    }
}

TEST(ViewSlider, HandleStandsAtTheValue)
{
    AppRun run;
    ViewSlider slider;
    slider.setOrientation(Qt::Horizontal);
    slider.setRange(0, 100);
    slider.resize(110, 20);
    const int w = slider.width(), h = slider.height();
    // The marker covers 9 columns, from left to left + 8. At 0 it starts at column 1, and at 100
    // it ends in the last column, w - 1.
    for (const auto& [value, left] : {std::pair{0, 1}, std::pair{100, w - 9}}) {
        SCOPED_TRACE(value);
        slider.setValue(value);
        const QImage image = grabbed(slider);
        // The marker's left edge is black down to the bottom; inside it is white.
        EXPECT_EQ(image.pixel(left, h - 2), 0xFF000000u);
        EXPECT_EQ(image.pixel(left + 8, h - 2), 0xFF000000u);
        EXPECT_EQ(image.pixel(left + 4, h - 2), 0xFFFFFFFFu);
        EXPECT_NE(image.pixel(left - 1, h - 2), 0xFF000000u);
    }
    // The wedge's fill shows where the marker is not.
    slider.setValue(0);
    // With the marker at the left end, a pixel near the right end shows the fill.
    EXPECT_EQ(grabbed(slider).pixel(w - 7, h - 7), qRgb(145, 160, 201));
}

TEST(ViewSlider, DegenerateWidthOrRangeKeepsStill)
{
    AppRun run;
    // Zero, one and ten pixels leave the marker no room to travel: at width 10 both ends of the
    // press mapping, 4 and w - 6, fall on the same x. The last pair has room but a single
    // position.
    for (const auto& [width, maximum] : {std::pair{0, 100}, std::pair{1, 100}, std::pair{10, 100}, std::pair{60, 0}}) {
        SCOPED_TRACE(width);
        ViewSlider slider;
        slider.setOrientation(Qt::Horizontal);
        // A widget is not resized below its minimum size, so the minimum is cleared to let the
        // narrow widths take effect.
        slider.setMinimumSize(0, 0);
        slider.setRange(0, maximum);
        slider.setValue(0);
        slider.resize(width, 20);
        // The press lies far beyond the right edge, where a slider with room to move would jump to
        // its maximum.
        MouseEvents::press(slider, QPoint(width + 500, 10));
        MouseEvents::release(slider, QPoint(width + 500, 10));
        EXPECT_EQ(slider.value(), 0);
        // The marker stays at the left edge.
        if (width > 1) {
            // Column 1 exists only from width 2 on, so narrower sliders skip the pixel check.
            EXPECT_EQ(grabbed(slider).pixel(1, 18), 0xFF000000u);
        } else if (width == 1) {
            // At width 1 the slider only has to get through painting; no pixel is checked.
            grabbed(slider);
        }
    }
}

} // namespace

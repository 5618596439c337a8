/*
 * Drives DualSlider through its setters, its mapping functions and synthetic mouse events, and
 * checks the thumb values, the signals and the painted pixels. The left and right real values are
 * the state everything else depends on: user values are integers derived from them, and pointer
 * positions are translated into them. Every test creates its AppRun before any widget, because Qt
 * widgets need a live application object and locals are destroyed in reverse order. SliderFixture
 * makes pixel x equal to real value x, so press positions can be read as values.
 */
#include "appframework/DualSlider.h"
#include "appframework/TavilSliderStyle.h"

#include "AppRun.h"
#include "MouseEvents.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// 101 pixels wide over 0..100: one real unit per pixel.
struct SliderFixture
{
    SliderFixture()
    {
        slider.resize(101, 8);
    }
    // Presses at the first x, moves through the rest and releases at the last. The list must not
    // be empty, as its first element is read unchecked; with one element no move is sent, and
    // press and release fall on the same pixel.
    void drag(std::initializer_list<int> xs)
    {
        auto x = xs.begin();
        MouseEvents::press(slider, QPoint(*x, 4));
        for (++x; x != xs.end(); ++x)
            MouseEvents::move(slider, QPoint(*x, 4));
        MouseEvents::release(slider, QPoint(*(xs.end() - 1), 4));
    }
    DualSlider slider;
};

TEST(DualSlider, SettersClampAndSignal)
{
    AppRun run;
    DualSlider slider(nullptr, Qt::Tool);
    EXPECT_TRUE(slider.windowFlags() & Qt::Tool);
    EXPECT_EQ(slider.leftRealValue(), 0.0);
    EXPECT_EQ(slider.rightRealValue(), 100.0);
    EXPECT_EQ(slider.leftUserValue(), 0);
    EXPECT_EQ(slider.rightUserValue(), 100);

    QSignalSpy rightUser(&slider, &DualSlider::rightUserValueChanged);
    QSignalSpy rightReal(&slider, &DualSlider::rightRealValueChanged);
    QSignalSpy leftReal(&slider, &DualSlider::leftRealValueChanged);
    QSignalSpy realRange(&slider, &DualSlider::realRangeChanged);
    slider.setUserRange(0, 20);
    // The right real value is still 100, but it now maps to 20 instead of 100, so the user value
    // alone is reported.
    ASSERT_EQ(rightUser.count(), 1);
    EXPECT_EQ(rightUser.takeFirst().at(0).toInt(), 20);
    slider.setRealRange(0, 20);
    // 100 lies outside the new range and is pulled to 20, while the left value 0 still fits: one
    // right signal, no left one.
    EXPECT_EQ(slider.rightRealValue(), 20.0);
    EXPECT_EQ(slider.rightUserValue(), 20);
    EXPECT_EQ(slider.leftRealValue(), 0.0);
    EXPECT_EQ(realRange.count(), 1);
    EXPECT_EQ(rightReal.count(), 1);
    EXPECT_EQ(leftReal.count(), 0);
    slider.setRealRange(0, 20); // unchanged: nothing
    EXPECT_EQ(realRange.count(), 1);

    // The minimum distance: the right thumb at 10, the left asked for 9.
    slider.setRightRealValue(10);
    // The distance is 3 unless set otherwise, so the left thumb stops at 10 - 3 = 7.
    slider.setLeftRealValue(9);
    EXPECT_EQ(slider.leftRealValue(), 7.0);
    slider.setLeftRealValue(0);
    // Both ranges are 0..20 here, so user 15 means real 15 and meets the same limit of 7.
    slider.setLeftUserValue(15);
    EXPECT_EQ(slider.leftRealValue(), 7.0);

    // Thumbs at 0 and 20, the range shrunk to 0..10: the right one follows.
    slider.setLeftRealValue(0);
    slider.setRightRealValue(20);
    rightReal.clear();
    slider.setRealRange(0, 10);
    ASSERT_EQ(rightReal.count(), 1);
    EXPECT_EQ(rightReal.at(0).at(0).toDouble(), 10.0);

    // No room for the distance: the lower bound wins.
    slider.setRealRange(0, 2);
    // Left stays at 0 and right goes 3 above it, past the maximum of 2: the distance outranks the
    // upper bound.
    EXPECT_EQ(slider.leftRealValue(), 0.0);
    EXPECT_EQ(slider.rightRealValue(), 3.0);

    // NaN changes nothing; infinities clamp.
    slider.setRealRange(0, 100);
    slider.setRightRealValue(50);
    leftReal.clear();
    rightReal.clear();
    slider.setLeftRealValue(kNaN);
    slider.setRightRealValue(kNaN);
    // One NaN bound discards the whole call: the infinity below still clamps to 100, not to 5.
    slider.setRealRange(kNaN, 5);
    slider.setMinDelta(kNaN);
    EXPECT_EQ(leftReal.count() + rightReal.count(), 0);
    slider.setRightRealValue(kInf);
    EXPECT_EQ(slider.rightRealValue(), 100.0);
    slider.setLeftRealValue(-kInf);
    EXPECT_EQ(slider.leftRealValue(), 0.0);

    // A larger distance pushes the right thumb, no signal.
    slider.setRightRealValue(5);
    rightReal.clear();
    // Left is 0 and right is 5, so a distance of 10 moves right to 10. A caller that needs the new
    // value has to read it back.
    slider.setMinDelta(10);
    EXPECT_EQ(slider.rightRealValue(), 10.0);
    EXPECT_EQ(rightReal.count(), 0);
}

TEST(DualSlider, MappingsIncludingDegenerateRanges)
{
    AppRun run;
    // x goes through user() and u through real(); they are separate inputs, not a round trip.
    const struct
    {
        int userMin, userMax;
        double realMin, realMax;
        double x;
        int user;
        int u;
        double real;
    } cases[] = {
        {0, 20, 0, 100, 50, 10, 5, 25},
        {0, 20, 0, 100, 52.4, 10, 21, 100},     // truncated; above the user range
        {0, 20, 0, 100, -1, 0, -1, 0},          // below both ranges
        {0, 20, 0, 100, kNaN, 0, 20, 100},
        {0, 20, 0, 100, kInf, 20, 0, 0},
        {10, 10, 0, 100, 50, 10, 10, 0},        // empty user range
        {0, 20, 5, 5, 5, 0, 10, 5},             // empty real range
        {0, 20, 50, 10, 30, 0, 10, 30},         // inverted real range: user() gives up
        {INT_MIN, INT_MAX, 0, 1, 1, INT_MAX, INT_MAX, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        DualSlider slider;
        slider.setUserRange(c.userMin, c.userMax);
        slider.setRealRange(c.realMin, c.realMax);
        // 52.4 of 0..100 is 10.48 on 0..20 and is cut to 10; u = 5 is a quarter of 0..20 and gives
        // 25. For the inverted range real(10) still interpolates halfway from 50 to 10, while
        // user() returns the user minimum. The span from INT_MIN to INT_MAX does not fit in an
        // int, so the mapping needs wider arithmetic.
        EXPECT_EQ(slider.user(c.x), c.user);
        EXPECT_DOUBLE_EQ(slider.real(c.u), c.real);
    }
}

TEST(DualSlider, PressPicksTheThumbOrTheRange)
{
    AppRun run;
    SliderFixture f;
    f.slider.setRightRealValue(10);
    // The thumbs are at 0 and 10 and can be grabbed from up to 9 pixels away: 19 is 9 from the
    // right one, 20 is 10 away and outside the selection.
    const struct
    {
        int x;
        DualSlider::DragMode mode;
    } cases[] = {{5, DualSlider::DragLeft}, // both in reach: the left wins
                 {9, DualSlider::DragLeft},
                 {19, DualSlider::DragRight},
                 {20, DualSlider::DragNone}};
    for (const auto& c : cases) {
        MouseEvents::press(f.slider, QPoint(c.x, 4));
        EXPECT_EQ(f.slider.dragMode(), c.mode) << c.x;
        MouseEvents::release(f.slider, QPoint(c.x, 4));
        EXPECT_EQ(f.slider.dragMode(), DualSlider::DragNone);
    }
    // With thumbs at 0 and 60, x = 30 is out of reach of both but between them, so the press takes
    // the whole selection.
    f.slider.setRightRealValue(60);
    MouseEvents::press(f.slider, QPoint(30, 4));
    EXPECT_EQ(f.slider.dragMode(), DualSlider::DragRange);
    MouseEvents::release(f.slider, QPoint(30, 4));
}

TEST(DualSlider, DragsAndEditingFinished)
{
    AppRun run;
    SliderFixture f;
    // Thumbs at 60 and 90 leave x = 75 out of reach of both, so the drags there move the range.
    f.slider.setRightRealValue(90);
    f.slider.setLeftRealValue(60);
    f.slider.setTextHint(QStringLiteral("Stroke length"));
    QSignalSpy hints(&f.slider, &DualSlider::doCalc);
    QSignalSpy finished(&f.slider, &DualSlider::editingFinished);

    // Press and release without a move: doCalc twice, nothing finished.
    f.drag({75});
    EXPECT_EQ(hints.count(), 2);
    EXPECT_EQ(hints.at(0).at(0).toString(), QStringLiteral("Stroke length"));
    EXPECT_EQ(finished.count(), 0);

    // The selection against the right end stops whole.
    f.drag({75, 82, 99, 140});
    EXPECT_EQ(f.slider.rightRealValue(), 100.0);
    EXPECT_EQ(f.slider.leftRealValue(), 70.0);
    EXPECT_EQ(finished.count(), 1);
    // And against the left end.
    f.drag({85, 50, -30});
    EXPECT_EQ(f.slider.leftRealValue(), 0.0);
    EXPECT_EQ(f.slider.rightRealValue(), 30.0);
    EXPECT_EQ(finished.count(), 2);

    // A drag that ends where it began finishes nothing.
    f.drag({15, 40, 15});
    EXPECT_EQ(f.slider.leftRealValue(), 0.0);
    EXPECT_EQ(f.slider.rightRealValue(), 30.0);
    EXPECT_EQ(finished.count(), 2);

    // The right thumb follows the pointer, held off the left one.
    f.drag({30, 60});
    EXPECT_EQ(f.slider.rightRealValue(), 60.0);
    // x = 1 is nearer to the left thumb at 0 than the distance of 3 allows. Both drags changed the
    // value, which brings the count from 2 to 4.
    f.drag({60, 1});
    EXPECT_EQ(f.slider.rightRealValue(), 3.0);
    EXPECT_EQ(finished.count(), 4);
}

TEST(DualSlider, DegenerateWidthsAndRangesKeepStill)
{
    AppRun run;
    // A usable scale needs more than one pixel and a finite, ascending range. Each row breaks one
    // of these conditions, and real2mouse() then gives 0 for both thumbs.
    const struct
    {
        int width;
        double realMin, realMax;
    } cases[] = {{0, 0, 100}, {1, 0, 100}, {101, 50, 50}, {101, 60, 40}, {101, 0, kInf}, {101, -kInf, kInf}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        DualSlider slider;
        // resize() is bounded by the minimum size, so any minimum is lifted before asking for a
        // width of 0 or 1.
        slider.setMinimumSize(0, 0);
        slider.resize(c.width, 8);
        slider.setRealRange(c.realMin, c.realMax);
        // Read after the range is set, which may itself move the thumbs; the drags below must
        // leave these values alone.
        const double left = slider.leftRealValue(), right = slider.rightRealValue();
        EXPECT_EQ(slider.real2mouse(left), 0);
        EXPECT_EQ(slider.real2mouse(right), 0);
        QSignalSpy finished(&slider, &DualSlider::editingFinished);
        for (int x : {0, 3, 50, 500}) {
            MouseEvents::press(slider, QPoint(0, 4), Qt::LeftButton, Qt::LeftButton | Qt::RightButton);
            MouseEvents::move(slider, QPoint(x, 4));
            MouseEvents::release(slider, QPoint(x, 4));
        }
        EXPECT_EQ(slider.leftRealValue(), left);
        EXPECT_EQ(slider.rightRealValue(), right);
        EXPECT_EQ(finished.count(), 0);
        if (c.width > 0)
            slider.grab();
    }
}

TEST(DualSlider, PaintedFromTheBundleBrushes)
{
    AppRun run;
    SliderFixture f;
    f.slider.setLeftRealValue(20);
    f.slider.setRightRealValue(60);
    const QImage image = f.slider.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(image.height(), 8);
    const QImage& handle = TavilSliderStyle::handlePicture();
    for (int y = 0; y < 8; ++y) {
        SCOPED_TRACE(y);
        // Each thumb is three columns centred on its position, 19..21 and 59..61. x = 40 lies
        // between them and shows the filled picture, 10 and 80 lie outside and show the groove.
        EXPECT_EQ(image.pixel(40, y), TavilSliderStyle::filledPicture().pixel(0, y));
        EXPECT_EQ(image.pixel(80, y), TavilSliderStyle::groovePicture().pixel(0, y));
        EXPECT_EQ(image.pixel(10, y), TavilSliderStyle::groovePicture().pixel(0, y));
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(image.pixel(19 + i, y), handle.pixel(i, y));
            EXPECT_EQ(image.pixel(59 + i, y), handle.pixel(i, y));
        }
    }
}

} // namespace

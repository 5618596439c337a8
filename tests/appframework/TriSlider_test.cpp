// The tri-slider: pointer positions, hits, ordered drags and the value text.

#include "appframework/TriSlider.h"

#include "AppRun.h"

#include <QApplication>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

using Tavil::GUI::TriSlider;
using Values = std::array<int, 3>;

// Sends the event straight to the slider at a fixed height of 5. A release reports no button as
// held, as Qt does, while press and move report the given one.
void send(TriSlider& slider, QEvent::Type type, int x, Qt::MouseButton button = Qt::LeftButton)
{
    const QPointF local(x, 5);
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, local, slider.mapToGlobal(local), button, held, Qt::NoModifier);
    QApplication::sendEvent(&slider, &event);
}

void drag(TriSlider& slider, int from, int to)
{
    send(slider, QEvent::MouseButtonPress, from);
    send(slider, QEvent::MouseMove, to);
    send(slider, QEvent::MouseButtonRelease, to);
}

// The order of the members matters: run is constructed before the slider and destroyed after it.
struct Fixture
{
    AppRun run;
    TriSlider slider;
    // At 200 pixels for values up to 100, one unit is two pixels, so 25, 50 and 75 stand at x 50,
    // 100 and 150.
    Fixture() { slider.resize(200, 40); }
};

bool darkPixelIn(const QImage& image, const QRect& area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 100)
                return true;
    return false;
}

TEST(TriSlider, PointersStandAtTheirValuesLessHalfThePicture)
{
    Fixture f;
    EXPECT_EQ(f.slider.values(), (Values{25, 50, 75}));
    const QImage thumb(":/png/SliderThumb.png");
    ASSERT_FALSE(thumb.isNull());
    const QImage picture = f.slider.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    for (int centre : {50, 100, 150}) {
        SCOPED_TRACE(centre);
        const int left = centre - thumb.width() / 2;
        EXPECT_EQ(picture.pixelColor(left + 5, 4), thumb.pixelColor(5, 4));
        EXPECT_EQ(picture.pixelColor(left, 4), thumb.pixelColor(0, 4)); // the outline
    }
}

// The new value comes from the mouse position alone: grabbed at 97 and dropped at 120, the second
// pointer gets 120 / 2 = 60, without the 3 pixels it was off centre. A drag of the first to 190
// would give 95, but it stops at 50 - 3 = 47.
TEST(TriSlider, DragsKeepTheOrderWithAGapOfThree)
{
    const struct
    {
        const char* name;
        int from, to;
        Values after;
    } cases[] = {
        {"second grabbed at 97", 97, 120, {25, 60, 75}},
        {"first stops before the second", 50, 190, {47, 50, 75}},
        {"third stops at the maximum", 150, 400, {25, 50, 100}},
        {"third stops after the second", 150, 0, {25, 50, 53}},
        {"first stops at the minimum", 50, -30, {0, 50, 75}},
        {"a miss moves nothing", 75, 180, {25, 50, 75}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        drag(f.slider, c.from, c.to);
        EXPECT_EQ(f.slider.values(), c.after);
    }
}

TEST(TriSlider, LaterPointerWinsWhereTheyOverlap)
{
    Fixture f;
    drag(f.slider, 150, 0); // 50 and 53: six pixels apart
    ASSERT_EQ(f.slider.values(), (Values{25, 50, 53}));
    // The pointers stand at 100 and 106, so a press at 103 hits both. The third one moves, to 180
    // / 2 = 90.
    drag(f.slider, 103, 180);
    EXPECT_EQ(f.slider.values(), (Values{25, 50, 90}));
}

TEST(TriSlider, DraggedValueIsShownUntilTheRelease)
{
    Fixture f;
    const QRect text(106, 25, 20, 14); // right of the second pointer, above the bottom edge
    EXPECT_FALSE(darkPixelIn(f.slider.grab().toImage(), text));
    // The press alone shows the text; no move is needed.
    send(f.slider, QEvent::MouseButtonPress, 100);
    EXPECT_TRUE(darkPixelIn(f.slider.grab().toImage(), text));
    send(f.slider, QEvent::MouseButtonRelease, 100);
    EXPECT_FALSE(darkPixelIn(f.slider.grab().toImage(), text));
}

TEST(TriSlider, SetRangeClampsWithoutRestoringTheGaps)
{
    Fixture f;
    // Both 50 and 75 are cut to 40, which leaves two pointers on one value in spite of the gap
    // that drags keep.
    f.slider.setRange(0, 40);
    EXPECT_EQ(f.slider.values(), (Values{25, 40, 40}));
}

// A maximum or a width of zero leaves no scale between pixels and values. Drags must then leave
// the values alone, and painting must still work.
TEST(TriSlider, ZeroWidthOrMaximumStaysDefined)
{
    Fixture f;
    f.slider.setRange(0, 0);
    drag(f.slider, 0, 150);
    (void)f.slider.grab();
    EXPECT_EQ(f.slider.values(), (Values{0, 0, 0}));
    TriSlider narrow;
    narrow.resize(0, 20);
    drag(narrow, 0, 10);
    EXPECT_EQ(narrow.values(), (Values{25, 50, 75}));
}

} // namespace

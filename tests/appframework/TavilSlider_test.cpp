/*
 * Checks the slider and its style three ways: it compares rendered pixels with the style's own
 * pictures, asks the style for sizes, and sends mouse events while signal spies count. The
 * fixture's slider is 103 wide with a range of 0 to 100 and the handle is 3 wide, so a value is
 * also the x of the handle's left edge, and the pixel and mouse expectations rest on that. The
 * application run is declared before the sliders, because widgets need an application and locals
 * are destroyed in reverse order.
 */
#include "appframework/TavilSlider.h"
#include "appframework/TavilSliderStyle.h"

#include "AppRun.h"
#include "MouseEvents.h"

#include <QPointer>
#include <QSignalSpy>
#include <QStyleOptionSlider>

#include <gtest/gtest.h>

namespace {

// grab() renders the widget even if it was not shown. RGB32 has no alpha, so pixel() reports 0xFF
// there and compares exactly with the opaque picture colours.
QImage grabbed(QWidget& widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

struct SliderFixture
{
    SliderFixture()
    {
        slider.setOrientation(Qt::Horizontal);
        slider.setRange(0, 100);
        slider.resize(103, 8); // one pixel per position
    }
    TavilSlider slider;
};

TEST(TavilSlider, SkinFollowsTheHandle)
{
    AppRun run;
    SliderFixture f;
    const int w = f.slider.width();
    const QImage& handle = TavilSliderStyle::handlePicture();
    const QImage& filled = TavilSliderStyle::filledPicture();
    const QImage& groove = TavilSliderStyle::groovePicture();
    const QImage& rightCap = TavilSliderStyle::rightCapPicture();

    // At the minimum: the handle at x = 0, no filled part, groove to the end.
    f.slider.setValue(0);
    QImage image = grabbed(f.slider);
    for (int y = 0; y < 8; ++y) {
        SCOPED_TRACE(y);
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(image.pixel(x, y), handle.pixel(x, y));
        // The handle covers x = 0 to 2 and hides the left cap; the groove runs from 3 to w - 3 =
        // 100, and the right cap takes 101 and 102.
        EXPECT_EQ(image.pixel(3, y), groove.pixel(0, y));
        EXPECT_EQ(image.pixel(w - 3, y), groove.pixel(0, y));
        EXPECT_EQ(image.pixel(w - 1, y), rightCap.pixel(1, y));
    }

    // At the maximum: the handle at width − 3, filled from 2 to width − 4
    // after the left cap.
    f.slider.setValue(100);
    image = grabbed(f.slider);
    for (int y = 0; y < 8; ++y) {
        SCOPED_TRACE(y);
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(image.pixel(w - 3 + x, y), handle.pixel(x, y));
        // The left cap shows now, at x = 0 and 1, while the right cap lies under the handle at 100
        // to 102.
        EXPECT_EQ(image.pixel(0, y), TavilSliderStyle::leftCapPicture().pixel(0, y));
        EXPECT_EQ(image.pixel(2, y), filled.pixel(0, y));
        EXPECT_EQ(image.pixel(w - 4, y), filled.pixel(0, y));
    }

    // Half way: filled up to the handle, groove after it.
    f.slider.setValue(50);
    image = grabbed(f.slider);
    // The handle covers 50 to 52, so 49 is the last filled column and 53 the first of the groove.
    EXPECT_EQ(image.pixel(49, 4), filled.pixel(0, 4));
    EXPECT_EQ(image.pixel(50, 4), handle.pixel(0, 4));
    EXPECT_EQ(image.pixel(53, 4), groove.pixel(0, 4));
}

TEST(TavilSlider, PicturesCarryTheSkinColours)
{
    AppRun run;
    EXPECT_EQ(TavilSliderStyle::handlePicture().size(), QSize(3, 8));
    // Groove and filled part are one column wide, which is why the pixel checks read their column
    // 0 whatever the x on the slider.
    EXPECT_EQ(TavilSliderStyle::groovePicture().size(), QSize(1, 8));
    EXPECT_EQ(TavilSliderStyle::filledPicture().size(), QSize(1, 8));
    EXPECT_EQ(TavilSliderStyle::leftCapPicture().size(), QSize(2, 8));
    EXPECT_EQ(TavilSliderStyle::rightCapPicture().size(), QSize(2, 8));
    // Corners and rows read in the right order (rows top to bottom).
    EXPECT_EQ(TavilSliderStyle::handlePicture().pixel(2, 1), 0xFF615E5Eu);
    EXPECT_EQ(TavilSliderStyle::handlePicture().pixel(0, 7), 0xFFBBBAB8u);
    EXPECT_EQ(TavilSliderStyle::groovePicture().pixel(0, 1), 0xFF979799u);
    EXPECT_EQ(TavilSliderStyle::filledPicture().pixel(0, 5), 0xFF7C8EC1u);
    EXPECT_EQ(TavilSliderStyle::leftCapPicture().pixel(1, 1), 0xFF838BA2u);
    EXPECT_EQ(TavilSliderStyle::rightCapPicture().pixel(0, 6), 0xFFB8B8BCu);
}

TEST(TavilSlider, SizesAndMetrics)
{
    AppRun run;
    TavilSlider slider;
    slider.setOrientation(Qt::Horizontal);
    EXPECT_EQ(slider.sizeHint(), QSize(100, 8));
    EXPECT_EQ(slider.minimumSizeHint(), QSize(9, 8));
    EXPECT_EQ(slider.singleStep(), 1);
    EXPECT_EQ(slider.pageStep(), 1);
    slider.setOrientation(Qt::Vertical);
    EXPECT_EQ(slider.sizeHint(), QSize(8, 100));
    EXPECT_EQ(slider.minimumSizeHint(), QSize(8, 9));

    QStyle* style = slider.style();
    QStyleOptionSlider option;
    option.orientation = Qt::Horizontal;
    option.rect = QRect(0, 0, 50, 8);
    option.tickPosition = QSlider::NoTicks;
    EXPECT_EQ(style->pixelMetric(QStyle::PM_SliderTickmarkOffset, &option), 0);
    // The rectangle's length less the handle: 50 - 3 = 47.
    EXPECT_EQ(style->pixelMetric(QStyle::PM_SliderSpaceAvailable, &option), 47);
    EXPECT_EQ(style->pixelMetric(QStyle::PM_SliderSpaceAvailable, nullptr), 0);
    // The thickness is raised from 3 to 8; the length of 70 is kept.
    EXPECT_EQ(style->sizeFromContents(QStyle::CT_Slider, &option, QSize(70, 3)), QSize(70, 8));
    option.tickPosition = QSlider::TicksBothSides;
    EXPECT_EQ(style->pixelMetric(QStyle::PM_SliderTickmarkOffset, &option), 10);
    // Ticks add 10 on each side that has them: 8 + 2 * 10 = 28 here, 8 + 10 = 18 for one side
    // below, where the thickness is the width.
    EXPECT_EQ(style->sizeFromContents(QStyle::CT_Slider, &option, QSize(70, 3)), QSize(70, 28));
    option.orientation = Qt::Vertical;
    option.tickPosition = QSlider::TicksLeft;
    EXPECT_EQ(style->sizeFromContents(QStyle::CT_Slider, &option, QSize(3, 70)), QSize(18, 70));
}

TEST(TavilSlider, TrackPressJumpsAndEveryReleaseCalculates)
{
    AppRun run;
    SliderFixture f;
    f.slider.show();
    QSignalSpy calculate(&f.slider, &TavilSlider::calculateNowSignal);
    QSignalSpy values(&f.slider, &QSlider::valueChanged);

    // A left press far from the handle jumps under the pointer and drags on.
    MouseEvents::press(f.slider, QPoint(71, 4));
    // The handle is centred on the pointer: its left edge goes to 71 - 1 = 70.
    EXPECT_EQ(f.slider.value(), 70);
    EXPECT_EQ(calculate.count(), 0);
    MouseEvents::move(f.slider, QPoint(81, 4));
    EXPECT_EQ(f.slider.value(), 80);
    MouseEvents::release(f.slider, QPoint(81, 4));
    EXPECT_EQ(calculate.count(), 1);
    // The changes are 0 to 70 and 70 to 80; the release at the same place adds none.
    EXPECT_EQ(values.count(), 2);

    // A click on the handle without moving still calculates.
    MouseEvents::press(f.slider, QPoint(81, 4));
    MouseEvents::release(f.slider, QPoint(81, 4));
    EXPECT_EQ(f.slider.value(), 80);
    EXPECT_EQ(calculate.count(), 2);
    EXPECT_EQ(values.count(), 2);
}

TEST(TavilSlider, OneStyleServesEverySliderUntilTheApplicationGoes)
{
    // A QPointer turns null when its object is deleted, so it can tell whether the style is gone
    // without touching it.
    QPointer<QStyle> style;
    {
        AppRun run;
        TavilSlider first;
        TavilSlider second;
        style = first.style();
        EXPECT_EQ(first.style(), second.style());
        EXPECT_NE(first.style(), QApplication::style());
        EXPECT_TRUE(qobject_cast<TavilSliderStyle*>(first.style()));
    }
    EXPECT_TRUE(style.isNull());
    // A second application in the same process must get a live style again, not a pointer left
    // from the first.
    AppRun again;
    TavilSlider slider;
    EXPECT_TRUE(qobject_cast<TavilSliderStyle*>(slider.style()));
}

} // namespace

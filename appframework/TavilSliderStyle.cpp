/*
 * Draws horizontal sliders from small pictures whose pixel sizes also set the slider's metrics.
 * QCommonStyle works out the groove and handle rectangles by asking pixelMetric, so
 * drawComplexControl receives rectangles that already fit the pictures. sizeFromContents builds
 * the widget's thickness from the same metrics and adds room for tick marks. Controls other than
 * sliders, and the tick marks themselves, are left to QCommonStyle.
 */
#include "appframework/TavilSliderStyle.h"

#include "appframework/SkinPictures.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionSlider>

using Tavil::GUI::drawStretched;
using Tavil::GUI::skinPicture;

const QImage& TavilSliderStyle::handlePicture()
{
    // The first argument is the width, and the number of colours fixes the height: 24 colours at
    // width 3 give 8 rows. A changed picture therefore also changes the thickness and handle
    // length that pixelMetric reports. The picture is built on the first call and kept.
    static const QImage image = skinPicture(3, {0xB5B3B3, 0xB6B4B3, 0xB6B4B4, 0x666875, 0x54504D, 0x615E5E,
                                            0x6B6E78, 0x443E3C, 0x575352, 0x6E707A, 0x46403E, 0x5A5656,
                                            0x656876, 0x46413E, 0x5C5858, 0x5C6072, 0x433E3A, 0x5C5857,
                                            0x666877, 0x5C5855, 0x716E6D, 0xBBBAB8, 0xBCBBBB, 0xBCBBBB});
    return image;
}

const QImage& TavilSliderStyle::groovePicture()
{
    static const QImage image =
        skinPicture(1, {0xB7B6B6, 0x979799, 0x9D9C9B, 0xA9A8A7, 0xB7B6B5, 0xC8C7C6, 0xC9C9CA, 0xBBBBBA});
    return image;
}

const QImage& TavilSliderStyle::filledPicture()
{
    static const QImage image =
        skinPicture(1, {0xB3B2B2, 0x7F8CAF, 0xA4B3D2, 0xA6B4D1, 0x909FC7, 0x7C8EC1, 0x7481A8, 0xB9B8B6});
    return image;
}

const QImage& TavilSliderStyle::leftCapPicture()
{
    static const QImage image = skinPicture(2, {0xBEBDBD, 0xB7B7B6, 0xBFBFBC, 0x838BA2, 0xBDBCBA, 0x9AA3B7, 0xBDBCBA,
                                            0x9CA4B6, 0xBEBDBA, 0x8D96B0, 0xBFBDBB, 0x808BAB, 0xC1BFBD, 0x8088A1,
                                            0xBFBEBD, 0xBEBCBA});
    return image;
}

const QImage& TavilSliderStyle::rightCapPicture()
{
    static const QImage image = skinPicture(2, {0xBAB9B9, 0xBFBEBD, 0x97979B, 0xBCBBBA, 0x9C9B9C, 0xBCBBBA, 0xA5A4A4,
                                            0xBBBBBA, 0xADADAE, 0xBABAB9, 0xB8B8B9, 0xB9B9B9, 0xB8B8BC, 0xBBBABA,
                                            0xBEBEBD, 0xBDBDBC});
    return image;
}

TavilSliderStyle::TavilSliderStyle() = default;
TavilSliderStyle::~TavilSliderStyle() = default;

TavilSliderStyle* TavilSliderStyle::shared()
{
    // Owned by the application object, so it goes with it (and a later
    // application object gets a fresh one).
    static QPointer<TavilSliderStyle> instance;
    // The QPointer turns null when the application object deletes its child, so this one test
    // covers both the first call and a call after that deletion.
    if (!instance) {
        instance = new TavilSliderStyle;
        instance->setParent(QCoreApplication::instance());
    }
    return instance;
}

void TavilSliderStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                          QPainter* painter, const QWidget* widget) const
{
    if (control != CC_Slider) {
        QCommonStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
    // The cast gives null for a missing option or one of another type; nothing is painted then.
    if (!slider || slider->version < 1)
        return;
    const bool horizontal = slider->orientation == Qt::Horizontal;
    const QRect groove = subControlRect(CC_Slider, slider, SC_SliderGroove, widget);
    const QRect handle = subControlRect(CC_Slider, slider, SC_SliderHandle, widget);

    // Filled strip, empty strip and caps are painted in this order because the caps lie on top of
    // the strips' ends. With a groove from x 0 to 99 and the handle at 40, the filled strip takes
    // 40 pixels, the empty one 60, and the right cap starts at 98. A vertical slider gets neither
    // groove nor handle here.
    if ((slider->subControls & SC_SliderGroove) && groove.isValid() && horizontal) {
        drawStretched(painter, QRect(groove.left(), groove.top(), handle.left() - groove.left(), groove.height()),
                      filledPicture());
        drawStretched(painter, QRect(handle.left(), handle.top(), groove.width() - handle.left(), groove.height()),
                      groovePicture());
        painter->drawImage(groove.topLeft(), leftCapPicture());
        // The right cap closes the groove's last two pixels, as the left one
        // opens it; the handle covers it at the maximum.
        painter->drawImage(QPoint(groove.right() - rightCapPicture().width() + 1, groove.top()), rightCapPicture());
    }
    if ((slider->subControls & SC_SliderTickmarks) && slider->tickPosition != QSlider::NoTicks) {
        // The copy asks for tick marks alone; with the original flags QCommonStyle would be asked
        // for its own groove and handle as well.
        QStyleOptionSlider ticks = *slider;
        ticks.subControls = SC_SliderTickmarks;
        QCommonStyle::drawComplexControl(control, &ticks, painter, widget);
    }
    // The handle comes last so that it covers the seam between the strips and any cap beneath it.
    if ((slider->subControls & SC_SliderHandle) && handle.isValid() && horizontal)
        painter->drawImage(handle.topLeft(), handlePicture());
}

int TavilSliderStyle::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    switch (metric) {
    case PM_SliderThickness:
        return handlePicture().height();
    case PM_SliderControlThickness:
        return groovePicture().height();
    case PM_SliderLength:
        return handlePicture().width();
    case PM_SliderTickmarkOffset:
        // The offset is 10 pixels when ticks are shown and 0 otherwise. sizeFromContents adds it
        // once per side with ticks, so both must change together.
        if (const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option)) {
            if (slider->version > 0 && (slider->tickPosition == QSlider::TicksAbove ||
                                        slider->tickPosition == QSlider::TicksBelow ||
                                        slider->tickPosition == QSlider::TicksBothSides))
                return 10;
        }
        return 0;
    case PM_SliderSpaceAvailable:
        if (const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option)) {
            const int extent = slider->orientation == Qt::Horizontal ? slider->rect.width() : slider->rect.height();
            // The handle's travel is the slider's length less the handle itself: a slider 100
            // pixels long leaves 97 for a 3-pixel handle.
            return extent - handlePicture().width();
        }
        return 0;
    default:
        return QCommonStyle::pixelMetric(metric, option, widget);
    }
}

QSize TavilSliderStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                         const QWidget* widget) const
{
    const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
    if (type != CT_Slider || !slider)
        return QCommonStyle::sizeFromContents(type, option, size, widget);
    int thickness = pixelMetric(PM_SliderThickness, option, widget);
    const int tickOffset = pixelMetric(PM_SliderTickmarkOffset, option, widget);
    // TicksBothSides is the combination of the two flags, so both tests pass for it: 8 pixels of
    // handle become 18 with ticks on one side and 28 with ticks on both. TicksLeft and TicksRight
    // share these values, which makes the tests serve vertical sliders too.
    if (slider->tickPosition & QSlider::TicksBelow)
        thickness += tickOffset;
    if (slider->tickPosition & QSlider::TicksAbove)
        thickness += tickOffset;
    QSize result = size;
    // Only the dimension across the track is replaced; the length stays as the caller passed it.
    if (slider->orientation == Qt::Horizontal)
        result.setHeight(thickness);
    else
        result.setWidth(thickness);
    return result;
}

int TavilSliderStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                                QStyleHintReturn* returnData) const
{
    // QSlider takes this as the buttons that move the handle straight to the pointer; without it a
    // left press on the track would move by a page step.
    if (hint == SH_Slider_AbsoluteSetButtons)
        return Qt::LeftButton;
    return QCommonStyle::styleHint(hint, option, widget, returnData);
}

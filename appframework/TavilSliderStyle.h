#pragma once
// Paints horizontal sliders from five small skin pictures: the filled part
// left of the handle, the empty groove right of it, two end caps and the
// handle. Groove and handle rectangles are QCommonStyle's, sized by this
// style's metrics; a left press anywhere on the track jumps there.

#include <QCommonStyle>
#include <QImage>

class TavilSliderStyle : public QCommonStyle
{
    Q_OBJECT

public:
    TavilSliderStyle();
    ~TavilSliderStyle() override;

    /// The one instance every TavilSlider shares; it lives until the
    /// application object goes. Needs an application object.
    static TavilSliderStyle* shared();

    static const QImage& handlePicture();   // 3 x 8
    static const QImage& groovePicture();   // 1 x 8, the empty part
    static const QImage& filledPicture();   // 1 x 8
    static const QImage& leftCapPicture();  // 2 x 8
    static const QImage& rightCapPicture(); // 2 x 8

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
};

/*
 * Sizes a slider by the pictures of its shared style and signals when a mouse press on it ends.
 */
#include "appframework/TavilSlider.h"

#include "appframework/TavilSliderStyle.h"

TavilSlider::TavilSlider(QWidget* parent) : Tavil::GUI::SkinnedSlider(parent)
{
    setSingleStep(1);
    setPageStep(1);
    setStyle(TavilSliderStyle::shared());
}

QSize TavilSlider::sizeHint() const
{
    const int thickness = TavilSliderStyle::handlePicture().height();
    return orientation() == Qt::Horizontal ? QSize(100, thickness) : QSize(thickness, 100);
}

QSize TavilSlider::minimumSizeHint() const
{
    const int length = 3 * TavilSliderStyle::handlePicture().width();
    const QSize hint = sizeHint();
    return orientation() == Qt::Horizontal ? QSize(length, hint.height()) : QSize(hint.width(), length);
}

void TavilSlider::mouseReleaseEvent(QMouseEvent* event)
{
    // The base class finishes the drag first, so slots on the signal read the settled value.
    QSlider::mouseReleaseEvent(event);
    emit calculateNowSignal();
}

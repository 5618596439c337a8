/*
 * Keeps one value in step across the slider, the number label and the two buttons. The buttons and
 * SetValue limit the value, then Update writes it to both widgets. Moving the slider calls
 * SetValue at once, which writes the same number back; QSlider emits nothing for an unchanged
 * value, so the loop ends there.
 */
#include "fileformat/HeaderWidget.h"

#include <algorithm>

namespace Tavil::Document::FileFormat {

HeaderWidget::HeaderWidget(QWidget* parent) : QWidget(parent)
{
    setupUi(this);
    Update();
    connect(buttonPlus, &QToolButton::clicked, this, &HeaderWidget::OnPlus);
    connect(buttonMinus, &QToolButton::clicked, this, &HeaderWidget::OnMinus);
    connect(slider, &QSlider::valueChanged, this, &HeaderWidget::SetValue, Qt::DirectConnection);
    // Listeners hear of a change one turn later, after the slider settled.
    connect(slider, &QSlider::valueChanged, this, &HeaderWidget::valueChanged, Qt::QueuedConnection);
}

HeaderWidget::~HeaderWidget() = default;

void HeaderWidget::Update()
{
    slider->setValue(value);
    label->setText(QString::number(value));
}

void HeaderWidget::SetValue(int v)
{
    value = std::clamp(v, slider->minimum(), slider->maximum());
    Update();
}

void HeaderWidget::SetRange(int lo, int hi)
{
    if (hi < lo)
        return;
    slider->setRange(std::max(lo, 0), std::min(hi, 1000));
    // A narrower range can leave the value outside it, so it is limited again: 300 becomes 256
    // under 96..256.
    SetValue(value);
}

void HeaderWidget::SetInterval(int i)
{
    // With a range of 96..256 a step of 200 becomes 160.
    step = std::min(i, slider->maximum() - slider->minimum());
    slider->setTickInterval(step);
}

void HeaderWidget::OnPlus(bool)
{
    value = std::min(value + step, slider->maximum());
    Update();
}

void HeaderWidget::OnMinus(bool)
{
    value = std::max(value - step, slider->minimum());
    Update();
}

} // namespace Tavil::Document::FileFormat

/*
 * Keeps a linear double view of an integer slider. The integer position is the only stored value:
 * doubles are turned into a position on the way in and worked out from it on the way out, so they
 * come back rounded to the slider's steps. Both setters stop early when the position stays the
 * same.
 */
#include "appframework/SkinnedSlider.h"

#include "appframework/SliderMath.h"

#include <cmath>

namespace Tavil::GUI {

SkinnedSlider::SkinnedSlider(QWidget* parent) : QSlider(parent) {}

SkinnedSlider::SkinnedSlider(Qt::Orientation orientation, QWidget* parent) : QSlider(orientation, parent) {}

void SkinnedSlider::setDoubleRange(double atMinimum, double atMaximum)
{
    doubleMin = atMinimum;
    doubleMax = atMaximum;
}

double SkinnedSlider::getDoubleValue() const
{
    return hasDoubleRange() ? convertIntToDouble(value()) : 0.0;
}

double SkinnedSlider::convertIntToDouble(int position) const
{
    // In double: maximum − minimum may exceed int.
    const double span = static_cast<double>(maximum()) - minimum();
    if (span == 0.0)
        return doubleMin;
    // With 0..100 mapped onto 1..0, position 25 gives 0.25 * (0 - 1) + 1 = 0.75.
    return (static_cast<double>(position) - minimum()) / span * (doubleMax - doubleMin) + doubleMin;
}

int SkinnedSlider::convertDoubleToInt(double x) const
{
    const double doubleSpan = doubleMax - doubleMin;
    if (doubleSpan == 0.0)
        return minimum();
    const double t = (x - doubleMin) / doubleSpan * (static_cast<double>(maximum()) - minimum());
    if (std::isnan(t))
        return minimum();
    // The floor keeps halves going up below zero too: t = 2.5 adds 3 to the minimum, t = -2.5 adds
    // -2.
    const double whole = std::floor(t);
    const double rounded = static_cast<double>(minimum()) + whole + (t - whole >= 0.5 ? 1.0 : 0.0);
    return truncatedToInt(rounded, minimum());
}

void SkinnedSlider::setValue(int v)
{
    if (v == value())
        return;
    QSlider::setValue(v);
    if (hasDoubleRange())
        emit valueDoubleChanged(getDoubleValue());
}

void SkinnedSlider::setDoubleValue(double x)
{
    if (!hasDoubleRange())
        return;
    const int position = convertDoubleToInt(x);
    if (position == value())
        return;
    QSlider::setValue(position);
    emit valueDoubleChanged(getDoubleValue());
}

void SkinnedSlider::sliderChange(SliderChange change)
{
    QSlider::sliderChange(change);
    if (change != SliderRangeChange)
        emit valueDoubleChanged(getDoubleValue());
}

} // namespace Tavil::GUI

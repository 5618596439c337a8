/*
 * Lets the user pick an interval with two thumbs on a thin strip. The real values leftReal and
 * rightReal are the state; whole user values and pixel positions are worked out from them by
 * linear mapping. Mouse moves and the public setters go through setLeftRealValue and
 * setRightRealValue, which clamp, repaint and emit. A press chooses what is dragged, moves apply
 * it, and the release emits editingFinished if the selection changed; doCalc is emitted on press,
 * release and double click.
 */
#include "appframework/DualSlider.h"

#include "appframework/SliderMath.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstdlib>

using Tavil::GUI::truncatedToInt;

namespace {

QBrush bundleBrush(const char* name, int turn = 0)
{
    QPixmap picture(QStringLiteral(":/png/Resources/") + QLatin1String(name));
    if (turn != 0)
        picture = picture.transformed(QTransform().rotate(turn));
    return QBrush(picture);
}

// The lower bound wins when the interval is empty.
double clampLowFirst(double v, double low, double high)
{
    // std::clamp has no defined result when low exceeds high, which happens here once minDelta is
    // wider than the room left. With low 5 and high 3 this gives 5.
    return std::max(low, std::min(v, high));
}

} // namespace

DualSlider::DualSlider(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), blueBrush(bundleBrush("Blue_brush.png")), greyBrush(bundleBrush("Grey_brush.png", 180)),
      rightBrush(bundleBrush("Right_brush.png")), leftBrush(bundleBrush("Left_brush.png")),
      thumbBrush(bundleBrush("Slider_brush.png"))
{
}

int DualSlider::user(double x) const
{
    if (realMax <= realMin || x < realMin || std::isnan(x))
        return userMin;
    if (x > realMax)
        return userMax;
    // The user limits are subtracted as doubles, since their difference may not fit an int.
    const double offset = (x - realMin) * (static_cast<double>(userMax) - userMin) / (realMax - realMin);
    return truncatedToInt(static_cast<double>(userMin) + std::trunc(offset), userMin);
}

double DualSlider::real(int u) const
{
    if (userMin >= userMax || u < userMin)
        return realMin;
    if (u > userMax)
        return realMax;
    return realMin + (static_cast<double>(u) - userMin) * (realMax - realMin) / (static_cast<double>(userMax) - userMin);
}

// The difference of two finite but huge bounds can overflow to infinity, hence the last test.
bool DualSlider::canMap() const
{
    return width() > 1 && realMax > realMin && std::isfinite(realMax - realMin);
}

// The last pixel stands for realMax: at a width of 101 and a range of 0 to 1, 0.25 is pixel 25,
// and mouse2real(25) gives 0.25 back.
int DualSlider::real2mouse(double v) const
{
    if (!canMap())
        return 0;
    const double x = (v - realMin) * (width() - 1) / (realMax - realMin);
    return std::isfinite(x) ? truncatedToInt(x) : 0;
}

double DualSlider::mouse2real(int x) const
{
    if (width() <= 1)
        return realMin;
    // x is not limited to the widget, so a drag beyond its edge gives a value outside the range,
    // which the setters clamp.
    return realMin + x * (realMax - realMin) / (width() - 1);
}

void DualSlider::setLeftRealValue(double v)
{
    if (std::isnan(v))
        return;
    const double clamped = clampLowFirst(v, realMin, rightReal - minDelta);
    // Stopping on an unchanged value also ends the loop when two controls set each other through
    // these signals.
    if (clamped == leftReal)
        return;
    leftReal = clamped;
    update();
    emit leftRealValueChanged(leftReal);
    emit leftUserValueChanged(user(leftReal));
}

void DualSlider::setRightRealValue(double v)
{
    if (std::isnan(v))
        return;
    const double clamped = clampLowFirst(v, leftReal + minDelta, realMax);
    if (clamped == rightReal)
        return;
    rightReal = clamped;
    update();
    emit rightRealValueChanged(rightReal);
    emit rightUserValueChanged(user(rightReal));
}

void DualSlider::setLeftUserValue(int u)
{
    // Compared in user units, so setting the number already shown leaves the finer real position
    // alone.
    if (u != leftUserValue())
        setLeftRealValue(real(u));
}

void DualSlider::setRightUserValue(int u)
{
    if (u != rightUserValue())
        setRightRealValue(real(u));
}

void DualSlider::setMinDelta(double d)
{
    if (std::isnan(d))
        return;
    minDelta = d;
    // The right thumb gives way first, and the left one moves only if the right has reached the
    // end. In a range of 0 to 10 with thumbs at 8 and 9, a distance of 4 puts right at 10 and then
    // left at 6.
    if (rightReal < leftReal + d)
        rightReal = clampLowFirst(leftReal + d, realMin, realMax);
    if (leftReal > rightReal - d)
        leftReal = clampLowFirst(rightReal - d, realMin, realMax);
}

void DualSlider::setUserRange(int minimum, int maximum)
{
    if (minimum == userMin && maximum == userMax)
        return;
    userMin = minimum;
    userMax = maximum;
    update();
    // The real positions stay as they are; only their whole-number readings change, so both are
    // announced again.
    emit userRangeChanged(minimum, maximum);
    emit leftUserValueChanged(user(leftReal));
    emit rightUserValueChanged(user(rightReal));
}

void DualSlider::setRealRange(double minimum, double maximum)
{
    // A NaN bound would make every later comparison false.
    if (std::isnan(minimum) || std::isnan(maximum) || (minimum == realMin && maximum == realMax))
        return;
    realMin = minimum;
    realMax = maximum;
    update();
    emit realRangeChanged(minimum, maximum);
    // The new bounds are stored first because the setters clamp against them. Going from 0..10 to
    // 20..30 with thumbs at 2 and 8 and a minDelta of 1, left becomes 20 although right is still
    // 8, and then right becomes 21.
    setLeftRealValue(clampLowFirst(leftReal, minimum, maximum));
    setRightRealValue(clampLowFirst(rightReal, minimum, maximum));
}

void DualSlider::mousePressEvent(QMouseEvent* event)
{
    // 64-bit values keep the differences below from overflowing when a thumb's position is near
    // the limits of int.
    const long long x = event->position().toPoint().x();
    const long long left = real2mouse(leftReal);
    const long long right = real2mouse(rightReal);
    if (std::llabs(x - left) <= 9)
        dragMode_ = DragLeft; // the left thumb wins when both are in reach
    else if (std::llabs(x - right) <= 9)
        dragMode_ = DragRight;
    else if (left < x && x < right)
        dragMode_ = DragRange;
    else
        dragMode_ = DragNone;
    // Kept for the release: one drag moves one thumb, or both the same way, so the sum is enough
    // to show a change.
    pressSum = leftReal + rightReal;
    lastX = static_cast<int>(x);
    emit doCalc(textHint);
}

void DualSlider::mouseMoveEvent(QMouseEvent* event)
{
    const int x = event->position().toPoint().x();
    // Without a mapping between pixels and values a drag changes nothing.
    if (canMap()) {
        switch (dragMode_) {
        case DragLeft:
            setLeftRealValue(mouse2real(x));
            break;
        case DragRight:
            setRightRealValue(mouse2real(x));
            break;
        case DragRange: {
            // The leading thumb moves first, so the minimum distance never
            // pushes the other back, and at an end the selection stops whole.
            const double span = rightReal - leftReal;
            const double d = mouse2real(x) - mouse2real(lastX);
            if (x < lastX) {
                setLeftRealValue(leftReal + d);
                setRightRealValue(leftReal + span);
            } else {
                setRightRealValue(rightReal + d);
                setLeftRealValue(rightReal - span);
            }
            break;
        }
        case DragNone:
            break;
        }
    }
    // Updated even when the selection is stopped at an end, so it follows again as soon as the
    // mouse turns back.
    lastX = x;
}

void DualSlider::mouseReleaseEvent(QMouseEvent*)
{
    dragMode_ = DragNone;
    emit doCalc(textHint);
    const double sum = leftReal + rightReal;
    if (sum != pressSum) {
        pressSum = sum;
        emit editingFinished();
    }
}

void DualSlider::mouseDoubleClickEvent(QMouseEvent*)
{
    emit doCalc(textHint);
}

void DualSlider::paintEvent(QPaintEvent*)
{
    const int w = width();
    const int left = real2mouse(leftReal);
    const int right = real2mouse(rightReal);
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    // The end and thumb pictures are tiled from their own left edge, so each
    // shows whole wherever it stands.
    auto fillAligned = [&painter](const QRect& rect, const QBrush& brush) {
        painter.setBrushOrigin(rect.left(), 0);
        painter.fillRect(rect, brush);
        // The origin goes back to zero so that the grey and blue tiles stay fixed to the widget
        // and do not slide with the thumbs.
        painter.setBrushOrigin(0, 0);
    };
    fillAligned(QRect(0, 0, 2, 8), leftBrush);
    fillAligned(QRect(w - 2, 0, 2, 8), rightBrush);
    painter.fillRect(QRect(right, 0, w - right, 8), greyBrush);
    painter.fillRect(QRect(0, 0, left, 8), greyBrush);
    painter.fillRect(QRect(left, 0, right - left, 8), blueBrush);
    // Thumbs are painted last to lie over the bars, three pixels wide and centred on their
    // positions.
    fillAligned(QRect(left - 1, 0, 3, 8), thumbBrush);
    fillAligned(QRect(right - 1, 0, 3, 8), thumbBrush);
}

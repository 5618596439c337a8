/*
 * Keeps one integer value in QAbstractSlider, paints bar and thumb from it, and converts mouse
 * positions back into it. The base class emits valueChanged on each change; OnValueChanged passes
 * that on as ValueChanged only while no drag runs, and the mouse handlers report for a drag
 * themselves. m_pressed is the state they share, so where it is set or cleared around setValue
 * decides how often listeners hear of a change.
 */
#include "GeneralSlider.h"

#include <QImage>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Tavil::GUI {

GeneralSlider::GeneralSlider(QWidget* parent) : QAbstractSlider(parent)
{
    // setValue emits valueChanged whatever this flag says; here it only decides whether
    // mouseMoveEvent reports during a drag.
    setTracking(false);
    connect(this, &QAbstractSlider::valueChanged, this, &GeneralSlider::OnValueChanged);
}

void GeneralSlider::SetColor(const QColor& color)
{
    m_start = color;
    m_end = color;
}

void GeneralSlider::SetColors(const QColor& start, const QColor& end)
{
    m_start = start;
    m_end = end;
}

void GeneralSlider::OnValueChanged(int)
{
    if (!m_pressed)
        emit ValueChanged(value());
}

void GeneralSlider::resizeEvent(QResizeEvent* event)
{
    QAbstractSlider::resizeEvent(event);
    // Must precede SetBackgroundBrush, which reads the orientation to direct the gradient. A
    // square widget counts as horizontal.
    setOrientation(width() < height() ? Qt::Vertical : Qt::Horizontal);
    SetBackgroundBrush();
}

void GeneralSlider::SetBackgroundBrush()
{
    const bool horizontal = orientation() == Qt::Horizontal;
    QLinearGradient gradient(0, 0, horizontal ? width() : 0, horizontal ? 0 : height());
    gradient.setColorAt(0, m_start);
    gradient.setColorAt(1, m_end);
    m_background = QBrush(gradient);
}

void GeneralSlider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The drawing methods are virtual and take no painter, so they find it here. It is reset
    // because the painter dies with this call; outside painting they return at once.
    m_painter = &painter;
    DrawBackground();
    DrawThumb(value());
    m_painter = nullptr;
}

void GeneralSlider::DrawBackground()
{
    if (!m_painter)
        return;
    const bool horizontal = orientation() == Qt::Horizontal;
    // A one-pixel outline extends a pixel past the rectangle's size, hence the -1. A horizontal
    // 100x20 widget gives a 99x15 rectangle whose outline covers 100x16 pixels, leaving four rows
    // free below.
    const QRect bar = rect().adjusted(0, 0, horizontal ? -1 : -5, horizontal ? -5 : -1);
    m_painter->setPen(QPen(QColor(0x7F, 0x9D, 0xB9), 1));
    m_painter->setBrush(Qt::NoBrush);
    m_painter->drawRect(bar);
    m_painter->fillRect(bar.adjusted(1, 1, 0, 0), m_background);
}

void GeneralSlider::DrawThumb(int value)
{
    if (!m_painter)
        return;
    const QImage thumb(m_pressed ? QStringLiteral(":/png/SliderThumbG.png") : QStringLiteral(":/png/SliderThumb.png"));
    // An empty range has no thumb position: the thumb stays at the start.
    const double span = static_cast<double>(maximum()) - minimum();
    // With range 0 to 100, value 25 and width 200, t is 0.25 and the picture is centred on x = 50.
    // At either end half of it lies outside the widget.
    const double t = span > 0 ? (static_cast<double>(value) - minimum()) / span : 0.0;
    if (orientation() == Qt::Horizontal)
        m_painter->drawImage(static_cast<int>(std::round(width() * t)) - thumb.width() / 2, 0, thumb);
    else
        m_painter->drawImage(0, static_cast<int>(std::round(height() * t)) - thumb.height() / 2, thumb);
}

// The inverse of DrawThumb's mapping: x = 50 in a width of 200 over 0 to 100 gives 25. Positions
// outside the widget give values beyond the range.
void GeneralSlider::setValueFromMouse(const QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const bool horizontal = orientation() == Qt::Horizontal;
    const long long p = horizontal ? pos.x() : pos.y();
    const int length = horizontal ? width() : height();
    if (length <= 0)
        return;
    // The product in integers (64-bit here, so wide ranges do not wrap), the
    // division in double, truncated toward zero; setValue clamps.
    const long long product = p * (static_cast<long long>(maximum()) - minimum());
    const double v = static_cast<double>(minimum()) + static_cast<double>(product) / length;
    // Clamped before the cast, since converting a double outside int's range is undefined.
    setValue(static_cast<int>(std::clamp(std::trunc(v), -2147483648.0, 2147483647.0)));
}

void GeneralSlider::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Set before the value changes, so that OnValueChanged stays silent for the press. The repaint
    // is needed even for an equal value, because the thumb picture changes.
    m_pressed = true;
    setValueFromMouse(event);
    update();
}

void GeneralSlider::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed)
        return;
    setValueFromMouse(event);
    if (hasTracking())
        emit ValueChanged(value());
    update();
}

void GeneralSlider::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The value is set while m_pressed still holds, then reported once below, even if it did not
    // change. Clearing the flag first would report a changed value twice.
    setValueFromMouse(event);
    m_pressed = false;
    emit ValueChanged(value());
    update();
}

void GeneralSlider::leaveEvent(QEvent* event)
{
    QAbstractSlider::leaveEvent(event);
    // Ends the drag without a report; further moves are ignored until the next left press.
    m_pressed = false;
}

} // namespace Tavil::GUI

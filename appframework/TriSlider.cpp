#include "TriSlider.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace Tavil::GUI {

namespace {
constexpr int kGap = 3;
constexpr int kHitHalfWidth = 4;
constexpr int kTextOffset = 6;

// Clamps without std::clamp's precondition lo <= hi: a range narrowed by
// setRange may leave a gap unsatisfiable, and then the range's own bound wins
// so that no value leaves the range.
int clampLowWins(int v, int lo, int hi)
{
    return std::max(lo, std::min(v, hi));
}
int clampHighWins(int v, int lo, int hi)
{
    return std::min(hi, std::max(v, lo));
}

// A float to int after rounding, saturated instead of undefined.
int toInt(float v)
{
    if (!(v > -2147483520.0f))
        return std::isnan(v) ? 0 : -2147483520;
    if (v >= 2147483520.0f)
        return 2147483520;
    return static_cast<int>(v);
}
} // namespace

TriSlider::TriSlider(QWidget* parent) : QWidget(parent), m_pointer(QStringLiteral(":/png/SliderThumb.png")) {}

void TriSlider::setRange(int minimum, int maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
    m_first = clampLowWins(m_first, minimum, maximum);
    m_second = clampLowWins(m_second, minimum, maximum);
    m_third = clampLowWins(m_third, minimum, maximum);
}

// With a zero maximum every pointer stands at the left edge.
float TriSlider::pixelOf(int value) const
{
    if (m_maximum == 0)
        return 0.0f;
    return static_cast<float>(width()) * static_cast<float>(value) / static_cast<float>(m_maximum);
}

void TriSlider::GetPos(QMouseEvent* event)
{
    m_mouseX = std::clamp(event->position().toPoint().x(), 0, std::max(width(), 0));
}

void TriSlider::DrawPointer(QPainter& painter, int value)
{
    const int x = toInt(std::round(pixelOf(value))) - m_pointer.width() / 2;
    painter.drawImage(x, 0, m_pointer);
}

void TriSlider::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    DrawPointer(painter, m_first);
    DrawPointer(painter, m_second);
    DrawPointer(painter, m_third);
    if (m_active != 0) {
        const int value = m_active == 1 ? m_first : m_active == 2 ? m_second : m_third;
        painter.drawText(toInt(pixelOf(value) + kTextOffset), height(), QString::number(value));
    }
}

void TriSlider::mousePressEvent(QMouseEvent* event)
{
    GetPos(event);
    if (event->button() == Qt::LeftButton) {
        const int values[] = {m_first, m_second, m_third};
        for (int i = 0; i < 3; ++i) {
            const float p = pixelOf(values[i]);
            // Later pointers win where they overlap.
            if (toInt(p - kHitHalfWidth) < m_mouseX && m_mouseX < toInt(p + kHitHalfWidth))
                m_active = i + 1;
        }
    }
    update();
}

void TriSlider::mouseMoveEvent(QMouseEvent* event)
{
    GetPos(event);
    if (width() > 0) {
        const int c = toInt(static_cast<float>(m_maximum) * static_cast<float>(m_mouseX) /
                                static_cast<float>(width()) +
                            0.5f);
        switch (m_active) {
        case 1:
            m_first = clampLowWins(c, m_minimum, m_second - kGap);
            break;
        case 2:
            if (m_first + kGap <= m_third - kGap) // no room: it stays
                m_second = std::clamp(c, m_first + kGap, m_third - kGap);
            break;
        case 3:
            m_third = clampHighWins(c, m_second + kGap, m_maximum);
            break;
        default:
            break;
        }
    }
    update();
}

void TriSlider::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_active != 0)
        m_active = 0;
    update();
}

} // namespace Tavil::GUI

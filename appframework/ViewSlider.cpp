/*
 * Turns a left press into a slider value and paints the slider from that value. The press handler
 * maps the pointer to a value, the paint handler maps the value back to a marker position. Both
 * use a track of the width less 10 pixels, so changing one mapping means changing the other.
 */
#include "appframework/ViewSlider.h"

#include "appframework/SliderMath.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

#include <cmath>

using Tavil::GUI::truncatedToInt;

ViewSlider::ViewSlider(QWidget* parent) : QSlider(parent) {}

void ViewSlider::mousePressEvent(QMouseEvent* event)
{
    const int track = width() - 10;
    // A widget too narrow for its track has no position to jump to.
    if (track > 0 && event->buttons() == Qt::LeftButton) {
        // In a widget 210 wide with range 0 to 100 the track is 200, so a press at x = 104 gives
        // 0.5 and value 50.
        const float f = static_cast<float>(event->position().toPoint().x() - 4) / static_cast<float>(track);
        const float span = static_cast<float>(maximum()) - static_cast<float>(minimum());
        const float offset = span * f;
        if (std::isfinite(offset)) {
            const int v = truncatedToInt(static_cast<double>(minimum()) + truncatedToInt(offset));
            if (v != value())
                QSlider::setValue(v);
        }
    }
    QSlider::mousePressEvent(event);
}

void ViewSlider::paintEvent(QPaintEvent*)
{
    const int w = width();
    const int h = height();
    QPainter painter(this);
    const QColor outline(145, 148, 154);
    painter.setPen(outline);
    painter.setBrush(QColor(145, 160, 201));
    const QPolygon wedge({QPoint(4, h - 5), QPoint(w - 5, h - 5), QPoint(w - 5, 5), QPoint(4, h - 6)});
    painter.drawPolygon(wedge, Qt::OddEvenFill);
    // Only the slanted edge is drawn again with smoothing; the marker stays sharp.
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.drawLine(QPoint(w - 5, 5), QPoint(4, h - 6));
    painter.setRenderHint(QPainter::Antialiasing, false);

    // Over the maximum, not the span: the navigator's range starts at 0. No
    // positive maximum or no track leaves the marker at the left edge.
    int p = 0;
    if (maximum() > 0 && w > 10) {
        const float fraction = static_cast<float>(value()) / static_cast<float>(maximum());
        p = truncatedToInt(fraction * static_cast<float>(w - 10));
    }
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    // Value 50 of 100 at width 210 makes p 100, with the tip at x = 105.
    const QPolygon marker({QPoint(p + 5, h - 9), QPoint(p + 1, h - 5), QPoint(p + 1, h - 1), QPoint(p + 9, h - 1),
                           QPoint(p + 9, h - 5)});
    painter.drawPolygon(marker, Qt::OddEvenFill);
}

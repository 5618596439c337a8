#pragma once
// Mouse events QTest cannot make: presses with several buttons held, and
// moves with a button held, sent straight to a widget.

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace MouseEvents {

inline void send(QWidget& widget, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons,
                 Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QPointF local(pos);
    QMouseEvent event(type, local, widget.mapToGlobal(local), button, buttons, modifiers);
    QApplication::sendEvent(&widget, &event);
}

inline void press(QWidget& widget, QPoint pos, Qt::MouseButton button = Qt::LeftButton,
                  Qt::MouseButtons held = Qt::LeftButton, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    send(widget, QEvent::MouseButtonPress, pos, button, held, modifiers);
}

inline void move(QWidget& widget, QPoint pos, Qt::MouseButtons held = Qt::LeftButton)
{
    send(widget, QEvent::MouseMove, pos, Qt::NoButton, held);
}

inline void release(QWidget& widget, QPoint pos, Qt::MouseButton button = Qt::LeftButton)
{
    send(widget, QEvent::MouseButtonRelease, pos, button, Qt::NoButton);
}

} // namespace MouseEvents

/*
 * Paints a push button by hand as a few grey lines and a centred label, and passes other control
 * elements on to another style. The painter's state is saved and restored around the drawing.
 */
#include "app/TavilStyleOptionTab.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPainter>
#include <QStyleOptionButton>

TavilStyleOptionTab::TavilStyleOptionTab() = default;
TavilStyleOptionTab::~TavilStyleOptionTab() = default;

void TavilStyleOptionTab::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                      const QWidget* widget) const
{
    if (element != CE_PushButton) {
        QStyle* style = QApplication::style();
        if (style && style != this)
            style->drawControl(element, option, painter, widget);
        else
            QCommonStyle::drawControl(element, option, painter, widget);
        return;
    }
    // Coordinates relative to the widget: the rectangle's own corner is not added.
    const int w = option->rect.right() - option->rect.left();
    // QRect's right() and bottom() are the last pixels inside, so w and h are one less than the
    // size: an 80 × 24 button gives 79 and 23, and its base line lies at y = 22.
    const int h = option->rect.bottom() - option->rect.top();
    painter->save();
    painter->setPen(QColor(128, 128, 128));
    if (option->state & State_On) {
        painter->drawLine(1, 0, w, 0);
        painter->drawLine(1, 1, 1, h - 1);
        painter->drawLine(w, 1, w, h - 1);
        painter->drawLine(0, h - 1, 1, h - 1);
    } else {
        painter->drawLine(0, h - 1, w + 1, h - 1);
    }
    QString label;
    // The live button's text wins; the option's text serves when the widget is absent or no
    // button.
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        label = button->text();
    else if (const auto* buttonOption = qstyleoption_cast<const QStyleOptionButton*>(option))
        label = buttonOption->text;
    painter->setPen(Qt::black);
    painter->drawText(option->rect, Qt::AlignCenter, label);
    painter->restore();
}

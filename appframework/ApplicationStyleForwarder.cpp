/*
 * Passes style questions on to whatever style the application has at the moment of the call. Each
 * override asks applicationStyle() anew and stores nothing, so a change of application style takes
 * effect at once. When there is no other style to ask, the QCommonStyle version of the same method
 * answers. Style functions not overridden here, such as standardPixmap, stay with QCommonStyle
 * unless a derived style supplies them.
 */
#include "appframework/ApplicationStyleForwarder.h"

#include <QApplication>

// Without the comparison an instance installed as the application's style would forward each call
// to itself without end. Callers must treat null as "use QCommonStyle".
QStyle* ApplicationStyleForwarder::applicationStyle() const
{
    QStyle* style = QApplication::style();
    return style == this ? nullptr : style;
}

void ApplicationStyleForwarder::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                              QPainter* painter, const QWidget* widget) const
{
    if (QStyle* style = applicationStyle())
        style->drawPrimitive(element, option, painter, widget);
    else
        QCommonStyle::drawPrimitive(element, option, painter, widget);
}

// Once forwarded, the application's style draws nested parts through its own proxy, so a derived
// style's drawPrimitive override is not consulted for them.
void ApplicationStyleForwarder::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                            const QWidget* widget) const
{
    if (QStyle* style = applicationStyle())
        style->drawControl(element, option, painter, widget);
    else
        QCommonStyle::drawControl(element, option, painter, widget);
}

void ApplicationStyleForwarder::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                                   QPainter* painter, const QWidget* widget) const
{
    if (QStyle* style = applicationStyle())
        style->drawComplexControl(control, option, painter, widget);
    else
        QCommonStyle::drawComplexControl(control, option, painter, widget);
}

QRect ApplicationStyleForwarder::subElementRect(SubElement element, const QStyleOption* option,
                                                const QWidget* widget) const
{
    if (QStyle* style = applicationStyle())
        return style->subElementRect(element, option, widget);
    return QCommonStyle::subElementRect(element, option, widget);
}

QRect ApplicationStyleForwarder::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                                SubControl sub, const QWidget* widget) const
{
    if (QStyle* style = applicationStyle())
        return style->subControlRect(control, option, sub, widget);
    return QCommonStyle::subControlRect(control, option, sub, widget);
}

// Has to be answered by the same style as subControlRect and drawComplexControl, or clicks would
// land on other parts than those painted.
QStyle::SubControl ApplicationStyleForwarder::hitTestComplexControl(ComplexControl control,
                                                                    const QStyleOptionComplex* option,
                                                                    const QPoint& pos, const QWidget* widget) const
{
    if (QStyle* style = applicationStyle())
        return style->hitTestComplexControl(control, option, pos, widget);
    return QCommonStyle::hitTestComplexControl(control, option, pos, widget);
}

QSize ApplicationStyleForwarder::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                                  const QWidget* widget) const
{
    if (QStyle* style = applicationStyle())
        return style->sizeFromContents(type, option, size, widget);
    return QCommonStyle::sizeFromContents(type, option, size, widget);
}

// Metrics come from the style that also paints, so the space reserved matches what is drawn.
int ApplicationStyleForwarder::pixelMetric(PixelMetric metric, const QStyleOption* option,
                                           const QWidget* widget) const
{
    if (QStyle* style = applicationStyle())
        return style->pixelMetric(metric, option, widget);
    return QCommonStyle::pixelMetric(metric, option, widget);
}

int ApplicationStyleForwarder::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                                         QStyleHintReturn* returnData) const
{
    // returnData is handed on because some hints give their real answer through it, such as a
    // mask, and not through the int.
    if (QStyle* style = applicationStyle())
        return style->styleHint(hint, option, widget, returnData);
    return QCommonStyle::styleHint(hint, option, widget, returnData);
}

// Lets the application's style prepare the widget for the drawing it will be asked to do, for
// example by setting hover tracking. Only this overload and its unpolish counterpart are
// forwarded; those for the palette and the application are not.
void ApplicationStyleForwarder::polish(QWidget* widget)
{
    if (QStyle* style = applicationStyle())
        style->polish(widget);
    else
        QCommonStyle::polish(widget);
}

void ApplicationStyleForwarder::unpolish(QWidget* widget)
{
    if (QStyle* style = applicationStyle())
        style->unpolish(widget);
    else
        QCommonStyle::unpolish(widget);
}

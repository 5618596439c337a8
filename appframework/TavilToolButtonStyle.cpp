/*
 * Paints a tool button in layers: the icon, then the drop-down part with its arrow, then the text.
 * The button and menu rectangles come from QCommonStyle, and the option's subControls decide
 * whether icon and menu are drawn. Other controls go to the base class.
 */
#include "appframework/TavilToolButtonStyle.h"

#include <QPainter>
#include <QStyleOptionToolButton>

TavilToolButtonStyle::TavilToolButtonStyle() = default;
TavilToolButtonStyle::~TavilToolButtonStyle() = default;

void TavilToolButtonStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                              QPainter* painter, const QWidget* widget) const
{
    if (control != CC_ToolButton) {
        ApplicationStyleForwarder::drawComplexControl(control, option, painter, widget);
        return;
    }
    const auto* tool = qstyleoption_cast<const QStyleOptionToolButton*>(option);
    if (!tool)
        return;

    const QRect button = QCommonStyle::subControlRect(control, tool, SC_ToolButton, widget);
    const QRect menu = QCommonStyle::subControlRect(control, tool, SC_ToolButtonMenu, widget);
    const State state = tool->state;
    State flags = state;
    if ((flags & State_AutoRaise) && !(flags & State_MouseOver) && !(flags & State_Enabled))
        flags &= ~State_Raised;
    // Sunken is set in the copy only, so an open menu presses the arrow part while the icon,
    // chosen from the untouched state, keeps its look.
    if (tool->activeSubControls & SC_ToolButtonMenu)
        flags |= State_Sunken;

    if (tool->subControls & SC_ToolButton) {
        QIcon::Mode mode = QIcon::Normal;
        // Disabled wins over hover, and hover counts only for auto-raise buttons.
        if (!(state & State_Enabled))
            mode = QIcon::Disabled;
        else if ((state & State_MouseOver) && (state & State_AutoRaise))
            mode = QIcon::Active;
        // A button that is held down shows the same On picture as a checked one.
        const QIcon::State iconState = (state & (State_On | State_Sunken)) ? QIcon::On : QIcon::Off;
        // The smaller value is taken per dimension: a 24 x 24 icon in a 20 x 30 button is
        // requested as 20 x 24. The device's pixel ratio goes along so that the icon stays sharp
        // on dense screens.
        const QSize size = tool->rect.size().boundedTo(tool->iconSize);
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        drawItemPixmap(painter, button, Qt::AlignCenter, tool->icon.pixmap(size, ratio, mode, iconState));
    }

    if (tool->subControls & SC_ToolButtonMenu) {
        // A plain option is enough, since both primitives get just the menu's rectangle, state and
        // palette.
        QStyleOption part(0);
        part.rect = menu;
        part.state = flags;
        part.palette = tool->palette;
        if (flags & (State_Sunken | State_On | State_Raised))
            QCommonStyle::drawPrimitive(PE_IndicatorButtonDropDown, &part, painter, widget);
        QCommonStyle::drawPrimitive(PE_IndicatorArrowDown, &part, painter, widget);
    }

    if (!tool->text.isEmpty())
        drawItemText(painter, button, Qt::AlignCenter, tool->palette, bool(state & State_Enabled), tool->text,
                     QPalette::ButtonText);
}

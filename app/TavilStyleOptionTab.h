#pragma once
// Draws push buttons as flat option tabs: a checked button as a tab outline
// open at the bottom, an unchecked one as a bare baseline, the label centred
// in black. Every other element is drawn by the application's style.
//
// Set it on single widgets only. Should it become the application's style
// itself, the other elements fall back to QCommonStyle instead of asking
// the application's style, which would be this object again.

#include <QCommonStyle>

class TavilStyleOptionTab : public QCommonStyle
{
    Q_OBJECT

public:
    TavilStyleOptionTab();
    ~TavilStyleOptionTab() override;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
};

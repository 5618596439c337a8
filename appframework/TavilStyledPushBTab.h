#pragma once
// Paints push buttons as flat tabs on light stripes: checked is the open
// tab, unchecked a tab behind a base line. Everything else is painted by the
// application's style. Stateless: one instance may serve many buttons; the
// caller owns it and keeps it alive as long as its buttons.

#include "appframework/ApplicationStyleForwarder.h"

class TavilStyledPushBTab : public ApplicationStyleForwarder
{
    Q_OBJECT

public:
    TavilStyledPushBTab();
    ~TavilStyledPushBTab() override;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
};

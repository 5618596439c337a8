#pragma once
// Paints tool buttons as their icon alone, without frame or panel: hover,
// press and disabled looks come from the icon's own pictures; a text is
// drawn centred over the icon. Everything else is painted by the
// application's style. Stateless: one instance may serve many buttons.

#include "appframework/ApplicationStyleForwarder.h"

class TavilToolButtonStyle : public ApplicationStyleForwarder
{
public:
    TavilToolButtonStyle();
    ~TavilToolButtonStyle() override;

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
};

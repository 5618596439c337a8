#pragma once
// The thin horizontal slider of the parameter rows, painted by the shared
// TavilSliderStyle. It announces the end of every mouse press with
// calculateNowSignal(), on which the rows commit their value.

#include "appframework/SkinnedSlider.h"

class TavilSlider : public Tavil::GUI::SkinnedSlider
{
    Q_OBJECT

public:
    explicit TavilSlider(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void calculateNowSignal();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

#pragma once
// Paints progress bars from four small pictures (end caps, groove tile, green
// chunk) so the bar looks the same everywhere. No text is painted. Every
// other element is painted by the application's style.

#include "appframework/ApplicationStyleForwarder.h"

#include <QImage>

class TLProgressBarStyle : public ApplicationStyleForwarder
{
    Q_OBJECT

public:
    TLProgressBarStyle();
    ~TLProgressBarStyle() override;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;

private:
    QImage rightCap; // 5 x 20, the left cap turned by 180 degrees
    QImage leftCap;  // 5 x 20
    QImage grooveTile; // 4 x 20
    QImage chunk;    // 5 x 20
};

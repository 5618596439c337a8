/*
 * Paints a push button as a striped tab with grey edges and centred text, and passes other control
 * elements to the base class. The checked state decides which edges are drawn, and the stripes
 * come from one tile that is built once and shared by all buttons.
 */
#include "appframework/TavilStyledPushBTab.h"

#include <QImage>
#include <QPainter>
#include <QStyleOptionButton>

namespace {

// 4 x 8 tile: horizontal stripes with a period of 4 rows.
const QImage& stripes()
{
    static const QImage tile = [] {
        static const QRgb rows[8] = {0xFFFCFCFC, 0xFFFCFCFC, 0xFFF4F4F4, 0xFFECECEC,
                                     0xFFFCFCFC, 0xFFFCFCFC, 0xFFF4F4F4, 0xFFECECEC};
        QImage image(4, 8, QImage::Format_RGB32);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 4; ++x)
                image.setPixel(x, y, rows[y]);
        return image;
    }();
    return tile;
}

} // namespace

TavilStyledPushBTab::TavilStyledPushBTab() = default;
TavilStyledPushBTab::~TavilStyledPushBTab() = default;

void TavilStyledPushBTab::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                      const QWidget* widget) const
{
    if (element != CE_PushButton) {
        ApplicationStyleForwarder::drawControl(element, option, painter, widget);
        return;
    }
    const QRect r = option->rect;
    const int w = r.width();
    const int h = r.height();
    painter->save();
    // Filled before the translation, so the stripes are aligned to the painter's origin and not to
    // the button's corner.
    painter->fillRect(r, QBrush(stripes()));
    painter->translate(r.topLeft());
    painter->setPen(QColor(128, 128, 128));
    // A checked tab has a top and two sides but no bottom line, apart from a short stub at the
    // left. Unchecked tabs draw their base line on the same row, h - 2, so neighbours of equal
    // height join up: at height 24 that is row 22.
    if (option->state & State_On) {
        painter->drawLine(1, 0, w - 1, 0);
        painter->drawLine(1, 1, 1, h - 2);
        painter->drawLine(w - 1, 1, w - 1, h - 2);
        painter->drawLine(0, h - 2, 1, h - 2);
    } else {
        painter->drawLine(0, h - 2, w, h - 2);
    }
    // The text below is placed with r in the original coordinates, so the shift must be undone
    // first.
    painter->translate(-r.topLeft());
    // The text comes from the option, so any widget (or none) is safe here.
    if (const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option)) {
        painter->setPen(Qt::black);
        painter->drawText(r, Qt::AlignCenter, button->text);
    }
    painter->restore();
}

#include "Pictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

namespace Pictures {

namespace {

const QColor kPaper(255, 233, 194);
const QColor kInk(64, 58, 49);
const QColor kTeal(5, 64, 69);
const QColor kPencilBody(242, 178, 51);
const QColor kPencilShade(204, 134, 28);
const QColor kWood(235, 205, 160);
const QColor kGraphite(45, 45, 48);

QImage blank(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A pencil lying from bottom left to top right in a 16-unit square, with the
// line it has drawn. Coarse shapes keep it readable at 16 pixels.
void paintPencil(QPainter& p)
{
    p.save();
    p.translate(8, 8);
    p.rotate(-45);
    // Body from x = -3 to 7 (eraser end top right), tip towards x = -7.
    const qreal half = 1.9;
    p.setPen(Qt::NoPen);
    p.setBrush(kPencilBody);
    p.drawRect(QRectF(-3.0, -half, 9.0, 2 * half));
    p.setBrush(kPencilShade);
    p.drawRect(QRectF(-3.0, 0.35, 9.0, half - 0.35));
    p.setBrush(QColor(220, 90, 90));
    p.drawRect(QRectF(6.0, -half, 1.6, 2 * half));
    QPainterPath wood;
    wood.moveTo(-3.0, -half);
    wood.lineTo(-6.2, 0);
    wood.lineTo(-3.0, half);
    wood.closeSubpath();
    p.setBrush(kWood);
    p.drawPath(wood);
    QPainterPath lead;
    lead.moveTo(-5.0, -0.7);
    lead.lineTo(-6.9, 0);
    lead.lineTo(-5.0, 0.7);
    lead.closeSubpath();
    p.setBrush(kGraphite);
    p.drawPath(lead);
    p.restore();
}

void paintRoundedSquare(QPainter& p)
{
    QLinearGradient fill(0, 0, 0, 16);
    fill.setColorAt(0, QColor(255, 244, 222));
    fill.setColorAt(1, kPaper);
    p.setBrush(fill);
    p.setPen(QPen(kInk, 0.9));
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
}

// Deterministic hatching, as a pencil would lay it.
void paintHatching(QPainter& p, const QRectF& area, int strokes, quint32 seed)
{
    QRandomGenerator random(seed);
    for (int i = 0; i < strokes; ++i) {
        const qreal x = area.left() + random.bounded(area.width());
        const qreal y = area.top() + random.bounded(area.height());
        const qreal length = 12 + random.bounded(40.0);
        const int grey = 120 + random.bounded(90);
        p.setPen(QPen(QColor(grey - 20, grey - 28, grey - 40, 110), 1.0));
        p.drawLine(QPointF(x, y), QPointF(x + length * 0.8, y - length * 0.6));
    }
}

QFont serif(int pixelSize, bool bold)
{
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace

QImage applicationIcon(int size)
{
    QImage image = blank(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 16.0, size / 16.0);
    paintRoundedSquare(p);
    // The drawn line under the pencil's tip.
    p.setPen(QPen(kGraphite, 1.1, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(2.6, 13.4), QPointF(8.5, 13.4));
    paintPencil(p);
    return image;
}

QImage aboutSplash()
{
    QImage image(594, 202, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient paper(0, 0, 0, 202);
    paper.setColorAt(0, QColor(255, 246, 228));
    paper.setColorAt(1, kPaper);
    p.fillRect(image.rect(), paper);
    paintHatching(p, QRectF(300, 20, 280, 170), 900, 1529);
    paintHatching(p, QRectF(-20, 150, 620, 60), 300, 4374);

    // A large pencil across the right half.
    p.save();
    p.translate(430, 96);
    p.scale(9, 9);
    p.translate(-8, -8);
    paintPencil(p);
    p.restore();

    p.setPen(kInk);
    p.setFont(serif(64, true));
    p.drawText(QRect(28, 28, 320, 80), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Lumbra"));
    p.setPen(kTeal);
    p.setFont(serif(18, false));
    p.drawText(QRect(32, 108, 320, 30), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("photographs into pencil drawings"));
    return image;
}

QImage productName()
{
    QImage image = blank(235, 25);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(kTeal);
    p.setFont(serif(20, true));
    p.drawText(QRect(0, 0, 235, 25), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Lumbra"));
    return image;
}

QImage aboutButton(ButtonLook look)
{
    const int width = 40;
    const int height = 23;
    QImage image = blank(width, height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QColor top(255, 250, 238), bottom(236, 214, 176), border(150, 128, 96);
    switch (look) {
    case ButtonLook::Normal:
        break;
    case ButtonLook::Hover:
        top = QColor(255, 255, 250);
        bottom = QColor(246, 228, 192);
        border = kTeal;
        break;
    case ButtonLook::Pressed:
        top = QColor(226, 202, 162);
        bottom = QColor(248, 232, 204);
        border = kTeal;
        break;
    case ButtonLook::Disabled:
        top = QColor(244, 238, 228);
        bottom = QColor(232, 226, 216);
        border = QColor(190, 182, 170);
        break;
    }
    QLinearGradient fill(0, 0, 0, height);
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    p.setBrush(fill);
    p.setPen(QPen(border, 1));
    p.drawRoundedRect(QRectF(0.5, 0.5, width - 1, height - 1), 10, 10);
    return image;
}

} // namespace Pictures

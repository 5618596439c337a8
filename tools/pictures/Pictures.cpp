/*
 * Paints the application's icon, its About pictures, the product name and the slider brushes, and
 * gives the files for some of them their names. The pencil motif is drawn once in a 16-unit
 * square, and callers place it by scaling and moving the painter, so a change to it shows in the
 * icon, the splash and the About page alike. Painting runs from back to front, and the order of
 * calls decides what covers what. The slider brushes are not painted here but fetched from
 * TavilSliderStyle, so the files follow the style.
 */
#include "Pictures.h"

#include "appframework/TavilSliderStyle.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>

#include <cmath>

namespace Pictures {

namespace {

const QColor kPaper(255, 233, 194);
const QColor kInk(64, 58, 49);
const QColor kTeal(5, 64, 69);
const QColor kPencilBody(242, 178, 51);
const QColor kPencilShade(204, 134, 28);
const QColor kWood(235, 205, 160);
const QColor kGraphite(45, 45, 48);

// A new QImage holds undefined pixels, so it is cleared before anything is painted on part of it.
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
    // Moves the origin to the square's centre and turns the x axis up to the right, so the shapes
    // below can be given along the pencil. The lead's point at x = -6.9 lands near (3.1, 12.9).
    // Save and restore hand the caller's transform back.
    p.save();
    p.translate(8, 8);
    p.rotate(-45);
    // Body from x = -3 to 7 (eraser end top right), tip towards x = -7.
    const qreal half = 1.9;
    p.setPen(Qt::NoPen);
    p.setBrush(kPencilBody);
    p.drawRect(QRectF(-3.0, -half, 9.0, 2 * half));
    p.setBrush(kPencilShade);
    // Covers the lower part of the body's width, from 0.35 to the edge, as the side in shadow.
    p.drawRect(QRectF(-3.0, 0.35, 9.0, half - 0.35));
    // The eraser takes over where the body rectangle ends, at x = 6.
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
    // At x = -5 the wooden cone is about 0.7 wide on either side of the axis, so the lead
    // continues its outline. It is painted after the wood to cover the cone's end.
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
    // The inset of 0.5 keeps the 0.9 wide outline within the 16 units; at 0 its outer half would
    // be cut off.
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
}

// Deterministic hatching, as a pencil would lay it.
void paintHatching(QPainter& p, const QRectF& area, int strokes, quint32 seed)
{
    // The fixed seed gives the same strokes on each run, so the picture does not change by itself.
    // The numbers are drawn in sequence: another order or an extra draw in the loop alters the
    // strokes that follow.
    QRandomGenerator random(seed);
    for (int i = 0; i < strokes; ++i) {
        const qreal x = area.left() + random.bounded(area.width());
        const qreal y = area.top() + random.bounded(area.height());
        const qreal length = 12 + random.bounded(40.0);
        const int grey = 120 + random.bounded(90);
        p.setPen(QPen(QColor(grey - 20, grey - 28, grey - 40, 110), 1.0));
        // 0.8 and 0.6 are the sides of a right triangle with hypotenuse 1, so the stroke keeps its
        // length: 20 goes 16 right and 12 up. Strokes may therefore leave the area at its top and
        // right.
        p.drawLine(QPointF(x, y), QPointF(x + length * 0.8, y - length * 0.6));
    }
}

QFont serif(int pixelSize, bool bold)
{
    QFont font(QStringLiteral("DejaVu Serif"));
    // Sized in pixels, not points, so that the text does not depend on the screen's resolution.
    // Where the font is not installed, Qt substitutes another and the pictures come out different.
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
    // The icon is described in 16 units and scaled as a whole, pen widths included: at size 48 the
    // factor is 3 and the drawn line becomes 3.3 pixels thick.
    p.scale(size / 16.0, size / 16.0);
    paintRoundedSquare(p);
    // The drawn line under the pencil's tip.
    p.setPen(QPen(kGraphite, 1.1, Qt::SolidLine, Qt::RoundCap));
    // Drawn before the pencil, whose tip ends just above it.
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
    // Covers the image completely, which is why it needs no clearing first.
    p.fillRect(image.rect(), paper);
    paintHatching(p, QRectF(300, 20, 280, 170), 900, 1529);
    // The area begins left of the image so that strokes also enter across its left edge.
    paintHatching(p, QRectF(-20, 150, 620, 60), 300, 4374);

    // A large pencil across the right half.
    p.save();
    // Read from the last call to the first: the square's centre (8, 8) moves to the origin, is
    // enlarged nine times and lands at (430, 96). The pencil, 14.5 units long, becomes about 130
    // pixels.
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

namespace {

// The landscape of the About page: sky, sun, two hills and a tree.
struct Landscape
{
    QPainterPath sun, farHill, nearHill, crown, trunk;

    // Hills and positions follow the size, while the sun, the crown and the trunk's width are
    // fixed in pixels. One set of paths serves both halves of the page, so the shapes continue
    // across the seam.
    explicit Landscape(const QSizeF& size)
    {
        const qreal w = size.width(), h = size.height();
        sun.addEllipse(QPointF(w * 0.72, h * 0.26), 17, 17);
        farHill.moveTo(0, h * 0.62);
        farHill.cubicTo(w * 0.25, h * 0.35, w * 0.55, h * 0.45, w, h * 0.55);
        // Taking the curve down to the lower corners makes the hill a closed area that can be
        // filled and hatched.
        farHill.lineTo(w, h);
        farHill.lineTo(0, h);
        farHill.closeSubpath();
        nearHill.moveTo(0, h * 0.86);
        nearHill.cubicTo(w * 0.35, h * 0.62, w * 0.7, h * 0.95, w, h * 0.76);
        nearHill.lineTo(w, h);
        nearHill.lineTo(0, h);
        nearHill.closeSubpath();
        crown.addEllipse(QPointF(w * 0.5, h * 0.42), 24, 28);
        // The trunk starts above the crown's lower edge: at height 171 it begins at 94 and the
        // crown ends near 100, so no gap shows.
        trunk.addRect(QRectF(w * 0.5 - 4, h * 0.55, 8, h * 0.24));
    }
};

// Parallel pencil lines inside a shape, `gap` apart, at `angle` degrees.
void hatch(QPainter& p, const QPainterPath& shape, qreal gap, qreal angle, const QColor& lead)
{
    p.save();
    // Intersecting keeps the clip already set by the caller; replacing it would let the hatching
    // run into the other half of the page.
    p.setClipPath(shape, Qt::IntersectClip);
    const QRectF box = shape.boundingRect();
    const QPointF centre = box.center();
    // The diagonal of the box is long enough to cover it at whatever angle the lines are turned.
    // The gap must be positive, or the loop would not end.
    const qreal reach = std::hypot(box.width(), box.height());
    p.translate(centre);
    p.rotate(angle);
    p.setPen(QPen(lead, 0.8));
    for (qreal y = -reach / 2; y < reach / 2; y += gap)
        p.drawLine(QPointF(-reach / 2, y), QPointF(reach / 2, y));
    p.restore();
}

} // namespace

QImage aboutPage()
{
    const QSize size(301, 171);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const Landscape scene(size);
    // The tree stands at half the width too, so the seam runs through it and shows it half as
    // photograph, half as drawing.
    const qreal split = size.width() * 0.5;

    // The photograph, left.
    p.save();
    p.setClipRect(QRectF(0, 0, split, size.height()));
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(120, 176, 230));
    sky.setColorAt(1, QColor(214, 234, 248));
    p.fillRect(image.rect(), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 206, 84));
    // Painted from far to near, the crown after the trunk, so that nearer shapes cover those
    // behind them.
    p.drawPath(scene.sun);
    p.setBrush(QColor(120, 170, 96));
    p.drawPath(scene.farHill);
    p.setBrush(QColor(70, 132, 60));
    p.drawPath(scene.nearHill);
    p.setBrush(QColor(110, 76, 44));
    p.drawPath(scene.trunk);
    p.setBrush(QColor(46, 110, 50));
    p.drawPath(scene.crown);
    p.restore();

    // The drawing, right: outlines and hatching on paper.
    p.save();
    p.setClipRect(QRectF(split, 0, size.width() - split, size.height()));
    p.fillRect(image.rect(), QColor(255, 250, 240));
    const QColor lead(70, 70, 76);
    hatch(p, scene.farHill, 4.0, -35, lead);
    hatch(p, scene.nearHill, 2.6, 30, lead);
    // A second direction over the first makes cross-hatching, which darkens the near hill against
    // the far one.
    hatch(p, scene.nearHill, 5.0, -40, lead);
    hatch(p, scene.sun, 5.0, 80, QColor(140, 140, 146));
    // Wipes out the hill's lines behind the tree before the tree gets its own hatching; otherwise
    // both would show through each other.
    p.fillPath(scene.trunk, QColor(255, 250, 240));
    p.fillPath(scene.crown, QColor(255, 250, 240));
    hatch(p, scene.trunk, 1.8, 90, lead);
    hatch(p, scene.crown, 2.2, 45, lead);
    hatch(p, scene.crown, 3.0, -45, lead);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(lead, 1.3));
    // The outlines come last so that the hatching does not run over them.
    for (const QPainterPath* outline : {&scene.sun, &scene.farHill, &scene.nearHill, &scene.trunk, &scene.crown})
        p.drawPath(*outline);
    p.restore();

    // A pencil lying across the seam, drawing the right half.
    p.save();
    p.translate(split + 92, 128);
    p.scale(4.2, 4.2);
    p.translate(-8, -8);
    paintPencil(p);
    p.restore();

    p.setPen(QPen(kInk, 1));
    p.setBrush(Qt::NoBrush);
    // With its centre line at 0.5, the one-pixel pen fills exactly the outermost pixels. The frame
    // is drawn after the clips are gone, so it runs round both halves.
    p.drawRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1));
    return image;
}

QImage aboutButton(ButtonLook look)
{
    const int width = 40;
    const int height = 23;
    QImage image = blank(width, height);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // These are the colours of the normal look; the other cases replace them.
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
        // Darker above than below, the reverse of the normal look, so the button appears pushed
        // in.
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

QImage dualSliderBrush(DualSliderBrush brush)
{
    switch (brush) {
    case DualSliderBrush::Blue:
        return TavilSliderStyle::filledPicture();
    case DualSliderBrush::Grey:
        // Mirrored both ways, which amounts to half a turn.
        return TavilSliderStyle::groovePicture().mirrored(true, true);
    case DualSliderBrush::Left:
        return TavilSliderStyle::leftCapPicture();
    case DualSliderBrush::Right:
        return TavilSliderStyle::rightCapPicture();
    case DualSliderBrush::Slider:
        return TavilSliderStyle::handlePicture();
    }
    // Reached just for a value outside the enumeration, and gives a null image.
    return {};
}

QString applicationIconFile(int size)
{
    // A single arg() fills both places marked %1, so 16 gives tavil_icon_16x16.png.
    return QStringLiteral("framework/tavilicon/tavil_icon_%1x%1.png").arg(size);
}

QString aboutButtonFile(ButtonLook look)
{
    switch (look) {
    case ButtonLook::Disabled: return QStringLiteral("framework/about/about_push_button_disabled.png");
    case ButtonLook::Hover: return QStringLiteral("framework/about/about_push_button_hover.png");
    case ButtonLook::Pressed: return QStringLiteral("framework/about/about_push_button_clicked.png");
    // The normal look, and a value without a case of its own, gets the name without a suffix.
    default: return QStringLiteral("framework/about/about_push_button.png");
    }
}

QString dualSliderBrushFile(DualSliderBrush brush)
{
    // Indexed by the enumerator's value, so the names must keep the order of the enumeration; a
    // new brush needs its name at the matching place.
    static const char* const names[] = {"Blue_brush.png", "Grey_brush.png", "Left_brush.png", "Right_brush.png",
                                        "Slider_brush.png"};
    return QLatin1String(names[static_cast<int>(brush)]);
}

} // namespace Pictures

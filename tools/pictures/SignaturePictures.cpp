/*
 * Paints the font-style and placement buttons on transparent images, using strokes and filled
 * rectangles only. The letters are smoothed, while the placement pictures are laid out on whole
 * pixels without smoothing. Each button is computed from its argument alone, so calls can come in
 * any order.
 */
#include "SignaturePictures.h"

#include <QPainter>
#include <QPainterPath>

namespace Pictures {

namespace {

const QColor kLetter(30, 30, 36);
const QColor kPage(252, 250, 244);
const QColor kPageRim(110, 110, 110);
const QColor kText(40, 80, 170);

QImage blank(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// The letters are drawn as strokes, not from a font, so the pictures are
// the same wherever they are generated.
QPainterPath letterB()
{
    // Stem, upper bowl and lower bowl are separate subpaths meant to be stroked without a fill.
    // The lower bowl is wider: its curve reaches x = 20.2, the upper one 18.6.
    QPainterPath b;
    b.moveTo(9.6, 6.6);
    b.lineTo(9.6, 21.4);
    b.moveTo(9.6, 6.6);
    b.lineTo(15.0, 6.6);
    b.cubicTo(19.8, 6.6, 19.8, 13.4, 15.0, 13.4);
    b.lineTo(9.6, 13.4);
    b.moveTo(9.6, 13.4);
    b.lineTo(16.0, 13.4);
    b.cubicTo(21.6, 13.4, 21.6, 21.4, 16.0, 21.4);
    b.lineTo(9.6, 21.4);
    return b;
}

} // namespace

QImage fontStyleButton(FontStyle style)
{
    QImage image = blank(28, 28);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    switch (style) {
    case FontStyle::Bold:
        p.setPen(QPen(kLetter, 3.4, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.drawPath(letterB());
        break;
    case FontStyle::Italic:
        p.setPen(QPen(kLetter, 2.6, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(17.0, 6.0), QPointF(11.0, 22.0));
        p.setPen(QPen(kLetter, 1.8, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(13.5, 5.6), QPointF(20.5, 5.6));
        p.drawLine(QPointF(7.5, 22.4), QPointF(14.5, 22.4));
        break;
    case FontStyle::Underline: {
        QPainterPath u;
        u.moveTo(8.5, 4.5);
        u.lineTo(8.5, 14.0);
        u.cubicTo(8.5, 20.2, 19.5, 20.2, 19.5, 14.0);
        u.lineTo(19.5, 4.5);
        p.setPen(QPen(kLetter, 2.6, Qt::SolidLine, Qt::FlatCap));
        p.drawPath(u);
        p.fillRect(QRectF(6, 22.5, 16, 2), kLetter);
        break;
    }
    }
    return image;
}

QString fontStyleFile(FontStyle style)
{
    // Indexed by the enum's value, so the names must keep the order Bold, Italic, Underline.
    static const char* const names[] = {"fontstyle-bold.png", "fontstyle-italic.png", "fontstyle-underline.png"};
    return QLatin1String(names[static_cast<int>(style)]);
}

QImage placementButton(int place)
{
    if (place < 1 || place > 9 || place == 5)
        return {};
    // The bottom row is two pixels taller, and the page's top offset follows from that: (24 - 20)
    // / 2 = 2 instead of 1.
    const int height = place >= 7 ? 24 : 22;
    QImage image = blank(22, height);
    QPainter p(&image);
    // The picture the text is placed on, centred in the button.
    const QRect page(1, (height - 20) / 2, 20, 20);
    p.setPen(kPageRim);
    p.setBrush(kPage);
    // A one-pixel outline covers one pixel more than the rectangle's size, hence 19 x 19 for a
    // page of 20 x 20.
    p.drawRect(page.adjusted(0, 0, -1, -1));
    const int left = page.left() + 2, top = page.top() + 2;
    const int right = page.right() - 2, bottom = page.bottom() - 2;
    const int column = (place - 1) % 3, row = (place - 1) / 3;
    // Sides get a line of text along them; corners a corner of text.
    if (place == 2 || place == 8) {
        // The bar is 3 pixels thick, so starting at bottom - 2 makes its last row fall on bottom.
        const int y = row == 0 ? top : bottom - 2;
        p.fillRect(QRect(page.center().x() - 4, y, 10, 3), kText);
    } else if (place == 4 || place == 6) {
        const int x = column == 0 ? left : right - 2;
        p.fillRect(QRect(x, page.center().y() - 4, 3, 10), kText);
    } else {
        // Two bars of 7 x 3 and 3 x 7 meet in the page's corner. For place 7 left is 3 and bottom
        // is 19, so they start at (3, 17) and (3, 13) and both end on row 19.
        const int x = column == 0 ? left : right - 6;
        const int y = row == 0 ? top : bottom - 6;
        const int cornerX = column == 0 ? left : right - 2;
        const int cornerY = row == 0 ? top : bottom - 2;
        p.fillRect(QRect(x, cornerY, 7, 3), kText);
        p.fillRect(QRect(cornerX, y, 3, 7), kText);
    }
    return image;
}

} // namespace Pictures

/*
 * Paints small dialog pictures into images that start fully transparent, so whatever lies behind
 * shows through the unpainted parts. The two page pictures share one sheet painter and then add
 * lines or a block over it, while the thumb is a path of its own. Later shapes cover earlier ones,
 * so the sheet has to come first.
 */
#include "PrintPictures.h"

#include <QPainter>
#include <QPainterPath>

namespace Pictures {

namespace {

const QColor kSheet(255, 255, 255);
const QColor kEdge(64, 58, 49);
const QColor kBlock(5, 64, 69);
const QColor kFold(200, 200, 200);

QImage transparent(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A sheet with a folded top-right corner, crisp on whole pixels.
void paintSheet(QPainter& p, const QRect& r)
{
    const int fold = 4;
    QPainterPath outline;
    // QRect::right() and bottom() name the last pixel inside, and the 0.5 puts the one-pixel pen
    // on pixel centres, so the outline stays within r.
    outline.moveTo(r.left() + 0.5, r.top() + 0.5);
    outline.lineTo(r.right() - fold + 0.5, r.top() + 0.5);
    outline.lineTo(r.right() + 0.5, r.top() + fold + 0.5);
    outline.lineTo(r.right() + 0.5, r.bottom() + 0.5);
    outline.lineTo(r.left() + 0.5, r.bottom() + 0.5);
    outline.closeSubpath();
    p.setPen(QPen(kEdge, 1));
    p.setBrush(kSheet);
    p.drawPath(outline);
    p.setBrush(kFold);
    p.drawPolygon(QPolygonF({QPointF(r.right() - fold + 0.5, r.top() + 0.5),
                             QPointF(r.right() - fold + 0.5, r.top() + fold + 0.5),
                             QPointF(r.right() + 0.5, r.top() + fold + 0.5)}));
}

} // namespace

QImage printOrientation(bool landscape)
{
    QImage image = transparent(24, 24);
    QPainter p(&image);
    const QRect sheet = landscape ? QRect(1, 5, 22, 15) : QRect(5, 1, 15, 22);
    paintSheet(p, sheet);
    // A few lines of "text" show which way up the page lies.
    p.setPen(QPen(kBlock, 1));
    for (int line = 0; line < 3; ++line) {
        const int y = sheet.top() + 6 + 3 * line;
        p.drawLine(sheet.left() + 3, y, sheet.right() - 5, y);
    }
    return image;
}

QImage printPosition(int place)
{
    QImage image = transparent(20, 20);
    QPainter p(&image);
    const QRect sheet(2, 1, 15, 18);
    paintSheet(p, sheet);
    // Places out of range are clamped, not refused: 0 counts as 1 and 12 as 9.
    const int index = qBound(1, place, 9) - 1;
    const int column = index % 3;
    const int row = index / 3;
    const int block = 4;
    // Multiplying before halving loses nothing in the last column: place 6 is column 2, row 1, so
    // left is 2 + 2 + 2 * 7 / 2 = 11 and top is 1 + 2 + 10 / 2 = 8.
    const int left = sheet.left() + 2 + column * (sheet.width() - 4 - block) / 2;
    const int top = sheet.top() + 2 + row * (sheet.height() - 4 - block) / 2;
    p.fillRect(QRect(left, top, block, block), kBlock);
    return image;
}

QImage sliderThumb(bool pressed)
{
    QImage image = transparent(11, 16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.moveTo(0.5, 0.5);
    shape.lineTo(10.5, 0.5);
    shape.lineTo(10.5, 9.5);
    shape.lineTo(5.5, 15.5);
    shape.lineTo(0.5, 9.5);
    shape.closeSubpath();
    p.setPen(QPen(kEdge, 1));
    p.setBrush(pressed ? kBlock : QColor(232, 226, 216));
    p.drawPath(shape);
    return image;
}

} // namespace Pictures

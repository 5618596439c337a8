#include "FileFormatPictures.h"

#include <QPainter>
#include <QPainterPath>

namespace Pictures {

QImage warningSign()
{
    QImage image(14, 14, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath triangle;
    triangle.moveTo(7.0, 0.5);
    triangle.lineTo(13.5, 13.5);
    triangle.lineTo(0.5, 13.5);
    triangle.closeSubpath();
    p.setPen(QPen(QColor(128, 80, 0), 1.0, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.setBrush(QColor(255, 200, 0));
    p.drawPath(triangle);
    // The mark on whole pixels, two wide, with a clear row between bar and dot.
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor ink(24, 24, 24);
    p.fillRect(QRect(6, 5, 2, 4), ink);
    p.fillRect(QRect(6, 10, 2, 2), ink);
    return image;
}

} // namespace Pictures

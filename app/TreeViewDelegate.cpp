/*
 * Draws two small folder pictures in code and lays one of them over each first-column item.
 * paint() lets QItemDelegate draw the item first, background and text included, so the folder must
 * follow or it would be covered.
 */
#include "app/TreeViewDelegate.h"

#include "app/IconViewDelegate.h"

#include <QIcon>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

/// A light blue folder shaded from pale cyan to saturated blue, darker outline.
QPixmap drawFolder(bool open)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, false);
    QLinearGradient shade(0, 2, 0, 14);
    shade.setColorAt(0, QColor(200, 245, 255));
    shade.setColorAt(1, QColor(30, 110, 230));
    const QPen outline(QColor(20, 60, 150));
    p.setPen(outline);
    // Back with its tab.
    QPainterPath back;
    // Coordinates ending in .5 are pixel centres of the 16 × 16 grid.
    back.moveTo(0.5, 13.5);
    back.lineTo(0.5, 2.5);
    back.lineTo(5.5, 2.5);
    back.lineTo(6.5, 4.5);
    back.lineTo(14.5, 4.5);
    back.lineTo(14.5, 13.5);
    back.closeSubpath();
    p.setBrush(shade);
    p.drawPath(back);
    if (open) {
        // The front flap tilted open.
        QPainterPath flap;
        flap.moveTo(0.5, 13.5);
        flap.lineTo(3.5, 7.5);
        flap.lineTo(15.5, 7.5);
        flap.lineTo(12.5, 13.5);
        flap.closeSubpath();
        // The flap has its own lighter gradient over just its height, and is painted after the
        // back so that it covers the lower part.
        QLinearGradient light(0, 7, 0, 14);
        light.setColorAt(0, QColor(225, 250, 255));
        light.setColorAt(1, QColor(60, 140, 240));
        p.setBrush(light);
        p.drawPath(flap);
    } else {
        p.drawLine(QPointF(1.5, 6.5), QPointF(13.5, 6.5));
    }
    return pixmap;
}

} // namespace

TreeViewDelegate::TreeViewDelegate(QObject* parent) : QItemDelegate(parent) {}

const QPixmap& TreeViewDelegate::folderPicture(bool open)
{
    // Function-local statics are built on the first call rather than at program start, because a
    // QPixmap needs the application object to exist. The returned references stay valid until the
    // process ends.
    static const QPixmap closedFolder = drawFolder(false);
    static const QPixmap openFolder = drawFolder(true);
    return open ? openFolder : closedFolder;
}

void TreeViewDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QItemDelegate::paint(painter, option, index);
    if (!index.isValid() || index.column() != 0)
        return;
    painter->save();
    QRect q = decorationRect(option.rect, QSize(16, 16), option.decorationPosition);
    // setLeft() moves only the left edge: the right edge stays, so the width changes and the icon
    // is then aligned inside the resulting rectangle.
    if (option.decorationPosition == QStyleOptionViewItem::Left)
        q.setLeft(option.rect.left() + 3);
    const QIcon icon(folderPicture(option.state & QStyle::State_Selected));
    icon.paint(painter, q, option.decorationAlignment, QIcon::Normal, QIcon::Off);
    painter->restore();
}

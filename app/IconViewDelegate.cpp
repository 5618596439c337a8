/*
 * Paints the items of an image list as a framed thumbnail, shrunk to fit and centred.
 * decorationRect finds the place for the decoration within the item, paint draws frame and picture
 * into it, and sizeHint asks for a matching cell. Items without a usable image are left to
 * QItemDelegate.
 */
#include "app/IconViewDelegate.h"

#include <QImage>
#include <QPainter>

QRect decorationRect(const QRect& r, const QSize& size, QStyleOptionViewItem::Position position)
{
    // The spare space, negative when the decoration is larger than the item, which then sticks
    // out. When centring, an odd pixel goes to the far side: height 81 for a 60 high decoration
    // leaves 21, split into 10 above and 11 below.
    const int dw = r.width() - size.width();
    const int dh = r.height() - size.height();
    switch (position) {
    case QStyleOptionViewItem::Left:
        return QRect(QPoint(r.left(), r.top() + dh / 2), QPoint(r.right() - dw, r.bottom() - (dh - dh / 2)));
    case QStyleOptionViewItem::Right:
        return QRect(QPoint(r.left() + dw, r.top() + dh / 2), QPoint(r.right(), r.bottom() - (dh - dh / 2)));
    case QStyleOptionViewItem::Top:
        return QRect(QPoint(r.left() + dw / 2, r.top()), QPoint(r.right() - (dw - dw / 2), r.bottom() - dh));
    case QStyleOptionViewItem::Bottom:
        return QRect(QPoint(r.left() + dw / 2, r.top() + dh), QPoint(r.right() - (dw - dw / 2), r.bottom()));
    }
    return r;
}

IconViewDelegate::IconViewDelegate(QObject* parent) : QItemDelegate(parent) {}

QSize IconViewDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return QSize(option.decorationSize.width() + margin, option.decorationSize.height() + margin);
}

void IconViewDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (!index.isValid()) {
        QItemDelegate::paint(painter, option, index);
        return;
    }
    const QImage image = index.model()->data(index, Qt::DecorationRole).value<QImage>();
    if (image.isNull()) {
        QItemDelegate::paint(painter, option, index);
        return;
    }
    const QRect d = decorationRect(option.rect, option.decorationSize, option.decorationPosition);
    // A pen is centred on the outline it draws, so moving in by half its width keeps the frame
    // inside the decoration.
    const int half = frameWidth / 2;
    const QRect frame = d.adjusted(half, half, -half, -half);
    const QRect area = d.adjusted(margin, margin, -margin, -margin);

    painter->save();
    const QPalette::ColorGroup group = option.state & QStyle::State_Enabled
                                           ? (option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive)
                                           : QPalette::Disabled;
    const QColor colour =
        option.palette.color(group, option.state & QStyle::State_Selected ? selectedRole : normalRole);
    painter->setPen(QPen(QBrush(colour), frameWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(frame);

    QSize s = image.size();
    // Pictures are only ever made smaller. In a 100 x 100 area a 400 x 200 image becomes 100 x 50
    // and starts 25 below the area's top, while a 40 x 40 one keeps its size.
    if (s.width() > area.width() || s.height() > area.height())
        s.scale(area.size(), Qt::KeepAspectRatio);
    // Mapping the image's own rectangle onto this viewport does the scaling, so the image is drawn
    // at (0, 0). This has to follow the frame, which is given in item coordinates, and restore()
    // must undo it before the next item is painted.
    painter->setViewport(area.left() + (area.width() - s.width()) / 2, area.top() + (area.height() - s.height()) / 2,
                         s.width(), s.height());
    painter->setWindow(image.rect());
    painter->drawImage(0, 0, image);
    painter->restore();
}

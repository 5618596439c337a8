#pragma once
// Paints a texture-library cell: a frame (Highlight when selected, Base
// otherwise) around the picture, scaled down to fit and centred. No text.

#include <QItemDelegate>
#include <QPalette>

class IconViewDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    explicit IconViewDelegate(QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int margin = 6;
    int frameWidth = 4;
    QPalette::ColorRole selectedRole = QPalette::Highlight;
    QPalette::ColorRole normalRole = QPalette::Base;
};

/// The rectangle of a `size` picture inside `cell` for a decoration position.
QRect decorationRect(const QRect& cell, const QSize& size, QStyleOptionViewItem::Position position);

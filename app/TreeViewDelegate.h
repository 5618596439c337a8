#pragma once
// Paints a texture-library folder with a closed folder picture, or an open
// one when selected, over the default painting (column 0 only).

#include <QItemDelegate>

class TreeViewDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    explicit TreeViewDelegate(QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    /// The 16×16 folder pictures, drawn once per process.
    static const QPixmap& folderPicture(bool open);
};

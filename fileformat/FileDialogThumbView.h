#pragma once
// The file dialog's thumbnail view: a uniform grid of thumbnails under a
// size control. Before each paint it reports the items it is about to draw,
// so the thumbnail provider can load the visible ones first.

#include <QListView>
#include <QModelIndexList>

namespace Tavil::Document::FileFormat {

class HeaderWidget;
class TavilFileDialog;

class FileDialogThumbView : public QListView {
    Q_OBJECT

public:
    explicit FileDialogThumbView(QWidget* parent = nullptr);
    ~FileDialogThumbView() override;

    void init(TavilFileDialog* dialog);
    HeaderWidget* header() const { return m_header; }

    QSize sizeHint() const override;
    int sizeHintForRow(int row) const override;
    int sizeHintForColumn(int column) const override;
    QRect visualRect(const QModelIndex& index) const override;

    /// The items a paint of `area` (viewport coordinates) draws, in paint order.
    QModelIndexList itemsMeeting(const QRect& area) const;

signals:
    void SendIndexes(const QModelIndexList& indexes);

public slots:
    void SetThumbnailSize(int size);

protected:
    void initViewItemOption(QStyleOptionViewItem* option) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void updateGeometries() override;

private:
    TavilFileDialog* m_dialog = nullptr;
    HeaderWidget* m_header;
};

} // namespace Tavil::Document::FileFormat

#pragma once
// The column of places beside the file view: choosing one (click or keys)
// asks the dialog to go there; folders can be dropped on it, entries moved
// by dragging and removed with the context menu or Delete. The computer
// entry stays. GUI thread only.

#include <QListView>
#include <QUrl>

class QFileSystemModel;

namespace Tavil::Document::FileFormat {

class FileUrlModel;

class FileSideBar : public QListView {
    Q_OBJECT

public:
    explicit FileSideBar(QWidget* parent = nullptr);
    ~FileSideBar() override;

    /// Called once: the dialog's file-system model and the starting places.
    /// Makes the first place current (emitting goToUrl before anybody listens).
    void init(QFileSystemModel* model, const QList<QUrl>& places);
    /// Highlights the entry of `url` without emitting goToUrl.
    void selectUrl(const QUrl& url);

    QSize sizeHint() const override;

    FileUrlModel* urlModel = nullptr;

signals:
    void goToUrl(const QUrl& url);

public slots:
    void clicked(const QModelIndex& index);
    void showContextMenu(const QPoint& position);
    /// Removes the selected entries except the computer entry.
    void removeEntry();

protected:
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;

private:
    void connectCurrentChanged(bool on);
};

} // namespace Tavil::Document::FileFormat

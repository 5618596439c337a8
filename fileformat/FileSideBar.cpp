/*
 * Shows the places in a list and turns a change of the current entry into a goToUrl signal. The
 * entries live in a FileUrlModel, which also judges drops. Highlighting and navigating are kept
 * apart: selectUrl() changes only the selection, with the currentChanged connection taken off
 * meanwhile. init() has to run before the other methods, which use the model and its selection
 * model.
 */
#include "fileformat/FileSideBar.h"

#include "fileformat/FileFormatTexts.h"
#include "fileformat/FileUrlModel.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMenu>

namespace Tavil::Document::FileFormat {

FileSideBar::FileSideBar(QWidget* parent) : QListView(parent) {}

FileSideBar::~FileSideBar() = default;

void FileSideBar::init(QFileSystemModel* model, const QList<QUrl>& places)
{
    setIconSize(QSize(24, 24));
    setUniformItemSizes(true);
    urlModel = new FileUrlModel(this);
    urlModel->setFileSystemModel(model);
    setModel(urlModel);
    // Has to follow setModel(), which creates the selection model this connects to.
    connectCurrentChanged(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &FileSideBar::showContextMenu);
    urlModel->setUrls(places);
    // Fires currentChanged and so clicked(), which is how the first place gets announced.
    setCurrentIndex(urlModel->index(0, 0));
}

void FileSideBar::connectCurrentChanged(bool on)
{
    if (on)
        connect(selectionModel(), &QItemSelectionModel::currentChanged, this, &FileSideBar::clicked);
    else
        disconnect(selectionModel(), &QItemSelectionModel::currentChanged, this, &FileSideBar::clicked);
}

// Driven by currentChanged rather than by the mouse, so choosing the entry that is already current
// emits nothing.
void FileSideBar::clicked(const QModelIndex& index)
{
    const QUrl url = model()->index(index.row(), 0).data(FileUrlModel::UrlRole).toUrl();
    emit goToUrl(url);
    // Listeners may have altered the selection while handling the signal, so the highlight is set
    // again afterwards.
    selectUrl(url);
}

void FileSideBar::selectUrl(const QUrl& url)
{
    connectCurrentChanged(false);
    selectionModel()->clearSelection();
    for (int r = 0; r < model()->rowCount(); ++r) {
        const QModelIndex entry = model()->index(r, 0);
        // URLs are compared exactly: a trailing slash makes a different one. Without a match
        // nothing stays highlighted.
        if (entry.data(FileUrlModel::UrlRole).toUrl() == url) {
            selectionModel()->select(entry, QItemSelectionModel::Select);
            break;
        }
    }
    connectCurrentChanged(true);
}

void FileSideBar::showContextMenu(const QPoint& position)
{
    const QModelIndex entry = indexAt(position);
    if (!entry.isValid())
        return;
    auto* remove = new QAction(FileFormatText("Remove"), this);
    remove->setEnabled(!entry.data(FileUrlModel::UrlRole).toUrl().path().isEmpty());
    connect(remove, &QAction::triggered, this, &FileSideBar::removeEntry);
    QMenu menu(this);
    menu.addAction(remove);
    menu.exec(viewport()->mapToGlobal(position));
    // The action is a child of the side bar, so without this one would pile up for each menu
    // shown.
    delete remove;
}

void FileSideBar::removeEntry()
{
    // Persistent indexes follow the rows as they move: with rows 1 and 3 selected, removing 1
    // turns the other into row 2.
    QList<QPersistentModelIndex> entries;
    for (const QModelIndex& index : selectionModel()->selectedIndexes())
        entries.append(index);
    for (const QPersistentModelIndex& entry : entries)
        if (entry.isValid() && !entry.data(FileUrlModel::UrlRole).toUrl().path().isEmpty())
            model()->removeRow(entry.row());
}

bool FileSideBar::event(QEvent* event)
{
    if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        removeEntry();
        return true;
    }
    return QListView::event(event);
}

void FileSideBar::focusInEvent(QFocusEvent* event)
{
    // The item view's own handling would make an entry current and navigate.
    QWidget::focusInEvent(event);
    viewport()->update();
}

void FileSideBar::dragEnterEvent(QDragEnterEvent* event)
{
    if (urlModel && urlModel->canDrop(event))
        QListView::dragEnterEvent(event);
    else
        event->ignore();
}

QSize FileSideBar::sizeHint() const
{
    // One entry's size serves as the hint for the whole list, leaving the real height to the
    // layout.
    if (model() && model()->rowCount() > 0)
        return sizeHintForIndex(model()->index(0, 0));
    return QListView::sizeHint();
}

} // namespace Tavil::Document::FileFormat

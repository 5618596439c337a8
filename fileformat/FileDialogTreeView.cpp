/*
 * Shows a flat, sortable list on top of QTreeView and offers each key press to the dialog first;
 * the tree handles what the dialog declines. Until init supplies the dialog, keys go straight to
 * the tree.
 */
#include "fileformat/FileDialogTreeView.h"

#include "fileformat/TavilFileDialog.h"

#include <QHeaderView>
#include <QKeyEvent>

#include <algorithm>

namespace Tavil::Document::FileFormat {

FileDialogTreeView::FileDialogTreeView(QWidget* parent) : QTreeView(parent) {}

FileDialogTreeView::~FileDialogTreeView() = default;

void FileDialogTreeView::init(TavilFileDialog* dialog)
{
    m_dialog = dialog;
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setSortingEnabled(true);
    header()->setSortIndicator(0, Qt::AscendingOrder);
    header()->setStretchLastSection(false);
    setTextElideMode(Qt::ElideMiddle);
    setEditTriggers(QAbstractItemView::EditKeyPressed);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setDragDropMode(QAbstractItemView::DragOnly);
}

QSize FileDialogTreeView::sizeHint() const
{
    // Without rows the hint is -1, so the floor of 10 gives a height of 300.
    const int rowHeight = std::max(sizeHintForRow(0), 10);
    return {4 * header()->sizeHint().width(), 30 * rowHeight};
}

void FileDialogTreeView::keyPressEvent(QKeyEvent* event)
{
    if (!m_dialog || !m_dialog->itemViewKeyboardEvent(event))
        QTreeView::keyPressEvent(event);
    // Accepted even when unused, so the key does not travel on to the parent widget.
    event->accept();
}

} // namespace Tavil::Document::FileFormat

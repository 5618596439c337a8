/*
 * Sets the list up for the dialog and offers each key to the dialog before the normal list
 * handling.
 */
#include "fileformat/FileDialogListView.h"

#include "fileformat/TavilFileDialog.h"

#include <QKeyEvent>

#include <algorithm>

namespace Tavil::Document::FileFormat {

FileDialogListView::FileDialogListView(QWidget* parent) : QListView(parent) {}

FileDialogListView::~FileDialogListView() = default;

void FileDialogListView::init(TavilFileDialog* dialog)
{
    m_dialog = dialog;
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setEditTriggers(QAbstractItemView::EditKeyPressed);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setDragDropMode(QAbstractItemView::DragOnly);
}

QSize FileDialogListView::sizeHint() const
{
    // An empty list reports -1 as its row height, so the floor of 10 keeps the hint 300 pixels
    // high; rows of 20 give 600.
    const int rowHeight = std::max(sizeHintForRow(0), 10);
    return {512, 30 * rowHeight};
}

void FileDialogListView::keyPressEvent(QKeyEvent* event)
{
    // Before init there is no dialog, and keys get the list's own handling.
    if (!m_dialog || !m_dialog->itemViewKeyboardEvent(event))
        QListView::keyPressEvent(event);
    // Keys never travel on from a view to the dialog.
    event->accept();
}

} // namespace Tavil::Document::FileFormat

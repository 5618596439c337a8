#include "fileformat/FileDialogThumbView.h"

#include "fileformat/HeaderWidget.h"
#include "fileformat/TavilFileDialog.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QScrollBar>
#include <QStyleOptionViewItem>

#include <algorithm>

namespace Tavil::Document::FileFormat {

namespace {

constexpr int kMinThumbnail = 96;
constexpr int kMaxThumbnail = 256;
constexpr int kCellMargin = 20;

// The largest i in [first, last] with position(i) <= value, else first: the
// search the list view's own layout uses to find where an area starts.
template <class Position>
int lastAtOrBefore(int first, int last, int value, Position position)
{
    while (first < last) {
        const int middle = (first + last + 1) / 2;
        if (position(middle) > value)
            last = middle - 1;
        else
            first = middle;
    }
    return first;
}

} // namespace

FileDialogThumbView::FileDialogThumbView(QWidget* parent) : QListView(parent), m_header(new HeaderWidget(this)) {}

FileDialogThumbView::~FileDialogThumbView() = default;

void FileDialogThumbView::init(TavilFileDialog* dialog)
{
    m_dialog = dialog;
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Icons above their names in a wrapped grid, laid out by the list
    // layout: it keeps the cells in model order, row after row, and paints
    // them in that order, which the visible-item report reproduces. (The
    // icon layout keeps its items in a tree whose paint order is its own.)
    setViewMode(QListView::ListMode);
    setFlow(QListView::LeftToRight);
    setMovement(QListView::Static);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setEditTriggers(QAbstractItemView::EditKeyPressed);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setDragDropMode(QAbstractItemView::DragOnly);

    m_header->resize(m_header->sizeHint());
    m_header->SetRange(kMinThumbnail, kMaxThumbnail);
    m_header->SetValue(kMinThumbnail);
    m_header->SetInterval(1);
    SetThumbnailSize(kMinThumbnail);
    setViewportMargins(0, m_header->height(), 0, 0);
    connect(m_header, &HeaderWidget::valueChanged, this, &FileDialogThumbView::SetThumbnailSize);
    // Known before the bar is first shown, so the header's width never jumps.
    verticalScrollBar()->resize(verticalScrollBar()->sizeHint());
}

void FileDialogThumbView::SetThumbnailSize(int size)
{
    setIconSize(QSize(size, size));
    setGridSize(QSize(size + kCellMargin, size + kCellMargin));
    scheduleDelayedItemsLayout();
}

int FileDialogThumbView::sizeHintForRow(int) const
{
    return gridSize().height();
}

int FileDialogThumbView::sizeHintForColumn(int) const
{
    return gridSize().width();
}

QSize FileDialogThumbView::sizeHint() const
{
    return {512, 2 * std::max(gridSize().height(), 10)};
}

void FileDialogThumbView::updateGeometries()
{
    if (m_header) {
        const QScrollBar* bar = verticalScrollBar();
        const int width = viewport()->width() - (bar->isVisible() ? 0 : bar->width());
        m_header->setGeometry(0, 0, width, m_header->height());
        setViewportMargins(0, m_header->height(), 0, 0);
    }
    QListView::updateGeometries();
}

// The list layout sizes an item by its text; in the grid every item takes
// its whole cell, so long names are cut to the cell rather than drawn over
// their neighbours.
QRect FileDialogThumbView::visualRect(const QModelIndex& index) const
{
    const QRect rect = QListView::visualRect(index);
    if (!rect.isValid() || !gridSize().isValid())
        return rect;
    return {rect.topLeft(), gridSize()};
}

void FileDialogThumbView::initViewItemOption(QStyleOptionViewItem* option) const
{
    QListView::initViewItemOption(option);
    option->showDecorationSelected = false;
    option->decorationPosition = QStyleOptionViewItem::Top;
    option->displayAlignment = Qt::AlignCenter;
}

void FileDialogThumbView::keyPressEvent(QKeyEvent* event)
{
    if (!m_dialog || !m_dialog->itemViewKeyboardEvent(event))
        QAbstractItemView::keyPressEvent(event);
    event->accept();
}

// The list view keeps the set of items it paints private. With the static
// layout every item sits in a cell of the uniform grid, row after row in
// model order, so the set follows from the first item's cell, the steps
// between cells and the number of columns, by the same rules the list view
// applies to its rows and cells.
QModelIndexList FileDialogThumbView::itemsMeeting(const QRect& area) const
{
    QModelIndexList items;
    const QAbstractItemModel* source = model();
    if (!source || area.isEmpty())
        return items;
    const QModelIndex root = rootIndex();
    const int count = source->rowCount(root);
    if (count == 0)
        return items;
    const auto cell = [&](int row) { return visualRect(source->index(row, modelColumn(), root)).topLeft(); };

    const QPoint origin = cell(0);
    // Columns: the first item that starts a new row.
    int columns = count;
    if (cell(count - 1).y() != origin.y()) {
        int first = 1, last = count - 1;
        while (first < last) {
            const int middle = (first + last) / 2;
            if (cell(middle).y() != origin.y())
                last = middle;
            else
                first = middle + 1;
        }
        columns = first;
    }
    const int rows = (count + columns - 1) / columns;
    const int stepX = columns > 1 ? cell(1).x() - origin.x() : gridSize().width();
    const int stepY = rows > 1 ? cell(columns).y() - origin.y() : gridSize().height();
    if (stepX <= 0 || stepY <= 0)
        return items;

    // Row positions, with one more for the lower edge of the last row.
    const auto rowTop = [&](int row) { return origin.y() + row * stepY; };
    for (int row = lastAtOrBefore(0, rows, area.top(), rowTop); row < rows && rowTop(row) <= area.bottom(); ++row) {
        const int first = row * columns;
        const int last = std::min(count, first + columns) - 1;
        const int extent = origin.x() + (last - first + 1) * stepX;
        if (extent < area.left())
            continue;
        const auto cellLeft = [&](int index) { return origin.x() + (index - first) * stepX; };
        for (int index = lastAtOrBefore(first, last, area.left(), cellLeft);
             index <= last && cellLeft(index) <= area.right(); ++index) {
            if (!isRowHidden(index))
                items.append(source->index(index, modelColumn(), root));
        }
    }
    return items;
}

void FileDialogThumbView::paintEvent(QPaintEvent* event)
{
    const QModelIndexList items = itemsMeeting(event->rect());
    emit SendIndexes(items);
    QListView::paintEvent(event);
}

} // namespace Tavil::Document::FileFormat

// Compiled here rather than with the library's other meta-object code, so
// that using any other class of the library never pulls in the provider and
// with it the program's codecs.
#include "moc_FileDialogThumbView.cpp"

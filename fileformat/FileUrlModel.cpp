/*
 * Keeps a flat, one-column list of folder URLs whose names and icons come from a QFileSystemModel.
 * setUrls() and drops both go through addUrls(), which inserts rows and has setUrl() fill them.
 * Each added folder is also remembered in watchedFolders as a persistent index with its path: the
 * index matches data changes, the path finds the folder again after a layout change. Both routes
 * end in changed(), which refreshes the entry through setData(). The file-system model has to be
 * set before the URLs, since setting it clears the rows.
 */
#include "fileformat/FileUrlModel.h"

#include <QAbstractFileIconProvider>
#include <QApplication>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIcon>
#include <QMimeData>
#include <QStyle>

namespace Tavil::Document::FileFormat {

namespace {

const QString kUriList = QStringLiteral("text/uri-list");

QIcon genericFolderIcon(const QFileSystemModel* model)
{
    if (const QAbstractFileIconProvider* provider = model->iconProvider())
        return provider->icon(QAbstractFileIconProvider::Folder);
    return QApplication::style()->standardIcon(QStyle::SP_DirIcon);
}

} // namespace

FileUrlModel::FileUrlModel(QObject* parent) : QStandardItemModel(parent) {}

FileUrlModel::~FileUrlModel() = default;

void FileUrlModel::setFileSystemModel(QFileSystemModel* model)
{
    if (model == fileSystemModel)
        return;
    // The old model must be cut off first, or its changes would go on refreshing entries that now
    // belong to another model.
    if (fileSystemModel) {
        disconnect(fileSystemModel, &QFileSystemModel::dataChanged, this, &FileUrlModel::dataChanged);
        disconnect(fileSystemModel, &QFileSystemModel::layoutChanged, this, &FileUrlModel::layoutChanged);
        disconnect(fileSystemModel, &QFileSystemModel::rowsRemoved, this, &FileUrlModel::layoutChanged);
    }
    fileSystemModel = model;
    if (fileSystemModel) {
        connect(fileSystemModel, &QFileSystemModel::dataChanged, this, &FileUrlModel::dataChanged);
        connect(fileSystemModel, &QFileSystemModel::layoutChanged, this, &FileUrlModel::layoutChanged);
        connect(fileSystemModel, &QFileSystemModel::rowsRemoved, this, &FileUrlModel::layoutChanged);
    }
    clear();
    // clear() drops the column too, and without one index(r, 0) would be invalid for new rows.
    insertColumns(0, 1);
}

// Only a path the model knows as something other than a folder is refused. The empty path of the
// computer entry passes, and so does a path that cannot be found, so a missing folder keeps its
// place in the list.
bool FileUrlModel::countsAsFolder(const QString& path) const
{
    if (path.isEmpty() || !fileSystemModel)
        return true;
    const QModelIndex index = fileSystemModel->index(path);
    return !index.isValid() || fileSystemModel->isDir(index);
}

void FileUrlModel::setUrls(const QList<QUrl>& list)
{
    removeRows(0, rowCount());
    missingUrls.clear();
    watchedFolders.clear();
    addUrls(list, 0, true);
}

void FileUrlModel::addUrls(const QList<QUrl>& list, int row, bool move)
{
    if (row == -1 || row > rowCount())
        row = rowCount();
    // Walking backwards and inserting at the same row keeps the list's order: for A, B at row 0, B
    // goes in first and A lands above it. A URL listed twice stays at its first position, because
    // the later copy is removed when the earlier one is reached.
    for (auto it = list.crbegin(); it != list.crend(); ++it) {
        const QUrl& url = *it;
        if (!url.isValid() || url.scheme() != QLatin1String("file"))
            continue;
        if (move) {
            for (int r = 0; r < rowCount(); ++r) {
                if (index(r, 0).data(UrlRole).toUrl() == url) {
                    removeRow(r);
                    // Removing a row above the target shifts the target up. With X, Y, Z and X
                    // dropped at row 2, X leaves row 0, the target becomes 1 and the result is Y,
                    // X, Z.
                    if (row >= r)
                        --row;
                    break;
                }
            }
        }
        // Taking out entry 0 while inserting at 0 leaves -1, which insertRows() would refuse.
        row = std::max(row, 0);
        const QString path = url.toLocalFile();
        const QModelIndex folder = fileSystemModel && !path.isEmpty() ? fileSystemModel->index(path) : QModelIndex();
        if (!countsAsFolder(path))
            continue;
        insertRows(row, 1);
        setUrl(index(row, 0), url, folder);
        // An invalid index is stored for a folder not found; its path still lets layoutChanged()
        // look it up later.
        watchedFolders.append({QPersistentModelIndex(folder), path});
    }
}

QList<QUrl> FileUrlModel::urls() const
{
    QList<QUrl> list;
    list.reserve(rowCount());
    for (int r = 0; r < rowCount(); ++r)
        list.append(index(r, 0).data(UrlRole).toUrl());
    return list;
}

void FileUrlModel::setUrl(const QModelIndex& entry, const QUrl& url, const QModelIndex& folder)
{
    // A QUrl value takes the special branch of setData(), which fills text and icon from the file
    // system. The steps below correct what that leaves empty for the computer entry and for
    // missing folders.
    setData(entry, url, UrlRole);
    if (!fileSystemModel)
        return;
    if (url.path().isEmpty()) {
        setData(entry, fileSystemModel->myComputer(), Qt::EditRole);
        setData(entry, fileSystemModel->myComputer(Qt::DecorationRole), Qt::DecorationRole);
        return;
    }
    QString name = fullPathNames ? folder.data(QFileSystemModel::FilePathRole).toString()
                                 : folder.data(Qt::DisplayRole).toString();
    QIcon icon = qvariant_cast<QIcon>(folder.data(Qt::DecorationRole));
    // Nothing can be asked about a missing folder, so its name is the last part of the path, "old"
    // for /data/old. Being in missingUrls makes flags() show it disabled.
    if (!folder.isValid()) {
        icon = genericFolderIcon(fileSystemModel);
        name = QFileInfo(url.toLocalFile()).fileName();
        if (!missingUrls.contains(url))
            missingUrls.append(url);
    }
    // Icons without a 32-pixel size look lost in the list: add a stretched one.
    if (icon.actualSize(QSize(32, 32)).width() < 32) {
        const QPixmap small = icon.pixmap(QSize(32, 32));
        if (!small.isNull())
            icon.addPixmap(small.scaledToWidth(32, Qt::SmoothTransformation));
    }
    if (entry.data(Qt::DisplayRole).toString() != name)
        setData(entry, name, Qt::EditRole);
    // QIcon has no equality operator, so the cache key stands in for one. Skipping an equal icon
    // spares the views a needless change signal.
    if (qvariant_cast<QIcon>(entry.data(Qt::DecorationRole)).cacheKey() != icon.cacheKey())
        setData(entry, icon, Qt::DecorationRole);
}

bool FileUrlModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // A QUrl refreshes the whole entry whatever the role is: text, icon and the URL itself.
    // changed() relies on this when it passes a URL under EditRole.
    if (value.userType() != QMetaType::QUrl)
        return QStandardItemModel::setData(index, value, role);
    const QUrl url = value.toUrl();
    const QString path = url.toLocalFile();
    const QModelIndex item = fileSystemModel && !path.isEmpty() ? fileSystemModel->index(path) : QModelIndex();
    const QString fullPath = item.data(QFileSystemModel::FilePathRole).toString();
    if (fullPathNames) {
        QStandardItemModel::setData(index, fullPath, Qt::EditRole);
    } else {
        QStandardItemModel::setData(index, fullPath, Qt::ToolTipRole);
        QStandardItemModel::setData(index, item.data(Qt::DisplayRole), Qt::EditRole);
    }
    QStandardItemModel::setData(index, item.data(Qt::DecorationRole), Qt::DecorationRole);
    QStandardItemModel::setData(index, url, UrlRole);
    return true;
}

Qt::ItemFlags FileUrlModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags result = QStandardItemModel::flags(index);
    if (index.isValid()) {
        // Without drops on entries, a drop falls between rows or on empty space. The invalid root
        // index keeps its drop flag, which those drops need.
        result &= ~(Qt::ItemIsEditable | Qt::ItemIsDropEnabled);
        if (qvariant_cast<QIcon>(index.data(Qt::DecorationRole)).isNull() ||
            missingUrls.contains(index.data(UrlRole).toUrl()))
            result &= ~Qt::ItemIsEnabled;
    }
    return result;
}

QStringList FileUrlModel::mimeTypes() const
{
    return {kUriList};
}

QMimeData* FileUrlModel::mimeData(const QModelIndexList& indexes) const
{
    QList<QUrl> list;
    for (const QModelIndex& index : indexes)
        if (index.column() == 0)
            list.append(index.data(UrlRole).toUrl());
    auto* data = new QMimeData;
    data->setUrls(list);
    return data;
}

// The list is flat, so column and parent are ignored; row -1, a drop on empty space, appends. A
// URL already listed is moved instead of doubled.
bool FileUrlModel::dropMimeData(const QMimeData* data, Qt::DropAction, int row, int, const QModelIndex&)
{
    if (!data || !data->formats().contains(kUriList))
        return false;
    addUrls(data->urls(), row, true);
    return true;
}

bool FileUrlModel::canDrop(QDragEnterEvent* event) const
{
    const QMimeData* data = event->mimeData();
    if (!data || !data->formats().contains(kUriList))
        return false;
    // A single known file among the URLs refuses the whole drag.
    for (const QUrl& url : data->urls())
        if (!countsAsFolder(url.toLocalFile()))
            return false;
    return true;
}

// Writes the entry's own URL back so that setData() reads name and icon afresh. A watched path
// whose entry has been removed matches no row and does nothing.
void FileUrlModel::changed(const QString& path)
{
    for (int r = 0; r < rowCount(); ++r) {
        const QModelIndex entry = index(r, 0);
        if (entry.data(UrlRole).toUrl().toLocalFile() == path)
            setData(entry, entry.data(UrlRole), Qt::EditRole);
    }
}

// Hides the inherited signal of the same name; views still get that signal from the base class's
// setData(). A folder is refreshed only if it has the same parent and lies inside the changed
// rectangle: row 3 is for a change of rows 2 to 5.
void FileUrlModel::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight)
{
    const QModelIndex parent = topLeft.parent();
    // Copied: changed() may not alter the list, but a slot connected later might.
    const auto watched = watchedFolders;
    for (const auto& [folder, path] : watched) {
        if (folder.isValid() && folder.row() >= topLeft.row() && folder.row() <= bottomRight.row() &&
            folder.column() >= topLeft.column() && folder.column() <= bottomRight.column() && folder.parent() == parent)
            changed(path);
    }
}

void FileUrlModel::layoutChanged()
{
    // The list is emptied and rebuilt, since rows that moved or vanished can leave the old indexes
    // invalid. Folders not found stay watched by path, and their entries keep the name and icon
    // they had.
    const auto watched = std::exchange(watchedFolders, {});
    for (const auto& pair : watched) {
        const QString& path = pair.second;
        const QModelIndex folder = fileSystemModel && !path.isEmpty() ? fileSystemModel->index(path) : QModelIndex();
        watchedFolders.append({QPersistentModelIndex(folder), path});
        if (folder.isValid())
            changed(path);
    }
}

} // namespace Tavil::Document::FileFormat

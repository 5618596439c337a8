#pragma once
// Our own read-only reader of the texture library: one ZIP archive of
// pictures in folders. It finds the end record, reads the central directory
// in one block and builds the folder tree, one picture list per folder, the
// list model and the two delegates. No ZIP64, no encryption; stored and
// deflated members only. GUI thread only; member reads move the file position.

#include "app/ZipEntry.h"

#include <QFile>
#include <QHash>
#include <QList>
#include <QModelIndex>
#include <QStandardItemModel>
#include <QString>

#include <cstdint>
#include <memory>

class myListModel;
class IconViewDelegate;
class TreeViewDelegate;

class myZipArchive
{
public:
    myZipArchive() = default;
    ~myZipArchive();
    myZipArchive(const myZipArchive&) = delete;
    myZipArchive& operator=(const myZipArchive&) = delete;

    /// Opens the archive and locates its central directory; closes a held file first.
    bool open(const QString& path);
    /// Lists the central directory into the folder tree and the picture lists.
    bool readDir();
    void close();
    void freeDir();

    QModelIndex getTreeIndexByPath(const QString& path) const;
    QModelIndex getTreeIndexByName(const QString& name) const;
    QModelIndex getListIndexByName(const QModelIndex& folder, const QString& name) const;
    /// The picture of a member given by its full name (switches the list model's folder).
    bool loadImage(const QString& name, QImage& image);

    QStandardItemModel* folderModel = nullptr;
    myListModel* listModel = nullptr;
    TreeViewDelegate* treeDelegate = nullptr;
    IconViewDelegate* iconDelegate = nullptr;

    int32_t archiveOffset = 0;
    int32_t dirOffset = 0;
    uint32_t dirSize = 0;
    int32_t entryCount = 0;
    const QList<QList<s_item>>& lists() const { return folderLists; }

private:
    /// The folder reached by walking `parts` from the root.
    QModelIndex walk(const QStringList& parts, qsizetype count) const;
    bool addFolder(const QModelIndex& parent, const QString& fullName, const QString& ownName);

    std::unique_ptr<QFile> file;
    QList<QList<s_item>> folderLists;
    /// Each folder's sub-folders by own name (the first of a name in row
    /// order), so that a walk costs one look-up per part, not a scan of
    /// every row: a directory of thousands of folders and names of
    /// thousands of parts would otherwise take hours to list.
    QHash<const QStandardItem*, QHash<QString, QStandardItem*>> subFolders;
    /// The list of pictures at the root, before or without any folder.
    int rootList = -1;
};

/*
 * Finds a ZIP archive's central directory and turns it into a folder tree, one picture list per
 * folder, and the model and delegates that show them. The order is open, then readDir, then the
 * look-ups: open only works out where the directory lies, and readDir parses it from one memory
 * block. Tree items and lists are joined by a number, since a folder item carries the index of its
 * list in folderLists. The list model holds pointers to the same QFile and the same lists, so
 * freeDir deletes it before the lists are cleared and close runs freeDir before the file goes.
 */
#include "app/myZipArchive.h"

#include "app/IconViewDelegate.h"
#include "app/TreeViewDelegate.h"
#include "app/myListModel.h"

#include <QCoreApplication>
#include <QPixmap>

#include <new>
#include <vector>

using namespace ZipFormat;

namespace ZipFormat {

// Decides by the text after the last dot, in upper or lower case: "Oak.TIF" gives 4. A name
// without a dot is taken whole, so a member called just "png" gives 1. Zero means no picture, and
// readDir skips such members.
int pictureType(const QString& ownName)
{
    const qsizetype dot = ownName.lastIndexOf(QLatin1Char('.'));
    const QString ext = (dot < 0 ? ownName : ownName.mid(dot + 1)).toLower();
    if (ext == QLatin1String("png"))
        return 1;
    if (ext == QLatin1String("bmp"))
        return 2;
    if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg"))
        return 3;
    if (ext == QLatin1String("tif") || ext == QLatin1String("tiff"))
        return 4;
    return 0;
}

// Not a strict inverse of pictureType: a "jpeg" member comes back as "jpg", and 0 or an unknown
// number gives "png".
QString typeExtension(int type)
{
    switch (type) {
    case 2: return QStringLiteral("bmp");
    case 3: return QStringLiteral("jpg");
    case 4: return QStringLiteral("tiff");
    default: return QStringLiteral("png");
    }
}

} // namespace ZipFormat

namespace {

const int folderListRole = Qt::UserRole;
const int folderNameRole = Qt::UserRole + 1;

// The folder picture of the tree. GUI thread only; a pixmap must not
// outlive the application object, so it goes with it and a later
// application object gets a new one.
QPixmap& folderDecoration()
{
    static QPixmap* pixmap = nullptr;
    if (!pixmap) {
        pixmap = new QPixmap(16, 16);
        qAddPostRoutine([] {
            delete pixmap;
            pixmap = nullptr;
        });
    }
    return *pixmap;
}

// Empty parts vanish, so "wood/oak/" and "wood/oak" split alike and "/" gives an empty list.
QStringList nameParts(const QString& name)
{
    return name.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

} // namespace

myZipArchive::~myZipArchive() { close(); }

bool myZipArchive::open(const QString& path)
{
    close();
    file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file->size();
    // Only a comment of limited length can follow the end record, so this much of the tail is
    // enough; a shorter file is read whole.
    const qint64 n = size <= endRecordSize + maxCommentLength ? size : endRecordSize + maxCommentLength;
    if (n <= endRecordSize)
        return false;
    QByteArray window(n, Qt::Uninitialized);
    if (!file->seek(size - n) || file->read(window.data(), n) != n)
        return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(window.constData());
    // Searches backwards from the last place where a whole record fits, so the signature nearest
    // the end of the file decides. If its figures are refused, no earlier one is tried.
    for (qint64 i = n - endRecordSize; i >= 0; --i) {
        if (read32(bytes + i) != endSignature)
            continue;
        const qint64 recordPos = size - n + i;
        const uint32_t size32 = read32(bytes + i + 12);
        const uint32_t recorded = read32(bytes + i + 16);
        // The directory must end where the end record starts and lie inside the file.
        if (size32 > uint64_t(recordPos))
            return false;
        // The start is counted back from the end record, which allows for data placed in front of
        // the archive. With the record at 1100, a size of 200 and a recorded offset of 800, start
        // is 900 and archiveOffset 100, which readDir adds to the member offsets.
        const qint64 start = recordPos - size32;
        if (start > INT32_MAX || qint64(recorded) > start)
            return false;
        dirSize = size32;
        entryCount = read16(bytes + i + 10);
        dirOffset = int32_t(start);
        archiveOffset = int32_t(start - recorded);
        return true;
    }
    return false;
}

void myZipArchive::close()
{
    freeDir();
    entryCount = 0;
    if (file && file->isOpen())
        file->close();
    file.reset();
}

// Leaves the file open and the directory's position and size untouched, so readDir can run again
// after it.
void myZipArchive::freeDir()
{
    delete iconDelegate;
    iconDelegate = nullptr;
    delete treeDelegate;
    treeDelegate = nullptr;
    delete listModel;
    listModel = nullptr;
    if (folderModel)
        folderModel->clear();
    delete folderModel;
    folderModel = nullptr;
    folderLists.clear();
    rootList = -1;
}

// A part without a matching child leaves the position unchanged, and the next part is sought at
// that same level. An invalid result stands for the root. Among equal names the first row wins.
QModelIndex myZipArchive::walk(const QStringList& parts, qsizetype count) const
{
    QModelIndex current;
    for (qsizetype p = 0; p < count; ++p) {
        const int rows = folderModel->rowCount(current);
        for (int r = 0; r < rows; ++r) {
            const QModelIndex child = folderModel->index(r, 0, current);
            if (child.data(folderNameRole).toString() == parts[p]) {
                current = child;
                break;
            }
        }
    }
    return current;
}

bool myZipArchive::addFolder(const QModelIndex& parent, const QString& fullName, const QString& ownName)
{
    QStandardItem* parentItem = parent.isValid() ? folderModel->itemFromIndex(parent) : folderModel->invisibleRootItem();
    if (!parentItem)
        return false;
    auto* item = new QStandardItem;
    // Only the displayed text is translated; walk compares the untranslated name kept under
    // folderNameRole, so look-ups don't depend on the language.
    item->setData(QCoreApplication::translate("ZipLibrary", ownName.toLocal8Bit().constData()), Qt::DisplayRole);
    item->setData(fullName, Qt::StatusTipRole);
    // The size before the append below is the index the new list will get.
    item->setData(int(folderLists.size()), folderListRole);
    item->setData(ownName, folderNameRole);
    item->setData(folderDecoration(), Qt::DecorationRole);
    parentItem->appendRow(item);
    folderLists.append(QList<s_item>());
    return true;
}

bool myZipArchive::readDir()
{
    freeDir();
    if (!file || !file->isOpen())
        return false;
    std::vector<unsigned char> dirBuffer;
    try {
        // The size comes from the archive, so a block that cannot be allocated is reported as a
        // plain failure.
        dirBuffer.resize(dirSize);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (!file->seek(dirOffset) || file->read(reinterpret_cast<char*>(dirBuffer.data()), dirSize) != qint64(dirSize))
        return false;

    // From here on a failure leaves the folders and pictures listed so far in place until the next
    // freeDir.
    folderModel = new QStandardItemModel(0, 1);
    folderModel->setSortRole(folderNameRole);
    listModel = new myListModel(file.get(), &folderLists, nullptr);
    iconDelegate = new IconViewDelegate(nullptr);
    treeDelegate = new TreeViewDelegate(nullptr);
    // A new QPixmap has undefined content, so it is filled before addFolder hands it to the items.
    folderDecoration().fill(Qt::transparent);

    const size_t end = dirBuffer.size();
    size_t pos = 0;
    for (int e = 0; e < entryCount; ++e) {
        if (end - pos < size_t(centralHeaderSize))
            return false;
        const unsigned char* entry = dirBuffer.data() + pos;
        if (read32(entry) != centralSignature)
            return false;
        const size_t n = read16(entry + 28), m = read16(entry + 30), k = read16(entry + 32);
        if (end - pos - centralHeaderSize < n)
            return false;
        const QString name = QString::fromLocal8Bit(reinterpret_cast<const char*>(entry + centralHeaderSize), qsizetype(n));
        const QStringList parts = nameParts(name);
        if (!parts.isEmpty()) {
            // walk sees only folders already added, so a folder's entry has to precede its
            // members: "wood/a.png" listed before "wood/" lands in the root list.
            const QModelIndex parent = walk(parts, parts.size() - 1);
            const QString own = parts.last();
            if (entry[38] & 0x10) {
                if (!addFolder(parent, name, own))
                    return false;
            } else if (const int type = pictureType(own)) {
                // Added in 64 bits, so that the sum cannot wrap before the range check; the lists
                // keep 32-bit offsets.
                const int64_t header = int64_t(archiveOffset) + read32(entry + 42);
                if (header < 0 || header > INT32_MAX)
                    return false;
                int list;
                if (parent.isValid()) {
                    list = parent.data(folderListRole).toInt();
                } else {
                    // Root pictures get a list of their own, never another folder's.
                    if (rootList < 0) {
                        rootList = int(folderLists.size());
                        folderLists.append(QList<s_item>());
                    }
                    list = rootList;
                }
                folderLists[list].append(s_item{type, int32_t(header)});
            }
        }
        pos += centralHeaderSize + n + m + k;
        // The unsigned "end - pos" at the top of the loop relies on this check: with end 100 and
        // pos 104 it would wrap to a huge number. After the last entry nothing more is read, so an
        // overrun there is accepted.
        if (pos > end && e + 1 < entryCount)
            return false;
    }
    return true;
}

QModelIndex myZipArchive::getTreeIndexByPath(const QString& path) const
{
    const QStringList parts = nameParts(path);
    if (parts.isEmpty() || !folderModel)
        return QModelIndex();
    return walk(parts, parts.size());
}

// Walks all parts but the last: "wood/oak/a.png" gives the folder wood/oak. A name with a single
// part gives an invalid index.
QModelIndex myZipArchive::getTreeIndexByName(const QString& name) const
{
    const QStringList parts = nameParts(name);
    if (parts.isEmpty() || !folderModel)
        return QModelIndex();
    return walk(parts, parts.size() - 1);
}

// Compares the full name, as stored in each member's local header, so every row tried costs a file
// read and the first unreadable one ends the search. The index is made by listModel for the list
// it currently shows, so setList must have chosen this folder first, as loadImage does.
QModelIndex myZipArchive::getListIndexByName(const QModelIndex& folder, const QString& name) const
{
    if (!folder.isValid() || nameParts(name).isEmpty() || !folderModel || !listModel)
        return QModelIndex();
    const int list = folder.data(folderListRole).toInt();
    if (list < 0 || list >= folderLists.size())
        return QModelIndex();
    const QList<s_item>& items = folderLists[list];
    for (qsizetype i = 0; i < items.size(); ++i) {
        QString entryName;
        if (!listModel->loadFName(items[i].headerOffset, entryName))
            return QModelIndex();
        if (entryName == name)
            return listModel->index(int(i), 0);
    }
    return QModelIndex();
}

bool myZipArchive::loadImage(const QString& name, QImage& image)
{
    if (name.isEmpty() || !listModel)
        return false;
    const QModelIndex folder = getTreeIndexByName(name);
    if (!folder.isValid() || !listModel->setList(folder))
        return false;
    const QModelIndex cell = getListIndexByName(folder, name);
    if (!cell.isValid())
        return false;
    // True means that the member was found; if the model serves no picture for it, image becomes a
    // null QImage.
    image = cell.data(Qt::DecorationRole).value<QImage>();
    return true;
}

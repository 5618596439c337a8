#pragma once
// The pictures of one texture-library folder as a list: each row serves its
// member's full name (Qt::UserRole) and its decoded picture
// (Qt::DecorationRole). Nothing decoded is cached; every request reads the
// member again. Members that fail to decode are remembered, logged once
// and served empty from then on: painting never shows a box.

#include "app/ZipEntry.h"
#include "fileformat/FileFormatManager.h"

#include <QAbstractListModel>
#include <QImage>
#include <QList>
#include <QSet>

class QFile;

class myListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    myListModel(QFile* file, QList<QList<s_item>>* folderLists, QObject* parent);
    ~myListModel() override;

    /// Shows the folder of a folder-model index; false (folder kept) for an invalid one.
    bool setList(const QModelIndex& folder);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    /// The member name in the local header at `position`.
    bool loadFName(long position, QString& name) const;
    /// The decoded picture of the member whose local header is at `position`;
    /// false for any read, inflate, check or decoding failure.
    bool loadImage(long position, int type, QImage& image) const;

private:
    /// The member's stored bytes, inflated and checked.
    bool readMember(long position, QByteArray& data) const;

    QFile* file;
    Tavil::Document::FileFormat::FileFormatManager loader;
    QList<QList<s_item>>* folderLists;
    QList<s_item>* currentList = nullptr;
    /// Members that failed once; not tried again.
    mutable QSet<long> failed;
};

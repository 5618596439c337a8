#pragma once
// A list of local folder URLs (the side bar's places, the folder box's
// entries) named and drawn from the dialog's file-system model, following
// that model's changes. A folder missing when added is listed disabled.
// GUI thread only.

#include <QList>
#include <QPair>
#include <QPersistentModelIndex>
#include <QStandardItemModel>
#include <QUrl>

class QDragEnterEvent;
class QFileSystemModel;

namespace Tavil::Document::FileFormat {

class FileUrlModel : public QStandardItemModel {
    Q_OBJECT

public:
    /// The role that holds an entry's URL.
    enum Roles { UrlRole = Qt::UserRole + 1 };

    /// The computer entry's URL: "file:" with an empty path (Qt 6 turns an
    /// empty local path into an empty, invalid URL).
    static QUrl ComputerUrl() { return QUrl(QStringLiteral("file:")); }

    explicit FileUrlModel(QObject* parent = nullptr);
    ~FileUrlModel() override;

    void setFileSystemModel(QFileSystemModel* model);
    QFileSystemModel* fileSystem() const { return fileSystemModel; }

    /// Replaces every entry; a URL listed twice keeps one entry.
    void setUrls(const QList<QUrl>& list);
    /// Inserts at `row` (-1: at the end) in list order; with `move` an entry
    /// already present is moved rather than added a second time. Skips
    /// non-local URLs and files.
    void addUrls(const QList<QUrl>& list, int row = -1, bool move = true);
    QList<QUrl> urls() const;
    void setUrl(const QModelIndex& entry, const QUrl& url, const QModelIndex& folder);

    /// Whether every dragged URL may become a place.
    bool canDrop(QDragEnterEvent* event) const;
    /// Reloads name, tooltip and icon of every entry of `path`.
    void changed(const QString& path);

    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

    /// The combo box names entries by full path; the side bar by display name.
    bool fullPathNames = false;

public slots:
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);
    void layoutChanged();

private:
    /// A known folder, a path the model does not know, or the empty path.
    bool countsAsFolder(const QString& path) const;

    QFileSystemModel* fileSystemModel = nullptr;
    // Persistent, so an index the file-system model dropped reads as invalid
    // rather than pointing at a freed node.
    QList<QPair<QPersistentModelIndex, QString>> watchedFolders;
    QList<QUrl> missingUrls;
};

} // namespace Tavil::Document::FileFormat

#pragma once
// Completion of the file dialog's name field over its file-system model:
// names typed relative to the current folder complete level by level, and
// the completions offered are relative to that folder.

#include <QCompleter>

class QFileSystemModel;

namespace Tavil::Document::FileFormat {

class FSCompletor : public QCompleter {
public:
    FSCompletor(QFileSystemModel* model, QObject* parent);
    ~FSCompletor() override;

    QString pathFromIndex(const QModelIndex& index) const override;
    QStringList splitPath(const QString& path) const override;

private:
    QFileSystemModel* fileSystemModel() const;
};

} // namespace Tavil::Document::FileFormat

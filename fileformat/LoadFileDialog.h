#pragma once
// The open dialog: the registry's codecs as name filters over the shared
// file dialog; the user picks one or several existing files. Created for
// one request, run (repeatedly by a loader that retries) and deleted.

#include <QObject>
#include <QString>
#include <QStringList>

class QWidget;

namespace Tavil::Document::FileFormat {

class FileFormatManager;
class TavilFileDialog;

class LoadFileDialog : public QObject {
    Q_OBJECT

public:
    /// `path` names the start folder, or a file or folder to preselect in
    /// its folder; empty or a vanished folder starts in the documents folder.
    LoadFileDialog(QWidget* parent, const FileFormatManager* manager, const QString& path, bool singleFile);

    /// True when files were chosen; their absolute paths are in chosenFiles.
    bool exec();

    const QStringList& NameFilters() const { return nameFilters; }
    const QString& StartFolder() const { return startFolder; }
    const QString& PreselectedName() const { return preselectedName; }
    TavilFileDialog* Dialog() const { return dialog; }

    QStringList chosenFiles;

public slots:
    void OnFinished(int result);

private:
    TavilFileDialog* dialog;
    const FileFormatManager* manager;
    QString startFolder;
    QString preselectedName;
    QStringList nameFilters;
    bool singleFile;
};

/// The open filters of `codecFilters`: "Image types (…)" with every
/// pattern, each codec text that has patterns, then "All files (*)".
QStringList OpenNameFilters(const QStringList& codecFilters);

} // namespace Tavil::Document::FileFormat

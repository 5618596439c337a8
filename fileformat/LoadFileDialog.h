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

/// No Q_OBJECT, like the registry: the library's moc code is linked as one
/// piece, and it would make every user of a codec link the dialog and its
/// thumbnail provider (which needs codecs/). Connections use member pointers.
class LoadFileDialog : public QObject {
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

    // Connected to the dialog's signals.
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

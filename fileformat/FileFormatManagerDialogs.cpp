// The registry's dialog-driven opening and saving.

#include "appframework/Locations.h"
#include "fileformat/FileFormatManager.h"
#include "fileformat/FileFormatTexts.h"
#include "fileformat/LoadFileDialog.h"
#include "fileformat/SaveFileDialog.h"

#include <QFileInfo>

#include <memory>

namespace Tavil::Document::FileFormat {

namespace {

/// The chosen file, or an empty text when the user cancelled.
template <class Load>
bool loadUntilCancelled(const FileFormatManager& registry, LoadFileDialog& dialog, Load load)
{
    // Each failed load has shown its box; the same dialog comes back.
    while (dialog.exec())
        if (load(dialog.chosenFiles.first()))
            return true;
    // Reached only when the dialog is cancelled; this replaces whatever text an earlier failed
    // load left, so a false result reads as a cancel.
    registry.SetLastErrorText(FileFormatText("Canceled by user"));
    return false;
}

// Where a save dialog starts. The name keeps its extension; the extension is stored again without
// its dot and stays empty when the path gives none.
struct SaveTarget {
    QString folder;
    QString name;
    QString extension;
};

// Splits a path into the dialog's starting values: "/a/b/photo.tar.gz" gives folder "/a/b", name
// "photo.tar.gz" and extension "gz". A relative path is resolved against the current directory.
SaveTarget splitSavePath(const QString& path)
{
    SaveTarget target;
    if (!path.isEmpty()) {
        const QFileInfo info(path);
        target.folder = info.absolutePath();
        target.name = info.fileName();
        // Unlike ExtensionOf, a name without a dot yields an empty extension here, not the whole
        // name; the callers test for that to fall back on the metadata hint.
        const qsizetype dot = target.name.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0)
            target.extension = target.name.mid(dot + 1);
    }
    // An empty path leaves the folder unset, so the dialog then starts in the user's documents
    // folder.
    if (target.folder.isEmpty())
        target.folder = Tavil::Locations::userDocumentsFolder();
    return target;
}

/// The format the loading codec noted, for a name without extension.
QString hintedFormat(const shared_ptr<MetaData>& metadata)
{
    // Null metadata is allowed, and like a missing section it means there is no hint.
    if (!metadata || !metadata->IsExistSection("/TMP/FileHints"))
        return QString();
    return metadata->GetSection("/TMP/FileHints")->GetValue("FileFormat").toString();
}

// Null when no snapshot is picked or the picked one has no document; hintedFormat accepts that.
shared_ptr<MetaData> pickedMetaData(snapshots_t& snapshots)
{
    const SnapshotInfo* picked = snapshots.Picked();
    if (!picked || !picked->document)
        return shared_ptr<MetaData>();
    return picked->document->GetMetaData();
}

// The part both GetSaveOptions overloads share. makeDialog runs at most once, before this returns,
// so its lambda may capture the caller's locals by reference.
template <class MakeDialog>
SmartPtr<FileSaveOptionsBase> runSaveDialog(const FileFormatManager& registry, const SaveTarget& target,
                                            MakeDialog makeDialog)
{
    // The extension may still be empty here, so the lookup is not restricted to exact matches; it
    // can also reorder the registry's codec lists.
    const FileFormatBase* codec = registry.GetCodec(target.extension, FileFormatManager::ActionSave, false);
    if (!codec) {
        // No dialog opens in this case: the caller gets null, and the reason is only in the error
        // text.
        registry.SetLastErrorText(BadFileFormatText());
        return nullptr;
    }
    std::unique_ptr<SaveFileDialog> dialog = makeDialog(codec);
    // The error text is left alone on this path because the dialog itself reports a cancel or a
    // refused name to the registry.
    if (!dialog->exec())
        return nullptr;
    // Clears any text from an earlier failure, so an accepted dialog does not leave a stale error
    // behind.
    registry.SetLastErrorText(QString());
    return dialog->saveRequest;
}

} // namespace

bool FileFormatManager::LoadPlaneWithDialog(QWidget* parent, const QString& startPath, DataStorage::PixelPlane& plane,
                                            shared_ptr<MetaData>& metadata, QImage* thumbnail,
                                            DataStorage::ProgressData* progress) const
{
    // Single-file mode, since the loop loads just the first chosen file.
    LoadFileDialog dialog(parent, this, startPath, true);
    // LoadPlane by name notes the file as "OriginalFilename".
    return loadUntilCancelled(*this, dialog, [&](const QString& file) {
        return LoadPlane(file, plane, metadata, thumbnail, progress);
    });
}

bool FileFormatManager::LoadDataWithDialog(QWidget* parent, const QString& startPath, snapshots_t& snapshots,
                                           DataStorage::ProgressData* progress) const
{
    LoadFileDialog dialog(parent, this, startPath, true);
    return loadUntilCancelled(*this, dialog,
                              [&](const QString& file) { return LoadData(file, snapshots, progress); });
}

QStringList FileFormatManager::GetOpenFileNames(QWidget* parent, const QString& startPath, bool singleFile) const
{
    LoadFileDialog dialog(parent, this, startPath, singleFile);
    // An empty list is how the caller learns of a cancel.
    if (!dialog.exec())
        return {};
    return dialog.chosenFiles;
}

SmartPtr<FileSaveOptionsBase> FileFormatManager::GetSaveOptions(QWidget* parent, const QString& path,
                                                                const DataStorage::PixelPlane& plane,
                                                                const shared_ptr<MetaData>& metadata) const
{
    SaveTarget target = splitSavePath(path);
    // An extension in the path wins; the format noted at loading counts only when the name has
    // none.
    if (target.extension.isEmpty())
        target.extension = hintedFormat(metadata);
    return runSaveDialog(*this, target, [&](const FileFormatBase* codec) {
        return std::make_unique<SaveFileDialog>(parent, this, codec, target.folder, target.name, plane, metadata);
    });
}

SmartPtr<FileSaveOptionsBase> FileFormatManager::GetSaveOptions(QWidget* parent, const QString& path,
                                                                snapshots_t& snapshots,
                                                                const DataStorage::PixelPlane& plane) const
{
    SaveTarget target = splitSavePath(path);
    // The hint comes from the picked snapshot's document; the plane is only passed on to the
    // dialog.
    if (target.extension.isEmpty())
        target.extension = hintedFormat(pickedMetaData(snapshots));
    return runSaveDialog(*this, target, [&](const FileFormatBase* codec) {
        return std::make_unique<SaveFileDialog>(parent, this, codec, target.folder, target.name, snapshots, plane);
    });
}

} // namespace Tavil::Document::FileFormat

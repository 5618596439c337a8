// The registry's opening and saving through the file dialog, driven by a
// scripted modal runner.

#include "DialogScript.h"

#include "appframework/Locations.h"
#include "fileformat/FileFormatManager.h"

#include <QImage>

namespace FileFormatTest {
namespace {

class RegistryDialogs : public DialogScriptFixture {
protected:
    FileFormatManager registry;

    QString writePng(const QString& name)
    {
        // Unequal sides, 5 by 3, let a size check notice swapped width and height.
        QImage image(5, 3, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        // EXPECT is used because a fatal ASSERT cannot appear in a function that returns a value.
        EXPECT_TRUE(image.save(path(name), "PNG"));
        return QFileInfo(path(name)).absoluteFilePath();
    }
};

// Typed: a bare nullptr would also match the device form.
QWidget* const noParent = static_cast<QWidget*>(nullptr);

// Gives an empty string when the metadata is null or has no hints section, so a missing hint shows
// up as a failed comparison instead of a null access.
QString originalFilename(const shared_ptr<MetaData>& metadata)
{
    if (!metadata || !metadata->IsExistSection("/TMP/FileHints"))
        return QString();
    return metadata->GetSection("/TMP/FileHints")->GetValue("OriginalFilename").toString();
}

TEST_F(RegistryDialogs, FileNoCodecReadsShowsTheErrorAndReopensTheSameFolder)
{
    const QString bad[] = {"../shared/corpus/pngsuite/png/xc1n0g08.png",
                           "../shared/corpus/pngsuite/png/xcrn0g04.png",
                           "../shared/corpus/bmpsuite/b/badbitcount.bmp"};
    for (const QString& file : bad) {
        // A missing file would fail to load as well and make the test pass for the wrong reason,
        // so existence is asserted first. The paths are relative, so they depend on the working
        // directory.
        ASSERT_TRUE(QFileInfo::exists(file)) << qPrintable(file);
        // The fixture lives through the whole loop, so the recorded boxes and the run count are
        // reset for each file.
        boxes.clear();
        fileDialogRuns = 0;
        const QString absolute = QFileInfo(file).absoluteFilePath();
        QString reopenedIn;
        // The first step accepts the unreadable file. The failed load brings the dialog up again,
        // and the second step notes its folder and cancels, which ends the call. That makes two
        // dialog runs and one error box per file.
        steps.push_back({absolute, {}, true, {}});
        steps.push_back({{}, {}, false, [&](TavilFileDialog& dialog) {
                             reopenedIn = dialog.directory().absolutePath();
                         }});
        PixelPlane plane;
        shared_ptr<MetaData> metadata(new MetaData);
        EXPECT_FALSE(registry.LoadPlaneWithDialog(nullptr, file, plane, metadata, nullptr, nullptr)) << qPrintable(file);
        EXPECT_EQ(boxes, QStringList{"Can't load file"}) << qPrintable(file);
        EXPECT_EQ(fileDialogRuns, 2) << qPrintable(file);
        EXPECT_EQ(reopenedIn, QFileInfo(absolute).absolutePath()) << qPrintable(file);
        // The cancel came after the failed load, so its text is the one that remains.
        EXPECT_EQ(registry.LastErrorText(), "Canceled by user") << qPrintable(file);
    }
}

TEST_F(RegistryDialogs, LoadedFileBecomesTheOriginalFilename)
{
    const QString file = writePng("shot.png");
    steps.push_back({"shot.png", {}, true, {}});
    PixelPlane plane;
    shared_ptr<MetaData> metadata(new MetaData);
    ASSERT_TRUE(registry.LoadPlaneWithDialog(nullptr, path("shot.png"), plane, metadata, nullptr, nullptr));
    EXPECT_EQ(plane.size(), (Detail::SizeT<int>{5, 3}));
    // The step gave only the bare name, yet the hint holds the absolute path.
    EXPECT_EQ(originalFilename(metadata), file);
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(RegistryDialogs, DocumentLoadNotesTheFileInThePickedSnapshot)
{
    const QString file = writePng("doc.png");
    steps.push_back({"doc.png", {}, true, {}});
    snapshots_t snapshots;
    ASSERT_TRUE(registry.LoadDataWithDialog(nullptr, file, snapshots, nullptr));
    ASSERT_NE(snapshots.Picked(), nullptr);
    EXPECT_EQ(originalFilename(snapshots.Picked()->document->GetMetaData()), file);

    // The single step was used by the first load, so this second dialog ends as a cancel.
    EXPECT_FALSE(registry.LoadDataWithDialog(nullptr, file, snapshots, nullptr));
    EXPECT_EQ(registry.LastErrorText(), "Canceled by user");
}

TEST_F(RegistryDialogs, SnapshotSaveTakesTheFormatFromThePickedDocument)
{
    const QString file = writePng("layered.png");
    steps.push_back({"layered.png", {}, true, {}});
    snapshots_t snapshots;
    ASSERT_TRUE(registry.LoadDataWithDialog(nullptr, file, snapshots, nullptr));
    // The document came from a PNG and the save path below has no extension, so a JPEG filter can
    // only come from this hint in the picked snapshot's metadata.
    snapshots.Picked()->document.rw()->rwMetaData().rw()->rwGetSection("/TMP/FileHints").rw()->SetValue("FileFormat",
                                                                                                         "JPEG");
    const PixelPlane plane = paintedPlane<std::uint8_t>(ColorSpace_RGB, false, 5, 3, [](Channel, int, int) {
        return std::uint8_t(7);
    });
    QString shownFilter;
    // The filter is read while the dialog is up; the captured string is checked after the call
    // returns.
    steps.push_back({"layered.jpg", {}, true,
                     [&](TavilFileDialog& dialog) { shownFilter = dialog.fileTypeCombo->currentText(); }});
    const SmartPtr<FileSaveOptionsBase> request = registry.GetSaveOptions(noParent, path("layered"), snapshots, plane);
    EXPECT_EQ(shownFilter, "Joint Photographic Experts Group (*.jpg *.jpeg)");
    ASSERT_TRUE(request);
    EXPECT_EQ(request->fileName, QFileInfo(path("layered.jpg")).absoluteFilePath());
}

TEST_F(RegistryDialogs, OpenFileNamesAreAbsoluteOrEmptyOnCancel)
{
    const QString file = writePng("pick.png");
    steps.push_back({"pick.png", {}, true, {}});
    EXPECT_EQ(registry.GetOpenFileNames(nullptr, file, false), QStringList{file});
    // No step is left for this call, so it counts as canceled and the list is empty.
    EXPECT_TRUE(registry.GetOpenFileNames(nullptr, file, true).isEmpty());
}

TEST_F(RegistryDialogs, SaveStartsWhereThePathAndTheHintsPoint)
{
    const PixelPlane plane = paintedPlane<std::uint8_t>(ColorSpace_RGB, false, 4, 4, [](Channel, int x, int) {
        return std::uint8_t(x);
    });
    shared_ptr<MetaData> fromJpeg(new MetaData);
    fromJpeg.rw()->rwGetSection("/TMP/FileHints").rw()->SetValue("FileFormat", "JPEG");
    struct Case {
        const char* what;
        QString path;
        shared_ptr<MetaData> metadata;
        QString folder;
        QString filter;
        QString saved;
    };
    // An empty saved name marks a row whose dialog is canceled, and an empty filter means the
    // shown filter is not compared. The last two rows share the JPEG hint, so only the path's
    // extension can explain their different filters.
    const Case cases[] = {
        {"empty path", QString(), shared_ptr<MetaData>(), Locations::userDocumentsFolder(), QString(), QString()},
        {"no extension, loaded as JPEG", path("portrait"), fromJpeg, QFileInfo(folder.path()).absoluteFilePath(),
         "Joint Photographic Experts Group (*.jpg *.jpeg)", path("portrait.jpg")},
        {"extension wins over the hint", path("portrait.tif"), fromJpeg, QFileInfo(folder.path()).absoluteFilePath(),
         "Tagged Image File Format (*.tif *.tiff)", path("portrait.tif")},
    };
    for (const Case& c : cases) {
        QString startedIn;
        QString shownFilter;
        // The accept flag follows from the saved name: the first row cancels, while the others
        // accept a bare file name such as portrait.jpg. The callback records folder and filter in
        // either case, so the starting folder is checked for the canceled row too.
        steps.push_back({QFileInfo(c.saved).fileName(), {}, !c.saved.isEmpty(), [&](TavilFileDialog& dialog) {
                             startedIn = dialog.directory().absolutePath();
                             shownFilter = dialog.fileTypeCombo->currentText();
                         }});
        const SmartPtr<FileSaveOptionsBase> request = registry.GetSaveOptions(noParent, c.path, plane, c.metadata);
        EXPECT_EQ(startedIn, c.folder) << c.what;
        if (!c.filter.isEmpty()) {
            EXPECT_EQ(shownFilter, c.filter) << c.what;
        }
        if (c.saved.isEmpty()) {
            EXPECT_FALSE(request) << c.what;
            EXPECT_EQ(registry.LastErrorText(), "Canceled by user") << c.what;
            // A canceled save returns a null request, so the checks below, which dereference it,
            // must be skipped.
            continue;
        }
        ASSERT_TRUE(request) << c.what;
        EXPECT_EQ(request->fileName, QFileInfo(c.saved).absoluteFilePath()) << c.what;
        // The codec in the request must be the one whose filter text was on show, not merely one
        // that suits the file name.
        EXPECT_EQ(QLatin1String(request->codec->SupportedExtensions()), c.filter) << c.what;
        // All rows use the same registry, and the first leaves its cancel text behind, so an empty
        // text here shows that a successful call clears the earlier error.
        EXPECT_TRUE(registry.LastErrorText().isEmpty()) << c.what;
    }
}

} // namespace
} // namespace FileFormatTest

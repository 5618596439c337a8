// The open and save dialogs over the shared file dialog, driven by a
// scripted modal runner in a temporary folder.

#include "DialogScript.h"
#include "RegistryTestSupport.h"

#include "appframework/Locations.h"
#include "fileformat/FileFormatManager.h"
#include "fileformat/LoadFileDialog.h"
#include "fileformat/SaveFileDialog.h"
#include "fileformat/SharedFileDialog.h"
#include "fileformat/WorkThread.h"

#include <QFileSystemModel>
#include <QAbstractItemView>
#include <QGridLayout>
#include <QPainter>
#include <QTest>

#include <cstdint>

namespace FileFormatTest {
namespace {

// These texts must equal the entries of the file type box to the letter, since the tests look them
// up there with findText.
const char* const pngFilter = "Portable Network Graphics (*.png)";
const char* const jpegFilter = "Joint Photographic Experts Group (*.jpg *.jpeg)";
const char* const tiffFilter = "Tagged Image File Format (*.tif *.tiff)";

// Gives the first codec whose extension matches exactly, or null when none does. The tests use it
// both to choose a dialog's codec and to name the one they expect.
const FileFormatBase* codecOf(const FileFormatManager& registry, const char* extension)
{
    for (const FileFormatBase* codec : registry.Codecs())
        if (QLatin1String(codec->Extension()) == QLatin1String(extension))
            return codec;
    return nullptr;
}

PixelPlane rgbPlane()
{
    // The largest sample is 15 * 10 + 11 = 161, so every value fits a byte. The channel is
    // ignored, which makes all channels alike.
    return paintedPlane<std::uint8_t>(ColorSpace_RGB, false, 16, 12,
                                      [](Channel, int x, int y) { return std::uint8_t(x * 10 + y); });
}

// The options panel of the current format sits in row 4, column 0 of the dialog's grid. Null means
// that the cell is empty, which is what the tests expect once a run has ended.
QWidget* panelInDialog(TavilFileDialog& dialog)
{
    QLayoutItem* item = dialog.gridLayout->itemAtPosition(4, 0);
    return item ? item->widget() : nullptr;
}

TEST(OpenFilters, BuiltFromTheCodecTexts)
{
    app();
    struct Case {
        const char* what;
        QStringList codecTexts;
        QStringList expected;
    };
    // The first entry gathers the patterns of all codecs in their order, and each text follows
    // unchanged. "Canon raw format(*.cr2)" has no space before its parenthesis and still counts.
    // Without codecs the first entry keeps its empty parentheses.
    const Case cases[] = {
        {"the program's formats",
         {"Portable Network Graphics (*.png)", "Windows Bitmap (*.bmp)",
          "Joint Photographic Experts Group (*.jpg *.jpeg)", "Canon raw format(*.cr2)", "Nikon raw format(*.nef)",
          "Tagged Image File Format (*.tif *.tiff)"},
         {"Image types (*.png *.bmp *.jpg *.jpeg *.cr2 *.nef *.tif *.tiff)", "Portable Network Graphics (*.png)",
          "Windows Bitmap (*.bmp)", "Joint Photographic Experts Group (*.jpg *.jpeg)", "Canon raw format(*.cr2)",
          "Nikon raw format(*.nef)", "Tagged Image File Format (*.tif *.tiff)", "All files (*)"}},
        {"a text without parenthesis adds nothing",
         {"Plain text", "Windows Bitmap (*.bmp)"},
         {"Image types (*.bmp)", "Windows Bitmap (*.bmp)", "All files (*)"}},
        {"no codecs", {}, {"Image types ()", "All files (*)"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OpenNameFilters(c.codecTexts), c.expected) << c.what;
}

class OpenDialog : public DialogScriptFixture {};

TEST_F(OpenDialog, StartFolderAndPreselectedName)
{
    Codecs codecs;
    auto registry = codecs.registry();
    // The temporary file object closes at the end of the statement. An empty file is enough, since
    // only its existence matters here.
    QFile(path("photo.png")).open(QIODevice::WriteOnly);
    struct Case {
        const char* what;
        QString path;
        QString folder;
        QString name;
    };
    // Only a path whose folder exists sets the start folder and the name. For "gone/photo.png"
    // both are given up: the dialog starts in the documents folder with no name.
    const Case cases[] = {
        {"empty path", QString(), Locations::userDocumentsFolder(), QString()},
        {"existing file", path("photo.png"), QDir(folder.path()).absolutePath(), "photo.png"},
        {"vanished folder", path("gone/photo.png"), Locations::userDocumentsFolder(), QString()},
    };
    for (const Case& c : cases) {
        LoadFileDialog dialog(nullptr, registry.get(), c.path, true);
        EXPECT_EQ(dialog.StartFolder(), c.folder) << c.what;
        EXPECT_EQ(dialog.PreselectedName(), c.name) << c.what;
        EXPECT_EQ(dialog.NameFilters().first(),
                  "Image types (*.png *.bmp *.jpg *.jpeg *.cr2 *.nef *.tif *.tiff)") << c.what;
        EXPECT_EQ(dialog.NameFilters().last(), "All files (*)") << c.what;
    }
}

TEST_F(OpenDialog, ReturnsAbsolutePathsWithThumbnailsOnlyWhileRunning)
{
    Codecs codecs;
    auto registry = codecs.registry();
    QFile(path("a.png")).open(QIODevice::WriteOnly);
    LoadFileDialog dialog(nullptr, registry.get(), path("a.png"), true);
    bool workingDuringRun = false;
    // A step holds the name to type, the filter to choose, whether the dialog is accepted, and a
    // function that looks at the running dialog.
    steps.push_back({"a.png", {}, true, [&](TavilFileDialog& files) {
                         // Read inside the run, because the flag is set again by the time exec()
                         // returns.
                         workingDuringRun = !files.iconProvider().progress.canceled;
                         EXPECT_EQ(files.fileMode(), TavilFileDialog::ExistingFile);
                         EXPECT_EQ(QDir(files.directory()).absolutePath(), QDir(folder.path()).absolutePath());
                     }});
    ASSERT_TRUE(dialog.exec());
    EXPECT_EQ(dialog.chosenFiles, QStringList{QFileInfo(path("a.png")).absoluteFilePath()});
    EXPECT_TRUE(workingDuringRun);
    EXPECT_TRUE(dialog.Dialog()->iconProvider().progress.canceled);

    // Cancelling keeps the last choice.
    steps.push_back({{}, {}, false, {}});
    EXPECT_FALSE(dialog.exec());
    EXPECT_EQ(dialog.chosenFiles.size(), 1);
}

/// The colour at the centre of the icon the dialog's model shows for `file`,
/// painted at the small thumbnail's size.
QRgb shownCentre(TavilFileDialog& files, const QString& file)
{
    const QIcon icon = qvariant_cast<QIcon>(files.model()->data(files.model()->index(file), Qt::DecorationRole));
    // The black ground keeps an icon that leaves the centre free from passing for the picture's
    // colour.
    QImage image(96, 96, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        // The painter must be gone before the image is read, hence the block of its own.
        QPainter painter(&image);
        icon.paint(&painter, image.rect());
    }
    return image.pixel(48, 48);
}

TEST_F(OpenDialog, ClosingStopsTheThumbnailWorkerAndDropsWhatItLoaded)
{
    FileFormatManager registry;
    // One flat colour survives any scaling, so the centre of a thumbnail can be compared exactly.
    // Scaled to 96 pixels wide, 300 x 200 becomes 96 x 64, which still covers the centre.
    QImage picture(300, 200, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    const QRgb cyan = QColor(Qt::darkCyan).rgb();
    // Enough pictures that the worker still has a queue when the dialog closes.
    for (int i = 0; i < 120; ++i)
        ASSERT_TRUE(picture.save(path(QStringLiteral("p%1.png").arg(i, 3, 10, QLatin1Char('0'))), "PNG"));
    // The padded numbers put p000 first by name, so its thumbnail is among those in view.
    const QString first = path(QStringLiteral("p000.png"));
    LoadFileDialog dialog(nullptr, &registry, first, true);
    const auto showUntilAThumbnailLoads = [&](TavilFileDialog& files) {
        files.setViewMode(TavilFileDialog::Thumbnail);
        files.show();
        // The wait runs the event loop, which lets finished thumbnails reach the model; asking for
        // the icon at each poll also requests it again. A timeout leaves this function only, so
        // exec() still goes on.
        ASSERT_TRUE(QTest::qWaitFor([&] { return shownCentre(files, first) == cyan; }, 20000));
    };
    bool queuedAtClose = false;
    steps.push_back({"p000.png", {}, true, [&](TavilFileDialog& files) {
                         showUntilAThumbnailLoads(files);
                         // Sampled as the last act before the dialog is accepted. Had the worker
                         // already finished, the empty queue checked after the run would prove
                         // nothing.
                         queuedAtClose = !files.iconProvider().Queue().empty();
                     }});
    ASSERT_TRUE(dialog.exec());
    ASSERT_TRUE(queuedAtClose);
    FileIconProvider& provider = dialog.Dialog()->iconProvider();
    // Once exec() has returned, the worker's thread has ended, its queue is empty and the model no
    // longer shows the loaded thumbnail.
    EXPECT_TRUE(provider.Thread()->isFinished());
    EXPECT_TRUE(provider.Queue().empty());
    EXPECT_NE(shownCentre(*dialog.Dialog(), first), cyan) << "the thumbnail was dropped";

    // The next run loads the thumbnails again.
    steps.push_back({"p000.png", {}, true, showUntilAThumbnailLoads});
    ASSERT_TRUE(dialog.exec());
    EXPECT_TRUE(provider.Queue().empty());
}

class SaveDialog : public DialogScriptFixture {
protected:
    // The dialogs keep using this registry. They are locals of the tests, so they are gone before
    // the fixture's members.
    FileFormatManager registry;
    PixelPlane plane = rgbPlane();
    shared_ptr<MetaData> metadata{new MetaData};

    // Builds a save dialog on the test's folder. The extension must belong to a codec of the
    // registry, as codecOf gives null for others.
    std::unique_ptr<SaveFileDialog> open(const char* extension, const QString& name)
    {
        return std::make_unique<SaveFileDialog>(nullptr, &registry, codecOf(registry, extension), folder.path(),
                                                name, plane, metadata);
    }
};

TEST_F(SaveDialog, PreselectedNameTakesTheCodecsExtension)
{
    struct Case {
        const char* extension;
        QString name;
        QString expected;
    };
    // Only the last suffix is replaced, so "scan.final.tiff" keeps its "final". A folder in the
    // name is dropped and a missing suffix added, as "/elsewhere/portrait" becomes "portrait.jpg".
    // An empty name stays empty and does not turn into ".png".
    const Case cases[] = {
        {"png", "holiday.gif", "holiday.png"},
        {"tif", "scan.final.tiff", "scan.final.tif"},
        {"jpg", "/elsewhere/portrait", "portrait.jpg"},
        {"png", QString(), QString()},
    };
    for (const Case& c : cases) {
        auto dialog = open(c.extension, c.name);
        EXPECT_EQ(dialog->Dialog()->lineEdit()->text(), c.expected) << qPrintable(c.name);
        EXPECT_EQ(dialog->Dialog()->fileTypeCombo->currentText(),
                  QString::fromUtf8(codecOf(registry, c.extension)->SupportedExtensions()));
        EXPECT_EQ(dialog->Dialog()->defaultSuffix(), QLatin1String(c.extension));
    }
}

TEST_F(SaveDialog, ChoosingAnotherFilterSwapsThePanel)
{
    auto dialog = open("jpg", "a.jpg");
    TavilFileDialog& files = *dialog->Dialog();
    // A QPointer turns null when its widget is destroyed, which is how the end of the old panel is
    // seen after the run.
    QPointer<QWidget> jpegPanel = dialog->saveRequest->panel;
    ASSERT_TRUE(jpegPanel);
    ASSERT_EQ(panelInDialog(files), jpegPanel.data());
    // Both sizes are taken while the JPEG panel is still in the dialog; the step below compares
    // against them.
    const QSize before = files.size();
    const int jpegHeight = jpegPanel->height();

    steps.push_back({{}, tiffFilter, false, [&](TavilFileDialog& shown) {
                         EXPECT_EQ(dialog->CurrentCodec(), codecOf(registry, "tif"));
                         QWidget* tiffPanel = dialog->saveRequest->panel;
                         ASSERT_TRUE(tiffPanel);
                         EXPECT_EQ(panelInDialog(shown), tiffPanel);
                         // With panels of equal height the next check would hold even if the
                         // dialog never changed its size.
                         EXPECT_NE(jpegHeight, tiffPanel->height());
                         // The dialog grows or shrinks by just the difference of the panels: from
                         // 80 to 110 pixels of panel it gets 30 taller, and its width stays.
                         EXPECT_EQ(shown.height() - before.height(), tiffPanel->height() - jpegHeight);
                         EXPECT_EQ(shown.width(), before.width());
                         EXPECT_EQ(shown.defaultSuffix(), "tif");
                     }});
    EXPECT_FALSE(dialog->exec());
    // The replaced request took its panel with it.
    EXPECT_FALSE(jpegPanel);
    EXPECT_EQ(panelInDialog(files), nullptr);
}

TEST_F(SaveDialog, TypedNameDecidesTheFormat)
{
    struct Case {
        QString typed;
        const char* saved;
        const char* extension;
    };
    // The dialog opens for JPEG each time. A known suffix overrules that, a missing one is filled
    // in from it, and an unknown one is kept in the file name.
    const Case cases[] = {
        {"a.png", "a.png", "png"},
        {"a", "a.jpg", "jpg"},
        // No codec claims the suffix: the first one that saves, in current order.
        {"b.unknown", "b.unknown", nullptr},
    };
    for (const Case& c : cases) {
        auto dialog = open("jpg", "start.jpg");
        // Kept as a bare address for comparison with the request that comes out of the run.
        FileSaveOptionsBase* shown = dialog->saveRequest.get();
        const FileFormatBase* expected = c.extension ? codecOf(registry, c.extension) : nullptr;
        // Runs only for the unknown suffix: the first codec able to save is taken, and later ones
        // no longer pass the test on "expected".
        for (const FileFormatBase* codec : registry.Codecs())
            if (!expected && codec->BaseCaps().testFlag(CapSave))
                expected = codec;
        steps.push_back({c.typed, {}, true, {}});
        ASSERT_TRUE(dialog->exec()) << qPrintable(c.typed);
        const SmartPtr<FileSaveOptionsBase> request = dialog->saveRequest;
        ASSERT_TRUE(request);
        EXPECT_EQ(request->fileName, QFileInfo(path(c.saved)).absoluteFilePath());
        EXPECT_EQ(request->codec, expected) << qPrintable(c.typed);
        // The request made at the start survives exactly when the format stays JPEG; another
        // format must bring a request of its own.
        EXPECT_EQ(request.get() == shown, expected == codecOf(registry, "jpg")) << qPrintable(c.typed);
        // The request names a file and carries no device.
        EXPECT_EQ(request->device, nullptr);
        EXPECT_EQ(panelInDialog(*dialog->Dialog()), nullptr);
    }
}

TEST_F(SaveDialog, OverwriteQuestionFollowsTheSetting)
{
    QFile(path("old.jpg")).open(QIODevice::WriteOnly);
    struct Case {
        QVariant setting;
        int questions;
    };
    // Without a stored setting the question is asked, just as with true.
    const Case cases[] = {{QVariant(), 1}, {true, 1}, {false, 0}};
    for (const Case& c : cases) {
        // An invalid value writes nothing, so the first case sees the default. It has to stay
        // first, because the later cases leave their value in the settings.
        if (c.setting.isValid())
            settings->setValue("FileFormat/enableRewriteDialog", c.setting);
        boxes.clear();
        auto dialog = open("jpg", "old.jpg");
        steps.push_back({"old.jpg", {}, true, {}});
        EXPECT_TRUE(dialog->exec());
        ASSERT_EQ(boxes.size(), c.questions) << c.setting.toString().toStdString();
        if (c.questions) {
            // The text names the file without its folder.
            EXPECT_EQ(boxes.first(), "old.jpg already exists.\nDo you want to replace it?");
        }
    }
}

// The user switches the format in the box while the name field holds a name
// of the old one (typed, or picked in the list): the field shows the name
// that will be written, the list picks that file, and the overwrite
// question names it.
TEST_F(SaveDialog, NameFollowsTheFormatChosenInTheBox)
{
    // The popup commits one choice at the end, while the closed box chooses a format at every key.
    enum Choice { PopupByMouse, StepsByKeyboard };
    struct Case {
        const char* what;
        QStringList existing;
        const char* startName;
        const char* startCodec;
        bool pickedInList; // the user clicked the start name in the view
        TavilFileDialog::ViewMode view;
        Choice choice;
        const char* chosenFilter;
        const char* written;
        const char* writtenCodec;
    };
    const auto list = TavilFileDialog::List;
    // In the first three cases both files exist, so the question must name rocket.jpg, the new
    // name, and not the file that was clicked.
    const Case cases[] = {
        {"picked in the list", {"rocket.jpg", "rocket.tif"}, "rocket.tif", "tif", true, list, PopupByMouse, jpegFilter,
         "rocket.jpg", "jpg"},
        {"picked in the details", {"rocket.jpg", "rocket.tif"}, "rocket.tif", "tif", true, TavilFileDialog::Detail,
         PopupByMouse, jpegFilter, "rocket.jpg", "jpg"},
        {"picked among thumbnails", {"rocket.jpg", "rocket.tif"}, "rocket.tif", "tif", true,
         TavilFileDialog::Thumbnail, PopupByMouse, jpegFilter, "rocket.jpg", "jpg"},
        {"picked, new name not there", {"moon.png"}, "moon.png", "png", true, list, PopupByMouse, tiffFilter, "moon.tif",
         "tif"},
        {"typed, new name exists", {"rocket.jpg"}, "rocket.tif", "tif", false, list, PopupByMouse, jpegFilter,
         "rocket.jpg", "jpg"},
        {"typed, neither exists", {}, "rocket.tif", "tif", false, list, StepsByKeyboard, pngFilter, "rocket.png",
         "png"},
        // Each step of the keyboard chooses a format on the way.
        {"picked, stepped through formats", {"rocket.jpg", "rocket.tif"}, "rocket.tif", "tif", true, list,
         StepsByKeyboard, pngFilter, "rocket.png", "png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one folder, and files left by the last one would change which names
        // exist.
        for (const QString& name : QDir(folder.path()).entryList(QDir::Files))
            QFile::remove(path(name));
        for (const QString& name : c.existing)
            QFile(path(name)).open(QIODevice::WriteOnly);
        boxes.clear();
        auto dialog = open(c.startCodec, QLatin1String(c.startName));
        DialogStep step;
        // The runner must not type a name: the field has to show what the click and the change of
        // format put there.
        step.typeName = false;
        step.look = [&](TavilFileDialog& shown) {
            shown.setViewMode(c.view);
            // The mouse and key events below need a window that is really on show.
            shown.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown));
            QAbstractItemView* view = shown.currentView();
            if (c.pickedInList) {
                // The folder's listing arrives in the background.
                QModelIndex item;
                // The condition is evaluated anew at each try, so the item is looked up again
                // while the listing fills. A valid index is not enough: the view must also have
                // laid the item out, or there is no place to click.
                QTRY_VERIFY((item = shown.model()->index(path(QLatin1String(c.startName)))).isValid() &&
                            view->visualRect(item).isValid());
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(item).center());
                ASSERT_EQ(shown.selectedFiles(), QStringList{path(QLatin1String(c.startName))});
            }
            ASSERT_EQ(shown.lineEdit()->text(), QLatin1String(c.startName));

            QComboBox* combo = shown.fileTypeCombo;
            // findText gives -1 for an unknown text, which the next line catches before the loops
            // below would step towards it for ever.
            const int target = combo->findText(QLatin1String(c.chosenFilter));
            ASSERT_GE(target, 0);
            if (c.choice == PopupByMouse) {
                QTest::mouseClick(combo, Qt::LeftButton);
                QAbstractItemView* items = combo->view();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(items->window()));
                // In the open popup the keys only move the highlight; the format changes with the
                // Return that follows.
                while (items->currentIndex().row() != target)
                    QTest::keyClick(items, items->currentIndex().row() < target ? Qt::Key_Down : Qt::Key_Up);
                QTest::keyClick(items, Qt::Key_Return);
            } else {
                combo->setFocus();
                // On the closed box each key press changes the current entry, so the formats in
                // between are chosen too.
                while (combo->currentIndex() != target)
                    QTest::keyClick(combo, combo->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
            }
            // The panel follows through a queued call.
            QCoreApplication::processEvents();
            EXPECT_EQ(combo->currentIndex(), target);
            EXPECT_EQ(shown.lineEdit()->text(), QLatin1String(c.written));
            // The chosen path follows the new name even when no such file exists, as with
            // moon.tif.
            EXPECT_EQ(shown.selectedFiles(), QStringList{path(QLatin1String(c.written))});
            EXPECT_EQ(dialog->CurrentCodec(), codecOf(registry, c.writtenCodec));
        };
        steps.push_back(step);
        ASSERT_TRUE(dialog->exec());
        ASSERT_TRUE(dialog->saveRequest);
        EXPECT_EQ(dialog->saveRequest->fileName, QFileInfo(path(QLatin1String(c.written))).absoluteFilePath());
        EXPECT_EQ(dialog->saveRequest->codec, codecOf(registry, c.writtenCodec));
        // Only the name written in the end counts. Stepping from rocket.tif to rocket.png asks
        // nothing, although rocket.jpg and rocket.tif exist.
        const bool replaces = c.existing.contains(QLatin1String(c.written));
        EXPECT_EQ(boxes, replaces ? QStringList{QStringLiteral("%1 already exists.\nDo you want to replace it?")
                                                     .arg(QLatin1String(c.written))}
                                  : QStringList());
        // The next case gets the same shared dialog again, so it is hidden first.
        dialog->Dialog()->hide();
    }
}

// Held arrow keys step through every format before the queued changes of
// the panel run: each change must finish before the next one starts.
TEST_F(SaveDialog, SteppingThroughEveryFormatEndsWithTheLastOnesPanel)
{
    auto dialog = open("png", QStringLiteral("steps.png"));
    steps.push_back({{}, {}, false, [&](TavilFileDialog& shown) {
                         shown.show();
                         ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown));
                         QComboBox* combo = shown.fileTypeCombo;
                         // With three entries at least one format lies between the ends and is
                         // passed on the way.
                         ASSERT_GE(combo->count(), 3);
                         combo->setFocus();
                         // Up goes to the first entry, wherever the box started; Down then crosses
                         // the whole list in one go.
                         for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Down}) {
                             const int end = key == Qt::Key_Up ? 0 : combo->count() - 1;
                             while (combo->currentIndex() != end)
                                 QTest::keyClick(combo, key);
                             // The changes queued by all the key presses run here, one after
                             // another.
                             QCoreApplication::processEvents();
                             const FileFormatBase* codec = dialog->CurrentCodec();
                             EXPECT_EQ(QString::fromUtf8(codec->SupportedExtensions()), combo->currentText());
                             EXPECT_EQ(shown.lineEdit()->text(),
                                       QStringLiteral("steps.") + QString::fromUtf8(codec->Extension()));
                             ASSERT_TRUE(dialog->saveRequest);
                             // The panel in the layout must be that of the last request, with none
                             // left over from the formats passed on the way.
                             EXPECT_EQ(panelInDialog(shown), dialog->saveRequest->panel);
                         }
                         shown.hide();
                     }});
    EXPECT_FALSE(dialog->exec());
}

TEST_F(SaveDialog, CancelOrEmptyNameGivesNoRequest)
{
    struct Case {
        const char* what;
        DialogStep step;
    };
    const Case cases[] = {
        {"rejected", {{}, {}, false, {}}},
        // The dialog stays open on an empty name; the user then gives up.
        {"empty name", {{}, {}, true, {}}},
    };
    for (const Case& c : cases) {
        // Emptied so that the text checked below can only come from this run.
        registry.SetLastErrorText({});
        auto dialog = open("png", "x.png");
        steps.push_back(c.step);
        bool working = false;
        // Set on the pushed copy, so the function writes to the flag of this pass.
        steps.back().look = [&](TavilFileDialog& files) { working = !files.iconProvider().progress.canceled; };
        EXPECT_FALSE(dialog->exec()) << c.what;
        EXPECT_FALSE(dialog->saveRequest) << c.what;
        // Giving up after an empty name ends just like a plain cancel: no request and the same
        // error text.
        EXPECT_EQ(registry.LastErrorText(), "Canceled by user") << c.what;
        EXPECT_TRUE(working) << c.what;
        EXPECT_TRUE(dialog->Dialog()->iconProvider().progress.canceled) << c.what;
    }
}

TEST_F(SaveDialog, SecondSaveStartsAtTheFirstSizeWithoutThePanel)
{
    {
        // The block ends the first dialog before the second is made, as both use the one shared
        // file dialog.
        auto first = open("tif", "one.tif");
        steps.push_back({"one.tif", {}, true, {}});
        ASSERT_TRUE(first->exec());
    }
    TavilFileDialog* shared = GetFileDialog(nullptr, nullptr);
    // The height added for the TIFF panel is gone again, so sizes do not add up from one save to
    // the next.
    EXPECT_EQ(shared->size(), SharedFileDialogFirstSize());
    EXPECT_EQ(panelInDialog(*shared), nullptr);

    auto second = open("png", "two.png");
    EXPECT_EQ(second->Dialog(), shared);
    EXPECT_EQ(shared->saveDialog, second.get());
    // The new panel is in place as soon as the dialog is built, before any exec().
    EXPECT_EQ(panelInDialog(*shared), second->saveRequest->panel.data());
    second.reset();
    // The shared dialog outlives its save dialogs, so each must take back the pointer to itself
    // when it dies.
    EXPECT_EQ(shared->saveDialog, nullptr);
}

} // namespace
} // namespace FileFormatTest

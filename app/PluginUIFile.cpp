// Opening an image (dialog or drop), saving the result at the loaded size,
// and drag and drop.
#include "app/PluginUI.h"

#include "appframework/BusyWindow.h"
#include "app/WorkingSize.h"
#include "appframework/GuiHelpers.h"
#include "appframework/ModalDialogRunner.h"
#include "appframework/TavilApplication.h"
#include "cmm/ProfileRegistry.h"
#include "core/AutoConvertingCopy.h"
#include "fileformat/FileFormatManager.h"
#include "fileformat/TavilFileDialog.h"
#include "resample/LanczosEnlarge.h"
#include "resample/ShrinkOnLoad.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

using namespace Tavil::DataStorage;
using Tavil::Document::MetaData;
using Tavil::Document::FileFormat::FileFormatManager;

namespace {

// The cast gives null when the running application object is of another class. Callers test for
// that and do without the settings instead of failing.
TavilApplication* tavilApplication()
{
    return qobject_cast<TavilApplication*>(QCoreApplication::instance());
}

void storeLoadPath(const QString& path)
{
    if (TavilApplication* app = tavilApplication())
        app->settings.setValue(QStringLiteral("currentLoadPath"), path);
}

// The limit is read again for each load, so a changed setting takes effect with the next image.
// 1.5 stands in both for a missing key and for a missing application object.
double maxMegaPixels()
{
    if (TavilApplication* app = tavilApplication())
        return app->settings.value(QStringLiteral("MaxMegaPixels"), 1.5).toDouble();
    return 1.5;
}

/// The resamplers exist for these sample types only.
bool resamplable(int type)
{
    return type == Type_8bit || type == Type_16bit || type == Type_float;
}

void showError(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Warning, QCoreApplication::translate("PluginUI", "Error"), text, QMessageBox::Ok,
                    parent);
    Tavil::GUI::runModal(box);
}

// Written in lower case because shouldAcceptDrop lowers the suffix before it compares.
const char* const kDropExtensions[] = {"bmp", "png", "jpg", "jpeg", "tif", "tiff"};

} // namespace

QString PluginUI::currentLoadPath()
{
    if (TavilApplication* app = tavilApplication())
        return app->settings.value(QStringLiteral("currentLoadPath")).toString();
    return QString();
}

void PluginUI::releaseFileDialog()
{
    // The process's one file dialog lives as this window's child once used.
    // Its thumbnail worker processes events while it stops, which must not
    // happen among half-destroyed children: it goes while the window is whole.
    const auto dialogs = findChildren<Tavil::Document::FileFormat::TavilFileDialog*>(Qt::FindDirectChildrenOnly);
    // findChildren has returned a separate list, so deleting a dialog, which takes it off this
    // window's children, cannot disturb the loop.
    qDeleteAll(dialogs);
}

void PluginUI::my_btnFileLoad_clicked()
{
    // An empty name makes loadImage ask with the file dialog.
    loadImage(QString());
}

void PluginUI::my_btnFileSave_clicked()
{
    // The busy test stands here and not in saveImage, because loadImage also calls saveImage after
    // making the same test itself.
    if (workerBusy())
        return;
    saveImage();
}

// Loads from the given path, or through the dialog when name is empty. The pixels first go into a
// local plane, and only adoptLoadedImage replaces the current image, so a cancelled or failed load
// leaves that image in place.
void PluginUI::loadImage(const QString& name)
{
    if (workerBusy())
        return;
    // Only a computed result that has not been saved is worth a question. An image that was merely
    // loaded is replaced without asking.
    if (processed && !saved) {
        activateWindow();
        switch (Tavil::GUI::askSaveChanges(this, currentFileName)) {
        case QMessageBox::Save:
            saveImage();
            break;
        case QMessageBox::Cancel:
            // Nothing has been touched yet, so Cancel leaves image, result and menus as they are.
            return;
        default:
            break;
        }
    }

    Tavil::Document::shared_ptr<MetaData> metadata(new MetaData);
    PixelPlane plane;
    bool loaded = false;
    QString path;
    {
        const FileFormatManager registry;
        loaded = name.isEmpty()
                     ? registry.LoadPlaneWithDialog(this, currentLoadPath(), plane, metadata, nullptr, nullptr)
                     : registry.LoadPlane(name, plane, metadata, nullptr, nullptr);
        // With the dialog the user picks the file, so the path has to be asked of the same
        // registry object before it goes out of scope.
        path = registry.LastLoadedFileName();
    }
    if (!loaded) {
        qDebug("load process failed.\n");
        configureMenu();
        return;
    }
    adoptLoadedImage(plane, metadata, path);
    configureMenu();
}

// Makes the loaded plane the current image and resets what belonged to the one before. False means
// the image was refused and the old one still stands. The plane itself may come back shrunk.
bool PluginUI::adoptLoadedImage(PixelPlane& plane, const Tavil::Document::shared_ptr<MetaData>& metadata,
                                const QString& path)
{
    // A target equal to the plane's own size means no resampling, so any sample type passes the
    // check below in that case.
    const Tavil::Detail::SizeT<int> target = WorkingSize::shrunk(plane.size(), maxMegaPixels());
    // Checked before anything is replaced: the image stays as it was.
    if (target != plane.size() && !resamplable(plane.type())) {
        qCritical("image of sample type %d cannot be shrunk\n", plane.type());
        showError(this, tr("This image cannot be opened: its sample type cannot be resized."));
        return false;
    }

    storeLoadPath(path);
    // Must be taken before shrinkForWork changes the plane, since planeAtLoadedSize brings the
    // result back to this size on saving.
    loadedSize = plane.size();
    currentFileName = QFileInfo(path).fileName();
    metaData = metadata;
    if (mainView->Tool())
        mainView->SetTool(nullptr);

    {
        BusyWindow busy(this);
        if (target != plane.size())
            shrinkForWork(plane, target);

        // The working image is 8-bit RGB whatever was loaded. Shrinking has already happened in
        // the plane's own sample type, and the copy below converts the smaller plane.
        DataPyramid source(ChannelSet::standardChannels(ColorSpace_RGB, true), Type_8bit, plane.size(), nullptr);
        // A profile describes the colour space it was made for. A grey image with a grey profile
        // therefore gets the default RGB profile, as does an RGB image that has none.
        const bool ownProfile = plane.channelSet(Filter_Color).colorSpace() == ColorSpace_RGB && plane.profile();
        source.setProfile(ownProfile ? plane.profile() : ManagerCMM_Profile()->GetDefault(ColorSpace_RGB));
        copy(source, plane, plane.rect(), Tavil::Detail::PointT<int>(0, 0));

        sign.imageRect = plane.rect();
        // The swap leaves the previous pyramid in the local variable, which releases it at the end
        // of this block. The result starts out equal to the new source.
        dataUtils.source.swap(source);
        dataUtils.result = dataUtils.source;
        btnAfter->setText(QCoreApplication::translate("PluginUIClass", "After"));
        signRemakeImage();
        dataUtils.workPlane = PixelPlane();
        // Kind 2 is the one for which setLang labels the second pen as the green pencil.
        dataUtils.initStroke(comboBlurKind->currentData().toInt() == 2);
        // Read after initStroke, so that it stands for the new image's marks. saveImage records it
        // again after each successful save.
        savedMarksState = dataUtils.undoRedo->liveStateId();
        filterThread.initOption();

        previewTool.setEffectRect(WorkingSize::centredPreview(dataUtils.source.rect()));
        previewTool.setEnabled(true);

        // These remembered settings belong to the image before and are reset along with it.
        lastPreFilterOption = PreFilterOption{0, 0, 0, 0, 0, 0, 0};
        lastFilterOption = FilterOption{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, false};
        lastColoration = -1.0f;
        lastCharcoalScale = -1.0f;

        tabWidget->setEnabled(true);
        btnFileSave->setEnabled(true);
        btnPrint->setEnabled(true);
        btnRun->setEnabled(true);
        // With processed false, saveImage runs the drawing first, and loadImage does not ask about
        // unsaved changes.
        processed = false;
        saved = false;
        previewSuppressed = false;
    }
    setBefore(true);

    // After the window has laid out the new image.
    QTimer::singleShot(0, this, &PluginUI::zoomFitToView);
    QTimer::singleShot(0, this, &PluginUI::recalcPreview);
    qDebug("load process completed.\n");
    return true;
}

void PluginUI::shrinkForWork(PixelPlane& plane, const Tavil::Detail::SizeT<int>& target)
{
    // Sample type and profile stay the same, so this step changes only the size. Colour, extra and
    // user channels are the ones asked for here.
    PixelPlane shrunk(plane.channelSet(ChannelFilter(Filter_Color | Filter_Extra | Filter_User)), plane.type(),
                      target, plane.profile());
    // Three channels at a target height of 1000 give a range of 12000. The callback puts the row
    // count it receives straight into the bar, so both must count in the same unit.
    progressBar->setRange(0, shrunk.channelCount() * target.height * 4);
    progressBar->setValue(0);
    const PlaneResampleProgress report = [this](int rows) { progressBar->setValue(rows); };
    switch (plane.type()) {
    case Type_8bit:
        rescaleBSpline<unsigned char>(&plane, &shrunk, nullptr, report);
        break;
    case Type_16bit:
        rescaleBSpline<unsigned short>(&plane, &shrunk, nullptr, report);
        break;
    // adoptLoadedImage lets only the three resamplable types through, so what remains here is
    // float.
    default:
        rescaleBSpline<float>(&plane, &shrunk, nullptr, report);
        break;
    }
    progressBar->reset();
    // The caller's plane now holds the small image, and the large one is freed with the local
    // variable on return.
    plane.swap(shrunk);
}

// Runs the drawing if needed, adds the sign, brings the image to the loaded size and then asks for
// the file. True means a file was written. A cancelled run, an empty result, a refused resize, a
// closed dialog and a failed write all give false.
bool PluginUI::saveImage()
{
    if (!processed) {
        run();
        if (runWasCancelled)
            return false;
    }
    DataPyramid result(dataUtils.result);
    // Before any image is loaded there is nothing to write, and the call ends without a message.
    if (result.levelCount() == 0 || result.size().isEmpty())
        return false;
    // The sign goes on at working size, before the enlargement, so it grows with the picture.
    if (signIsApply->isChecked()) {
        signRemakeImage();
        sign.signApplyTo(result);
    }

    PixelPlane plane;
    if (!planeAtLoadedSize(result, plane)) {
        configureMenu();
        return false;
    }

    bool done = false;
    const FileFormatManager registry;
    // The plane must be complete by now because the options dialog receives it. A null request
    // means the user cancelled, which is not treated as an error.
    const Tavil::SmartPtr<Tavil::Document::FileFormat::FileSaveOptionsBase> request =
        registry.GetSaveOptions(this, currentLoadPath(), plane, metaData);
    if (!request) {
        qDebug("save dialog canceled.\n");
    } else if (registry.Save(request, nullptr)) {
        saved = true;
        savedMarksState = dataUtils.undoRedo->liveStateId();
        done = true;
        // Loading and saving share this one setting, so the next open dialog is given the path of
        // the file just saved.
        storeLoadPath(registry.LastSavedFileName());
        qDebug("save process completed.\n");
    } else {
        qDebug("save process failed.\n");
    }
    configureMenu();
    return done;
}

// Gives the image at loadedSize. An image worked on at 1400 by 1050 but loaded at 4000 by 3000 is
// enlarged to 4000 by 3000, while one that was never shrunk is taken over without resampling. On
// failure the caller's plane is left untouched.
bool PluginUI::planeAtLoadedSize(const DataPyramid& image, PixelPlane& plane)
{
    if (image.size() == loadedSize) {
        plane = PixelPlane(image);
        return true;
    }
    if (!resamplable(image.dataType()) || loadedSize.isEmpty()) {
        qCritical("result of sample type %d cannot be brought to the loaded size\n", image.dataType());
        showError(this, tr("The drawing cannot be brought back to the image's size: its sample type cannot be "
                           "resized."));
        return false;
    }
    PixelPlane enlarged(image.channelSet(ChannelFilter(Filter_Color | Filter_Extra)), image.dataType(), loadedSize,
                        image.profile());
    progressBar->setRange(0, enlarged.channelCount() * loadedSize.height * 4);
    progressBar->setValue(0);
    const PlaneResampleProgress report = [this](int rows) { progressBar->setValue(rows); };
    switch (image.dataType()) {
    case Type_8bit:
        rescaleLanczos<unsigned char>(image, enlarged, nullptr, report);
        break;
    case Type_16bit:
        rescaleLanczos<unsigned short>(image, enlarged, nullptr, report);
        break;
    default:
        rescaleLanczos<float>(image, enlarged, nullptr, report);
        break;
    }
    progressBar->reset();
    plane.swap(enlarged);
    return true;
}

// Accepts exactly one local file, judged by its name and not its content. "Photo.JPEG" gives
// "jpeg" and passes; "photo.tar.gz" gives "gz" and is refused.
bool PluginUI::shouldAcceptDrop(const QMimeData* mime) const
{
    if (!mime || mime->urls().size() != 1)
        return false;
    const QUrl url = mime->urls().first();
    if (url.scheme() != QLatin1String("file"))
        return false;
    const QString suffix = QFileInfo(url.toLocalFile()).suffix().toLower();
    for (const char* extension : kDropExtensions)
        if (suffix == QLatin1String(extension))
            return true;
    return false;
}

void PluginUI::processURLS(const QMimeData* mime)
{
    QStringList files;
    for (const QUrl& url : mime->urls())
        files.append(url.toLocalFile());
    // toLocalFile gives an empty string for a URL that is no local file, and loadImage would then
    // open the dialog. dropEvent prevents this by calling shouldAcceptDrop first.
    if (!files.isEmpty())
        loadImage(files.first());
}

void PluginUI::dragEnterEvent(QDragEnterEvent* event)
{
    if (!workerBusy() && event->mimeData()->hasUrls() && shouldAcceptDrop(event->mimeData()))
        event->acceptProposedAction();
}

void PluginUI::dragMoveEvent(QDragMoveEvent* event)
{
    // Tested again on every move, because work may start or end while the drag is under way.
    if (!workerBusy() && event->mimeData()->hasUrls() && shouldAcceptDrop(event->mimeData()))
        event->acceptProposedAction();
}

void PluginUI::dragLeaveEvent(QDragLeaveEvent* event)
{
    event->accept();
}

void PluginUI::dropEvent(QDropEvent* event)
{
    if (workerBusy() || !event->mimeData()->hasUrls() || !shouldAcceptDrop(event->mimeData()))
        return;
    // Accepted before loading, since loadImage may put up dialogs and take a while.
    event->acceptProposedAction();
    processURLS(event->mimeData());
}

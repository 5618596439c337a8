/*
 * Ties a save request to the codec chosen in the shared dialog. Init fills the dialog and builds
 * the first request; each filter change goes through OnFilterSelected to OnCodecChanged, which
 * swaps the request and its option panel. When the run ends, OnFinished takes the panel out, and
 * exec lets the typed suffix decide the final codec before it completes the request. The panel
 * belongs to its request but sits inside the dialog while shown, so it must be detached before
 * that request is replaced or released.
 */
#include "fileformat/SaveFileDialog.h"

#include "appframework/GuiHelpers.h"
#include "appframework/ModalDialogRunner.h"
#include "fileformat/FileFormatManager.h"
#include "fileformat/FileFormatTexts.h"
#include "fileformat/FileOptionsStore.h"
#include "fileformat/SharedFileDialog.h"
#include "fileformat/TavilFileDialog.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QGridLayout>
#include <QSettings>

#include <utility>

namespace Tavil::Document::FileFormat {

namespace {

constexpr int panelRow = 4;

// Asks before overwriting unless the stored setting says otherwise; without a store the answer is
// also yes.
bool overwriteQuestionEnabled()
{
    QSettings* store = FileOptionsStore();
    if (!store)
        return true;
    return store->value(QStringLiteral("FileFormat/enableRewriteDialog"), true).toBool();
}

} // namespace

// The plane is kept as a pointer, so it must outlive this object; the metadata is shared. With
// snapshots unset, the codec is asked about the single plane.
SaveFileDialog::SaveFileDialog(QWidget* parent, const FileFormatManager* manager, const FileFormatBase* codec,
                               const QString& folder, const QString& name, const DataStorage::PixelPlane& plane,
                               const shared_ptr<MetaData>& metadata)
    : dialog(GetFileDialog(parent, this)), manager(manager), currentCodec(codec), plane(&plane), metadata(metadata)
{
    Init(folder, name);
}

// Snapshots and plane are both kept as pointers and must outlive this object. A set snapshots
// pointer selects the snapshot variants of the codec calls.
SaveFileDialog::SaveFileDialog(QWidget* parent, const FileFormatManager* manager, const FileFormatBase* codec,
                               const QString& folder, const QString& name, snapshots_t& snapshots,
                               const DataStorage::PixelPlane& plane)
    : dialog(GetFileDialog(parent, this)), manager(manager), currentCodec(codec), snapshots(&snapshots),
      plane(&plane)
{
    Init(folder, name);
}

SaveFileDialog::~SaveFileDialog()
{
    // The dialog outlives this object, so the panel has to leave it before the request goes.
    DetachPanel();
    // Cleared only while it still points here, so another save dialog's entry is left alone.
    if (dialog->saveDialog == this)
        dialog->saveDialog = nullptr;
}

void SaveFileDialog::Init(const QString& folder, const QString& name)
{
    Tavil::GUI::fixWindowIcon(dialog);
    dialog->setAcceptMode(TavilFileDialog::AcceptSave);
    dialog->setFileMode(TavilFileDialog::AnyFile);
    dialog->setConfirmOverwrite(overwriteQuestionEnabled());

    QStringList filters;
    for (const FileFormatBase* codec : manager->Codecs())
        if (codec->BaseCaps().testFlag(CapSave))
            filters.append(QString::fromUtf8(codec->SupportedExtensions()));
    dialog->setNameFilters(filters);
    dialog->setDirectory(folder);
    dialog->selectNameFilter(QString::fromUtf8(currentCodec->SupportedExtensions()));

    // The shared dialog still holds the last run's name otherwise.
    dialog->lineEdit()->clear();
    // The name's last suffix gives way to the codec's: "photo.v2.tif" with extension "png" becomes
    // "photo.v2.png".
    if (!name.isEmpty())
        dialog->selectFile(QFileInfo(name).completeBaseName() + QLatin1Char('.') +
                           QString::fromUtf8(currentCodec->Extension()));

    OnCodecChanged();

    // Queued: the dialog finishes its own handling of the filter first.
    connect(dialog, &TavilFileDialog::filterSelected, this, &SaveFileDialog::OnFilterSelected, Qt::QueuedConnection);
    connect(dialog, &QDialog::finished, this, &SaveFileDialog::OnFinished);
}

// Asks the codec what the image needs and what saving would lose, then lets it build options from
// that. The result may be null, which callers check.
SmartPtr<FileSaveOptionsBase> SaveFileDialog::NewRequest() const
{
    CapsFlags caps;
    LostFlags lost;
    if (snapshots)
        currentCodec->CollectFeatures(*snapshots, *plane, caps, lost);
    else
        currentCodec->CollectFeatures(*plane, plane->profile(), metadata, caps, lost);
    const DataStorage::ChannelSet set = plane->channelSet(DataStorage::Filter_Color | DataStorage::Filter_Extra);
    return currentCodec->CreateSaveOptions(set.colorSpace(),
                                           static_cast<DataStorage::ChannelType>(plane->colorChannelType()),
                                           plane->size(), caps, lost);
}

int SaveFileDialog::DetachPanel()
{
    // The parent test makes repeated calls harmless: once detached, the panel no longer has the
    // dialog as parent and the result is 0.
    if (!saveRequest || !saveRequest->panel || saveRequest->panel->parent() != dialog)
        return 0;
    QWidget* panel = saveRequest->panel;
    const int height = panel->height();
    dialog->gridLayout->removeWidget(panel);
    // Without a parent the request deletes it at its end.
    panel->setParent(nullptr);
    return height;
}

void SaveFileDialog::OnCodecChanged()
{
    const int width = dialog->width();
    // Removing the old panel's height first keeps the dialog from growing with each change: 700
    // high with a panel of 120, then a new one of 80, ends at 660. It must also precede the new
    // request, which releases the old one.
    int height = dialog->height() - DetachPanel();

    dialog->setDefaultSuffix(QString::fromUtf8(currentCodec->Extension()));
    saveRequest = NewRequest();

    if (saveRequest && saveRequest->panel) {
        QWidget* panel = saveRequest->panel;
        panel->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
        dialog->gridLayout->addWidget(panel, panelRow, 0, 1, -1, Qt::AlignLeft);
        dialog->gridLayout->setRowStretch(panelRow, 1);
        panel->adjustSize();
        // Lets the layout settle so that the height read next is the placed one. User input is
        // held back, but queued filter calls can still arrive here, which is why OnFilterSelected
        // guards against re-entry.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        height += panel->height();
    }
    dialog->resize(width, height);
    dialog->update();
}

void SaveFileDialog::OnFilterSelected(const QString& filter)
{
    // Stepping through the box with the keyboard queues one call per step,
    // and the panel's layout below processes events: a call arriving in the
    // middle of a change waits for it, or the change would lose its panel.
    pendingFilter = filter;
    if (changingCodec)
        return;
    changingCodec = true;
    // Only the latest choice counts: if B and then C arrive during a change, C overwrites B and
    // B's panel is never built. A filter that matches no codec leaves the current one.
    while (!pendingFilter.isEmpty()) {
        const QString next = std::exchange(pendingFilter, QString());
        for (const FileFormatBase* codec : manager->Codecs()) {
            if (QString::fromUtf8(codec->SupportedExtensions()) != next)
                continue;
            if (codec != currentCodec) {
                currentCodec = codec;
                OnCodecChanged();
            }
            break;
        }
    }
    changingCodec = false;
}

// Both steps belong together: a failed exec leaves an error text for the caller and no request
// that could be taken for a finished one.
void SaveFileDialog::Cancel(const char* text)
{
    manager->SetLastErrorText(FileFormatText(text));
    saveRequest = nullptr;
}

bool SaveFileDialog::exec()
{
    dialog->iconProvider().SetEnableJobContext(true);
    const int result = Tavil::GUI::runModal(*dialog);
    // A runner may end the run without finishing the dialog.
    OnFinished(result);
    if (result != QDialog::Accepted) {
        Cancel("Canceled by user");
        return false;
    }
    const QStringList selected = dialog->selectedFiles();
    if (selected.isEmpty() || selected.first().isEmpty()) {
        Cancel("Canceled by user");
        return false;
    }
    const QString name = QFileInfo(selected.first()).absoluteFilePath();
    // The typed suffix wins over the filter: "photo.tif" typed under a PNG filter is saved by the
    // codec found for "tif".
    const FileFormatBase* codec =
        manager->GetCodec(QFileInfo(name).suffix(), FileFormatManager::ActionSave, false);
    if (!codec) {
        Cancel("Bad File Format");
        return false;
    }
    if (codec != currentCodec) {
        // Another format than the panel's: its own defaults and stored choices.
        currentCodec = codec;
        // This request's panel is never shown, so the choices made in the earlier panel do not
        // carry over. OnFinished has already taken that panel out of the dialog.
        saveRequest = NewRequest();
    }
    if (!saveRequest) {
        Cancel("Bad File Format");
        return false;
    }
    // Finalizing uses the same source, snapshots or single plane, that NewRequest used to collect
    // the features.
    if (snapshots)
        currentCodec->FinalizeSaveOptions(saveRequest, *snapshots, *plane);
    else
        currentCodec->FinalizeSaveOptions(saveRequest, *plane, plane->profile(), metadata);
    saveRequest->fileName = name;
    saveRequest->device = nullptr;
    return true;
}

// Runs twice after a normal finish, once from the signal and once from exec. The second call gets
// 0 from DetachPanel, so the dialog shrinks only once: 700 with a panel of 120 goes to 580 and
// stays there.
void SaveFileDialog::OnFinished(int)
{
    dialog->iconProvider().SetEnableJobContext(false);
    const int width = dialog->width();
    const int panelHeight = DetachPanel();
    if (panelHeight > 0)
        dialog->resize(width, dialog->height() - panelHeight);
}

} // namespace Tavil::Document::FileFormat

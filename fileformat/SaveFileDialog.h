#pragma once
// The save dialog: the codecs that can save as name filters over the shared
// file dialog, the current codec's option panel inside it, a save request
// that follows the chosen filter and the typed suffix. Created for one
// request, run once and deleted; the registry takes saveRequest.

#include "core/PixelPlane.h"
#include "core/SmartPtr.h"
#include "document/DocumentData.h"
#include "fileformat/FileSaveOptionsBase.h"
#include "metadata/MetaData.h"

#include <QObject>
#include <QString>

class QWidget;

namespace Tavil::Document::FileFormat {

class FileFormatBase;
class FileFormatManager;
class TavilFileDialog;

/// No Q_OBJECT, like the registry: the library's moc code is linked as one
/// piece, and it would make every user of a codec link the dialog and its
/// thumbnail provider (which needs codecs/). Connections use member pointers.
class SaveFileDialog : public QObject {
public:
    /// `codec` must not be null. `name` gives the preselected base name.
    SaveFileDialog(QWidget* parent, const FileFormatManager* manager, const FileFormatBase* codec,
                   const QString& folder, const QString& name, const DataStorage::PixelPlane& plane,
                   const shared_ptr<MetaData>& metadata);
    SaveFileDialog(QWidget* parent, const FileFormatManager* manager, const FileFormatBase* codec,
                   const QString& folder, const QString& name, snapshots_t& snapshots,
                   const DataStorage::PixelPlane& plane);
    ~SaveFileDialog() override;

    /// True with a finished saveRequest; false with the registry's error
    /// text set and no request.
    bool exec();
    /// Shows the current codec's panel with a fresh request for it.
    void OnCodecChanged();

    const FileFormatBase* CurrentCodec() const { return currentCodec; }
    TavilFileDialog* Dialog() const { return dialog; }

    SmartPtr<FileSaveOptionsBase> saveRequest;

    // Connected to the dialog's signals.
    void OnFilterSelected(const QString& filter);
    void OnFinished(int result);

private:
    void Init(const QString& folder, const QString& name);
    /// The current codec's request with its defaults and stored choices.
    SmartPtr<FileSaveOptionsBase> NewRequest() const;
    /// Takes the shown panel out of the dialog; returns its height, 0 when
    /// none is shown.
    int DetachPanel();
    void Cancel(const char* text);

    TavilFileDialog* dialog;
    const FileFormatManager* manager;
    const FileFormatBase* currentCodec;
    snapshots_t* snapshots = nullptr;
    const DataStorage::PixelPlane* plane;
    shared_ptr<MetaData> metadata;
    /// A filter chosen while the panel of the one before is being placed.
    QString pendingFilter;
    bool changingCodec = false;
};

} // namespace Tavil::Document::FileFormat

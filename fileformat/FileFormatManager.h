#pragma once
// The one way images are loaded and saved: the registry tries its codecs on
// a file until one recognises it, runs saves so that a failed or cancelled
// save never harms the file it replaces, and turns failures into one
// warning box. One thread at a time; no lock.
//
// The registry runs over the codec list it is given. Its default
// constructor, with the program's codecs, is defined in codecs/ (a caller
// of it links lumbra_codecs); RawFilter and PostProcessingFilter are
// defined in raw/.

#include "core/PixelPlane.h"
#include "core/ProgressData.h"
#include "core/SmartPtr.h"
#include "document/DocumentData.h"
#include "fileformat/FileFormatBase.h"
#include "fileformat/FileFormatFlags.h"
#include "fileformat/FileSaveOptionsBase.h"
#include "metadata/MetaData.h"

#include <QImage>
#include <QFile>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QIODevice;
class QWidget;

namespace Tavil::Document::FileFormat {

class PostProcessing;

/// No Q_OBJECT: it has no signals or slots, and its meta-type would make
/// every user link the default constructor of codecs/.
class FileFormatManager : public QObject {
public:
    struct CodecInfo {
        QString extension;
        FileFormatBase* codec;
    };
    enum eAction { ActionLoad = 0, ActionSave = 1 };

    /// The program's codecs, in their trial order (defined in codecs/).
    FileFormatManager();
    /// Takes the codecs, in trial order.
    explicit FileFormatManager(std::vector<std::unique_ptr<FileFormatBase>> codecs);
    ~FileFormatManager() override;

    void SetSilentMode(bool silent) { m_silent = silent; }
    void SetDemosaicMode(eDemosaicMode mode);

    /// The codec of an extension (reordering the lists), see the rules in the source.
    FileFormatBase* GetCodec(const QString& extension, eAction action, bool exactOnly) const;
    bool IsSupportedExtension(const QString& extension, eAction action) const;

    bool LoadPlane(const QString& fileName, DataStorage::PixelPlane& plane, shared_ptr<MetaData>& metadata,
                   QImage* thumbnail, DataStorage::ProgressData* progress) const;
    bool LoadPlane(QIODevice* device, const QString& extension, DataStorage::PixelPlane& plane,
                   shared_ptr<MetaData>& metadata, QImage* thumbnail, DataStorage::ProgressData* progress) const;
    bool LoadThumbnail(const QString& fileName, QImage& image, unsigned maxSize,
                       DataStorage::ProgressData* progress) const;
    bool LoadData(const QString& fileName, snapshots_t& snapshots, DataStorage::ProgressData* progress) const;
    bool LoadData(QIODevice* device, const QString& extension, snapshots_t& snapshots,
                  DataStorage::ProgressData* progress) const;

    SmartPtr<FileSaveOptionsBase> GetSaveOptions(QIODevice* device, const QString& extension,
                                                 const DataStorage::PixelPlane& plane,
                                                 const shared_ptr<MetaData>& metadata) const;
    SmartPtr<FileSaveOptionsBase> GetSaveOptions(QIODevice* device, const QString& extension, snapshots_t& snapshots,
                                                 const DataStorage::PixelPlane& plane) const;
    SmartPtr<FileSaveOptionsBase> GetNativeSaveOptions(const QString& fileName, const DataStorage::PixelPlane& plane,
                                                       const shared_ptr<MetaData>& metadata) const;
    SmartPtr<FileSaveOptionsBase> GetNativeSaveOptions(const QString& fileName, snapshots_t& snapshots,
                                                       const DataStorage::PixelPlane& plane) const;
    /// Writes the request. A target file is replaced only when the whole
    /// save succeeded; otherwise it stays as it was and no partial file is left.
    bool Save(const SmartPtr<FileSaveOptionsBase>& request, DataStorage::ProgressData* progress) const;

    /// A new raw development filter (defined in raw/).
    SmartPtr<PostProcessing> RawFilter() const;
    /// RawFilter() for "Raw", else null (defined in raw/).
    SmartPtr<PostProcessing> PostProcessingFilter(const QString& name) const;

    // Opening and saving through the file dialog; every modal run goes
    // through the modal point. False or null means the user cancelled.
    /// Reopens the dialog after each failed load (its error box shown).
    bool LoadPlaneWithDialog(QWidget* parent, const QString& startPath, DataStorage::PixelPlane& plane,
                             shared_ptr<MetaData>& metadata, QImage* thumbnail,
                             DataStorage::ProgressData* progress) const;
    QStringList GetOpenFileNames(QWidget* parent, const QString& startPath, bool singleFile) const;
    SmartPtr<FileSaveOptionsBase> GetSaveOptions(QWidget* parent, const QString& path,
                                                 const DataStorage::PixelPlane& plane,
                                                 const shared_ptr<MetaData>& metadata) const;
    SmartPtr<FileSaveOptionsBase> GetSaveOptions(QWidget* parent, const QString& path, snapshots_t& snapshots,
                                                 const DataStorage::PixelPlane& plane) const;
    bool LoadDataWithDialog(QWidget* parent, const QString& startPath, snapshots_t& snapshots,
                            DataStorage::ProgressData* progress) const;

    void ShowLoadError() const;
    void ShowSaveError() const;

    /// The codecs in their current trial order.
    const std::vector<FileFormatBase*>& Codecs() const { return m_codecs; }
    const std::vector<CodecInfo>& Extensions() const { return m_extensions; }
    const QString& LastLoadedFileName() const { return m_lastLoaded; }
    const QString& LastSavedFileName() const { return m_lastSaved; }
    const QString& LastErrorText() const { return m_lastError; }
    /// For the dialogs, which report a cancel or a refused name here.
    void SetLastErrorText(const QString& text) const { m_lastError = text; }

private:
    void Adopt(std::vector<std::unique_ptr<FileFormatBase>> codecs);
    /// Opens `file` for reading and moves the codec its extension names to
    /// the head; on failure sets the error text "Can't open file".
    bool OpenForLoading(QFile& file) const;
    /// Tries every codec in order; `attempt` runs one codec on the device.
    template <class Attempt>
    bool TryCodecs(QIODevice& device, Attempt attempt) const;

    bool m_silent = false;
    eDemosaicMode m_demosaic = DemosaicFull;
    mutable std::vector<FileFormatBase*> m_codecs;
    mutable std::vector<CodecInfo> m_extensions;
    mutable QString m_lastLoaded;
    mutable QString m_lastSaved;
    mutable QString m_lastError;
};

/// The text after the last "." of a name (the whole name without one).
QString ExtensionOf(const QString& fileName);

} // namespace Tavil::Document::FileFormat

#pragma once
// One request to save one image with one codec: the pixels, metadata and
// target, what the image holds, what the user keeps and what would be lost.
// Held through SmartPtr; the last release deletes it.

#include "core/PixelPlane.h"
#include "core/RefCounted.h"
#include "fileformat/FileFormatFlags.h"
#include "metadata/MetaData.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class QIODevice;

namespace Tavil::Document::FileFormat {

class FileFormatBase;

class FileSaveOptionsBase : public RefCounted<MultiThreadedLocks> {
public:
    FileSaveOptionsBase(const FileFormatBase* codec, CapsFlags present, LostFlags lost);
    /// Deletes the panel when it still exists and has no parent.
    ~FileSaveOptionsBase() override;
    FileSaveOptionsBase(const FileSaveOptionsBase&) = delete;
    FileSaveOptionsBase& operator=(const FileSaveOptionsBase&) = delete;

    void SetUsedAlpha(bool on) { used.setFlag(CapAlpha, on); }
    void SetUsedProfile(bool on) { used.setFlag(CapProfile, on); }
    void SetUsedExif(bool on) { used.setFlag(CapExif, on); }
    void SetUsedSnapshots(bool on) { used.setFlag(CapSnapshots, on); }
    void SetUsedLayers(bool on) { used.setFlag(CapLayers, on); }
    void SetUsedMetaInfo(bool on) { used.setFlag(CapMetaInfo, on); }

    bool HaveAlpha() const { return present.testFlag(CapAlpha); }
    bool HaveProfile() const { return present.testFlag(CapProfile); }
    bool HaveExif() const { return present.testFlag(CapExif); }
    bool UsedAlpha() const { return used.testFlag(CapAlpha); }
    bool UsedProfile() const { return used.testFlag(CapProfile); }
    bool UsedExif() const { return used.testFlag(CapExif); }
    /// The image has the feature and the user wants it written.
    bool ActualUsedAlpha() const { return HaveAlpha() && UsedAlpha(); }
    bool ActualUsedProfile() const { return HaveProfile() && UsedProfile(); }
    bool ActualUsedExif() const { return HaveExif() && UsedExif(); }

    CapsFlags present;
    CapsFlags used;
    LostFlags lost;
    DataStorage::PixelPlane plane;
    shared_ptr<MetaData> metadata;
    QPointer<QWidget> panel;
    const FileFormatBase* codec;
    QString fileName;
    /// An open target, not owned; when null, the registry opens fileName.
    QIODevice* device = nullptr;
};

/// Alpha the image has but the user does not keep is lost: the save then
/// flattens it over white. Without alpha in the image nothing is lost.
inline void UpdateLostAlpha(FileSaveOptionsBase& request)
{
    request.lost.setFlag(LostAlpha, request.HaveAlpha() && !request.UsedAlpha());
}

} // namespace Tavil::Document::FileFormat

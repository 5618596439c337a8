#pragma once
// The camera raw readers. No raw development exists yet: each declines
// every file with "Bad File Format", so the registry moves on to the next
// codec, and none can save.

#include "fileformat/FileFormatBase.h"

namespace Tavil::Document::FileFormat {

/// What the two readers share: every operation declines.
class FileFormatRawBase : public FileFormatBase {
public:
    int Priority() const override { return 0; }
    bool CanLoadFile(QIODevice* device) const override;
    bool LoadPlane(QIODevice* device, DataStorage::PixelPlane& plane, SmartPtr<CMM::cProfile>& profile,
                   shared_ptr<MetaData>& metadata, QImage* thumbnail, DataStorage::ProgressData* progress) const override;
    bool LoadMetaInfo(QIODevice* device, shared_ptr<MetaData>& metadata) const override;
    bool LoadThumbnail(QIODevice* device, QImage& image, unsigned maxSize,
                       DataStorage::ProgressData* progress) const override;
    SmartPtr<FileSaveOptionsBase> CreateSaveOptions(DataStorage::ColorSpace space, DataStorage::ChannelType type,
                                                    const Detail::SizeT<int>& size, CapsFlags present,
                                                    LostFlags lost) const override;
    bool Save(const SmartPtr<FileSaveOptionsBase>& request, DataStorage::ProgressData* progress) const override;

private:
    bool Decline() const;
};

/// Canon raw files.
class FileFormatCr2 : public FileFormatRawBase {
public:
    const char* Extension() const override { return "cr2"; }
    const char* SupportedExtensions() const override { return "Canon raw format(*.cr2)"; }
    CapsFlags BaseCaps() const override { return {}; }
};

/// Nikon raw files; they carry EXIF data, but cannot be saved.
class FileFormatNef : public FileFormatRawBase {
public:
    const char* Extension() const override { return "nef"; }
    const char* SupportedExtensions() const override { return "Nikon raw format(*.nef)"; }
    CapsFlags BaseCaps() const override { return CapExif; }
};

} // namespace Tavil::Document::FileFormat

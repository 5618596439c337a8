#pragma once
// The PNG codec: every colour type and bit depth, plain or Adam7, read into
// 8- or 16-bit Gray or RGB planes that always carry Alpha; profile from
// iCCP, sRGB or cHRM with gAMA; resolution from pHYs; thumbnails read at a
// reduction of 1, 2, 4 or 8. Writes 8- or 16-bit Gray or RGB, with or
// without alpha, plain or interlaced, with tIME and a "Software" text, and
// on request pHYs and iCCP.

#include "fileformat/FileFormatBase.h"

namespace Tavil::Document::FileFormat {

class FileFormatPNG : public FileFormatBase {
public:
    int Priority() const override { return 0; }
    const char* Extension() const override { return "png"; }
    const char* SupportedExtensions() const override { return "Portable Network Graphics (*.png)"; }
    bool CanLoadFile(QIODevice* device) const override;
    CapsFlags BaseCaps() const override { return CapSave | CapAlpha | CapProfile; }
    DataStorage::ColorSpace TrueColorSpace(DataStorage::ColorSpace space) const override;
    DataStorage::ChannelType TrueChannelType(DataStorage::ChannelType type) const override;
    DataStorage::ChannelSet TrueChannelSet(const DataStorage::ChannelSet& set) const override;
    using FileFormatBase::CollectFeatures;
    /// As the base, and a profile that libpng refuses is lost as well.
    void CollectFeatures(const DataStorage::PixelPlane& plane, const SmartPtr<CMM::cProfile>& profile,
                         const shared_ptr<MetaData>& metadata, CapsFlags& caps, LostFlags& lost) const override;

    bool LoadPlane(QIODevice* device, DataStorage::PixelPlane& image, SmartPtr<CMM::cProfile>& profile,
                   shared_ptr<MetaData>& metadata, QImage* thumbnail, DataStorage::ProgressData* progress) const override;
    /// Reads nothing: false.
    bool LoadMetaInfo(QIODevice* device, shared_ptr<MetaData>& metadata) const override;
    bool LoadThumbnail(QIODevice* device, QImage& image, unsigned maxSize,
                       DataStorage::ProgressData* progress) const override;
    SmartPtr<FileSaveOptionsBase> CreateSaveOptions(DataStorage::ColorSpace space, DataStorage::ChannelType type,
                                                    const Detail::SizeT<int>& size, CapsFlags present,
                                                    LostFlags lost) const override;
    bool Save(const SmartPtr<FileSaveOptionsBase>& request, DataStorage::ProgressData* progress) const override;
};

} // namespace Tavil::Document::FileFormat

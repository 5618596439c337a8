#pragma once
// The Windows bitmap codec: every bit depth (1, 4, 8, 16, 24, 32), RLE4,
// RLE8 and bit fields, read into an 8-bit RGB plane with Alpha; profile
// from the largest info header; writes 8-bit Gray (plain or RLE8), 24 and
// 32-bit files with a 40-byte header and the resolution.

#include "fileformat/FileFormatBase.h"

namespace Tavil::Document::FileFormat {

class FileFormatBMP : public FileFormatBase {
public:
    int Priority() const override { return 0; }
    const char* Extension() const override { return "bmp"; }
    const char* SupportedExtensions() const override { return "Windows Bitmap (*.bmp)"; }
    bool CanLoadFile(QIODevice* device) const override;
    CapsFlags BaseCaps() const override { return CapSave | CapAlpha; }
    DataStorage::ColorSpace TrueColorSpace(DataStorage::ColorSpace space) const override;
    DataStorage::ChannelType TrueChannelType(DataStorage::ChannelType type) const override;
    DataStorage::ChannelSet TrueChannelSet(const DataStorage::ChannelSet& set) const override;

    bool LoadPlane(QIODevice* device, DataStorage::PixelPlane& image, SmartPtr<CMM::cProfile>& profile,
                   shared_ptr<MetaData>& metadata, QImage* thumbnail, DataStorage::ProgressData* progress) const override;
    /// The resolution only, with 72 dpi where the file has none.
    bool LoadMetaInfo(QIODevice* device, shared_ptr<MetaData>& metadata) const override;
    bool LoadThumbnail(QIODevice* device, QImage& image, unsigned maxSize,
                       DataStorage::ProgressData* progress) const override;
    SmartPtr<FileSaveOptionsBase> CreateSaveOptions(DataStorage::ColorSpace space, DataStorage::ChannelType type,
                                                    const Detail::SizeT<int>& size, CapsFlags present,
                                                    LostFlags lost) const override;
    bool Save(const SmartPtr<FileSaveOptionsBase>& request, DataStorage::ProgressData* progress) const override;
};

} // namespace Tavil::Document::FileFormat

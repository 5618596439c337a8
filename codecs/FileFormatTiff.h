#pragma once
// The TIFF codec: Gray, RGB (also palette and JPEG YCbCr), CMYK and Lab at
// 1 to 64 bits per sample, strips or tiles, chunky or planar, with profile,
// tags, resolution, thumbnails from reduced directories or embedded JPEGs,
// and the transparency mask of a later directory. Writes 8 and 16-bit and
// float Gray, RGB, CMYK and Lab with every option of its save panel.

#include "fileformat/FileFormatBase.h"

namespace Tavil::Document::FileFormat {

class FileFormatTiff : public FileFormatBase {
public:
    int Priority() const override { return 0; }
    const char* Extension() const override { return "tif"; }
    const char* SupportedExtensions() const override { return "Tagged Image File Format (*.tif *.tiff)"; }
    bool CanLoadFile(QIODevice* device) const override;
    CapsFlags BaseCaps() const override { return CapSave | CapAlpha | CapProfile | CapExif; }
    DataStorage::ColorSpace TrueColorSpace(DataStorage::ColorSpace space) const override;
    DataStorage::ChannelType TrueChannelType(DataStorage::ChannelType type) const override;
    DataStorage::ChannelSet TrueChannelSet(const DataStorage::ChannelSet& set) const override;

    bool LoadPlane(QIODevice* device, DataStorage::PixelPlane& image, SmartPtr<CMM::cProfile>& profile,
                   shared_ptr<MetaData>& metadata, QImage* thumbnail, DataStorage::ProgressData* progress) const override;
    /// Metadata cannot be read without the image: false.
    bool LoadMetaInfo(QIODevice* device, shared_ptr<MetaData>& metadata) const override;
    bool LoadThumbnail(QIODevice* device, QImage& image, unsigned maxSize,
                       DataStorage::ProgressData* progress) const override;
    /// The first transparency-mask directory of the mask's size.
    bool LoadMask(QIODevice* device, SharedPtr<DataStorage::DataChannel>& mask) const override;
    SmartPtr<FileSaveOptionsBase> CreateSaveOptions(DataStorage::ColorSpace space, DataStorage::ChannelType type,
                                                    const Detail::SizeT<int>& size, CapsFlags present,
                                                    LostFlags lost) const override;
    bool Save(const SmartPtr<FileSaveOptionsBase>& request, DataStorage::ProgressData* progress) const override;
};

} // namespace Tavil::Document::FileFormat

#pragma once
// The JPEG codec: opens a photo upright with its profile, metadata,
// resolution and a fast thumbnail; saves with quality, density, profile,
// IPTC and EXIF. Holds no state between calls but the error text.

#include "fileformat/FileFormatBase.h"

#include <cstdio>

#include <jpeglib.h>

namespace Tavil::Document::FileFormat {

class JpegFileStruct;

class FileFormatJpeg : public FileFormatBase {
public:
    int Priority() const override { return 0; }
    const char* Extension() const override { return "jpg"; }
    const char* SupportedExtensions() const override { return "Joint Photographic Experts Group (*.jpg *.jpeg)"; }
    bool CanLoadFile(QIODevice* device) const override;
    CapsFlags BaseCaps() const override { return CapSave | CapProfile | CapExif; }
    DataStorage::ColorSpace TrueColorSpace(DataStorage::ColorSpace space) const override;
    DataStorage::ChannelType TrueChannelType(DataStorage::ChannelType type) const override;
    DataStorage::ChannelSet TrueChannelSet(const DataStorage::ChannelSet& set) const override;
    bool LoadPlane(QIODevice* device, DataStorage::PixelPlane& plane, SmartPtr<CMM::cProfile>& profile,
                   shared_ptr<MetaData>& metadata, QImage* thumbnail, DataStorage::ProgressData* progress) const override;
    bool LoadMetaInfo(QIODevice* device, shared_ptr<MetaData>& metadata) const override;
    bool LoadThumbnail(QIODevice* device, QImage& image, unsigned maxSize,
                       DataStorage::ProgressData* progress) const override;
    SmartPtr<FileSaveOptionsBase> CreateSaveOptions(DataStorage::ColorSpace space, DataStorage::ChannelType type,
                                                    const Detail::SizeT<int>& size, CapsFlags present,
                                                    LostFlags lost) const override;
    bool Save(const SmartPtr<FileSaveOptionsBase>& request, DataStorage::ProgressData* progress) const override;

    // Marker readers: keep the raw bytes of COM, APP1 (EXIF, XMP), APP2
    // (ICC chunks) and APP13 (Photoshop) segments in the reader's source.
    // They consume exactly their segment and never fail on content.
    static boolean ComMarkerParserMethod(j_decompress_ptr cinfo);
    static boolean ExifMarkerParserMethod(j_decompress_ptr cinfo);
    static boolean ICCMarkerParserMethod(j_decompress_ptr cinfo);
    static boolean App13MarkerParserMethod(j_decompress_ptr cinfo);

    /// The scale denominator (8, 4, 2 or 1) of a thumbnail of `target`
    /// pixels: the coarsest at which a side still reaches it.
    static unsigned ThumbnailScale(unsigned width, unsigned height, unsigned target);

private:
    bool loadPlane(QIODevice* device, DataStorage::PixelPlane& plane, SmartPtr<CMM::cProfile>& profile,
                   shared_ptr<MetaData>& metadata, QImage* thumbnail, DataStorage::ProgressData* progress) const;
    bool loadThumbnail(QIODevice* device, QImage& image, unsigned maxSize, DataStorage::ProgressData* progress) const;
    bool save(const SmartPtr<FileSaveOptionsBase>& request, DataStorage::ProgressData* progress) const;
};

/// The next byte of the stream; libjpeg's "Suspension not allowed here"
/// when the source cannot supply one.
unsigned int jpeg_getc(j_decompress_ptr cinfo);

} // namespace Tavil::Document::FileFormat

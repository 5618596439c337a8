// What the header's segments give once it is read: the ICC profile (APP2
// chunks or the EXIF InterColorProfile), the orientation and the EXIF
// thumbnail.

#include "codecs/JpegFileStruct.h"
#include "codecs/JpegSources.h"

#include "fileformat/FileFormatBase.h"

namespace Tavil::Document::FileFormat {

bool JpegFileStruct::LoadICCProfile(SmartPtr<CMM::cProfile>& profile)
{
    if (!m_source || m_source->iccChunks.empty())
        return false;
    std::vector<unsigned char> bytes;
    size_t total = 0;
    for (const auto& chunk : m_source->iccChunks)
        total += chunk.size();
    bytes.reserve(total);
    // Chunks that never arrived contribute nothing.
    for (const auto& chunk : m_source->iccChunks)
        bytes.insert(bytes.end(), chunk.begin(), chunk.end());
    profile = SmartPtr<CMM::cProfile>(new CMM::cProfile);
    return profile->Load(bytes.data(), static_cast<unsigned long>(bytes.size()));
}

bool JpegFileStruct::LoadExifICCProfile(const shared_ptr<MetaData>& metadata, SmartPtr<CMM::cProfile>& profile) const
{
    if (!metadata)
        return false;
    const MetaDataSection::Handle& exif = metadata->GetSection("/IFD0/EXIF");
    if (!exif || !exif->IsExistValue("InterColorProfile"))
        return false;
    const QByteArray bytes = exif->GetValue("InterColorProfile").toByteArray();
    profile = SmartPtr<CMM::cProfile>(new CMM::cProfile);
    if (profile->Load(reinterpret_cast<const unsigned char*>(bytes.constData()), static_cast<unsigned long>(bytes.size())))
        return true;
    profile = nullptr;
    return false;
}

unsigned JpegFileStruct::GetOrientation(const shared_ptr<MetaData>& metadata)
{
    if (!metadata)
        return 1;
    const MetaDataSection::Handle& ifd0 = metadata->GetSection("IFD0");
    if (!ifd0 || !ifd0->IsExistValue("Orientation"))
        return 1;
    return ifd0->GetValue("Orientation").toUInt();
}

bool JpegFileStruct::LoadExifThumbnail(const shared_ptr<MetaData>& metadata, QImage& image, unsigned maxSize) const
{
    if (!metadata)
        return false;
    const MetaDataSection::Handle& ifd1 = metadata->GetSection("/IFD1");
    if (!ifd1 || !ifd1->IsExistValue("JPEGInterchangeFormatArray"))
        return false;
    const QByteArray bytes = ifd1->GetValue("JPEGInterchangeFormatArray").toByteArray();
    JpegFileStruct reader(reinterpret_cast<const unsigned char*>(bytes.constData()), static_cast<quint32>(bytes.size()));
    if (reader.ReadHeader(true) != JPEG_HEADER_OK)
        return false;
    // Too small: the caller decodes the main image instead.
    const jpeg_decompress_struct* cinfo = reader.Decompressor();
    if (std::max(cinfo->image_width, cinfo->image_height) < maxSize)
        return false;
    // Cameras store the thumbnail as the sensor saw it, like the main image:
    // the file's orientation turns both upright.
    DataStorage::PixelPlane plane;
    reader.ReadScaledImage(plane, 1, true, GetOrientation(metadata), nullptr, DecodePurpose::Thumbnail);
    return FileFormatBase::ThumbnailToQImage(image, plane, maxSize);
}

} // namespace Tavil::Document::FileFormat

/*
 * Decodes JPEG photos through libjpeg, wrapped by JpegFileStruct, into a plane, a thumbnail, a
 * profile and metadata. The public loaders check the file with CanLoadFile, then run a private
 * counterpart inside GuardedCodecCall, with a fresh reader. There the order matters: marker
 * readers are installed before the header is read, the collected segments go into the metadata
 * store, and orientation, resolution and profile are then looked up in that store. Thumbnails come
 * from the EXIF block when it has a usable one, otherwise from a reduced decode of the main image.
 */
#include "codecs/FileFormatJpeg.h"

#include "codecs/CodecDevice.h"
#include "codecs/CodecResolution.h"
#include "codecs/JpegFileStruct.h"
#include "codecs/JpegSources.h"

#include "cmm/ProfileRegistry.h"
#include "fileformat/CodecGuard.h"
#include "fileformat/FileFormatError.h"
#include "fileformat/FileFormatTexts.h"
#include "fileformat/FileSaveOptions.h"
#include "metadata/MemFileStruct.h"
#include "metadata/TagTreeConverters.h"

#include <QIODevice>

#include <algorithm>

namespace Tavil::Document::FileFormat {

using namespace DataStorage;

namespace {

/// Where the IPTC resource (0x0404) starts among the Photoshop image
/// resources; Photoshop writes others before it. The block's size if none.
quint32 iptcResourceOffset(const std::vector<unsigned char>& block)
{
    // Positions are 64-bit so that adding a damaged 32-bit length cannot wrap round to an earlier
    // offset; it lands past the end and stops the loop.
    const quint64 size = block.size();
    quint64 at = 0;
    // Twelve bytes are the smallest resource: signature 4, id 2, empty padded name 2, length 4.
    while (at + 12 <= size && std::equal(block.begin() + qint64(at), block.begin() + qint64(at) + 4, "8BIM")) {
        const unsigned id = (block[at + 4] << 8) | block[at + 5];
        if (id == 0x0404)
            return quint32(at);
        // The name is a length byte and its text, padded to an even count.
        quint64 next = at + 6 + 1 + block[at + 6];
        // An empty name ends at at + 7 and is padded to at + 8; a name of three characters ends at
        // at + 10 and needs no padding.
        next += (next - at) % 2;
        // The loop condition covers the length field only for an empty name, so a longer one needs
        // this check before the four bytes are read.
        if (next + 4 > size)
            break;
        // The data is padded to even as well: a resource at 0 with an empty name and 5 bytes of
        // data has its length at 8, and the next resource starts at 8 + 4 + 5 + 1 = 18.
        const quint64 length = (quint64(block[next]) << 24) | (block[next + 1] << 16) | (block[next + 2] << 8) | block[next + 3];
        at = next + 4 + length + (length % 2);
    }
    return quint32(size);
}

/// The segments' metadata into the store: the EXIF block always; comments,
/// IPTC and XMP only for a full load.
void fileSegments(const MyJpegSourceMgr& source, shared_ptr<MetaData>& metadata, bool everything)
{
    // Comments are keyed by their position in the file, "0", "1" and so on. Latin-1 gives each
    // byte a character, so no byte sequence can fail to convert.
    if (everything && !source.comments.empty()) {
        MetaDataSection::Handle& text = metadata.rw()->rwGetSection("TEXT");
        for (size_t i = 0; i < source.comments.size(); ++i) {
            const auto& bytes = source.comments[i];
            text.rw()->SetValue(QByteArray::number(qulonglong(i)).constData(),
                                QString::fromLatin1(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
        }
    }
    // EXIF, IPTC and XMP are gathered under this one root and converted into the store together at
    // the end.
    PContainerNode root;
    if (!source.exifBlock.empty()) {
        // Byte order 0: the block's own TIFF header decides.
        MemFileStruct block(source.exifBlock, 0);
        block.ReadMetaData(root);
    }
    if (everything && !source.photoshopBlock.empty()) {
        MemFileStruct block(source.photoshopBlock, BaseReadWrite::kBigEndian);
        const quint32 iptc = iptcResourceOffset(source.photoshopBlock);
        // An offset equal to the block's size is the "none" answer of iptcResourceOffset, so IPTC
        // is skipped.
        if (iptc < source.photoshopBlock.size() && block.Seek(iptc))
            block.ReadIPTC(root);
    }
    if (everything && !source.xmpPacket.empty()) {
        MemFileStruct block(source.xmpPacket, BaseReadWrite::kBigEndian);
        block.ParseXMP(root, source.xmpPacket.data(), quint32(source.xmpPacket.size()));
    }
    NodeContainerToMetaData(metadata, root);
}

/// JFIF density, replaced by the EXIF resolution when IFD0 has all three.
void fileResolution(const jpeg_decompress_struct& cinfo, shared_ptr<MetaData>& metadata)
{
    // Needs the store already filled by fileSegments, because /IFD0 is looked up below. The screen
    // resolution, in inches, stands unless the file gives something better.
    float x = float(ScreenResolution());
    float y = x;
    quint16 unit = 2;
    // Density unit 0 states only a pixel aspect ratio, not a resolution, so it is passed over.
    if (cinfo.saw_JFIF_marker && (cinfo.density_unit == 1 || cinfo.density_unit == 2)) {
        x = cinfo.X_density;
        y = cinfo.Y_density;
        // JFIF counts 1 for inch and 2 for centimetre, while EXIF uses 2 and 3. A JFIF density of
        // 300 with unit 1 is therefore stored as 300 with unit 2.
        unit = cinfo.density_unit == 1 ? 2 : 3;
    }
    const MetaDataSection::Handle& ifd0 = metadata->GetSection("/IFD0");
    if (ifd0 && ifd0->IsExistValue("ResolutionUnit") && ifd0->IsExistValue("XResolution") &&
        ifd0->IsExistValue("YResolution")) {
        unit = quint16(ifd0->GetValue("ResolutionUnit").toUInt());
        x = ifd0->GetValue("XResolution").toFloat();
        y = ifd0->GetValue("YResolution").toFloat();
    }
    // The result goes to /STD, where saving looks for the resolution.
    MetaDataSection* section = metadata.rw()->rwGetSection("/STD").rw();
    section->SetValue("XResolution", double(x));
    section->SetValue("YResolution", double(y));
    section->SetValue("ResolutionUnit", int(unit));
}

/// The profile of the segments when it fits the decoded colours, else the
/// registry's default of those colours.
SmartPtr<CMM::cProfile> chooseProfile(JpegFileStruct& reader, const shared_ptr<MetaData>& metadata)
{
    // Both callers decode before asking for the profile, so this is the colour space of the pixels
    // they hold.
    const J_COLOR_SPACE space = reader.Decompressor()->out_color_space;
    const ColorSpace planeSpace = space == JCS_GRAYSCALE ? ColorSpace_Gray
                                  : space == JCS_CMYK    ? ColorSpace_CMYK
                                                         : ColorSpace_RGB;
    const icColorSpaceSignature wanted = space == JCS_GRAYSCALE ? icSigGrayData
                                         : space == JCS_CMYK    ? icSigCmykData
                                                                : icSigRgbData;
    SmartPtr<CMM::cProfile> profile;
    // The profile found through EXIF comes first; the ICC segments are read only if there is none.
    // A profile for other colours, such as a gray one in an RGB photo, gives way to the default.
    if (reader.LoadExifICCProfile(metadata, profile) || reader.LoadICCProfile(profile)) {
        if (profile->GetColorSpace() == wanted)
            return profile;
    }
    return ManagerCMM_Profile()->GetDefault(planeSpace);
}

} // namespace

unsigned FileFormatJpeg::ThumbnailScale(unsigned width, unsigned height, unsigned target)
{
    unsigned d = 8;
    // Halving goes on only while both sides fall short. For 600 x 400 and target 128, 8 gives 75 x
    // 50, so d becomes 4; that gives 150 x 100 and the width is enough. Three halvings at most end
    // at 1, so a small image is decoded at full size.
    for (int i = 0; i < 3 && width / d < target && height / d < target; ++i)
        d /= 2;
    return d;
}

ColorSpace FileFormatJpeg::TrueColorSpace(ColorSpace space) const
{
    return space == ColorSpace_Gray || space == ColorSpace_CMYK ? space : ColorSpace_RGB;
}

ChannelType FileFormatJpeg::TrueChannelType(ChannelType) const
{
    return Type_8bit;
}

ChannelSet FileFormatJpeg::TrueChannelSet(const ChannelSet& set) const
{
    return ChannelSet::standardChannels(TrueColorSpace(set.colorSpace()), false);
}

bool FileFormatJpeg::CanLoadFile(QIODevice* device) const
{
    if (!device || !EnsureReadable(device))
        return false;
    return GuardedCodecCall(errorText, "FileFormatJpeg::CanLoadFile", GuardLog::Silent, [&] {
        try {
            JpegFileStruct reader(device, true);
            // Tables alone are a JPEG stream to libjpeg, but no image.
            if (reader.ReadHeader(false) == JPEG_HEADER_OK)
                return true;
        } catch (const FileFormatError& error) {
            // libjpeg's text for a wrong signature goes on with the bytes it found, hence the
            // search for a part of it. Such a file just belongs to another codec; any other error
            // is passed on to the guard with its own message.
            if (!error.Message().contains(QLatin1String("Not a JPEG file")))
                throw;
        }
        errorText = BadFileFormatText();
        return false;
    });
}

bool FileFormatJpeg::LoadPlane(QIODevice* device, PixelPlane& plane, SmartPtr<CMM::cProfile>& profile,
                               shared_ptr<MetaData>& metadata, QImage* thumbnail, ProgressData* progress) const
{
    if (!CanLoadFile(device))
        return false;
    return GuardedCodecCall(errorText, "FileFormatJpeg::LoadPlane", GuardLog::Critical,
                            [&] { return loadPlane(device, plane, profile, metadata, thumbnail, progress); });
}

bool FileFormatJpeg::loadPlane(QIODevice* device, PixelPlane& plane, SmartPtr<CMM::cProfile>& profile,
                               shared_ptr<MetaData>& metadata, QImage* thumbnail, ProgressData* progress) const
{
    JpegFileStruct reader(device, true);
    jpeg_decompress_struct* cinfo = reader.Decompressor();
    // libjpeg hands over these segments while it reads the header, so the readers must be in place
    // before that. APP0 is left to libjpeg's own reader, which fills the density fields used by
    // fileResolution.
    reader.Call([cinfo] {
        jpeg_set_marker_processor(cinfo, JPEG_APP0 + 1, ExifMarkerParserMethod);
        jpeg_set_marker_processor(cinfo, JPEG_APP0 + 2, ICCMarkerParserMethod);
        jpeg_set_marker_processor(cinfo, JPEG_COM, ComMarkerParserMethod);
        jpeg_set_marker_processor(cinfo, JPEG_APP0 + 13, App13MarkerParserMethod);
    });
    if (reader.ReadHeader(true) != JPEG_HEADER_OK) {
        errorText = BadFileFormatText();
        return false;
    }
    // The helpers below write through the store, so it must exist from here on.
    if (!metadata)
        metadata.reset(new MetaData);
    fileSegments(*reader.Source(), metadata, true);
    fileResolution(*cinfo, metadata);

    // Looked up once and used for both decodes, so that the photo and its thumbnail are turned
    // alike.
    const unsigned orientation = JpegFileStruct::GetOrientation(metadata);
    reader.ReadScaledImage(plane, 1, true, orientation, progress);
    // Must follow the decode, and the thumbnail below reuses the result.
    profile = chooseProfile(reader, metadata);

    if (thumbnail) {
        constexpr unsigned kThumbnailSize = 128;
        bool fromExif = false;
        try {
            fromExif = reader.LoadExifThumbnail(metadata, *thumbnail, kThumbnailSize);
        } catch (const FileFormatError&) {
            // A damaged EXIF thumbnail must not cost the photo: the main
            // image makes the thumbnail instead.
        }
        if (!fromExif) {
            // The full decode has used up the first header pass, so the header is read again
            // before a second, reduced decode can start.
            reader.ReadHeader(true);
            PixelPlane small;
            const unsigned scale = ThumbnailScale(cinfo->image_width, cinfo->image_height, kThumbnailSize);
            reader.ReadScaledImage(small, scale, false, orientation, progress, DecodePurpose::Thumbnail);
            small.setProfile(profile);
            ThumbnailToQImage(*thumbnail, small, kThumbnailSize);
        }
    }
    metadata.rw()->rwGetSection("/TMP/FileHints").rw()->SetValue("FileFormat", QStringLiteral("JPEG"));
    return true;
}

bool FileFormatJpeg::LoadMetaInfo(QIODevice*, shared_ptr<MetaData>&) const
{
    return false;
}

bool FileFormatJpeg::LoadThumbnail(QIODevice* device, QImage& image, unsigned maxSize, ProgressData* progress) const
{
    if (!CanLoadFile(device))
        return false;
    return GuardedCodecCall(errorText, "FileFormatJpeg::LoadThumbnail", GuardLog::Silent,
                            [&] { return loadThumbnail(device, image, maxSize, progress); });
}

bool FileFormatJpeg::loadThumbnail(QIODevice* device, QImage& image, unsigned maxSize, ProgressData* progress) const
{
    JpegFileStruct reader(device, true);
    jpeg_decompress_struct* cinfo = reader.Decompressor();
    // Comments and IPTC are not needed: libjpeg skips them.
    reader.Call([cinfo] {
        jpeg_set_marker_processor(cinfo, JPEG_APP0 + 1, ExifMarkerParserMethod);
        jpeg_set_marker_processor(cinfo, JPEG_APP0 + 2, ICCMarkerParserMethod);
    });
    if (reader.ReadHeader(true) != JPEG_HEADER_OK) {
        errorText = BadFileFormatText();
        return false;
    }
    // This store serves only the EXIF thumbnail, the orientation and the profile; it is dropped on
    // return and the caller never sees it.
    shared_ptr<MetaData> store(new MetaData);
    fileSegments(*reader.Source(), store, false);
    try {
        // The quick way out: when EXIF supplies the thumbnail, the main image is not decoded at
        // all.
        if (reader.LoadExifThumbnail(store, image, maxSize))
            return true;
    } catch (const FileFormatError&) {
        // A damaged EXIF thumbnail: decode the main image instead.
    }
    PixelPlane plane;
    // Only the header has been read so far, so unlike in loadPlane the decode can start without
    // reading it again.
    const unsigned scale = ThumbnailScale(cinfo->image_width, cinfo->image_height, maxSize);
    reader.ReadScaledImage(plane, scale, false, JpegFileStruct::GetOrientation(store), progress,
                           DecodePurpose::Thumbnail);
    plane.setProfile(chooseProfile(reader, store));
    return ThumbnailToQImage(image, plane, maxSize);
}

SmartPtr<FileSaveOptionsBase> FileFormatJpeg::CreateSaveOptions(ColorSpace space, ChannelType type,
                                                                const Tavil::Detail::SizeT<int>&, CapsFlags present,
                                                                LostFlags lost) const
{
    return SmartPtr<FileSaveOptionsBase>(new FileSaveOptionsJpeg(this, space, type, present, lost));
}

} // namespace Tavil::Document::FileFormat

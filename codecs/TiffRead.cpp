// The TIFF reader's choices: the colour space of a directory, the adapter
// its depth and photometric need, the fallback profiles, and the image a
// thumbnail is made from.

#include "codecs/TiffFileStruct.h"
#include "codecs/tiffpixels/TiffAdapters.h"
#include "codecs/tiffpixels/TiffPlainRead.h"

#include "cmm/ProfileRegistry.h"
#include "core/MarkMonotones.h"
#include "metadata/ImageList.h"

#include <QBuffer>

namespace Tavil::Document::FileFormat {

using namespace DataStorage;
using TiffDetail::ThrowUnsupported;

ColorSpace TiffFileStruct::DirectoryColorSpace()
{
    uint16_t photometric = PHOTOMETRIC_MINISWHITE;
    TIFFGetField(m_tiff, TIFFTAG_PHOTOMETRIC, &photometric);
    uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(m_tiff, TIFFTAG_COMPRESSION, &compression);
    switch (photometric) {
    case PHOTOMETRIC_MINISWHITE:
    case PHOTOMETRIC_MINISBLACK:
    case PHOTOMETRIC_MASK:
        return ColorSpace_Gray;
    case PHOTOMETRIC_RGB:
    case PHOTOMETRIC_PALETTE:
        return ColorSpace_RGB;
    case PHOTOMETRIC_SEPARATED:
        return ColorSpace_CMYK;
    case PHOTOMETRIC_YCBCR:
        if (compression != COMPRESSION_JPEG)
            ThrowUnsupported();
        // libtiff converts to RGB while it decodes.
        TIFFSetField(m_tiff, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
        return ColorSpace_RGB;
    case PHOTOMETRIC_CIELAB:
        return ColorSpace_Lab;
    default:
        ThrowUnsupported();
    }
}

void TiffFileStruct::ReadScaledImage(PixelPlane& image, unsigned factor, SmartPtr<CMM::cProfile>& profile,
                                     ProgressData* progress)
{
    const ColorSpace space = DirectoryColorSpace();
    uint16_t photometric = PHOTOMETRIC_MINISWHITE;
    TIFFGetField(m_tiff, TIFFTAG_PHOTOMETRIC, &photometric);
    uint16_t format = SAMPLEFORMAT_UINT, bits = 1;
    TIFFGetFieldDefaulted(m_tiff, TIFFTAG_SAMPLEFORMAT, &format);
    TIFFGetFieldDefaulted(m_tiff, TIFFTAG_BITSPERSAMPLE, &bits);
    const bool white = photometric == PHOTOMETRIC_MINISWHITE;
    const bool palette = photometric == PHOTOMETRIC_PALETTE;
    const bool lab = space == ColorSpace_Lab;
    using U8 = unsigned char;
    using U16 = unsigned short;
    using TiffDetail::ReadPlain;
    auto read = [&](auto* tag, auto type, auto* adapter) {
        using T = std::remove_pointer_t<decltype(tag)>;
        using A = std::remove_pointer_t<decltype(adapter)>;
        ReadPlain<T, A, decltype(type)::value>(*this, space, image, factor, progress);
    };
    constexpr auto t8 = std::integral_constant<ChannelType, Type_8bit>();
    constexpr auto t16 = std::integral_constant<ChannelType, Type_16bit>();
    constexpr auto tf = std::integral_constant<ChannelType, Type_float>();
    U8* b = nullptr;
    U16* w = nullptr;
    float* fl = nullptr;
    switch (bits) {
    case 1:
        palette ? read(b, t8, (Array1palette*)nullptr)
                : white ? read(b, t8, (Array1pixelInv*)nullptr) : read(b, t8, (Array1pixel*)nullptr);
        break;
    case 2:
        palette ? read(b, t8, (Array2palette*)nullptr)
                : white ? read(b, t8, (Array2pixelInv*)nullptr) : read(b, t8, (Array2pixel*)nullptr);
        break;
    case 4:
        palette ? read(b, t8, (Array4palette*)nullptr)
                : white ? read(b, t8, (Array4pixelInv*)nullptr) : read(b, t8, (Array4pixel*)nullptr);
        break;
    case 6:
        palette ? read(b, t8, (Array6palette*)nullptr)
                : white ? read(b, t8, (Array6pixelInv*)nullptr) : read(b, t8, (Array6pixel*)nullptr);
        break;
    case 8:
        lab ? read(b, t8, (Array8Lab*)nullptr)
            : white ? read(b, t8, (InvertedArray8*)nullptr) : read(b, t8, (Array8*)nullptr);
        break;
    case 10:
        palette ? read(w, t16, (Array10palette*)nullptr)
                : white ? read(w, t16, (Array10pixelInv*)nullptr) : read(w, t16, (Array10pixel*)nullptr);
        break;
    case 12:
        palette ? read(w, t16, (Array12palette*)nullptr)
                : white ? read(w, t16, (Array12pixelInv*)nullptr) : read(w, t16, (Array12pixel*)nullptr);
        break;
    case 14:
        palette ? read(w, t16, (Array14palette*)nullptr)
                : white ? read(w, t16, (Array14pixelInv*)nullptr) : read(w, t16, (Array14pixel*)nullptr);
        break;
    case 16:
        lab ? read(w, t16, (Array16Lab*)nullptr)
            : white ? read(w, t16, (InvertedArray16*)nullptr) : read(w, t16, (Array16*)nullptr);
        break;
    case 24:
        white ? read(fl, tf, (Array24Inv*)nullptr) : read(fl, tf, (Array24*)nullptr);
        break;
    case 32:
        format == SAMPLEFORMAT_IEEEFP ? read(fl, tf, (ArrayFloat*)nullptr)
                                      : white ? read(fl, tf, (Array32Inv*)nullptr) : read(fl, tf, (Array32*)nullptr);
        break;
    case 64:
        if (format != SAMPLEFORMAT_IEEEFP)
            ThrowUnsupported();
        read(fl, tf, (ArrayDbl*)nullptr);
        break;
    default:
        ThrowUnsupported();
    }
    markMonotones(image, image.rect());
    if (!LoadICCProfile(profile))
        readFallbackProfile(profile);
}

void TiffFileStruct::readFallbackProfile(SmartPtr<CMM::cProfile>& profile)
{
    uint32_t count = 0;
    void* data = nullptr;
    if (TIFFGetField(m_tiff, TIFFTAG_ICCPROFILE, &count, &data) == 1 && data && count)
        return;   // present but unloadable: the load already reset the argument
    uint16_t photometric = 0;
    TIFFGetField(m_tiff, TIFFTAG_PHOTOMETRIC, &photometric);
    if (photometric == PHOTOMETRIC_SEPARATED)
        profile = ManagerCMM_Profile()->GetDefault(ColorSpace_CMYK);
    else if (photometric == PHOTOMETRIC_CIELAB)
        profile = ManagerCMM_Profile()->GetDefault(ColorSpace_Lab);
}

void TiffFileStruct::ReadImage(PixelPlane& image, SmartPtr<CMM::cProfile>& profile, PixelPlane& preview, unsigned,
                               ProgressData* progress)
{
    // The preview shares the image's tiles; the caller reduces it.
    ReadScaledImage(image, 1, profile, progress);
    preview = image;
}

namespace {

quint32 FirstValue(const PContainerNode& container, const char* name)
{
    return container.GetDataNode(QString::fromLatin1(name)).GetUIntValue(0);
}

bool Has(const PContainerNode& container, const char* name)
{
    return bool(container.GetDataNode(QString::fromLatin1(name)));
}

} // namespace

bool TiffFileStruct::LoadThumbnail(PixelPlane& plane, unsigned maxSize, ProgressData* progress)
{
    PContainerNode root;
    if (!ReadMetaData(root))
        return false;
    const QStringList images = GetListOfImages(root, ImageData_t::kReduced | ImageData_t::kPage);
    if (images.isEmpty())
        return false;

    PContainerNode chosen;
    quint32 directory = 0;
    for (int i = images.size() - 1; i >= 0; --i) {
        const PContainerNode candidate = root.FindContainer(images[i]);
        quint32 width = 0, height = 0;
        if (Has(candidate, "ImageWidth") && Has(candidate, "ImageLength")) {
            width = FirstValue(candidate, "ImageWidth");
            height = FirstValue(candidate, "ImageLength");
        } else if (Has(candidate, "JPEGInterchangeFormat") && Has(candidate, "JPEGInterchangeFormatLength")) {
            bool sized = false;
            try {
                if (Has(candidate, "JPEGInterchangeFormatArray"))
                    sized = JpegImageSize(
                        candidate.GetDataNode(QStringLiteral("JPEGInterchangeFormatArray")).GetByteArrayValue(0),
                        width, height);
                else
                    sized = JpegImageSize(FirstValue(candidate, "JPEGInterchangeFormat"), width, height);
            } catch (const FileFormatError&) {
                sized = false;
            }
            if (!sized)
                continue;
        } else {
            continue;
        }
        chosen = candidate;
        directory = candidate.GetAttribute(QStringLiteral("IFD")).toUInt();
        if (std::max(width, height) >= maxSize)
            break;
    }
    if (!chosen)
        return false;

    if (Has(chosen, "JPEGInterchangeFormat") && Has(chosen, "JPEGInterchangeFormatLength")) {
        if (Has(chosen, "JPEGInterchangeFormatArray")) {
            const QByteArray bytes =
                chosen.GetDataNode(QStringLiteral("JPEGInterchangeFormatArray")).GetByteArrayValue(0);
            JpegFileStruct jpeg(reinterpret_cast<const unsigned char*>(bytes.constData()), quint32(bytes.size()));
            if (jpeg.ReadHeader(true) != JPEG_HEADER_OK)
                return false;
            jpeg.ReadScaledImage(plane, 1, false, 1, progress, DecodePurpose::Thumbnail);
        } else {
            JpegFileStruct jpeg(this, FirstValue(chosen, "JPEGInterchangeFormat"));
            if (jpeg.ReadHeader(true) != JPEG_HEADER_OK)
                return false;
            jpeg.ReadScaledImage(plane, 1, false, 1, progress, DecodePurpose::Thumbnail);
        }
        return true;
    }
    if (!TIFFSetSubDirectory(m_tiff, directory))
        return false;
    m_cachedStrip = -1;
    m_stripCache.clear();
    SmartPtr<CMM::cProfile> profile;
    ReadScaledImage(plane, 1, profile, progress);
    plane.setProfile(profile);
    return true;
}

} // namespace Tavil::Document::FileFormat

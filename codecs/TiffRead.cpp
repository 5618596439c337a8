// The TIFF reader's choices: the colour space of a directory, the adapter
// its depth and photometric need, the fallback profiles, and the image a
// thumbnail is made from.

#include "codecs/FittingProfile.h"
#include "codecs/TiffFileStruct.h"
#include "codecs/tiffpixels/TiffAdapters.h"
#include "codecs/tiffpixels/TiffReadFrame.h"
#include "fileformat/FileFormatError.h"

#include "cmm/ProfileRegistry.h"
#include "core/MarkMonotones.h"
#include "metadata/ImageList.h"

#include <QBuffer>

namespace Tavil::Document::FileFormat {

using namespace DataStorage;
using TiffPixels::ThrowUnsupported;

// Call this before any pixels are read: for JPEG YCbCr it changes the colour mode of the handle,
// and with it the size and layout of the decoded rows.
ColorSpace TiffFileStruct::DirectoryColorSpace()
{
    // TIFFGetField leaves the variable alone when the tag is absent, so such a directory counts as
    // MINISWHITE, both here and in WithAdapter.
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
        // The colour mode set below belongs to the JPEG codec, so YCbCr in any other compression
        // is refused.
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

namespace {

// Carries a type as an empty function argument, which lets a generic lambda take it back out with
// decltype and use it as a template argument.
template <class T>
struct Tag {
    using type = T;
};

/// Calls `read` with the sample type, the channel type and the adapter the
/// directory's depth, photometric and sample format need; "Unsupported color
/// space!" for the combinations no adapter reads. A palette of 1 bit goes to
/// the 1-bit adapter (its index is the bit), one of more than 16 bits is
/// refused by the reader.
template <class Read>
void WithAdapter(TIFF* tif, ColorSpace space, Read&& read)
{
    uint16_t photometric = PHOTOMETRIC_MINISWHITE;
    TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric);
    uint16_t format = SAMPLEFORMAT_UINT, bits = 1;
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &format);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    // MINISWHITE stores white as 0, so it gets adapters of its own.
    const bool white = photometric == PHOTOMETRIC_MINISWHITE;
    const bool palette = photometric == PHOTOMETRIC_PALETTE;
    const bool lab = space == ColorSpace_Lab;
    using U8 = Tag<unsigned char>;
    using U16 = Tag<unsigned short>;
    using F = Tag<float>;
    // The channel type sits in the type of these constants, because the lambdas pass it on as a
    // template argument.
    constexpr auto t8 = std::integral_constant<ChannelType, Type_8bit>();
    constexpr auto t16 = std::integral_constant<ChannelType, Type_16bit>();
    constexpr auto tf = std::integral_constant<ChannelType, Type_float>();
    // The depth sets the plane's type: up to 8 bits go to 8-bit samples, 10 to 16 bits to 16-bit
    // samples, 24 and more to float. A 12-bit palette image, for example, is read as unsigned
    // short through Array12palette.
    switch (bits) {
    case 1:
        white ? read(U8(), t8, Tag<Array1pixelInv>()) : read(U8(), t8, Tag<Array1pixel>());
        break;
    case 2:
        palette ? read(U8(), t8, Tag<Array2palette>())
                : white ? read(U8(), t8, Tag<Array2pixelInv>()) : read(U8(), t8, Tag<Array2pixel>());
        break;
    case 4:
        palette ? read(U8(), t8, Tag<Array4palette>())
                : white ? read(U8(), t8, Tag<Array4pixelInv>()) : read(U8(), t8, Tag<Array4pixel>());
        break;
    case 6:
        palette ? read(U8(), t8, Tag<Array6palette>())
                : white ? read(U8(), t8, Tag<Array6pixelInv>()) : read(U8(), t8, Tag<Array6pixel>());
        break;
    // Palette needs no case of its own here or at 16 bits: an index fills a whole element, and
    // Array8 and Array16 return elements unchanged.
    case 8:
        lab ? read(U8(), t8, Tag<Array8Lab>())
            : white ? read(U8(), t8, Tag<InvertedArray8>()) : read(U8(), t8, Tag<Array8>());
        break;
    case 10:
        palette ? read(U16(), t16, Tag<Array10palette>())
                : white ? read(U16(), t16, Tag<Array10pixelInv>()) : read(U16(), t16, Tag<Array10pixel>());
        break;
    case 12:
        palette ? read(U16(), t16, Tag<Array12palette>())
                : white ? read(U16(), t16, Tag<Array12pixelInv>()) : read(U16(), t16, Tag<Array12pixel>());
        break;
    case 14:
        palette ? read(U16(), t16, Tag<Array14palette>())
                : white ? read(U16(), t16, Tag<Array14pixelInv>()) : read(U16(), t16, Tag<Array14pixel>());
        break;
    case 16:
        lab ? read(U16(), t16, Tag<Array16Lab>())
            : white ? read(U16(), t16, Tag<InvertedArray16>()) : read(U16(), t16, Tag<Array16>());
        break;
    case 24:
        white ? read(F(), tf, Tag<Array24Inv>()) : read(F(), tf, Tag<Array24>());
        break;
    case 32:
        format == SAMPLEFORMAT_IEEEFP ? read(F(), tf, Tag<ArrayFloat>())
                                      : white ? read(F(), tf, Tag<Array32Inv>()) : read(F(), tf, Tag<Array32>());
        break;
    // 64-bit integers have no adapter; the test has to come before the read, as their bits would
    // otherwise be taken for doubles.
    case 64:
        if (format != SAMPLEFORMAT_IEEEFP)
            ThrowUnsupported();
        read(F(), tf, Tag<ArrayDbl>());
        break;
    default:
        ThrowUnsupported();
    }
}

} // namespace

void TiffFileStruct::ReadScaledImage(PixelPlane& image, unsigned factor, SmartPtr<CMM::cProfile>& profile,
                                     ProgressData* progress)
{
    const ColorSpace space = DirectoryColorSpace();
    // The lambda is instantiated for each combination WithAdapter names, so Processing has to
    // exist for all of them; the run-time tags pick one.
    WithAdapter(m_tiff, space, [&](auto t, auto type, auto adapter) {
        Processing<typename decltype(t)::type, typename decltype(adapter)::type, decltype(type)::value>(
            space, image, factor, progress);
    });
    markMonotones(image, image.rect());
    // False covers both a missing profile and one that does not load; readFallbackProfile asks for
    // the tag again to tell them apart.
    if (!LoadICCProfile(profile))
        readFallbackProfile(profile);
}

void TiffFileStruct::readFallbackProfile(SmartPtr<CMM::cProfile>& profile)
{
    uint32_t count = 0;
    void* data = nullptr;
    if (TIFFGetField(m_tiff, TIFFTAG_ICCPROFILE, &count, &data) == 1 && data && count)
        return;   // present but unloadable: the load already reset the argument
    // CMYK and Lab directories get a default; for others the argument keeps what the caller passed
    // in. The initial 0 is MINISWHITE, so an absent tag gets none.
    uint16_t photometric = 0;
    TIFFGetField(m_tiff, TIFFTAG_PHOTOMETRIC, &photometric);
    if (photometric == PHOTOMETRIC_SEPARATED)
        profile = ManagerCMM_Profile()->GetDefault(ColorSpace_CMYK);
    else if (photometric == PHOTOMETRIC_CIELAB)
        profile = ManagerCMM_Profile()->GetDefault(ColorSpace_Lab);
}

void TiffFileStruct::ReadImage(PixelPlane& image, SmartPtr<CMM::cProfile>& profile, PixelPlane& preview,
                               unsigned previewSize, ProgressData* progress)
{
    const ColorSpace space = DirectoryColorSpace();
    WithAdapter(m_tiff, space, [&](auto t, auto type, auto adapter) {
        Processing<typename decltype(t)::type, typename decltype(adapter)::type, decltype(type)::value>(
            space, image, preview, previewSize, progress);
    });
    // Only the full image is marked here; the preview is left as Processing filled it.
    markMonotones(image, image.rect());
    if (!LoadICCProfile(profile))
        readFallbackProfile(profile);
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

// Picks a candidate from tags and JPEG sizes, then decodes only that one; if its decoding fails,
// no other candidate is tried.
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
    // Walks the list from its end and takes the first image big enough; candidates are not
    // compared with each other, so the list's order decides. With maxSize 256 and longer sides
    // 160, 640 and 4000 met in that turn, 160 is held, then 640 replaces it and ends the walk.
    for (int i = images.size() - 1; i >= 0; --i) {
        const PContainerNode candidate = root.FindContainer(images[i]);
        quint32 width = 0, height = 0;
        if (Has(candidate, "ImageWidth") && Has(candidate, "ImageLength")) {
            width = FirstValue(candidate, "ImageWidth");
            height = FirstValue(candidate, "ImageLength");
        } else if (Has(candidate, "JPEGInterchangeFormat") && Has(candidate, "JPEGInterchangeFormatLength")) {
            bool sized = false;
            // A damaged embedded JPEG costs only its own candidate: the format error is caught and
            // the walk goes on.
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
        // Stored before the size test, so when no image reaches maxSize the last one measured is
        // used rather than none.
        chosen = candidate;
        directory = candidate.GetAttribute(QStringLiteral("IFD")).toUInt();
        if (std::max(width, height) >= maxSize)
            break;
    }
    if (!chosen)
        return false;

    // The JPEG tags are tested again without regard to how the size was found: a directory with
    // both kinds of tags is read from its JPEG.
    if (Has(chosen, "JPEGInterchangeFormat") && Has(chosen, "JPEGInterchangeFormatLength")) {
        if (Has(chosen, "JPEGInterchangeFormatArray")) {
            // Declared before the reader that gets a bare pointer into it, so the bytes outlive
            // the reader.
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
    // libtiff takes the directory's byte offset in the file here, not its index.
    if (!TIFFSetSubDirectory(m_tiff, directory))
        return false;
    // Strip numbers start again at 0 in each directory, so a strip kept from the previous one
    // could pass for one of this directory.
    m_cachedStrip = -1;
    m_stripCache.clear();
    SmartPtr<CMM::cProfile> profile;
    ReadScaledImage(plane, 1, profile, progress);
    // The profile is fitted to the colour space the plane has after the read, so this has to
    // follow ReadScaledImage.
    plane.setProfile(FittingProfile(profile, plane.channelSet(Filter_Color).colorSpace(), nullptr));
    return true;
}

} // namespace Tavil::Document::FileFormat

/*
 * Maps colour spaces and channel types to what the TIFF codec stores, and loads planes, thumbnails
 * and masks through TiffFileStruct. LoadPlane and LoadThumbnail first check the four header bytes
 * in CanLoadFile, then work inside GuardedCodecCall. LoadPlane collects pixels, profile and a tree
 * of tags in locals and hands image and profile over at the end. LoadMask instead searches the tag
 * tree for a directory to decode.
 */
#include "codecs/FileFormatTiff.h"

#include "codecs/CodecDevice.h"
#include "codecs/CodecResolution.h"
#include "codecs/FittingProfile.h"
#include "codecs/TiffFileStruct.h"
#include "fileformat/CodecGuard.h"
#include "fileformat/FileSaveOptions.h"
#include "metadata/ImageList.h"
#include "metadata/TagTreeConverters.h"

namespace Tavil::Document::FileFormat {

using namespace DataStorage;

ColorSpace FileFormatTiff::TrueColorSpace(ColorSpace space) const
{
    return space == ColorSpace_CMYK || space == ColorSpace_Lab || space == ColorSpace_Gray ? space : ColorSpace_RGB;
}

ChannelType FileFormatTiff::TrueChannelType(ChannelType type) const
{
    // Relies on the enum's order: Type_float and every value below it are stored as float, and
    // what is left other than 16-bit becomes 8-bit.
    if (type <= Type_float)
        return Type_float;
    return type == Type_16bit ? Type_16bit : Type_8bit;
}

ChannelSet FileFormatTiff::TrueChannelSet(const ChannelSet& set) const
{
    return ChannelSet::standardChannels(TrueColorSpace(set.colorSpace()), true);
}

bool FileFormatTiff::CanLoadFile(QIODevice* device) const
{
    if (!device)
        return false;
    if (!EnsureReadable(device)) {
        errorText = FileFormatText("Can not open file");
        return false;
    }
    // Directories are reached by file offset, so a device that cannot seek is refused.
    if (device->isSequential()) {
        errorText = FileFormatText("File is sequential!");
        return false;
    }
    device->seek(0);
    const QByteArray head = device->peek(4);
    // The number 42 in the byte order named by the two letters. BigTIFF carries 43 and so matches
    // neither pattern.
    static const char little[4] = {'I', 'I', 42, 0};
    static const char big[4] = {'M', 'M', 0, 42};
    if (head.size() == 4 && (std::memcmp(head.constData(), little, 4) == 0 || std::memcmp(head.constData(), big, 4) == 0))
        return true;
    errorText = BadFileFormatText();
    return false;
}

namespace {

/// The "/STD" resolution of a loaded file: the screen setting without
/// tags, 72 per inch for unusable ones.
void AddResolution(PContainerNode& root, TIFF* tif)
{
    // Both axes start from the screen setting and each tag replaces only its own, so a file with
    // XResolution alone keeps the screen value for Y.
    double x = ScreenResolution(), y = x;
    uint16_t unit = RESUNIT_INCH;
    float value = 0;
    TIFFGetField(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
    if (TIFFGetField(tif, TIFFTAG_XRESOLUTION, &value) == 1)
        x = value;
    if (TIFFGetField(tif, TIFFTAG_YRESOLUTION, &value) == 1)
        y = value;
    // RESUNIT_NONE or one unusable axis resets both: 300 by 0 becomes 72 by 72 per inch. Writing
    // !(x > 0) instead of x <= 0 also catches NaN.
    if ((unit != RESUNIT_INCH && unit != RESUNIT_CENTIMETER) || !(x > 0) || !(y > 0)) {
        unit = RESUNIT_INCH;
        x = y = 72;
    }
    PContainerNode std(QStringLiteral("STD"));
    std.AddNode(PDataNode(QStringLiteral("XResolution"), x));
    std.AddNode(PDataNode(QStringLiteral("YResolution"), y));
    std.AddNode(PDataNode(QStringLiteral("ResolutionUnit"), int(unit)));
    root.AddNode(std);
    PContainerNode tmp(QStringLiteral("TMP"));
    PContainerNode hints(QStringLiteral("FileHints"));
    hints.AddNode(PDataNode(QStringLiteral("FileFormat"), QStringLiteral("TIFF")));
    tmp.AddNode(hints);
    root.AddNode(tmp);
}

} // namespace

bool FileFormatTiff::LoadPlane(QIODevice* device, PixelPlane& image, SmartPtr<CMM::cProfile>& profile,
                               shared_ptr<MetaData>& metadata, QImage* thumbnail, ProgressData* progress) const
{
    if (!CanLoadFile(device))
        return false;
    return GuardedCodecCall(errorText, "FileFormatTiff::LoadPlane", GuardLog::Critical, [&] {
        TiffFileStruct file(device);
        // Read into a fresh plane: a refused file leaves the caller's untouched.
        PixelPlane loaded;
        // The caller's profile is the starting value; an unchanged pointer below means there is
        // nothing to fit.
        SmartPtr<CMM::cProfile> loadedProfile = profile;
        PixelPlane preview;
        if (thumbnail)
            file.ReadImage(loaded, loadedProfile, preview, 128, progress);
        else
            file.ReadScaledImage(loaded, 1, loadedProfile, progress);
        if (loadedProfile != profile)
            loadedProfile = FittingProfile(loadedProfile, loaded.channelSet(Filter_Color).colorSpace(),
                                           "FileFormatTiff::LoadPlane");
        if (thumbnail) {
            preview.setProfile(loadedProfile);
            ThumbnailToQImage(*thumbnail, preview, 128);
        }
        PContainerNode root;
        file.ReadMetaData(root);
        AddResolution(root, file.Handle());
        if (metadata)
            NodeContainerToMetaData(metadata, root);
        // Image and profile change hands together, after the last read from the file. The
        // thumbnail and metadata have been written by then.
        image.swap(loaded);
        profile = loadedProfile;
        return true;
    });
}

bool FileFormatTiff::LoadMetaInfo(QIODevice*, shared_ptr<MetaData>&) const
{
    return false;
}

bool FileFormatTiff::LoadThumbnail(QIODevice* device, QImage& image, unsigned maxSize, ProgressData* progress) const
{
    if (!CanLoadFile(device))
        return false;
    return GuardedCodecCall(errorText, "FileFormatTiff::LoadThumbnail", GuardLog::Silent, [&] {
        TiffFileStruct file(device);
        PixelPlane plane;
        if (!file.LoadThumbnail(plane, maxSize, progress))
            return false;
        return ThumbnailToQImage(image, plane, maxSize);
    });
}

// The mask passed in supplies the size to look for and is replaced only on success.
bool FileFormatTiff::LoadMask(QIODevice* device, SharedPtr<DataChannel>& mask) const
{
    if (!mask)
        return false;
    TiffFileStruct file(device);
    PContainerNode root;
    file.ReadMetaData(root);
    // The list comes from the tree ReadMetaData has filled, so that call must come first.
    const QStringList masks = file.GetListOfImages(root, ImageData_t::kMask);
    const Detail::SizeT<int> size = mask->size();
    for (const QString& path : masks) {
        const PContainerNode container = root.FindContainer(path);
        const PDataNode photometric = container.GetDataNode(QStringLiteral("PhotometricInterpretation"));
        const PDataNode width = container.GetDataNode(QStringLiteral("ImageWidth"));
        const PDataNode height = container.GetDataNode(QStringLiteral("ImageLength"));
        const bool sized = width && height;
        // A missing photometric tag counts as 0, which is not PHOTOMETRIC_MASK. The size must
        // match exactly: for an 800 by 600 channel a 400 by 300 mask directory is passed over.
        if ((photometric ? photometric.GetUIntValue(0) : 0) != PHOTOMETRIC_MASK || !sized ||
            int(width.GetUIntValue(0)) != size.width || int(height.GetUIntValue(0)) != size.height)
            continue;
        // Makes the mask's directory current, as ReadScaledImage is given no directory of its own.
        // One that cannot be set is skipped and the search goes on.
        if (!TIFFSetSubDirectory(file.Handle(), container.GetAttribute(QStringLiteral("IFD")).toUInt()))
            continue;
        PixelPlane plane;
        SmartPtr<CMM::cProfile> profile;
        file.ReadScaledImage(plane, 1, profile, nullptr);
        // Takes the decoded channel by swap; the former contents leave with plane.
        mask.rw()->swap(plane.channelWriteOnly(Channel_Gray));
        return true;
    }
    return false;
}

SmartPtr<FileSaveOptionsBase> FileFormatTiff::CreateSaveOptions(ColorSpace space, ChannelType type,
                                                                const Detail::SizeT<int>& size, CapsFlags present,
                                                                LostFlags lost) const
{
    return SmartPtr<FileSaveOptionsBase>(new FileSaveOptionsTiff(this, space, type, size, present, lost));
}

} // namespace Tavil::Document::FileFormat

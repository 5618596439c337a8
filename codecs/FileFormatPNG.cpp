/*
 * Maps colour spaces, channel types and channel sets to what a PNG can hold, and turns PNG data
 * into planes and thumbnails. Both loaders that decode pixels run CanLoadFile first and then open
 * a second PngFileStruct inside GuardedCodecCall, which is given errorText. They read the info,
 * then the profile, then the pixels. The profile is settled last, because the colour space of the
 * decoded plane decides whether it can stay.
 */
#include "codecs/FileFormatPNG.h"

#include "cmm/ProfileRegistry.h"
#include "codecs/CodecDevice.h"
#include "codecs/CodecResolution.h"
#include "codecs/FittingProfile.h"
#include "codecs/PngProfileCheck.h"
#include "codecs/PngFileStruct.h"
#include "fileformat/CodecGuard.h"
#include "fileformat/FileSaveOptions.h"

namespace Tavil::Document::FileFormat {

using namespace DataStorage;

ColorSpace FileFormatPNG::TrueColorSpace(ColorSpace space) const
{
    return space == ColorSpace_Gray ? ColorSpace_Gray : ColorSpace_RGB;
}

// Only 16-bit keeps its depth: a float plane comes down to 8 bits, not to 16.
ChannelType FileFormatPNG::TrueChannelType(ChannelType type) const
{
    return type == Type_16bit ? Type_16bit : Type_8bit;
}

// Makes the same choice as TrueColorSpace, so the two must change together: a Lab set gives the
// standard RGB channels.
ChannelSet FileFormatPNG::TrueChannelSet(const ChannelSet& set) const
{
    return ChannelSet::standardChannels(set.colorSpace() == ColorSpace_Gray ? ColorSpace_Gray : ColorSpace_RGB, true);
}

void FileFormatPNG::CollectFeatures(const PixelPlane& plane, const SmartPtr<CMM::cProfile>& profile,
                                    const shared_ptr<MetaData>& metadata, CapsFlags& caps, LostFlags& lost) const
{
    FileFormatBase::CollectFeatures(plane, profile, metadata, caps, lost);
    // A profile already counted as lost needs no second test, and the null check protects the
    // calls through profile below.
    if (!caps.testFlag(CapProfile) || lost.testFlag(LostProfile) || !profile)
        return;
    // The space the plane will have in the file counts: a CMYK plane is judged as RGB, so its CMYK
    // profile returns at the next test without setting LostProfile here.
    const bool gray = TrueColorSpace(plane.channelSet(Filter_Color).colorSpace()) == ColorSpace_Gray;
    // A profile of another colour space is dropped by the conversion anyway.
    if (profile->GetColorSpace() != (gray ? icSigGrayData : icSigRgbData))
        return;
    if (!PngTakesProfile(*profile, gray ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB))
        lost |= LostProfile;
}

bool FileFormatPNG::CanLoadFile(QIODevice* device) const
{
    if (!EnsureReadable(device))
        return false;
    return GuardedCodecCall(errorText, "FileFormatPNG::CanLoadFile", GuardLog::Silent, [&] {
        PngFileStruct file(device);
        if (file.ReadSignatureAndInfo())
            return true;
        errorText = BadFileFormatText();
        return false;
    });
}

bool FileFormatPNG::LoadPlane(QIODevice* device, PixelPlane& image, SmartPtr<CMM::cProfile>& profile,
                              shared_ptr<MetaData>& metadata, QImage* thumbnail, ProgressData* progress) const
{
    if (!CanLoadFile(device))
        return false;
    return GuardedCodecCall(errorText, "FileFormatPNG::LoadPlane", GuardLog::Critical, [&] {
        PngFileStruct file(device);
        file.ReadInfo();
        // Starts as the caller's profile, so the comparison after decoding shows whether the file
        // brought its own.
        SmartPtr<CMM::cProfile> fileProfile = profile;
        file.ReadProfile(fileProfile);
        PixelPlane preview;
        if (thumbnail)
            file.ReadImage(image, preview, 128, progress);
        else
            file.ReadImage(image, progress);
        // sRGB and cHRM chunks describe RGB even in grey files.
        if (fileProfile != profile)
            profile = FittingProfile(fileProfile, image.channelSet(Filter_Color).colorSpace(),
                                     "FileFormatPNG::LoadPlane");
        // The preview gets its profile only after the fitting above, so it matches the one handed
        // to the caller.
        if (thumbnail) {
            preview.setProfile(profile);
            ThumbnailToQImage(*thumbnail, preview, 128);
        }
        if (metadata) {
            // One inch is 0.0254 m: 11811 pixels per metre give about 300 per inch.
            double x = 0.0254f * float(png_get_x_pixels_per_meter(file.png, file.info));
            double y = 0.0254f * float(png_get_y_pixels_per_meter(file.png, file.info));
            // libpng returns 0 without a pHYs chunk or when its unit is not the metre. One zero
            // axis replaces both values, so a file's value is not mixed with the screen's.
            if (x == 0.0 || y == 0.0)
                x = y = ScreenResolution();
            WriteResolution(metadata, x, y, ResolutionUnitInch);
            metadata.rw()->rwGetSection("/TMP/FileHints").rw()->SetValue("FileFormat", QStringLiteral("PNG"));
        }
        return true;
    });
}

bool FileFormatPNG::LoadMetaInfo(QIODevice*, shared_ptr<MetaData>&) const
{
    return false;
}

bool FileFormatPNG::LoadThumbnail(QIODevice* device, QImage& image, unsigned maxSize, ProgressData* progress) const
{
    if (!CanLoadFile(device))
        return false;
    return GuardedCodecCall(errorText, "FileFormatPNG::LoadThumbnail", GuardLog::Silent, [&] {
        PngFileStruct file(device);
        file.ReadInfo();
        SmartPtr<CMM::cProfile> profile;
        file.ReadProfile(profile);
        // Chosen from the header's size before the pixels are read, as ReadScaledImage needs the
        // factor.
        const unsigned factor = PngFileStruct::ReductionFactor(png_get_image_width(file.png, file.info),
                                                               png_get_image_height(file.png, file.info), maxSize);
        PixelPlane plane;
        file.ReadScaledImage(plane, factor, progress);
        // A profile that cannot describe the pixels gives way to the default.
        const ColorSpace space = plane.channelSet(Filter_Color).colorSpace();
        const icColorSpaceSignature wanted = space == ColorSpace_Gray ? icSigGrayData : icSigRgbData;
        // Covers null too, which FittingProfile would pass through, and writes no critical line
        // here.
        if (!profile || profile->GetColorSpace() != wanted)
            profile = ManagerCMM_Profile()->GetDefault(space);
        plane.setProfile(profile);
        return ThumbnailToQImage(image, plane, maxSize);
    });
}

SmartPtr<FileSaveOptionsBase> FileFormatPNG::CreateSaveOptions(ColorSpace space, ChannelType type,
                                                               const Detail::SizeT<int>&, CapsFlags present,
                                                               LostFlags lost) const
{
    // The size argument is dropped; the PNG options take none.
    return SmartPtr<FileSaveOptionsBase>(new FileSaveOptionsPNG(this, space, type, present, lost));
}

} // namespace Tavil::Document::FileFormat

/*
 * Decodes Windows bitmaps and tells which pixel formats they can hold. LoadPlane and LoadThumbnail
 * first call CanLoadFile, which checks the signature and both headers and sets errorText when it
 * refuses the file. Each loader then builds a BmpFileStruct of its own and reads the file header
 * before the info header, since resolution, profile and pixels are taken from that object
 * afterwards. The decoding runs inside GuardedCodecCall, which is handed errorText, and no reader
 * is kept between calls.
 */
#include "codecs/FileFormatBMP.h"

#include "codecs/BmpFileStruct.h"
#include "codecs/CodecDevice.h"
#include "codecs/CodecResolution.h"
#include "codecs/FittingProfile.h"
#include "fileformat/CodecGuard.h"
#include "fileformat/FileSaveOptions.h"

namespace Tavil::Document::FileFormat {

using namespace DataStorage;

namespace {

// The file counts pixels per metre, so 2835 becomes 28.35 per centimetre, about 72 per inch. The
// fallback is already per inch, hence the different unit.
void WriteBmpResolution(shared_ptr<MetaData>& metadata, const BmpFileStruct& file, double fallback)
{
    const float x = float(file.xPelsPerMeter) / 100.0f;
    const float y = float(file.yPelsPerMeter) / 100.0f;
    // A zero or negative value on one axis discards both, so the two numbers written share one
    // source and one unit.
    if (x > 0.0f && y > 0.0f)
        WriteResolution(metadata, x, y, ResolutionUnitCentimetre);
    else
        WriteResolution(metadata, fallback, fallback, ResolutionUnitInch);
}

} // namespace

ColorSpace FileFormatBMP::TrueColorSpace(ColorSpace space) const
{
    return space == ColorSpace_Gray ? ColorSpace_Gray : ColorSpace_RGB;
}

ChannelType FileFormatBMP::TrueChannelType(ChannelType) const
{
    return Type_8bit;
}

ChannelSet FileFormatBMP::TrueChannelSet(const ChannelSet& set) const
{
    // Gray goes without Alpha; any other colour space becomes RGB with it.
    if (set.colorSpace() == ColorSpace_Gray)
        return ChannelSet::standardChannels(ColorSpace_Gray, false);
    return ChannelSet::standardChannels(ColorSpace_RGB, true);
}

bool FileFormatBMP::CanLoadFile(QIODevice* device) const
{
    if (!EnsureReadable(device))
        return false;
    return GuardedCodecCall(errorText, "FileFormatBMP::CanLoadFile", GuardLog::Silent, [&] {
        BmpFileStruct file(device);
        // The signature first: a short file of another format is not a read
        // error of ours, and the registry must go on to the next codec.
        quint8 signature[2] = {};
        if (file.ReadBuffer(signature, 2) != 2 || signature[0] != 'B' || signature[1] != 'M') {
            errorText = BadFileFormatText();
            return false;
        }
        file.GetFileHeader();
        file.GetInfoHeader();
        if (!file.IsSupported()) {
            errorText = BadFileFormatText();
            return false;
        }
        return true;
    });
}

bool FileFormatBMP::LoadPlane(QIODevice* device, PixelPlane& image, SmartPtr<CMM::cProfile>& profile,
                              shared_ptr<MetaData>& metadata, QImage* thumbnail, ProgressData* progress) const
{
    if (!CanLoadFile(device))
        return false;
    return GuardedCodecCall(errorText, "FileFormatBMP::LoadPlane", GuardLog::Critical, [&] {
        BmpFileStruct file(device);
        file.GetFileHeader();
        file.GetInfoHeader();
        // A caller that passes no store gets none back, unlike in LoadMetaInfo.
        if (metadata) {
            WriteBmpResolution(metadata, file, ScreenResolution());
            metadata.rw()->rwGetSection("/TMP/FileHints").rw()->SetValue("FileFormat", QStringLiteral("BMP"));
        }
        // Starting from the caller's profile lets the comparison below tell whether the file
        // supplied another; if not, the caller's stays. The comparison waits for the pixels
        // because FittingProfile needs the colour space of the decoded image.
        SmartPtr<CMM::cProfile> fileProfile = profile;
        file.LoadICCProfile(fileProfile);
        PixelPlane preview;
        // With a thumbnail wanted, a single ReadImage call fills both the full image and the
        // preview.
        if (thumbnail)
            file.ReadImage(image, preview, 128, progress);
        else
            file.ReadScaledImage(image, 1, progress);
        if (fileProfile != profile)
            profile = FittingProfile(fileProfile, image.channelSet(Filter_Color).colorSpace(),
                                     "FileFormatBMP::LoadPlane");
        if (thumbnail) {
            preview.setProfile(profile);
            ThumbnailToQImage(*thumbnail, preview, 128);
        }
        return true;
    });
}

bool FileFormatBMP::LoadThumbnail(QIODevice* device, QImage& image, unsigned maxSize, ProgressData* progress) const
{
    if (!CanLoadFile(device))
        return false;
    return GuardedCodecCall(errorText, "FileFormatBMP::LoadThumbnail", GuardLog::Silent, [&] {
        BmpFileStruct file(device);
        file.GetFileHeader();
        file.GetInfoHeader();
        // A negative height is valid and marks rows stored from top to bottom. It is widened
        // before negation because -2147483648 has no positive 32-bit counterpart.
        const quint32 h = quint32(file.height < 0 ? -qint64(file.height) : qint64(file.height));
        const unsigned factor = BmpFileStruct::ReductionFactor(quint32(std::max(0, file.width)), h, maxSize);
        PixelPlane plane;
        file.ReadScaledImage(plane, factor, progress);
        SmartPtr<CMM::cProfile> profile;
        file.LoadICCProfile(profile);
        // There is no caller's profile to keep here, so the fitting runs even when the file
        // supplied none.
        plane.setProfile(FittingProfile(profile, plane.channelSet(Filter_Color).colorSpace(), nullptr));
        return ThumbnailToQImage(image, plane, maxSize);
    });
}

bool FileFormatBMP::LoadMetaInfo(QIODevice* device, shared_ptr<MetaData>& metadata) const
{
    return GuardedCodecCall(errorText, "FileFormatBMP::LoadMetaInfo", GuardLog::Critical, [&] {
        // The store is created before the headers are read, so the caller has one even if reading
        // then fails.
        if (!metadata)
            metadata = shared_ptr<MetaData>(new MetaData);
        BmpFileStruct file(device);
        file.GetFileHeader();
        file.GetInfoHeader();
        WriteBmpResolution(metadata, file, 72);
        return true;
    });
}

SmartPtr<FileSaveOptionsBase> FileFormatBMP::CreateSaveOptions(ColorSpace space, ChannelType type,
                                                               const Detail::SizeT<int>&, CapsFlags present,
                                                               LostFlags lost) const
{
    return SmartPtr<FileSaveOptionsBase>(new FileSaveOptionsBMP(this, space, type, present, lost));
}

} // namespace Tavil::Document::FileFormat

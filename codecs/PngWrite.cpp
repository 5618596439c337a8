// The PNG writer. Depth and colour type come from the plane and the
// request's alpha decision, never from the record alone, so the row buffers
// always match what getData writes.

#include "cmm/ProfileRegistry.h"
#include "codecs/CodecResolution.h"
#include "codecs/FileFormatPNG.h"
#include "codecs/PngProfileCheck.h"
#include "codecs/PngRows.h"
#include "fileformat/CodecGuard.h"
#include "fileformat/FileSaveOptions.h"
#include "fileformat/TavilSoftware.h"

#include <QBuffer>
#include <QDateTime>

namespace Tavil::Document::FileFormat {

using namespace DataStorage;

// Writes the plane in three stages: the header and the chunks before the image data, the rows
// through SaveProcessing, then the end of the file. A null request returns false and leaves
// errorText alone; an unsupported colour space sets it.
bool FileFormatPNG::Save(const SmartPtr<FileSaveOptionsBase>& request, ProgressData* progress) const
{
    if (!request)
        return false;
    const PixelPlane& plane = request->plane;
    const ColorSpace space = plane.channelSet(Filter_Color).colorSpace();
    if (space != ColorSpace_Gray && space != ColorSpace_RGB) {
        qCritical("FileFormatPNG::Save() : Unsupported color space\n");
        errorText = FileFormatText("Unsupported color space!");
        return false;
    }
    return GuardedCodecCall(errorText, "FileFormatPNG::Save", GuardLog::Critical, [&] {
        if (!request->device)
            throw FileFormatError(FileFormatText("Write error!"));
        // Null when the request carries another kind of options; the file is then plain, at level
        // 6 and without a resolution.
        const auto* options = dynamic_cast<const FileSaveOptionsPNG*>(request.get());
        const bool alpha = request->ActualUsedAlpha();
        // Any channel type other than 16-bit is written at depth 8.
        const int depth = plane.colorChannelType() == Type_16bit ? 16 : 8;
        const int colorType = space == ColorSpace_Gray ? (alpha ? PNG_COLOR_TYPE_GRAY_ALPHA : PNG_COLOR_TYPE_GRAY)
                                                       : (alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB);
        const bool interlaced = options && options->interlaced;
        // zlib levels run from 0 (stored) to 9 (smallest).
        const int level = options ? std::clamp(options->compression, 0, 9) : 6;

        // Everything with a destructor is built before the guarded calls.
        const QDateTime now = QDateTime::currentDateTime();
        // Filled from a single reading of the clock, so date and time cannot fall on different
        // sides of midnight.
        png_time stamp{};
        stamp.year = png_uint_16(now.date().year());
        stamp.month = png_byte(now.date().month());
        stamp.day = png_byte(now.date().day());
        stamp.hour = png_byte(now.time().hour());
        stamp.minute = png_byte(now.time().minute());
        stamp.second = png_byte(now.time().second());
        const bool withResolution = options && options->resolution;
        const PixelsPerMetre resolution = ResolutionForWriting(request->metadata);
        QByteArray profileBytes, profileName;
        bool standardRgb = false;
        int standardIntent = 0;
        const SmartPtr<CMM::cProfile>& profile = plane.profile();
        // libpng refuses a profile of another colour space than the pixels.
        const icColorSpaceSignature pixels = space == ColorSpace_Gray ? icSigGrayData : icSigRgbData;
        // When this fails, profileBytes stays empty and standardRgb false, so the file gets
        // neither an iCCP nor an sRGB chunk.
        if (request->ActualUsedProfile() && profile && profile->GetColorSpace() == pixels) {
            profileBytes = PngProfileBytes(*profile);
            profileName = PngProfileKeyword(*profile);
            // A profile libpng refuses would fail the whole save: the file
            // goes without it, the default sRGB as an sRGB chunk.
            if (!PngTakesProfile(profileBytes, profileName, colorType)) {
                qCritical("FileFormatPNG::Save() : libpng refuses the profile; it is not embedded\n");
                profileBytes.clear();
                // Compared by pointer: only the registry's shared default counts, not a copy of it
                // such as DefaultRGBWithIntent makes for another intent.
                standardRgb = profile.get() == ManagerCMM_Profile()->GetDefault(ColorSpace_RGB).get();
                standardIntent = std::clamp(int(profile->GetRenderingIntent()), 0, 3);
            }
        }
        QByteArray software = TavilSoftware().toLatin1();
        // An array rather than a literal, because png_text takes a non-const key.
        char softwareKey[] = "Software";
        png_text text{};
        text.compression = PNG_TEXT_COMPRESSION_NONE;
        text.key = softwareKey;
        // Points into `software`, which must stay alive and unchanged until png_set_text has run.
        text.text = software.data();
        text.text_length = size_t(software.size());

        PngFileStruct file(request->device, true);
        png_structp png = file.png;
        png_infop info = file.info;
        file.Guarded([&] {
            // The header first: libpng checks the profile against its colour type.
            png_set_IHDR(png, info, png_uint_32(plane.size().width), png_uint_32(plane.size().height), depth,
                         colorType, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                         PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
            png_set_tIME(png, info, &stamp);
            if (withResolution)
                png_set_pHYs(png, info, resolution.x, resolution.y, PNG_RESOLUTION_METER);
            // At most one of the two is written. A refused default profile has had its bytes
            // cleared above, which is what leads to the sRGB branch.
            if (!profileBytes.isEmpty())
                png_set_iCCP(png, info, profileName.constData(), PNG_COMPRESSION_TYPE_BASE,
                             reinterpret_cast<png_const_bytep>(profileBytes.constData()),
                             png_uint_32(profileBytes.size()));
            else if (standardRgb)
                png_set_sRGB(png, info, standardIntent);
            png_set_text(png, info, &text, 1);
            png_set_compression_level(png, level);
            // Writes the chunks set so far, so whatever belongs ahead of the image data must be
            // set before this call.
            png_write_info(png, info);
            // PNG stores 16-bit samples high byte first, while a little-endian machine holds 1000
            // (0x03E8) as E8 03. The swap applies to the rows written from here on.
            if (depth == 16)
                png_set_swap(png);
        });
        // The sample type has to match `depth`: SaveProcessing chooses the pixel format by its
        // size, and the row buffers are sized from that format. It also throws if the samples per
        // pixel differ from the header's channels.
        if (depth == 16)
            file.SaveProcessing<unsigned short, Array16>(request, plane, progress);
        else
            file.SaveProcessing<unsigned char, Array8>(request, plane, progress);
        // Kept apart from the header's guarded call, because the rows have to be written in
        // between; this finishes the image data and adds the end chunk.
        file.Guarded([&] { png_write_end(png, info); });
        return true;
    });
}

} // namespace Tavil::Document::FileFormat

// The save side of the JPEG codec: density, Adobe marker, EXIF, IPTC and
// ICC segments, then the rows one at a time.

#include "codecs/FileFormatJpeg.h"

#include "codecs/CodecResolution.h"
#include "codecs/JpegFileStruct.h"
#include "codecs/ProgressIsolation.h"

#include "core/InterleavedAccess.h"
#include "fileformat/CodecGuard.h"
#include "fileformat/FileFormatError.h"
#include "fileformat/FileFormatTexts.h"
#include "fileformat/FileSaveOptions.h"
#include "fileformat/ProgressHelper.h"

#include <QBuffer>

#include <cmath>

namespace Tavil::Document::FileFormat {

using namespace DataStorage;

namespace {

/// The low 16 bits of the value truncated towards zero; values no integer
/// holds give 0.
UINT16 density(float value)
{
    // NaN and infinity must be caught before the cast, which C++ leaves undefined for them. Of the
    // rest, 72.9 gives 72 and 70000 wraps to 70000 - 65536 = 4464.
    if (!std::isfinite(value) || std::fabs(value) >= 2147483648.0f)
        return 0;
    return UINT16(static_cast<qint64>(value) & 0xFFFF);
}

/// The request's "/STD" resolution (copied into "/IFD0" for the EXIF
/// block), or the screen resolution setting.
void setDensity(jpeg_compress_struct& cinfo, shared_ptr<MetaData>& metadata)
{
    float x = float(ScreenResolution());
    float y = x;
    cinfo.density_unit = 1;
    // Two things may be missing: without metadata the pointer is null, and without the section the
    // handle it points to is empty. Both are tested before use.
    const MetaDataSection::Handle* stdSection = metadata ? &metadata->GetSection("/STD") : nullptr;
    if (stdSection && *stdSection && (*stdSection)->IsExistValue("XResolution") &&
        (*stdSection)->IsExistValue("YResolution") && (*stdSection)->IsExistValue("ResolutionUnit")) {
        x = (*stdSection)->GetValue("XResolution").toFloat();
        y = (*stdSection)->GetValue("YResolution").toFloat();
        const unsigned unit = (*stdSection)->GetValue("ResolutionUnit").toUInt();
        // The copy has to be made before WriteExif runs, so that the EXIF block and the JFIF
        // density state the same resolution.
        MetaDataSection* ifd0 = metadata.rw()->rwGetSection("/IFD0").rw();
        ifd0->SetValue("XResolution", double(x));
        ifd0->SetValue("YResolution", double(y));
        ifd0->SetValue("ResolutionUnit", unit);
        // The reverse of the mapping used on loading: EXIF 2 (inch) becomes JFIF 1, and 3
        // (centimetre) becomes 2.
        cinfo.density_unit = unit == 2 ? 1 : 2;
    }
    cinfo.X_density = density(x);
    cinfo.Y_density = density(y);
}

} // namespace

bool FileFormatJpeg::Save(const SmartPtr<FileSaveOptionsBase>& request, ProgressData* progress) const
{
    return GuardedCodecCall(errorText, "FileFormatJpeg::Save", GuardLog::Critical,
                            [&] { return save(request, progress); });
}

bool FileFormatJpeg::save(const SmartPtr<FileSaveOptionsBase>& request, ProgressData* progress) const
{
    // The cast gives null for an empty request as well as for another codec's options.
    auto* options = dynamic_cast<FileSaveOptionsJpeg*>(request.get());
    if (!options)
        throw FileFormatError(FileFormatText("Unknown exception"));
    const PixelPlane& plane = request->plane;

    J_COLOR_SPACE space = JCS_UNKNOWN;
    ColorSpace planeSpace = ColorSpace_None;
    int components = 0;
    switch (options->colorModel) {
    case JCS_GRAYSCALE: space = JCS_GRAYSCALE; planeSpace = ColorSpace_Gray; components = 1; break;
    case JCS_RGB: space = JCS_RGB; planeSpace = ColorSpace_RGB; components = 3; break;
    case JCS_CMYK: space = JCS_CMYK; planeSpace = ColorSpace_CMYK; components = 4; break;
    default:
        qCritical("FileFormatJpeg::Save() : Unsupported color space\n");
        errorText = FileFormatText("Unsupported color space!");
        return false;
    }

    // Created only after the colour model is accepted, so an unsupported one returns before a
    // writer is attached to the device.
    JpegFileStruct writer(request->device);
    jpeg_compress_struct* cinfo = writer.Compressor();
    const int width = plane.size().width;
    const int height = plane.size().height;
    // A negative side becomes 0, and libjpeg refuses an empty image when compression starts.
    cinfo->image_width = JDIMENSION(std::max(width, 0));
    cinfo->image_height = JDIMENSION(std::max(height, 0));
    cinfo->in_color_space = space;
    cinfo->input_components = components;
    // The defaults depend on the input colour space, so that is set above. They also reset the
    // Adobe flag, density, Huffman optimisation and quality, so those must be set afterwards.
    writer.Call([cinfo] { jpeg_set_defaults(cinfo); });
    cinfo->write_Adobe_marker = TRUE;
    setDensity(*cinfo, request->metadata);
    cinfo->optimize_coding = TRUE;
    const int quality = int(std::min<std::uint32_t>(options->quality, 100));
    writer.Call([cinfo, quality] {
        // The last argument keeps quantisation values within 255, as baseline JPEG requires.
        // Quality must be settled before compression starts.
        jpeg_set_quality(cinfo, quality, TRUE);
        jpeg_start_compress(cinfo, TRUE);
    });

    // libjpeg accepts extra segments only between the start of compression and the first row, so
    // EXIF, IPTC and the profile are written here.
    if (request->ActualUsedExif()) {
        writer.WriteExif(request->metadata);
        writer.WriteIPTC(request->metadata);
    }
    if (request->ActualUsedProfile() && plane.profile()) {
        // The profile is first saved to memory because WriteProfile takes the bytes together with
        // their total size.
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        plane.profile()->Save(buffer);
        writer.WriteProfile(reinterpret_cast<const unsigned char*>(buffer.data().constData()),
                            quint32(buffer.data().size()));
    }

    ProgressIsolation stage(progress, height);
    ProgressHelper steps(progress);
    const PixelFormat format(ChannelSet::standardChannels(planeSpace, false), Type_8bit);
    // Rows are fetched from the tiles a band of 64 at a time: one pass over
    // each tile row instead of one per image row.
    constexpr int kBandRows = 64;
    const size_t rowBytes = size_t(width) * size_t(components);
    // Sized for the tallest band: an RGB image of 1000 x 100 has rows of 3000 bytes and a buffer
    // of 64 x 3000 = 192000, filled with 64 rows and then 36.
    std::vector<JSAMPLE> band(rowBytes * size_t(std::min(height, kBandRows)));
    for (int top = 0; top < height; top += kBandRows) {
        const int rows = std::min(kBandRows, height - top);
        getData(plane, Tavil::Detail::RectT<int>(0, top, width, top + rows), band.data(), unsigned(rowBytes), format);
        // In a short last band this also flips rows left from the band before, which does no harm
        // as only the first rows are written.
        if (space == JCS_CMYK) {
            // The Adobe segment is always written, and with it CMYK is stored inverted.
            for (JSAMPLE& sample : band)
                sample = JSAMPLE(255 - sample);
        }
        for (int r = 0; r < rows; ++r) {
            // libjpeg takes an array of row pointers, here an array of one. With rows of 3000
            // bytes, r = 2 starts at byte 6000.
            JSAMPROW row = band.data() + size_t(r) * rowBytes;
            writer.Call([cinfo, &row] { jpeg_write_scanlines(cinfo, &row, 1); });
            steps.NextStep();
        }
    }
    // With optimised Huffman tables the compressed image data is written only now, once all rows
    // are known, so a device error may first show here.
    writer.Call([cinfo] { jpeg_finish_compress(cinfo); });
    return true;
}

} // namespace Tavil::Document::FileFormat

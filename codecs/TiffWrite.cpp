// The TIFF writer: tags from the request and the metadata, then the pixels
// as one strip, several strips or tiles, chunky or planar.
//
// libtiff refuses some combinations the save panel offers; they are
// corrected before anything is written: tile sides become multiples of 16
// (at least 16), rows per strip at least 1 and, with JPEG, a multiple of 16;
// RGB with alpha and JPEG is written as RGB, since YCbCr cannot carry alpha.

#include "codecs/CodecResolution.h"
#include "codecs/FileFormatTiff.h"
#include "codecs/ProgressIsolation.h"
#include "codecs/TiffFileStruct.h"
#include "codecs/tiffpixels/TiffAdapters.h"
#include "core/DataChannel.h"
#include "core/InterleavedAccess.h"
#include "fileformat/CodecGuard.h"
#include "fileformat/FileSaveOptions.h"
#include "fileformat/ProgressHelper.h"
#include "fileformat/TavilSoftware.h"

#include <QBuffer>

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace Tavil::Document::FileFormat {

using namespace DataStorage;

namespace {

// Returns UTF-8 whatever the name suggests, so the text tags, the Software tag and the strings
// handed to IptcRecords are all UTF-8.
QByteArray Local8Bit(const QString& text)
{
    return text.toUtf8();
}

/// The nearest multiple of 16 at or below `side`, at least 16.
uint32_t TileSide(uint32_t side)
{
    // Integer division rounds down: 100 gives 6 * 16 = 96. Anything below 16 divides to 0, and
    // max() raises it to 16.
    return std::max<uint32_t>(16, side / 16 * 16);
}

// The channel type is picked by size alone, so a 4-byte T is taken to be float. Save instantiates
// SaveProcessing only with unsigned char, unsigned short and float, which keeps this true.
template <class T>
constexpr ChannelType TypeOf()
{
    return sizeof(T) == 1 ? Type_8bit : sizeof(T) == 2 ? Type_16bit : Type_float;
}

struct Layout {
    int division = 0;   // 0 whole, 1 strips, 2 tiles
    uint16_t planar = PLANARCONFIG_CONTIG;
    uint32_t tileWidth = 64;
    uint32_t tileHeight = 64;
};

} // namespace

// Builds the IPTC records and pads them with zero bytes to a multiple of 4, so 13 bytes become 16.
// Missing metadata or a missing section gives an empty block. An empty block gets no padding, and
// WriteIPTC then leaves the tag out.
QByteArray TiffFileStruct::IptcBlock(const shared_ptr<MetaData>& metadata)
{
    if (!metadata)
        return {};
    const MetaDataSection::Handle& iptc = metadata->GetSection("/IPTC");
    if (!iptc)
        return {};
    QByteArray block = IptcRecords(*iptc, Local8Bit);
    while (block.size() % 4 != 0)
        block.append('\0');
    return block;
}

void TiffFileStruct::WriteExif(const shared_ptr<MetaData>& metadata)
{
    if (metadata)
        TIFFSetField(m_tiff, TIFFTAG_DOCUMENTNAME, "DocumentName");
}

void TiffFileStruct::WriteIPTC(const shared_ptr<MetaData>& metadata)
{
    const QByteArray block = IptcBlock(metadata);
    // libtiff takes this tag's length in bytes.
    if (!block.isEmpty())
        TIFFSetField(m_tiff, TIFFTAG_RICHTIFFIPTC, uint32_t(block.size()), block.constData());
}

// Writes the size tags and then all pixels. T must match the BITSPERSAMPLE that Save has set, and
// Adapter turns image samples into file samples through its Save. Compression, planar
// configuration, rows per strip and the other tags must already be set, because libtiff fixes the
// layout at the first pixel write.
template <class T, class Adapter>
void TiffFileStruct::SaveProcessing(const SmartPtr<FileSaveOptionsBase>& request, ColorSpace space,
                                    const PixelPlane& plane, ProgressData* progress)
{
    using Rect = Detail::RectT<int>;
    // Null when the request is not a TIFF one; the image is then written undivided.
    const auto* options = dynamic_cast<const FileSaveOptionsTiff*>(request.get());
    const bool alpha = request->ActualUsedAlpha();
    const ColorSpace planeSpace = plane.channelSet(Filter_Color).colorSpace();
    // Samples per pixel: the colour channels plus one for alpha, so RGB with alpha gives 4. Every
    // offset below is counted in these samples, so the number must agree with the channel set in
    // `format`.
    const unsigned s = unsigned(ChannelSet::standardChannels(planeSpace, false).count()) + (alpha ? 1 : 0);
    if (alpha)
        SetAlpha();
    const uint32_t width = uint32_t(plane.size().width);
    const uint32_t height = uint32_t(plane.size().height);
    TIFFSetField(m_tiff, TIFFTAG_SAMPLESPERPIXEL, uint16_t(s));
    TIFFSetField(m_tiff, TIFFTAG_SUBFILETYPE, uint32_t(0));
    TIFFSetField(m_tiff, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(m_tiff, TIFFTAG_IMAGELENGTH, height);
    (void)space;

    const PixelFormat format(ChannelSet::standardChannels(planeSpace, alpha), TypeOf<T>());
    const int division = options ? options->division : 0;
    uint16_t planarConfig = PLANARCONFIG_CONTIG;
    // Read back from the handle rather than from the options, since Save forces chunky for JPEG
    // whatever was requested.
    TIFFGetFieldDefaulted(m_tiff, TIFFTAG_PLANARCONFIG, &planarConfig);
    // With a single sample both configurations store the same bytes, so the simpler chunky path
    // serves.
    const bool planar = planarConfig == PLANARCONFIG_SEPARATE && s > 1;
    const unsigned planes = planar ? s : 1;
    ProgressHelper steps(progress);

    // Adapters whose Save is the identity: rows are copied whole.
    constexpr bool identity =
        std::is_same_v<Adapter, Array8> || std::is_same_v<Adapter, Array16> || std::is_same_v<Adapter, ArrayFloat>;
    // Whole images and strips share this path. Where a strip ends is decided by ROWSPERSTRIP,
    // which Save has set or left at its default; the rows are simply written in order.
    if (division != 2) {
        // Rows are fetched one tile height at a time: a getData per row
        // would lock every tile of the row once per row.
        const uint32_t bandRows = uint32_t(DataChannel::kTileSide);
        const std::size_t rowSamples = std::size_t(width) * s;
        // The size is given in bytes, while the indices passed to Save below count samples.
        Adapter band(unsigned(rowSamples * bandRows * sizeof(T)));
        std::vector<T> out(planar ? width + 1 : rowSamples + 1);
        // One step per written row: 4 planes of 1000 rows make 4000 steps.
        ProgressIsolation isolation(progress, int(planes * height));
        // Planes form the outer loop so that each one is written from top to bottom before the
        // next begins; compressed strips have to be filled in row order. The price is that every
        // band is fetched again for each plane, with all its samples.
        for (unsigned p = 0; p < planes; ++p) {
            for (uint32_t y0 = 0; y0 < height; y0 += bandRows) {
                // The last band may be shorter: with 128 rows per band and a height of 300, the
                // bands hold 128, 128 and 44 rows.
                const uint32_t rows = std::min(bandRows, height - y0);
                getData(plane, Rect(0, int(y0), int(width), int(y0 + rows)), band.data(),
                        unsigned(rowSamples * sizeof(T)), format);
                for (uint32_t r = 0; r < rows; ++r) {
                    // Index of the row's first sample within the whole band, not within the row.
                    const unsigned first = unsigned(r * rowSamples);
                    if (planar) {
                        // Picks sample p out of each interleaved pixel. The qualified call to Save
                        // bypasses virtual dispatch in this per-sample loop.
                        for (uint32_t x = 0; x < width; ++x)
                            out[x] = T(band.Adapter::Save(first + x * s + p, p));
                        WriteScanline(out.data(), y0 + r, uint16_t(p));
                    } else if constexpr (identity) {
                        WriteScanline(band.data() + first, y0 + r);
                    } else {
                        // k is the sample's place within its pixel, running 0 to s - 1 and
                        // starting again. The adapters depend on it: inverted gray changes sample
                        // 0 only, so with alpha an 8-bit pair (10, 200) is stored as (245, 200),
                        // and Lab shifts only samples 1 and 2, so an a* of 128 is stored as 0.
                        for (unsigned i = 0, k = 0; i < rowSamples; ++i, k = k + 1 == s ? 0 : k + 1)
                            out[i] = T(band.Adapter::Save(first + i, k));
                        WriteScanline(out.data(), y0 + r);
                    }
                    steps.NextStep();
                }
            }
        }
        return;
    }

    const uint32_t tw = options ? TileSide(options->tileWidth) : 64;
    const uint32_t th = options ? TileSide(options->tileHeight) : 64;
    TIFFSetField(m_tiff, TIFFTAG_TILEWIDTH, tw);
    TIFFSetField(m_tiff, TIFFTAG_TILELENGTH, th);
    const std::size_t tileSamples = std::size_t(tw) * th * s;
    Adapter tile(unsigned(tileSamples * sizeof(T)));
    std::vector<T> out(planar ? std::size_t(tw) * th : tileSamples);
    // Both divisions round up: 100 x 70 pixels in 64 x 64 tiles make 2 * 2 = 4 tiles. A tile
    // counts as one step even when it is written as several planes.
    const int tiles = int(((height + th - 1) / th) * ((width + tw - 1) / tw));
    ProgressIsolation isolation(progress, tiles);
    for (uint32_t ty = 0; ty < height; ty += th) {
        for (uint32_t tx = 0; tx < width; tx += tw) {
            // Only the part inside the image is filled; readers ignore the rest.
            getData(plane, Rect(int(tx), int(ty), int(tx + tw), int(ty + th)), tile.data(),
                    unsigned(std::size_t(tw) * s * sizeof(T)), format);
            // Edge tiles repeat the last column and row beyond the image, so
            // that JPEG blocks there do not bleed dark into the image.
            const uint32_t inW = std::min(tw, width - tx), inH = std::min(th, height - ty);
            T* t = tile.data();
            // Pads on the right first. With width 100 and tiles of 64, the second tile has inW =
            // 36, so column 35 is copied into columns 36 to 63. The padding is done on image
            // values, before the adapter converts them, so it is encoded like real pixels.
            for (uint32_t r = 0; r < inH && inW < tw; ++r)
                for (uint32_t c = inW; c < tw; ++c)
                    std::copy_n(t + (std::size_t(r) * tw + inW - 1) * s, s, t + (std::size_t(r) * tw + c) * s);
            // Must follow the padding on the right: it copies the last image row at full tile
            // width, which also fills the bottom right corner.
            for (uint32_t r = inH; r < th; ++r)
                std::copy_n(t + std::size_t(inH - 1) * tw * s, std::size_t(tw) * s, t + std::size_t(r) * tw * s);
            // The tile is fetched once and all its planes are written from it, unlike the strip
            // path. Here `out` is refilled for each plane.
            for (unsigned p = 0; p < planes; ++p) {
                if (planar) {
                    for (std::size_t k = 0; k < std::size_t(tw) * th; ++k)
                        out[k] = T(tile.Adapter::Save(unsigned(k * s + p), p));
                } else if constexpr (!identity) {
                    for (unsigned k = 0, c = 0; k < tileSamples; ++k, c = c + 1 == s ? 0 : c + 1)
                        out[k] = T(tile.Adapter::Save(k, c));
                }
                // Chunky identity data goes out straight from the tile buffer; every other case
                // was converted into `out` above.
                T* data = !planar && identity ? tile.data() : out.data();
                // Position is given in pixels, not in tile numbers. A failure leaves by exception
                // through the guarded call in Save, so file.Close() there is not reached.
                if (TIFFWriteTile(m_tiff, data, tx, ty, 0, uint16_t(p)) == -1)
                    throw 0;
            }
            steps.NextStep();
        }
    }
}

// Checks the request, sets the tags, lets SaveProcessing write the pixels and closes the file. The
// tag order matters in places, and all tags set here must precede SaveProcessing.
bool FileFormatTiff::Save(const SmartPtr<FileSaveOptionsBase>& request, ProgressData* progress) const
{
    if (!request)
        return false;
    const PixelPlane& plane = request->plane;
    const ColorSpace space = plane.channelSet(Filter_Color).colorSpace();
    if (space != ColorSpace_Gray && space != ColorSpace_RGB && space != ColorSpace_CMYK && space != ColorSpace_Lab) {
        qCritical("FileFormatTiff::Save() : Unsupported color space\n");
        errorText = FileFormatText("Unsupported color space!");
        return false;
    }
    return GuardedCodecCall(errorText, "FileFormatTiff::Save", GuardLog::Critical, [&] {
        const auto* options = dynamic_cast<const FileSaveOptionsTiff*>(request.get());
        const shared_ptr<MetaData>& metadata = request->metadata;
        const uint16_t compression = options ? options->compression : COMPRESSION_NONE;
        const bool jpeg = compression == COMPRESSION_JPEG;
        const bool alpha = request->ActualUsedAlpha();
        const bool invert = options && options->invertGray && space == ColorSpace_Gray;
        const int type = plane.colorChannelType();
        // Any type other than 8 or 16 bits is written as 32-bit float, matching the ArrayFloat
        // branch below.
        const uint16_t bits = type == Type_16bit ? 16 : type == Type_8bit ? 8 : 32;

        TiffFileStruct file(request->device, options ? options->byteOrder : BaseReadWrite::kLittleEndian);
        TIFF* tif = file.Handle();

        uint16_t photometric = PHOTOMETRIC_RGB;
        bool ycbcr = false;
        switch (space) {
        case ColorSpace_Gray:
            photometric = invert ? PHOTOMETRIC_MINISWHITE : PHOTOMETRIC_MINISBLACK;
            break;
        case ColorSpace_RGB:
            // Only the stored form becomes YCbCr. The pixels are still handed over as RGB, and
            // JPEGCOLORMODE_RGB below makes libtiff convert them.
            ycbcr = jpeg && !alpha;
            photometric = ycbcr ? PHOTOMETRIC_YCBCR : PHOTOMETRIC_RGB;
            break;
        case ColorSpace_CMYK:
            photometric = PHOTOMETRIC_SEPARATED;
            break;
        default:
            photometric = PHOTOMETRIC_CIELAB;
            break;
        }
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, photometric);

        double x = ScreenResolution(), y = x;
        int unit = RESUNIT_INCH;
        if (metadata) {
            const MetaDataSection::Handle& std = metadata->GetSection("/STD");
            // The three values are taken together or not at all, so a resolution is never paired
            // with a unit from another source. Otherwise the screen resolution per inch stays.
            if (std && std->IsExistValue("XResolution") && std->IsExistValue("YResolution") &&
                std->IsExistValue("ResolutionUnit")) {
                const double sx = std->GetValue("XResolution").toDouble();
                const double sy = std->GetValue("YResolution").toDouble();
                const int su = std->GetValue("ResolutionUnit").toInt();
                if ((su == RESUNIT_INCH || su == RESUNIT_CENTIMETER) && sx > 0 && sy > 0) {
                    x = sx;
                    y = sy;
                    unit = su;
                }
            }
            // These texts are copied whether or not ActualUsedExif() holds; that switch governs
            // only WriteExif and WriteIPTC further down.
            const MetaDataSection::Handle& ifd0 = metadata->GetSection("/IFD0");
            if (ifd0) {
                static const std::pair<const char*, uint32_t> texts[] = {
                    {"ImageDescription", TIFFTAG_IMAGEDESCRIPTION}, {"Make", TIFFTAG_MAKE},
                    {"Model", TIFFTAG_MODEL}, {"Artist", TIFFTAG_ARTIST},
                    {"HostComputer", TIFFTAG_HOSTCOMPUTER}, {"Copyright", TIFFTAG_COPYRIGHT}};
                // The temporary byte array lives until the call ends, which is enough because
                // libtiff copies string tags.
                for (const auto& [name, tag] : texts)
                    if (ifd0->IsExistValue(name))
                        TIFFSetField(tif, tag, Local8Bit(ifd0->GetValue(name).toString()).constData());
            }
        }
        TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, uint16_t(unit));
        // Fractions are dropped: 299.9 is written as 299.
        TIFFSetField(tif, TIFFTAG_XRESOLUTION, float(std::max(0.0, std::floor(x))));
        TIFFSetField(tif, TIFFTAG_YRESOLUTION, float(std::max(0.0, std::floor(y))));

        // Has to come before the JPEG tags: libtiff knows JPEGQUALITY and JPEGCOLORMODE only once
        // the JPEG codec is selected.
        TIFFSetField(tif, TIFFTAG_COMPRESSION, compression);
        const uint16_t planar = jpeg ? PLANARCONFIG_CONTIG : (options ? options->planar : PLANARCONFIG_CONTIG);
        TIFFSetField(tif, TIFFTAG_PLANARCONFIG, planar);
        // JPEG can only have come from the TIFF options, so `options` is not null in here.
        if (jpeg) {
            TIFFSetField(tif, TIFFTAG_JPEGQUALITY, int(std::min<std::uint32_t>(options->quality, 100)));
            if (ycbcr)
                TIFFSetField(tif, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
        }
        // For an undivided image the tag stays unset, and libtiff's default puts all rows into one
        // strip. With JPEG, 20 rows become 35 / 16 * 16 = 32, and 0 is first raised to 1 and then
        // to 16.
        if (options && options->division == 1) {
            uint32_t rows = std::max<uint32_t>(1, options->rowsPerStrip);
            // JPEG strips end on whole blocks of the (subsampled) rows.
            if (jpeg)
                rows = (rows + 15) / 16 * 16;
            TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, rows);
        }
        TIFFSetField(tif, TIFFTAG_ORIENTATION, uint16_t(ORIENTATION_TOPLEFT));
        TIFFSetField(tif, TIFFTAG_SOFTWARE, Local8Bit(TavilSoftware()).constData());
        if (request->ActualUsedExif()) {
            file.WriteExif(metadata);
            file.WriteIPTC(metadata);
        }
        // The profile is serialised into memory first, because the tag needs the complete block
        // and its length. If that fails, the image is saved without a profile.
        if (request->ActualUsedProfile() && plane.profile()) {
            QBuffer buffer;
            buffer.open(QIODevice::WriteOnly);
            if (plane.profile()->Save(buffer))
                file.WriteProfile(reinterpret_cast<const unsigned char*>(buffer.data().constData()),
                                  unsigned(buffer.data().size()));
        }
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, bits);
        // Integer samples need no tag, since unsigned integer is the TIFF default.
        if (bits == 32)
            TIFFSetField(tif, TIFFTAG_SAMPLEFORMAT, uint16_t(SAMPLEFORMAT_IEEEFP));

        const bool lab = space == ColorSpace_Lab;
        // The element type must follow `bits`, and the adapter follows the colour space. `invert`
        // requires gray, so it never coincides with `lab`.
        if (bits == 16)
            lab      ? file.SaveProcessing<unsigned short, Array16Lab>(request, space, plane, progress)
            : invert ? file.SaveProcessing<unsigned short, InvertedArray16>(request, space, plane, progress)
                     : file.SaveProcessing<unsigned short, Array16>(request, space, plane, progress);
        else if (bits == 32)
            file.SaveProcessing<float, ArrayFloat>(request, space, plane, progress);
        else
            lab      ? file.SaveProcessing<unsigned char, Array8Lab>(request, space, plane, progress)
            : invert ? file.SaveProcessing<unsigned char, InvertedArray8>(request, space, plane, progress)
                     : file.SaveProcessing<unsigned char, Array8>(request, space, plane, progress);
        file.Close();
        return true;
    });
}

} // namespace Tavil::Document::FileFormat

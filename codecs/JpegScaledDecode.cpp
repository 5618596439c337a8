// Decoding into a plane at 1/1 .. 1/8, turned upright by the EXIF
// orientation while the rows arrive: rows are gathered in bands of up to 64
// and each band is stored with one write, as rows or, transposed, as columns.

#include "codecs/JpegFileStruct.h"
#include "codecs/JpegProgressStage.h"
#include "codecs/JpegSources.h"

#include "core/InterleavedAccess.h"
#include "core/MarkMonotones.h"
#include "fileformat/FileFormatError.h"
#include "fileformat/FileFormatTexts.h"
#include "fileformat/ImageSizeCheck.h"
#include "fileformat/ProgressHelper.h"

#include <algorithm>

namespace Tavil::Document::FileFormat {

using namespace DataStorage;

namespace {

constexpr unsigned kBandRows = 64;

struct Placement {
    bool transpose;
    bool farEnd;
    bool mirror;
};

Placement placementOf(unsigned orientation)
{
    switch (orientation) {
    case 2: return {false, false, true};
    case 3: return {false, true, true};
    case 4: return {false, true, false};
    case 5: return {true, false, false};
    case 6: return {true, true, false};
    case 7: return {true, true, true};
    case 8: return {true, false, true};
    default: return {false, false, false};
    }
}

ColorSpace planeSpaceOf(J_COLOR_SPACE space)
{
    switch (space) {
    case JCS_GRAYSCALE: return ColorSpace_Gray;
    case JCS_RGB: return ColorSpace_RGB;
    case JCS_CMYK: return ColorSpace_CMYK;
    default: return ColorSpace_None;
    }
}

void reversePixels(JSAMPLE* row, unsigned width, unsigned components)
{
    for (unsigned i = 0, j = width - 1; i < j; ++i, --j)
        std::swap_ranges(row + i * components, row + (i + 1) * components, row + j * components);
}

/// Every 8 × 8 block of the largest component costs at least one bit in a
/// Huffman-coded stream, so data shorter than that cannot hold the image.
/// Arithmetic coding has no such floor; the pixel cap still applies.
void checkDataCanHold(const jpeg_decompress_struct& cinfo, qint64 dataBytes)
{
    if (cinfo.arith_code || dataBytes < 0)
        return;
    const qint64 blocks = ((qint64(cinfo.image_width) + 7) / 8) * ((qint64(cinfo.image_height) + 7) / 8);
    if (dataBytes * 8 < blocks)
        throw FileFormatError(FileFormatText("Bad image size!"));
}

} // namespace

void JpegFileStruct::ReadScaledImage(PixelPlane& plane, unsigned scale, bool withAlpha, unsigned orientation,
                                     ProgressData* progress, DecodePurpose purpose)
{
    jpeg_decompress_struct* cinfo = m_decompress.get();
    cinfo->scale_num = 1;
    cinfo->scale_denom = std::max(scale, 1u);
    const Placement place = placementOf(orientation);

    // Sizes first, before libjpeg or we allocate anything for the image.
    Call([cinfo] { jpeg_calc_output_dimensions(cinfo); });
    const ColorSpace space = planeSpaceOf(cinfo->out_color_space);
    if (space == ColorSpace_None)
        throw FileFormatError(FileFormatText("Unsupported color space!"));
    const unsigned width = cinfo->output_width;
    const unsigned height = cinfo->output_height;
    const unsigned components = static_cast<unsigned>(cinfo->out_color_components);
    CheckImageSize(width, height, components + (withAlpha ? 1 : 0), purpose);
    checkDataCanHold(*cinfo, m_source->dataSize());

    Call([cinfo] { jpeg_start_decompress(cinfo); });

    const Tavil::Detail::SizeT<int> size = place.transpose ? Tavil::Detail::SizeT<int>(int(height), int(width))
                                                    : Tavil::Detail::SizeT<int>(int(width), int(height));
    {
        PixelPlane fresh(ChannelSet::standardChannels(space, withAlpha), Type_8bit, size, nullptr);
        plane.swap(fresh);
    }
    const PixelFormat format(ChannelSet::standardChannels(space, false), Type_8bit);
    const bool invertCmyk = space == ColorSpace_CMYK && cinfo->saw_Adobe_marker;

    const size_t rowBytes = size_t(width) * components;
    std::vector<JSAMPLE> band(rowBytes * kBandRows);
    std::vector<JSAMPLE> columns(place.transpose ? band.size() : 0);

    JpegProgressStage stage(progress, int(height));
    ProgressHelper steps(progress);

    unsigned decoded = 0;
    while (decoded < height) {
        // From the far end the first band is the short one, so that every
        // band after it ends on a multiple of 64 in the plane.
        const unsigned left = height - decoded;
        const unsigned rows = place.farEnd && decoded == 0 ? left - (left - 1) / kBandRows * kBandRows
                                                           : std::min(left, kBandRows);
        unsigned got = 0;
        while (got < rows) {
            JSAMPROW pointers[kBandRows];
            const unsigned want = rows - got;
            for (unsigned i = 0; i < want; ++i) {
                const unsigned slot = place.farEnd ? rows - 1 - (got + i) : got + i;
                pointers[i] = band.data() + slot * rowBytes;
            }
            JDIMENSION n = 0;
            Call([cinfo, &pointers, want, &n] { n = jpeg_read_scanlines(cinfo, pointers, want); });
            if (n == 0)
                throw FileFormatError(FileFormatText("Read error!"));
            for (JDIMENSION i = 0; i < n; ++i) {
                JSAMPLE* row = pointers[i];
                if (place.mirror)
                    reversePixels(row, width, components);
                if (invertCmyk) {
                    // Adobe writers store CMYK inverted.
                    for (size_t b = 0; b < rowBytes; ++b)
                        row[b] = JSAMPLE(255 - row[b]);
                }
                steps.NextStep();
            }
            got += n;
        }

        // Where the band lands: rows top..top+rows, or those columns.
        const int first = int(place.farEnd ? height - decoded - rows : decoded);
        if (place.transpose) {
            for (unsigned s = 0; s < rows; ++s) {
                const JSAMPLE* from = band.data() + s * rowBytes;
                for (unsigned i = 0; i < width; ++i)
                    std::copy_n(from + i * components, components,
                                columns.data() + (size_t(i) * rows + s) * components);
            }
            setData(plane, Tavil::Detail::RectT<int>(first, 0, first + int(rows), int(width)), columns.data(),
                    rows * components, format);
        } else {
            setData(plane, Tavil::Detail::RectT<int>(0, first, int(width), first + int(rows)), band.data(),
                    unsigned(rowBytes), format);
        }
        decoded += rows;
    }

    if (withAlpha) {
        const JSAMPLE opaque = 255;
        plane.channelWriteOnly(Channel_Alpha).fillRect(plane.rect(), &opaque);
        markMonotones(plane, plane.rect());
    }
    Call([cinfo] { jpeg_finish_decompress(cinfo); });
}

} // namespace Tavil::Document::FileFormat

#pragma once
// The direct reader of chunky strip images: every stored row in order, every
// factor-th row and column staged through the sample adapter and placed
// upright by the Orientation tag. Only the TIFF reader includes this.
//
// Upright rows are gathered into strips one tile high (top-down or
// bottom-up); a transposed image writes each stored row as one column.
// Channels the file has no sample for stay 0. Without extra samples the
// Alpha channel is filled opaque once the rows are in.

#include "codecs/ProgressIsolation.h"
#include "codecs/RowStrips.h"
#include "codecs/TiffFileStruct.h"
#include "codecs/tiffpixels/TiffPlacement.h"
#include "core/InterleavedAccess.h"
#include "fileformat/FileFormatError.h"
#include "fileformat/FileFormatTexts.h"
#include "fileformat/ProgressHelper.h"

#include <algorithm>
#include <limits>
#include <type_traits>
#include <vector>

namespace Tavil::Document::FileFormat::TiffPixels {

/// Colour channels a space stages, before Alpha.
inline unsigned ColorChannels(DataStorage::ColorSpace space)
{
    using namespace DataStorage;
    return space == ColorSpace_Gray ? 1u : space == ColorSpace_CMYK ? 4u : 3u;
}

/// Converts staged pixel j of a stored row; `row` is the decoded row.
template <class T, class Adapter>
inline void StageChunkyRow(const Adapter& row, const OrientationFlags& flags, std::uint32_t width, unsigned factor,
                           unsigned samples, unsigned entries, std::uint32_t pixels, T* out)
{
    const unsigned loaded = std::min(samples, entries);
    std::int64_t first = std::int64_t(StripSourceColumn(flags, width, 0, factor)) * samples;
    const std::int64_t step = StripColumnStep(flags, factor) * samples;
    for (std::uint32_t j = 0; j < pixels; ++j, out += entries, first += step) {
        for (unsigned e = 0; e < loaded; ++e)
            out[e] = T(row.Adapter::Load(unsigned(first + e), e));
        for (unsigned e = loaded; e < entries; ++e)
            out[e] = T(0);
    }
}

template <class T, class Adapter, DataStorage::ChannelType Type>
void ReadChunkyStrips(TiffFileStruct& file, DataStorage::ColorSpace space, DataStorage::PixelPlane& image,
                      unsigned factor, DataStorage::ProgressData* progress)
{
    using namespace DataStorage;
    TIFF* tif = file.Handle();
    uint16_t orientation = ORIENTATION_TOPLEFT;
    TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &orientation);
    const OrientationFlags flags = DecodeOrientation(orientation);
    uint32_t width = 0, height = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    const ReducedSize size = CheckedReducedSize(width, height, factor, factor > 1);
    uint16_t samples = 1, bits = 1;
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    // Plain TIFFGetField: RGB of four samples without the tag has no alpha.
    uint16_t extraCount = 0;
    uint16_t* extraKinds = nullptr;
    const bool alpha = TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &extraCount, &extraKinds) == 1 && extraCount > 0;
    const unsigned entries = ColorChannels(space) + (alpha ? 1 : 0);

    // The adapter loads up to sample W × spp − 1 of a row: libtiff's row size
    // must cover it (it wraps for absurd sizes).
    const std::uint64_t rowBits = std::uint64_t(width) * std::max<uint16_t>(samples, 1) * bits;
    const std::size_t rowBytes = CheckedDecodedBytes(std::int64_t(TIFFScanlineSize64(tif)), (rowBits + 7) / 8);
    if (rowBytes > std::numeric_limits<unsigned>::max())
        throw FileFormatError(FileFormatText("Bad image size!"));
    std::vector<T> staged(CheckedElements(size.width, entries, sizeof(T)));
    Adapter row{unsigned(rowBytes)};

    {
        PixelPlane fresh(ChannelSet::standardChannels(space, true), Type, OrientedSize(flags, size), nullptr);
        image.swap(fresh);
    }
    const PixelFormat format(ChannelSet::standardChannels(space, alpha), Type);
    const Detail::RectT<int> start = StripStartRect(flags, size);
    const Detail::PointT<int> step = StripStep(flags);
    const unsigned stride = StripStride(flags, size.width, entries, sizeof(T));
    ProgressHelper steps(progress);
    {
        ProgressIsolation isolation(progress, int(size.height));
        if (flags.transpose) {
            Detail::RectT<int> target = start;
            for (uint32_t k = 0; k < size.height; ++k) {
                for (uint32_t skipped = 0; skipped + 1 < factor && k > 0; ++skipped)
                    file.ReadScanline(row.data(), (k - 1) * factor + 1 + skipped);
                file.ReadScanline(row.data(), k * factor);
                StageChunkyRow<T>(row, flags, width, factor, samples, entries, size.width, staged.data());
                setData(image, target, staged.data(), stride, format);
                target = Detail::RectT<int>(target.x0 + step.x, target.y0, target.x1 + step.x, target.y1);
                steps.NextStep();
            }
        } else {
            RowStrips<T> strips(image, format, size.width, entries);
            for (uint32_t k = 0; k < size.height; ++k) {
                for (uint32_t skipped = 0; skipped + 1 < factor && k > 0; ++skipped)
                    file.ReadScanline(row.data(), (k - 1) * factor + 1 + skipped);
                file.ReadScanline(row.data(), k * factor);
                StageChunkyRow<T>(row, flags, width, factor, samples, entries, size.width,
                                  strips.Row(unsigned(start.y0 + int(k) * step.y)));
                try {
                    steps.NextStep();
                } catch (...) {
                    // A cancelled load keeps the rows read so far.
                    strips.Flush();
                    throw;
                }
            }
            strips.Flush();
        }
    }
    if (!alpha) {
        const T opaque = std::is_floating_point_v<T> ? T(1) : std::numeric_limits<T>::max();
        image.channelWriteOnly(Channel_Alpha).fillRect(image.rect(), &opaque);
    }
}

} // namespace Tavil::Document::FileFormat::TiffPixels

#pragma once
// The plain TIFF reader: strips or tiles, chunky or planar, any adapter,
// palette through the colour map, ExtraSamples as alpha, every factor-th
// pixel. Orientation is not applied (rows are placed as stored). Full-size
// chunky strip images other than palette ones go to the oriented strip reader.
//
// The image is read in bands (one row for chunky strips, one strip for
// planar ones, one row of tiles for tiles);
// each band's rows are converted into a band buffer and handed to the
// plane in strips. Only the TIFF reader includes this.

#include "codecs/ProgressIsolation.h"
#include "codecs/RowStrips.h"
#include "codecs/TiffFileStruct.h"
#include "codecs/tiffpixels/TiffChunkyStrips.h"
#include "core/InterleavedAccess.h"
#include "fileformat/FileFormatError.h"
#include "fileformat/FileFormatTexts.h"
#include "fileformat/ImageSizeCheck.h"
#include "fileformat/ProgressHelper.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace Tavil::Document::FileFormat::TiffDetail {

/// The colour samples a colour space stores in the file.
inline unsigned FileColorSamples(DataStorage::ColorSpace space, bool palette)
{
    using namespace DataStorage;
    if (palette || space == ColorSpace_Gray)
        return 1;
    return space == ColorSpace_CMYK ? 4 : 3;
}

[[noreturn]] inline void ThrowUnsupported()
{
    throw FileFormatError(FileFormatText("Unsupported color space!"));
}

/// A row or tile size from libtiff, refused when it is not positive or
/// larger than the file layer lets one image allocate.
inline std::size_t CheckedBlockSize(tmsize_t size)
{
    if (size <= 0 || qint64(size) > kMaxFullLoadPixels * 8)
        throw FileFormatError(FileFormatText("Bad image size!"));
    return std::size_t(size);
}

template <class T, class Adapter, DataStorage::ChannelType Type>
void ReadPlain(TiffFileStruct& file, DataStorage::ColorSpace space, DataStorage::PixelPlane& image, unsigned factor,
               DataStorage::ProgressData* progress)
{
    using namespace DataStorage;
    TIFF* tif = file.Handle();
    uint16_t layout = PLANARCONFIG_CONTIG, kind = 0;
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &layout);
    TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &kind);
    uint16_t colorSamples = 1;
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &colorSamples);
    if (factor == 1 && !TIFFIsTiled(tif) && layout == PLANARCONFIG_CONTIG && kind != PHOTOMETRIC_PALETTE &&
        colorSamples >= FileColorSamples(space, false)) {
        TiffPixels::ReadChunkyStrips<T, Adapter, Type>(file, space, image, factor, progress);
        return;
    }
    const unsigned f = factor ? factor : 1;
    uint32_t width = 0, height = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
    uint16_t spp = 1, photometric = 0, bits = 1;
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &spp);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric);
    const bool palette = photometric == PHOTOMETRIC_PALETTE;
    const unsigned fileColor = FileColorSamples(space, palette);
    // Plain TIFFGetField: an RGB file of four samples without the tag has no alpha.
    uint16_t extraCount = 0;
    uint16_t* extraKinds = nullptr;
    const bool alpha = TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &extraCount, &extraKinds) == 1 && extraCount > 0 &&
                       spp > fileColor;
    if (spp < fileColor)
        ThrowUnsupported();

    uint16_t* red = nullptr;
    uint16_t* green = nullptr;
    uint16_t* blue = nullptr;
    if (palette && (bits > 16 || TIFFGetField(tif, TIFFTAG_COLORMAP, &red, &green, &blue) != 1 || !red))
        ThrowUnsupported();

    const unsigned outColor = space == ColorSpace_Gray ? 1u : space == ColorSpace_CMYK ? 4u : 3u;
    const unsigned cOut = outColor + 1;
    const unsigned outWidth = (width + f - 1) / f;
    const unsigned outHeight = (height + f - 1) / f;
    CheckImageSize(outWidth, outHeight, qint64(cOut * sizeof(T)),
                   f > 1 ? DecodePurpose::Thumbnail : DecodePurpose::FullLoad);

    const bool tiled = TIFFIsTiled(tif) != 0;
    uint16_t planarConfig = PLANARCONFIG_CONTIG;
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planarConfig);
    const bool planar = planarConfig == PLANARCONFIG_SEPARATE && spp > 1;
    const unsigned planes = planar ? spp : 1u;
    // Blocks: tiles, or whole strips of planar files (libtiff decodes the
    // rows of a compressed strip only in order, one plane after the other).
    // Chunky strips are read row by row.
    const bool blocks = tiled || planar;
    uint32_t blockWidth = width, bandHeight = 1;
    if (tiled) {
        TIFFGetField(tif, TIFFTAG_TILEWIDTH, &blockWidth);
        TIFFGetField(tif, TIFFTAG_TILELENGTH, &bandHeight);
        CheckImageSize(blockWidth, bandHeight, 1, DecodePurpose::FullLoad);
    } else if (planar) {
        TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &bandHeight);
        bandHeight = std::clamp<uint32_t>(bandHeight, 1, height);
    }
    const std::size_t rowBytes = CheckedBlockSize(tiled ? TIFFTileRowSize(tif) : TIFFScanlineSize(tif));
    const std::size_t blockBytes = blocks ? CheckedBlockSize(tiled ? TIFFTileSize(tif) : TIFFStripSize(tif)) : 0;
    if (blocks && rowBytes * bandHeight > blockBytes)
        throw FileFormatError(FileFormatText("Bad image size!"));

    std::vector<std::unique_ptr<Adapter>> rows;
    std::vector<std::vector<unsigned char>> blockData(planes);
    for (unsigned p = 0; p < planes; ++p) {
        rows.push_back(std::make_unique<Adapter>(unsigned(rowBytes)));
        if (blocks)
            blockData[p].assign(blockBytes, 0);
    }
    // A planar strip that does not decode fails the load; a tile keeps what
    // its buffer held, as a damaged chunky row does.
    auto readBlock = [&](uint32_t x0, uint32_t y0, unsigned p) {
        if (tiled) {
            TIFFReadTile(tif, blockData[p].data(), x0, y0, 0, uint16_t(p));
        } else if (TIFFReadEncodedStrip(tif, TIFFComputeStrip(tif, y0, uint16_t(p)), blockData[p].data(),
                                        tmsize_t(blockBytes)) < 0) {
            throw 0;
        }
    };

    {
        PixelPlane fresh(ChannelSet::standardChannels(space, true), Type,
                         Detail::SizeT<int>(int(outWidth), int(outHeight)), nullptr);
        image.swap(fresh);
    }
    const PixelFormat format(ChannelSet::standardChannels(space, true), Type);
    RowStrips<T> strips(image, format, outWidth, cOut);
    const std::size_t outRowSamples = std::size_t(outWidth) * cOut;
    std::vector<T> band(outRowSamples * bandHeight);
    const T opaque = std::is_floating_point_v<T> ? T(1) : std::numeric_limits<T>::max();
    const unsigned paletteShift = sizeof(T) == 1 ? 8 : 0;

    const unsigned bands = (height + bandHeight - 1) / bandHeight;
    ProgressHelper steps(progress);
    ProgressIsolation isolation(progress, int(bands));
    for (uint32_t y0 = 0; y0 < height; y0 += bandHeight) {
        const unsigned bandRows = std::min<uint32_t>(bandHeight, height - y0);
        for (uint32_t x0 = 0; x0 < width; x0 += blockWidth) {
            if (blocks)
                for (unsigned p = 0; p < planes; ++p)
                    readBlock(x0, y0, p);
            const unsigned columns = std::min<uint32_t>(blockWidth, width - x0);
            for (unsigned r = 0; r < bandRows; ++r) {
                const unsigned y = y0 + r;
                if (y % f)
                    continue;
                for (unsigned p = 0; p < planes; ++p) {
                    if (blocks)
                        std::memcpy(rows[p]->bytes(), blockData[p].data() + r * rowBytes, rowBytes);
                    else
                        file.ReadScanline(rows[p]->data(), y);
                }
                T* out = band.data() + r * outRowSamples;
                const unsigned firstX = (x0 + f - 1) / f * f;
                for (unsigned x = firstX; x < x0 + columns; x += f) {
                    const unsigned bx = x - x0;
                    T* pixel = out + std::size_t(x / f) * cOut;
                    auto sample = [&](unsigned c) {
                        return planar ? rows[c]->Adapter::Load(bx, c)
                                      : rows[0]->Adapter::Load(bx * spp + c, c);
                    };
                    if (palette) {
                        const unsigned index = unsigned(sample(0));
                        pixel[0] = T(red[index] >> paletteShift);
                        pixel[1] = T(green[index] >> paletteShift);
                        pixel[2] = T(blue[index] >> paletteShift);
                    } else {
                        for (unsigned c = 0; c < outColor; ++c)
                            pixel[c] = T(sample(c));
                    }
                    pixel[outColor] = alpha ? T(sample(fileColor)) : opaque;
                }
            }
        }
        for (unsigned r = 0; r < bandRows; ++r)
            if ((y0 + r) % f == 0)
                std::memcpy(strips.Row((y0 + r) / f), band.data() + r * outRowSamples, outRowSamples * sizeof(T));
        steps.NextStep();
    }
    strips.Flush();
}

} // namespace Tavil::Document::FileFormat::TiffDetail

/*
 * Gathers the tags of the current TIFF directory into one ReadFrame and refuses layouts the pixel
 * loops could not index. LoadReadFrame works in a fixed order: orientation and size, samples and
 * colour map, codec, then the byte sizes of a row or tile, because each later check uses values
 * the earlier ones have bounded. DecodeTally closes the read by deciding whether failed rows or
 * tiles make it an error or only a log entry.
 */
#include "codecs/tiffpixels/TiffReadFrame.h"

#include "codecs/tiffpixels/TiffStrileBytes.h"
#include "fileformat/FileFormatError.h"
#include "fileformat/FileFormatTexts.h"

#include <QtGlobal>

#include <limits>

namespace Tavil::Document::FileFormat::TiffPixels {

namespace {

// Sample indices of a decoded row or tile are unsigned: 2^29 bytes keep
// even 1-bit indices inside 32 bits.
constexpr std::uint64_t kMaxDecodedBytes = std::uint64_t(1) << 29;

[[noreturn]] void RefuseSize()
{
    throw FileFormatError(FileFormatText("Bad image size!"));
}

std::size_t DecodedBytes(std::int64_t libtiffBytes, std::uint64_t expected)
{
    const std::size_t bytes = CheckedDecodedBytes(libtiffBytes, expected);
    // A tighter limit than the one CheckedDecodedBytes applies. 2^29 bytes hold 2^32 one-bit
    // samples, whose last index, 2^32 - 1, just fits in 32 bits.
    if (bytes > kMaxDecodedBytes)
        RefuseSize();
    return bytes;
}

} // namespace

unsigned ColorChannels(DataStorage::ColorSpace space)
{
    using namespace DataStorage;
    return space == ColorSpace_Gray ? 1u : space == ColorSpace_CMYK ? 4u : 3u;
}

void ThrowUnsupported()
{
    throw FileFormatError(FileFormatText("Unsupported color space!"));
}

ReadFrame LoadReadFrame(TIFF* tif, DataStorage::ColorSpace space, unsigned factor, bool thumbnail,
                        unsigned elementBytes)
{
    ReadFrame f;
    std::uint16_t orientation = ORIENTATION_TOPLEFT;
    TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &orientation);
    f.flags = DecodeOrientation(orientation);
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &f.width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &f.height);
    f.factor = factor;
    // Runs before any other product is formed from the width and height, and refuses a factor of
    // 0, on which the tile remainders below depend.
    f.size = CheckedReducedSize(f.width, f.height, factor, thumbnail);

    std::uint16_t samples = 1, bits = 1, planar = PLANARCONFIG_CONTIG, photometric = PHOTOMETRIC_MINISWHITE;
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetField(tif, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric);
    // A sample count of 0 is read as 1, which keeps the row sizes below from collapsing to 0.
    f.samples = std::max<unsigned>(samples, 1);
    f.bits = bits;
    // With one sample per pixel, separate planes and chunky data have the same layout, so such
    // files take the chunky path.
    f.planar = planar == PLANARCONFIG_SEPARATE && f.samples > 1;
    f.palette = photometric == PHOTOMETRIC_PALETTE;
    // Plain TIFFGetField: RGB of four samples without the tag has no alpha.
    std::uint16_t extraCount = 0;
    std::uint16_t* extraKinds = nullptr;
    // Any declared extra sample counts as alpha, whatever its kind; the kinds are fetched but not
    // examined here.
    f.alpha = TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &extraCount, &extraKinds) == 1 && extraCount > 0;
    f.colors = ColorChannels(space);
    f.entries = f.colors + (f.alpha ? 1 : 0);

    if (f.palette) {
        // Indices wider than 16 bits reach float samples and a map libtiff
        // never holds.
        std::uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
        // The range test on bits also guards the shift that sets mapEntries: 8 bits give 256
        // entries and 16 give 65536. The three map pointers belong to libtiff, so the frame must
        // not free them or outlive the open file.
        if (bits == 0 || bits > 16 || TIFFGetField(tif, TIFFTAG_COLORMAP, &red, &green, &blue) != 1 || !red ||
            !green || !blue)
            ThrowUnsupported();
        f.map[0] = red;
        f.map[1] = green;
        f.map[2] = blue;
        f.mapEntries = 1u << bits;
    } else if (f.samples < f.colors) {
        ThrowUnsupported();
    }
    // A sample plane the staging needs must exist; a missing chunky sample
    // (an extra sample declared without data) stays 0.
    const unsigned planesRead = f.palette ? (f.alpha ? 2u : 1u) : f.entries;
    // A palette file needs the index plane, plus one for alpha; others need one plane per staged
    // entry. Planar RGB with alpha declared but only 3 samples is refused here, while the chunky
    // form passes.
    if (f.planar && f.samples < planesRead)
        ThrowUnsupported();

    std::uint16_t compression = COMPRESSION_NONE;
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    // A codec this libtiff build lacks is reported here, before any row or tile is attempted.
    if (!TIFFIsCODECConfigured(compression))
        throw FileFormatError(FileFormatText("Read error!"));
    f.compression = compression;

    const unsigned rowSamples = f.planar ? 1 : f.samples;
    f.tiled = TIFFIsTiled(tif) != 0;
    if (f.tiled) {
        std::uint32_t tileWidth = 0, tileHeight = 0;
        TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tileWidth);
        TIFFGetField(tif, TIFFTAG_TILELENGTH, &tileHeight);
        f.reducedTile = CheckedTileSize(tileWidth, tileHeight, factor);
        // The walk steps whole stored tiles: the factor must divide them.
        if (tileWidth % factor || tileHeight % factor)
            RefuseSize();
        f.tile = {tileWidth, tileHeight};
        // Computed in 64 bits and rounded up to whole bytes: 10 pixels of 3 one-bit samples are 30
        // bits, so 4 bytes. In planar files a row holds one sample per pixel.
        f.rowBytes = std::size_t((std::uint64_t(tileWidth) * rowSamples * bits + 7) / 8);
        // The size libtiff reports must cover every row at the stride computed above, otherwise
        // the loops would index past the decoded tile.
        f.decodedBytes =
            DecodedBytes(std::int64_t(TIFFTileSize64(tif)), std::uint64_t(f.rowBytes) * tileHeight);
        CheckedElements(std::uint64_t(f.reducedTile.width) * f.reducedTile.height, f.entries, elementBytes);
    } else {
        f.rowBytes = std::size_t((std::uint64_t(f.width) * rowSamples * bits + 7) / 8);
        f.decodedBytes = DecodedBytes(std::int64_t(TIFFScanlineSize64(tif)), f.rowBytes);
        // Checks room for 64 reduced rows at once, not one. Only the refusal matters, as the
        // returned count is dropped.
        CheckedElements(std::uint64_t(f.size.width) * 64, f.entries, elementBytes);
    }
    // Comes last because it needs the checked block size, and still before ReadPixels allocates
    // its planes.
    RefuseAbsentPixelData(tif, compression, f.decodedBytes);
    return f;
}

void DecodeTally::Finish() const
{
    // Three outcomes: no failures return silently, even if nothing was read; failures with no
    // success throw; a mixture is logged and the image kept. With 3 bad and 97 good the message
    // says 3 of 100.
    if (m_bad == 0)
        return;
    if (m_good == 0)
        throw FileFormatError(FileFormatText("Read error!"));
    qCritical("TiffFileStruct::Processing() : %llu of %llu rows or tiles did not decode\n",
              static_cast<unsigned long long>(m_bad), static_cast<unsigned long long>(m_bad + m_good));
}

} // namespace Tavil::Document::FileFormat::TiffPixels

#include "codecs/tiffpixels/TiffStrileBytes.h"

#include "fileformat/FileFormatError.h"
#include "fileformat/FileFormatTexts.h"

#include <algorithm>

namespace Tavil::Document::FileFormat::TiffPixels {

namespace {

constexpr std::uint64_t kCompressedRatio = 4096;

std::uint64_t FileSize(TIFF* tif)
{
    return std::uint64_t(TIFFGetSizeProc(tif)(TIFFClientdata(tif)));
}

std::uint64_t PresentIn(TIFF* tif, std::uint32_t strile, std::uint64_t fileSize)
{
    const std::uint64_t offset = TIFFGetStrileOffset(tif, strile);
    const std::uint64_t count = TIFFGetStrileByteCount(tif, strile);
    if (offset >= fileSize)
        return 0;
    return std::min(count, fileSize - offset);
}

} // namespace

std::uint64_t PresentBytes(TIFF* tif, std::uint32_t strile)
{
    return PresentIn(tif, strile, FileSize(tif));
}

std::uint64_t DecodeBudget(std::uint16_t compression, std::uint64_t present)
{
    // Old-style JPEG may reach its data through JPEGInterchangeFormat
    // instead of its strips.
    if (compression == COMPRESSION_OJPEG)
        return UINT64_MAX;
    if (compression == COMPRESSION_NONE)
        return present;
    // The present bytes are below 2^63; the product is capped, not wrapped.
    return present > UINT64_MAX / kCompressedRatio ? UINT64_MAX : present * kCompressedRatio;
}

void RefuseAbsentPixelData(TIFF* tif, std::uint16_t compression, std::uint64_t unitBytes)
{
    if (compression == COMPRESSION_OJPEG)
        return;
    const std::uint64_t fileSize = FileSize(tif);
    const std::uint32_t striles = TIFFIsTiled(tif) ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
    for (std::uint32_t i = 0; i < striles; ++i)
        if (DecodeBudget(compression, PresentIn(tif, i, fileSize)) >= unitBytes)
            return;
    throw FileFormatError(FileFormatText("Read error!"));
}

StripBudget::StripBudget(TIFF* tif, std::uint16_t compression, std::uint64_t rowBytes)
    : m_tif(tif), m_compression(compression), m_rowBytes(std::max<std::uint64_t>(rowBytes, 1))
{
    std::uint32_t rowsPerStrip = 0;
    TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    m_rowsPerStrip = std::max<std::uint32_t>(rowsPerStrip, 1);
}

bool StripBudget::Allows(std::uint32_t row, std::uint16_t sample)
{
    const std::uint32_t strip = TIFFComputeStrip(m_tif, row, sample);
    if (strip != m_strip) {
        m_strip = strip;
        m_rows = DecodeBudget(m_compression, PresentBytes(m_tif, strip)) / m_rowBytes;
    }
    return row % m_rowsPerStrip < m_rows;
}

} // namespace Tavil::Document::FileFormat::TiffPixels

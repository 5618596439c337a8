/*
 * Bounds how much a read may decode by the bytes of the file that its strips or tiles really
 * cover. Each offset and count is clipped to the file size, and the clipped size becomes a decode
 * limit that depends on the compression. RefuseAbsentPixelData applies that limit before a read
 * starts; ReadBudget then applies it per strip or tile and to a running total, which shrinks with
 * each row or tile taken.
 */
#include "codecs/tiffpixels/TiffStrileBytes.h"

#include "fileformat/FileFormatError.h"
#include "fileformat/FileFormatTexts.h"

#include <algorithm>
#include <utility>
#include <vector>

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
    // Returning here also keeps the subtraction below from wrapping. In a file of 1000 bytes,
    // offset 900 with count 300 gives 100.
    if (offset >= fileSize)
        return 0;
    return std::min(count, fileSize - offset);
}

std::uint32_t StrileCount(TIFF* tif)
{
    return TIFFIsTiled(tif) ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
}

/// Bytes of the file inside some strip or tile, each counted once.
std::uint64_t CoveredBytes(TIFF* tif)
{
    const std::uint64_t fileSize = FileSize(tif);
    std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges;   // [begin, end)
    const std::uint32_t striles = StrileCount(tif);
    for (std::uint32_t i = 0; i < striles; ++i) {
        const std::uint64_t present = PresentIn(tif, i, fileSize);
        if (present > 0) {
            const std::uint64_t offset = TIFFGetStrileOffset(tif, i);
            ranges.emplace_back(offset, offset + present);
        }
    }
    // Sorted by begin, one sweep finds the union: [10,50), [20,40), [30,70) add 40, 0 and 20, so
    // 60 bytes are covered.
    std::sort(ranges.begin(), ranges.end());
    std::uint64_t covered = 0, reached = 0;
    for (const auto& [begin, end] : ranges) {
        if (end > reached) {
            covered += end - std::max(begin, reached);
            reached = end;
        }
    }
    return covered;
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
    const std::uint32_t striles = StrileCount(tif);
    // One strip or tile that can hold a unit is enough; the others may be empty and are refused
    // one by one during the read.
    for (std::uint32_t i = 0; i < striles; ++i)
        if (DecodeBudget(compression, PresentIn(tif, i, fileSize)) >= unitBytes)
            return;
    throw FileFormatError(FileFormatText("Read error!"));
}

ReadBudget::ReadBudget(TIFF* tif, std::uint16_t compression)
    : m_tif(tif), m_compression(compression), m_left(DecodeBudget(compression, CoveredBytes(tif)))
{
    std::uint32_t rowsPerStrip = 0;
    TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    // At least 1, because TakeRow takes a remainder by it.
    m_rowsPerStrip = std::max<std::uint32_t>(rowsPerStrip, 1);
}

bool ReadBudget::Spend(std::uint64_t bytes)
{
    if (bytes > m_left)
        return false;
    m_left -= bytes;
    return true;
}

bool ReadBudget::TakeRow(std::uint32_t row, std::uint16_t sample, std::uint64_t rowBytes)
{
    if (rowBytes > m_left)
        return false;
    const std::uint32_t strip = TIFFComputeStrip(m_tif, row, sample);
    // The strip's budget is looked up again only when the strip changes, which includes a change
    // of sample plane.
    if (strip != m_strip) {
        m_strip = strip;
        m_stripBudget = DecodeBudget(m_compression, PresentBytes(m_tif, strip));
    }
    // Rows of a strip decode in order: row i needs i + 1 rows' bytes.
    const std::uint64_t rows = std::uint64_t(row % m_rowsPerStrip) + 1;
    // Dividing avoids overflow in rows × rowBytes. With a strip budget of 1000 and rows of 300
    // bytes, the third row passes (333) and the fourth does not (250). Spend comes last, so a
    // refused row costs nothing.
    return rowBytes <= m_stripBudget / rows && Spend(rowBytes);
}

bool ReadBudget::TakeTile(std::uint32_t tile, std::uint64_t tileBytes)
{
    return tileBytes <= m_left && tileBytes <= DecodeBudget(m_compression, PresentBytes(m_tif, tile)) &&
           Spend(tileBytes);
}

} // namespace Tavil::Document::FileFormat::TiffPixels

#pragma once
// What the file really holds of the strips or tiles of the current
// directory. Their offsets and byte counts come from the file: one that
// starts past the end holds nothing, one that runs past it only the bytes
// before the end. A read refuses a directory whose pixel data lies wholly
// outside the file before it allocates anything, and decodes no strip or
// tile into more than its bytes can hold, so a header's claims never cost
// more than the bytes behind them.

#include <tiffio.h>

#include <cstdint>

namespace Tavil::Document::FileFormat::TiffPixels {

/// Bytes of strip or tile `strile` that lie inside the file.
std::uint64_t PresentBytes(TIFF* tif, std::uint32_t strile);

/// The most decoded bytes that `present` bytes of a strip or tile may yield:
/// the bytes themselves when uncompressed, else 4096 times as many, beyond
/// what Deflate, LZW or PackBits can reach and what real JPEG or fax data
/// reaches. Old-style JPEG is not bounded here.
std::uint64_t DecodeBudget(std::uint16_t compression, std::uint64_t present);

/// Throws "Read error!" unless some strip or tile holds bytes enough to
/// decode `unitBytes` (one row of a strip, one tile).
void RefuseAbsentPixelData(TIFF* tif, std::uint16_t compression, std::uint64_t unitBytes);

/// What a read may still decode: no strip or tile more than its own bytes
/// can hold, and the whole read no more than the bytes of pixel data the
/// file holds can, each byte counted once however many strips or tiles
/// point at it. A row or tile that is taken spends its bytes.
class ReadBudget {
public:
    ReadBudget(TIFF* tif, std::uint16_t compression);
    /// Stored row `row` of sample plane `sample`: a strip decodes at most
    /// its budget's worth of leading rows.
    bool TakeRow(std::uint32_t row, std::uint16_t sample, std::uint64_t rowBytes);
    bool TakeTile(std::uint32_t tile, std::uint64_t tileBytes);

private:
    bool Spend(std::uint64_t bytes);

    TIFF* m_tif;
    std::uint16_t m_compression;
    std::uint64_t m_left;   // of the whole read
    std::uint32_t m_rowsPerStrip = 1;
    std::uint32_t m_strip = ~0u;
    std::uint64_t m_stripBudget = 0;   // of the remembered strip
};

} // namespace Tavil::Document::FileFormat::TiffPixels

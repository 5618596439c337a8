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

/// Whether stored row `row` of sample plane `sample` lies within its strip's
/// decode budget: a strip decodes at most its budget's worth of leading
/// rows. Remembers the last strip asked about.
class StripBudget {
public:
    StripBudget(TIFF* tif, std::uint16_t compression, std::uint64_t rowBytes);
    bool Allows(std::uint32_t row, std::uint16_t sample);

private:
    TIFF* m_tif;
    std::uint16_t m_compression;
    std::uint64_t m_rowBytes;
    std::uint32_t m_rowsPerStrip;
    std::uint32_t m_strip = ~0u;
    std::uint64_t m_rows = 0;   // rows the remembered strip may decode
};

} // namespace Tavil::Document::FileFormat::TiffPixels

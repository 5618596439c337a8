#pragma once
// What one TIFF pixel read knows before it touches the caller's plane: the
// orientation, the stored and reduced sizes, the sample layout, the colour
// map and the checked sizes of a decoded row or tile. Everything a file can
// get wrong is refused here, so a refused file leaves the caller's plane
// as it was.

#include "codecs/tiffpixels/TiffPlacement.h"
#include "core/Channel.h"

#include <tiffio.h>

#include <cstddef>
#include <cstdint>

namespace Tavil::Document::FileFormat::TiffPixels {

/// Colour channels a space stages, before Alpha.
unsigned ColorChannels(DataStorage::ColorSpace space);

[[noreturn]] void ThrowUnsupported();

struct ReadFrame {
    OrientationFlags flags;
    std::uint32_t width = 0;    // stored, not reduced
    std::uint32_t height = 0;
    unsigned factor = 1;
    ReducedSize size;           // reduced, stored orientation
    unsigned samples = 1;       // per stored pixel
    unsigned bits = 1;
    bool planar = false;
    bool palette = false;
    bool alpha = false;         // the file declares an extra sample
    unsigned colors = 1;        // colour channels of the space
    unsigned entries = 1;       // staged elements per pixel: colours, then Alpha
    // Palette images: the three 16-bit tables and their entry count.
    const std::uint16_t* map[3] = {nullptr, nullptr, nullptr};
    unsigned mapEntries = 0;
    std::uint16_t compression = COMPRESSION_NONE;
    bool tiled = false;
    ReducedSize tile;           // stored tile size
    ReducedSize reducedTile;
    /// Bytes of one decoded row (strips) or tile (tiles), one sample plane's
    /// when planar; and of one decoded row within it.
    std::size_t decodedBytes = 0;
    std::size_t rowBytes = 0;
};

/// Reads and checks the current directory for a read at `factor` into
/// elements of `elementBytes` bytes. Refuses factor 0, sizes above the file
/// layer's caps, a tile factor that does not divide the tile, palettes of
/// more than 16 bits or without a map, fewer samples than colour channels,
/// a missing sample plane, compressions libtiff cannot decode, and pixel
/// data that lies outside the file ("Read error!").
ReadFrame LoadReadFrame(TIFF* tif, DataStorage::ColorSpace space, unsigned factor, bool thumbnail,
                        unsigned elementBytes);

/// Rows or tiles that did not decode keep the plane's fill; the load goes on
/// and says so once. When none decoded, the load fails with "Read error!".
class DecodeTally {
public:
    void Count(bool decoded) { decoded ? ++m_good : ++m_bad; }
    void Finish() const;

private:
    std::uint64_t m_good = 0;
    std::uint64_t m_bad = 0;
};

} // namespace Tavil::Document::FileFormat::TiffPixels

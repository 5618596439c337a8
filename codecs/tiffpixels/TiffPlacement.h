#pragma once
// Where every TIFF pixel goes: the orientation flags, the output and preview
// sizes, the rectangles of strip rows and tiles, the positions in the staging
// buffers and their byte strides. Pure functions, shared by the full read
// (with preview) and the reduced read, so both place pixels the same way.
//
// Sizes come from the file: every product is formed in 64 bits and checked
// against the file layer's caps before anything is allocated or narrowed to
// the int of a rectangle. Refusals are FileFormatErrors.

#include "core/Rect.h"

#include <cstddef>
#include <cstdint>

namespace Tavil::Document::FileFormat::TiffPixels {

/// The three flags one Orientation value stands for. Values other than 2 to 8
/// read as 1.
struct OrientationFlags {
    bool reverseRows = false;
    bool reverseColumns = false;
    bool transpose = false;
    friend bool operator==(const OrientationFlags&, const OrientationFlags&) = default;
};

OrientationFlags DecodeOrientation(std::uint16_t orientation);

/// The stored size divided by the factor, remainder dropped. Refuses a factor
/// of 0 and a reduced size that is empty or above the file layer's caps
/// (`thumbnail` picks the smaller pixel cap).
struct ReducedSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};
ReducedSize CheckedReducedSize(std::uint32_t width, std::uint32_t height, unsigned factor, bool thumbnail);

/// Width × height of a plane showing `stored` upright: swapped when transposed.
Detail::SizeT<int> OrientedSize(const OrientationFlags& flags, ReducedSize stored);

/// The element count of a staging buffer of `pixels` pixels of `entries`
/// elements of `elementBytes` bytes, refused above the file layer's byte cap.
std::size_t CheckedElements(std::uint64_t pixels, unsigned entries, unsigned elementBytes);

/// A decoded row or tile size libtiff reports, refused when not positive,
/// above the byte cap, or below the `expected` bytes the loops will index (a
/// size that wrapped inside libtiff).
std::size_t CheckedDecodedBytes(std::int64_t libtiffBytes, std::uint64_t expected);

// --- Strips: one stored row is one output row, or one output column ---------

/// The rectangle of the first staged row of every pass.
Detail::RectT<int> StripStartRect(const OrientationFlags& flags, ReducedSize size);
/// How the rectangle moves after each written row.
Detail::PointT<int> StripStep(const OrientationFlags& flags);
/// Byte stride of a staged row: a whole row, or one pixel when it runs down a
/// column.
unsigned StripStride(const OrientationFlags& flags, std::uint32_t rowPixels, unsigned entries, unsigned elementBytes);
/// The stored column that staged pixel `j` samples; mirrored rows are
/// sampled from the stored row's end (`width` is the full stored width).
std::uint32_t StripSourceColumn(const OrientationFlags& flags, std::uint32_t width, std::uint32_t j, unsigned factor);
/// The distance between the stored columns of successive staged pixels.
inline std::int64_t StripColumnStep(const OrientationFlags& flags, unsigned factor)
{
    return flags.reverseColumns ? -std::int64_t(factor) : std::int64_t(factor);
}

// --- Tiles ------------------------------------------------------------------

/// The reduced tile size. Refuses a factor of 0, a factor above either tile
/// side (the walk would never advance) and tiles above the file layer's caps.
ReducedSize CheckedTileSize(std::uint32_t tileWidth, std::uint32_t tileHeight, unsigned factor);

/// The number of tiles a walk over `size` in `tile` steps visits.
std::uint64_t TileCount(ReducedSize size, ReducedSize tile);

/// The rectangle of the tile with reduced origin (tx, ty). Reversed ranges
/// are counted from the far edge, so edge tiles may start below 0; the plane
/// write drops what lies outside.
Detail::RectT<int> TileRect(const OrientationFlags& flags, ReducedSize size, ReducedSize tile, std::uint32_t tx,
                            std::uint32_t ty);
/// Staging position (in pixels) of the pixel from tile row i, tile column j.
std::size_t TileStagePixel(const OrientationFlags& flags, ReducedSize tile, std::uint32_t i, std::uint32_t j);
/// Byte stride of a staged tile.
unsigned TileStride(const OrientationFlags& flags, ReducedSize tile, unsigned entries, unsigned elementBytes);

// --- Preview of the full read -----------------------------------------------

/// The preview step: the largest of 8, 4, 2 for which a side still reaches
/// `previewSize`, else 1.
unsigned PreviewStep(std::uint32_t width, std::uint32_t height, unsigned previewSize);
/// ceil(width ÷ step) × ceil(height ÷ step), stored orientation.
ReducedSize PreviewSize(std::uint32_t width, std::uint32_t height, unsigned step);
/// The sampled pixels of one laid-out tile, ceil(side ÷ step) each way, so a
/// tile side off the multiples of the step stays inside its buffer.
ReducedSize PreviewTileSize(ReducedSize tile, unsigned step);
/// Byte stride of a staged preview tile: one line of sampled pixels.
unsigned PreviewTileStride(const OrientationFlags& flags, ReducedSize tile, unsigned step, unsigned entries,
                           unsigned elementBytes);
/// The preview rectangle of the tile with stored origin (x, y): a whole tile
/// side divided by the step each way (off the multiples of the step, the last
/// sampled pixel of a line is dropped rather than overlap the next tile).
Detail::RectT<int> PreviewTileRect(const OrientationFlags& flags, ReducedSize preview, ReducedSize tile,
                                   unsigned step, std::uint32_t x, std::uint32_t y);

} // namespace Tavil::Document::FileFormat::TiffPixels

/*
 * Turns an orientation and the sizes a file declares into rectangles, strides and staging
 * positions, with no state kept between calls. DecodeOrientation comes first, since nearly
 * everything else takes its flags. The reversals act on the stored rows and columns, and the
 * transpose then swaps the two axes, so each function picks mirrored coordinates before it chooses
 * the order of x and y. The Checked functions throw on sizes that cannot be used; the plain ones
 * rely on sizes that have already passed them, and divide by tile sides and steps without testing
 * for 0.
 */
#include "codecs/tiffpixels/TiffPlacement.h"

#include "fileformat/FileFormatError.h"
#include "fileformat/FileFormatTexts.h"
#include "fileformat/ImageSizeCheck.h"

namespace Tavil::Document::FileFormat::TiffPixels {

namespace {

// No staging buffer or decoded block of one image may be larger than a whole
// full-load image of the widest pixels (4 float channels and alpha fit).
constexpr std::uint64_t kMaxBlockBytes = std::uint64_t(kMaxFullLoadPixels) * 32;

[[noreturn]] void RefuseSize()
{
    throw FileFormatError(FileFormatText("Bad image size!"));
}

} // namespace

OrientationFlags DecodeOrientation(std::uint16_t orientation)
{
    // The braces hold reverseRows, reverseColumns and transpose in that order. Value 6 gives
    // {true, false, true}: stored row 0 becomes the rightmost output column, a quarter turn
    // clockwise. The default covers 1 and also 0 or values above 8, so a damaged tag reads as
    // upright instead of failing.
    switch (orientation) {
    case 2: return {false, true, false};
    case 3: return {true, true, false};
    case 4: return {true, false, false};
    case 5: return {false, false, true};
    case 6: return {true, false, true};
    case 7: return {true, true, true};
    case 8: return {false, true, true};
    default: return {};
    }
}

ReducedSize CheckedReducedSize(std::uint32_t width, std::uint32_t height, unsigned factor, bool thumbnail)
{
    // The test has to come before the divisions below. A side shorter than the factor divides to
    // 0, and that empty size is left for CheckImageSize to refuse.
    if (factor == 0)
        RefuseSize();
    const ReducedSize size{width / factor, height / factor};
    CheckImageSize(size.width, size.height, 0, thumbnail ? DecodePurpose::Thumbnail : DecodePurpose::FullLoad);
    return size;
}

Detail::SizeT<int> OrientedSize(const OrientationFlags& flags, ReducedSize stored)
{
    // Callers pass checked sizes (at most the dimension cap), which fit an int.
    const int w = int(stored.width);
    const int h = int(stored.height);
    return flags.transpose ? Detail::SizeT<int>(h, w) : Detail::SizeT<int>(w, h);
}

std::size_t CheckedElements(std::uint64_t pixels, unsigned entries, unsigned elementBytes)
{
    // pixels ≤ 2^64 / (entries × bytes) keeps the product from wrapping.
    const std::uint64_t perPixel = std::uint64_t(entries) * elementBytes;
    // Comparing by division means the product is formed only once it is known to fit. The limit is
    // in bytes but the result counts elements: 100 pixels of 4 entries at 2 bytes are tested as
    // 800 bytes and returned as 400. Callers that need bytes must multiply by the element size
    // themselves.
    if (perPixel == 0 || pixels > kMaxBlockBytes / perPixel)
        RefuseSize();
    return std::size_t(pixels * entries);
}

std::size_t CheckedDecodedBytes(std::int64_t libtiffBytes, std::uint64_t expected)
{
    // The sign is tested before the casts to unsigned. A reported 0 is refused even when expected
    // is 0, so a successful return is at least 1.
    if (libtiffBytes <= 0 || std::uint64_t(libtiffBytes) > kMaxBlockBytes || std::uint64_t(libtiffBytes) < expected)
        RefuseSize();
    return std::size_t(libtiffBytes);
}

Detail::RectT<int> StripStartRect(const OrientationFlags& flags, ReducedSize size)
{
    // The rectangle is one row high, or one column wide when transposed, in left, top, right,
    // bottom order. For a reduced size of 100 × 50, orientation 3 starts at {0, 49, 100, 50} and
    // orientation 6 at {49, 0, 50, 100}.
    const int first = flags.reverseRows ? int(size.height) - 1 : 0;
    const int length = int(size.width);
    if (flags.transpose)
        return {first, 0, first + 1, length};
    return {0, first, length, first + 1};
}

Detail::PointT<int> StripStep(const OrientationFlags& flags)
{
    // Must agree with StripStartRect: a start at the far edge needs the step of -1, so that after
    // height - 1 moves the rectangle lies on index 0 and not outside the plane.
    const int step = flags.reverseRows ? -1 : 1;
    return flags.transpose ? Detail::PointT<int>(step, 0) : Detail::PointT<int>(0, step);
}

unsigned StripStride(const OrientationFlags& flags, std::uint32_t rowPixels, unsigned entries, unsigned elementBytes)
{
    // A transposed row is written as a column one pixel wide, so its lines are one pixel apart.
    // With 100 pixels of 4 entries at 2 bytes the stride is 800 bytes normally and 8 when
    // transposed.
    const std::uint64_t pixels = flags.transpose ? 1 : rowPixels;
    // Called only for its refusal; the count is dropped. Once it returns, the 64-bit product below
    // cannot wrap, and the later test guards the narrowing to 32 bits.
    CheckedElements(pixels, entries, elementBytes);
    const std::uint64_t stride = pixels * entries * elementBytes;
    if (stride > 0xffffffffu)
        RefuseSize();
    return unsigned(stride);
}

std::uint32_t StripSourceColumn(const OrientationFlags& flags, std::uint32_t width, std::uint32_t j, unsigned factor)
{
    // Mirrored sampling starts at the last stored column, not at the last multiple of the factor:
    // width 10 and factor 4 give columns 9 and 5 for j = 0 and 1. The result stays in range as
    // long as j is below width / factor.
    const std::uint64_t offset = std::uint64_t(j) * factor;
    return std::uint32_t(flags.reverseColumns ? width - 1 - offset : offset);
}

ReducedSize CheckedTileSize(std::uint32_t tileWidth, std::uint32_t tileHeight, unsigned factor)
{
    if (factor == 0 || factor > tileWidth || factor > tileHeight)
        RefuseSize();
    // The cap is applied to the full stored tile, not the reduced one, because libtiff decodes
    // whole tiles whatever the factor.
    CheckImageSize(tileWidth, tileHeight, 0, DecodePurpose::FullLoad);
    return {tileWidth / factor, tileHeight / factor};
}

std::uint64_t TileCount(ReducedSize size, ReducedSize tile)
{
    // Both counts round up, so a partly filled tile at the edge counts as one. A size of 1000 ×
    // 600 in tiles of 256 × 256 gives 3 rows of 4 columns, 12 tiles. Both tile sides must be above
    // 0.
    const std::uint64_t rows = (std::uint64_t(size.height) + tile.height - 1) / tile.height;
    const std::uint64_t columns = (std::uint64_t(size.width) + tile.width - 1) / tile.width;
    return rows * columns;
}

Detail::RectT<int> TileRect(const OrientationFlags& flags, ReducedSize size, ReducedSize tile, std::uint32_t tx,
                            std::uint32_t ty)
{
    // All terms are at most the dimension cap, so 64-bit sums narrow safely.
    const std::int64_t r0 = flags.reverseRows ? std::int64_t(size.height) - ty - tile.height : std::int64_t(ty);
    const std::int64_t c0 = flags.reverseColumns ? std::int64_t(size.width) - tx - tile.width : std::int64_t(tx);
    const int r = int(r0), c = int(c0), tw = int(tile.width), th = int(tile.height);
    if (flags.transpose)
        return {r, c, r + th, c + tw};
    return {c, r, c + tw, r + th};
}

std::size_t TileStagePixel(const OrientationFlags& flags, ReducedSize tile, std::uint32_t i, std::uint32_t j)
{
    // Mirrors inside the whole tile, padding included, which is what matches the origins TileRect
    // computes. For a tile 4 wide and 3 high under orientation 6, i = 0 and j = 1 give row 2 and
    // column 1, so position 1 × 3 + 2 = 5.
    const std::size_t row = flags.reverseRows ? tile.height - 1 - i : i;
    const std::size_t column = flags.reverseColumns ? tile.width - 1 - j : j;
    return flags.transpose ? column * tile.height + row : row * tile.width + column;
}

unsigned TileStride(const OrientationFlags& flags, ReducedSize tile, unsigned entries, unsigned elementBytes)
{
    CheckedElements(std::uint64_t(tile.width) * tile.height, entries, elementBytes);
    // Transposed staging lines run along the stored columns and are tile.height pixels long, the
    // same multiplier TileStagePixel uses. The two must change together.
    const std::uint64_t line = flags.transpose ? tile.height : tile.width;
    return unsigned(line * entries * elementBytes);
}

unsigned PreviewStep(std::uint32_t width, std::uint32_t height, unsigned previewSize)
{
    unsigned step = 8;
    // Three halvings take 8 down to 1, so the step never reaches 0. For 1000 × 600 and a
    // previewSize of 300, steps 8 and 4 leave 125 and 250 on the longer side, and step 2 leaves
    // 500 and is kept. One side reaching the size is enough.
    for (int halvings = 0; halvings < 3; ++halvings) {
        if (width / step >= previewSize || height / step >= previewSize)
            break;
        step /= 2;
    }
    return step;
}

ReducedSize PreviewSize(std::uint32_t width, std::uint32_t height, unsigned step)
{
    // Rounds up, unlike CheckedReducedSize, to count the multiples of step below each side: width
    // 1001 at step 8 gives 126, the last one being column 1000.
    return {std::uint32_t((std::uint64_t(width) + step - 1) / step),
            std::uint32_t((std::uint64_t(height) + step - 1) / step)};
}

ReducedSize PreviewTileSize(ReducedSize tile, unsigned step)
{
    // A tile side of 100 at step 8 has 13 samples here but spans only 12 pixels in
    // PreviewTileRect. The stride must therefore come from this size and not from the rectangle.
    return PreviewSize(tile.width, tile.height, step);
}

unsigned PreviewTileStride(const OrientationFlags& flags, ReducedSize tile, unsigned step, unsigned entries,
                           unsigned elementBytes)
{
    return TileStride(flags, PreviewTileSize(tile, step), entries, elementBytes);
}

Detail::RectT<int> PreviewTileRect(const OrientationFlags& flags, ReducedSize preview, ReducedSize tile,
                                   unsigned step, std::uint32_t x, std::uint32_t y)
{
    // A signed 64-bit step makes the divisions and differences below signed, so a mirrored edge
    // tile can start below 0 without wrapping.
    const std::int64_t f = step;
    const std::int64_t spanW = tile.width / f;
    const std::int64_t spanH = tile.height / f;
    // A mirrored axis counts from the far edge; a reversed row span starts
    // from the preview row past the tile's end.
    const std::int64_t c0 = flags.reverseColumns ? std::int64_t(preview.width) - x / f - spanW : x / f;
    // Adding before dividing matters when the step does not divide the tile. With y = 100, tile
    // height 100 and step 8, 200 / 8 is 25, while 100 / 8 twice would give 24 and shift the tile
    // by one row.
    const std::int64_t r0 = flags.reverseRows ? std::int64_t(preview.height) - (std::int64_t(y) + tile.height) / f
                                              : y / f;
    const int c = int(c0), r = int(r0), w = int(spanW), h = int(spanH);
    if (flags.transpose)
        return {r, c, r + h, c + w};
    return {c, r, c + w, r + h};
}

} // namespace Tavil::Document::FileFormat::TiffPixels

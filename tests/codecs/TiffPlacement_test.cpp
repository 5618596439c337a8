// TIFF pixel placement without files: every orientation walked through the
// strip and the tile placement must show the picture upright, edge tiles land
// clipped, reduced and preview sampling pick the right stored pixels, and
// sizes from a file that would wrap or never end a walk are refused.

#include "codecs/tiffpixels/TiffPlacement.h"

#include "fileformat/FileFormatError.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <utility>
#include <vector>

using namespace Tavil::Document::FileFormat;
using namespace Tavil::Document::FileFormat::TiffPixels;

namespace {

using Cell = std::pair<int, int>;          // (x, y) of the output
using Stored = std::pair<unsigned, unsigned>; // (row, column) of the file
using Picture = std::map<Cell, Stored>;

// Checks the placement arithmetic on its own, without decoding a file. PlaceStrips and PlaceTiles
// walk a picture as a reader would and record which stored pixel lands on each output pixel, so
// two walks can be compared as whole maps. The tests hold these maps and the rectangle, stride and
// preview functions against tables worked out by hand. RefusalOf turns a thrown FileFormatError
// into its message, so refused sizes fit in a table too.
bool Inside(const Tavil::Detail::SizeT<int>& plane, int x, int y)
{
    return x >= 0 && y >= 0 && x < plane.width && y < plane.height;
}

/// Every output pixel and the stored pixel the strip placement puts there.
Picture PlaceStrips(const OrientationFlags& flags, std::uint32_t w, std::uint32_t h, unsigned factor)
{
    // Rounds down, so a remainder that does not fill a whole step is dropped: 5 wide at factor 2
    // gives 2 columns.
    const ReducedSize size{w / factor, h / factor};
    const auto plane = OrientedSize(flags, size);
    const auto step = StripStep(flags);
    // The rectangle covers one stored row: one line high, or one column wide when transposed.
    auto rect = StripStartRect(flags, size);
    Picture out;
    for (unsigned k = 0; k < size.height; ++k) {
        for (unsigned j = 0; j < size.width; ++j) {
            // Pixel j of a stored row goes to the right, or downwards when the axes are swapped.
            const int x = rect.x0 + (flags.transpose ? 0 : int(j));
            const int y = rect.y0 + (flags.transpose ? int(j) : 0);
            EXPECT_TRUE(rect.contains(x, y));
            EXPECT_TRUE(Inside(plane, x, y));
            // The source column is worked out from the full width w, since mirrored sampling
            // starts at the real last column. Two pixels landing on the same cell would overwrite
            // each other and leave the map too small.
            out[{x, y}] = {k * factor, StripSourceColumn(flags, w, j, factor)};
        }
        // Moves on to the next stored row; with reversed rows the step leads back from the far
        // edge. After the last row the rectangle lies outside the plane, but it is no longer used.
        rect = Tavil::Detail::RectT<int>(rect.x0 + step.x, rect.y0 + step.y, rect.x1 + step.x, rect.y1 + step.y);
    }
    return out;
}

/// The same through the tile walk, clipping what the plane write drops.
Picture PlaceTiles(const OrientationFlags& flags, std::uint32_t w, std::uint32_t h, std::uint32_t tileW,
                   std::uint32_t tileH)
{
    const ReducedSize size{w, h};
    const ReducedSize tile = CheckedTileSize(tileW, tileH, 1);
    const auto plane = OrientedSize(flags, size);
    // With one sample of one byte the stride equals the laid-out line length in pixels: the tile
    // width, or the tile height when transposed.
    const unsigned line = TileStride(flags, tile, 1, 1);
    Picture out;
    for (unsigned ty = 0; ty < h; ty += tile.height) {
        for (unsigned tx = 0; tx < w; tx += tile.width) {
            const auto rect = TileRect(flags, size, tile, tx, ty);
            // Transposing swaps the sides of a tile but keeps its area, so the rectangle has to
            // hold exactly one full tile, padding included.
            EXPECT_EQ(std::uint64_t(rect.width()) * unsigned(rect.height()), std::uint64_t(tile.width) * tile.height);
            for (unsigned i = 0; i < tile.height; ++i) {
                for (unsigned j = 0; j < tile.width; ++j) {
                    const std::size_t pixel = TileStagePixel(flags, tile, i, j);
                    // Splits the staged pixel number into a column and a line of the laid-out
                    // tile, then shifts both by the tile's corner, which may be negative.
                    const int x = rect.x0 + int(pixel % line), y = rect.y0 + int(pixel / line);
                    // A tile position belongs to the picture only if its file row and column do.
                    // The next check requires the plane's bounds to agree, so clipping drops the
                    // padding and nothing else.
                    const bool stored = ty + i < h && tx + j < w;
                    EXPECT_EQ(Inside(plane, x, y), stored) << "tile " << tx << "," << ty << " pixel " << j << "," << i;
                    if (Inside(plane, x, y))
                        out[{x, y}] = {ty + i, tx + j};
                }
            }
        }
    }
    return out;
}

// Returns "accepted" when nothing is thrown, so a missing refusal shows up as a differing message.
// Other exception types pass through and fail the test.
QString RefusalOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const FileFormatError& error) {
        return error.Message();
    }
    return QStringLiteral("accepted");
}

} // namespace

TEST(TiffPlacement, OrientationValuesDecodeToTheirFlags)
{
    // Values outside 1 to 8, here 0, 9 and 65535, must decode like 1, with no flag set.
    const struct {
        std::uint16_t value;
        OrientationFlags flags;
    } cases[] = {
        {0, {}}, {1, {}}, {2, {false, true, false}}, {3, {true, true, false}}, {4, {true, false, false}},
        {5, {false, false, true}}, {6, {true, false, true}}, {7, {true, true, true}}, {8, {false, true, true}},
        {9, {}}, {65535, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeOrientation(c.value), c.flags) << c.value;
}

TEST(TiffPlacement, StripsAndTilesShowTheCheckTableUpright)
{
    // A stored image 3 wide and 2 high.
    const struct {
        // Stored lists row then column, while Cell lists x then y. For Orientation 6 the output
        // origin shows stored row 1, column 0, and stored (0, 0) appears at x = 1, y = 0.
        std::uint16_t orientation;
        int width, height;
        Stored atOrigin;   // stored pixel shown at output (0, 0)
        Cell storedOrigin; // output position of stored row 0, column 0
    } cases[] = {
        {0, 3, 2, {0, 0}, {0, 0}}, {1, 3, 2, {0, 0}, {0, 0}}, {2, 3, 2, {0, 2}, {2, 0}},
        {3, 3, 2, {1, 2}, {2, 1}}, {4, 3, 2, {1, 0}, {0, 1}}, {5, 2, 3, {0, 0}, {0, 0}},
        {6, 2, 3, {1, 0}, {1, 0}}, {7, 2, 3, {1, 2}, {1, 2}}, {8, 2, 3, {0, 2}, {0, 2}},
        {9, 3, 2, {0, 0}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.orientation);
        const auto flags = DecodeOrientation(c.orientation);
        const auto plane = OrientedSize(flags, {3, 2});
        EXPECT_EQ(plane.width, c.width);
        EXPECT_EQ(plane.height, c.height);
        const Picture strips = PlaceStrips(flags, 3, 2, 1);
        // Six entries mean that each of the 3 × 2 pixels got an output cell of its own.
        ASSERT_EQ(strips.size(), 6u);
        EXPECT_EQ(strips.at({0, 0}), c.atOrigin);
        // The map is keyed by output cell, so finding where a stored pixel went takes a search.
        for (const auto& [cell, stored] : strips)
            if (stored == Stored{0, 0}) {
                EXPECT_EQ(cell, c.storedOrigin);
            }
        // Tiles of 2 × 2 leave padding on both axes; the clipped walk must
        // agree with the strips pixel for pixel.
        EXPECT_EQ(PlaceTiles(flags, 3, 2, 2, 2), strips);
        // A single tile larger than the picture: 250 of its 256 pixels are padding and must be
        // clipped.
        EXPECT_EQ(PlaceTiles(flags, 3, 2, 16, 16), strips);
    }
}

TEST(TiffPlacement, EdgeTilesStartBeforeTheReversedEdge)
{
    // A reversed axis places a tile at picture side − tile offset − tile side. For the mirrored
    // picture 300 wide, the second tile starts at 300 − 256 − 256 = −212, and only its last 44
    // columns are visible.
    const struct {
        const char* name;
        std::uint16_t orientation;
        std::uint32_t w, h, tx, ty;
        Tavil::Detail::RectT<int> rect;
    } cases[] = {
        {"1000x700 plain, last tile of the first row", 1, 1000, 700, 768, 0, {768, 0, 1024, 256}},
        {"1000x700 plain, last tile row", 1, 1000, 700, 0, 512, {0, 512, 256, 768}},
        {"1000x700 turned, first tile in the far corner", 3, 1000, 700, 0, 0, {744, 444, 1000, 700}},
        {"1000x700 turned, last tile of a row", 3, 1000, 700, 768, 0, {-24, 444, 232, 700}},
        {"1000x700 turned, last tile row", 3, 1000, 700, 0, 512, {744, -68, 1000, 188}},
        {"300 wide mirrored, first tile", 2, 300, 256, 0, 0, {44, 0, 300, 256}},
        {"300 wide mirrored, second tile", 2, 300, 256, 256, 0, {-212, 0, 44, 256}},
        {"300x200 rotated, first tile", 6, 300, 200, 0, 0, {-56, 0, 200, 256}},
    };
    const ReducedSize tile{256, 256};
    for (const auto& c : cases) {
        EXPECT_EQ(TileRect(DecodeOrientation(c.orientation), {c.w, c.h}, tile, c.tx, c.ty), c.rect) << c.name;
    }
    // Counts round up on each axis: 1000 needs 4 tiles and 700 needs 3, which makes 12.
    EXPECT_EQ(TileCount({1000, 700}, tile), 12u);
    EXPECT_EQ(TileCount({100, 50}, tile), 1u);
    EXPECT_EQ(TileCount({600, 300}, tile), 6u);
}

TEST(TiffPlacement, LargerOrientedPicturesAgreeBetweenStripsAndTiles)
{
    for (std::uint16_t orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        const auto flags = DecodeOrientation(orientation);
        // 37 × 21 takes 3 × 2 tiles with 11 columns and 11 rows of padding, so full, edge and
        // corner tiles all occur.
        EXPECT_EQ(PlaceTiles(flags, 37, 21, 16, 16), PlaceStrips(flags, 37, 21, 1));
    }
}

TEST(TiffPlacement, StrideIsOneRowOrOnePixel)
{
    const auto plain = DecodeOrientation(1), rotated = DecodeOrientation(6);
    // Five pixels of four 2-byte samples take 40 bytes. When transposed, a stored row becomes a
    // column one pixel wide, so each line is only 4 × 2 = 8 bytes.
    EXPECT_EQ(StripStride(plain, 5, 4, 2), 40u);
    EXPECT_EQ(StripStride(rotated, 5, 4, 2), 8u);
    EXPECT_EQ(TileStride(plain, {16, 32}, 3, 1), 48u);
    // The turned 16 × 32 tile is 32 pixels wide, so its line holds 32 × 3 bytes.
    EXPECT_EQ(TileStride(rotated, {16, 32}, 3, 1), 96u);
}

TEST(TiffPlacement, ReducedStripsSampleFromTheVisualStartEdge)
{
    // At factor 2, mirrored columns start from the last one: 4, then 2. Reversed rows are still
    // sampled from stored row 0, so of 5 rows, 0 and 2 are taken and row 2 is shown first.
    const struct {
        const char* name;
        std::uint16_t orientation;
        std::uint32_t w, h;
        std::vector<std::pair<Cell, Stored>> shown;
    } cases[] = {
        {"plain, 5 wide", 1, 5, 2, {{{0, 0}, {0, 0}}, {{1, 0}, {0, 2}}}},
        {"mirrored, 5 wide", 2, 5, 2, {{{0, 0}, {0, 4}}, {{1, 0}, {0, 2}}}},
        {"mirrored and transposed, 5 wide", 8, 5, 2, {{{0, 0}, {0, 4}}, {{0, 1}, {0, 2}}}},
        {"reversed rows, 5 high and 2 wide", 4, 2, 5, {{{0, 0}, {2, 0}}, {{0, 1}, {0, 0}}}},
    };
    for (const auto& c : cases) {
        const Picture picture = PlaceStrips(DecodeOrientation(c.orientation), c.w, c.h, 2);
        for (const auto& [cell, stored] : c.shown)
            EXPECT_EQ(picture.at(cell), stored) << c.name;
    }
    // The walk over a staged row steps between the same columns.
    for (const std::uint16_t orientation : {1, 2, 7}) {
        const auto flags = DecodeOrientation(orientation);
        // For 7 columns at factor 3 the mirrored walk visits 6, 3, 0 and the plain one 0, 3, 6.
        // The difference is taken in signed 64 bits, so the mirrored step comes out as −3 and does
        // not wrap.
        for (unsigned j = 1; j < 3; ++j)
            EXPECT_EQ(std::int64_t(StripSourceColumn(flags, 7, j, 3)) - StripSourceColumn(flags, 7, j - 1, 3),
                      StripColumnStep(flags, 3));
    }
    // Tiles at factor 2 take every other pixel of a tile twice the size.
    EXPECT_EQ(CheckedTileSize(256, 256, 2).width, 128u);
    EXPECT_EQ(CheckedTileSize(256, 64, 2).height, 32u);
}

TEST(TiffPlacement, PreviewStepReachesThePreviewSize)
{
    // The expected step is the largest of 1, 2, 4 and 8 that keeps the longer side at or above the
    // preview size: 1024 / 8 = 128 passes, while 1023 / 8 falls short and gives 4. A preview size
    // of 0 gives 8. The sizes round up, so 10 rows at step 8 become 2.
    const struct {
        std::uint32_t w, h;
        unsigned previewSize, step, pw, ph;
    } cases[] = {
        {1000, 600, 128, 4, 250, 150}, {1024, 10, 128, 8, 128, 2},  {10, 1024, 128, 8, 2, 128},
        {1023, 1023, 128, 4, 256, 256}, {512, 300, 128, 4, 128, 75}, {256, 1, 128, 2, 128, 1},
        {255, 255, 128, 1, 255, 255},   {3000, 2000, 128, 8, 375, 250}, {1, 1, 0, 8, 1, 1},
        {4000, 4000, 0, 8, 500, 500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " / " << c.previewSize);
        const unsigned step = PreviewStep(c.w, c.h, c.previewSize);
        EXPECT_EQ(step, c.step);
        const auto size = PreviewSize(c.w, c.h, step);
        EXPECT_EQ(size.width, c.pw);
        EXPECT_EQ(size.height, c.ph);
    }
}

TEST(TiffPlacement, PreviewTilesCountMirroredColumnsFromTheFarEdge)
{
    // 1001 × 1100 mirrored, 256² tiles, step 8: the preview is 126 wide.
    const auto flags = DecodeOrientation(2);
    const ReducedSize tile{256, 256};
    const auto preview = PreviewSize(1001, 1100, 8);
    ASSERT_EQ(preview.width, 126u);
    const auto first = PreviewTileRect(flags, preview, tile, 8, 0, 0);
    // A 256-pixel tile shrinks to 32 preview pixels, and the mirrored first tile ends at the right
    // edge: 126 − 32 = 94.
    EXPECT_EQ(first, Tavil::Detail::RectT<int>(94, 0, 126, 32));
    const auto last = PreviewTileRect(flags, preview, tile, 8, 768, 0);
    // The tile at file column 768 starts 768 / 8 = 96 preview columns in, so mirrored it begins at
    // 126 − 96 − 32 = −2 and its first two columns are clipped.
    EXPECT_EQ(last.x0, -2);
    // Preview column 0 is sampled pixel 2 of that tile's mirrored line:
    // laid-out column 16, stored tile column 239, file column 1007 (padding).
    const unsigned laidOut = unsigned(0 - last.x0) * 8;
    EXPECT_EQ(768 + (tile.width - 1 - laidOut), 1007u);
    // Plain rows: tile row y = 256 starts at preview row 32.
    EXPECT_EQ(PreviewTileRect(DecodeOrientation(1), preview, tile, 8, 0, 256).y0, 32);
    // One plain preview line holds 32 pixels of 4 one-byte samples.
    EXPECT_EQ(PreviewTileStride(DecodeOrientation(1), tile, 8, 4, 1), 32u * 4);
}

TEST(TiffPlacement, PreviewTileBufferHoldsEverySampledPixelOfOddTiles)
{
    // Sampling takes pixel 0 and then every step-th one, so the buffer has to round up. A side of
    // 17 at step 8 yields pixels 0, 8 and 16, which is three, not two.
    const struct {
        ReducedSize tile;
        unsigned step;
        std::uint32_t w, h;
    } cases[] = {
        {{256, 256}, 8, 32, 32}, {{17, 17}, 8, 3, 3}, {{20, 12}, 8, 3, 2}, {{7, 1}, 2, 4, 1}, {{5, 5}, 1, 5, 5},
    };
    for (const auto& c : cases) {
        const auto size = PreviewTileSize(c.tile, c.step);
        EXPECT_EQ(size.width, c.w);
        EXPECT_EQ(size.height, c.h);
        // Every tile line and pixel the sampling takes lands inside the buffer.
        const std::size_t last = TileStagePixel({}, size, (c.tile.height - 1) / c.step, (c.tile.width - 1) / c.step);
        EXPECT_LT(last, std::size_t(size.width) * size.height);
    }
}

TEST(TiffPlacement, SizesFromTheFileAreRefusedBeforeTheyWrap)
{
    // The table also fixes which of the two messages each refusal gives. The first staging case
    // multiplies 2^62 by 20, which would wrap to exactly 0 in 64 bits; the second, 2^34 by 20,
    // fits in 64 bits but exceeds the byte cap.
    const struct {
        const char* name;
        std::function<void()> call;
        const char* refusal;
    } cases[] = {
        {"factor 0", [] { CheckedReducedSize(100, 100, 0, false); }, "Bad image size!"},
        {"tile factor 0", [] { CheckedTileSize(256, 256, 0); }, "Bad image size!"},
        {"factor above the tile width", [] { CheckedTileSize(16, 256, 17); }, "Bad image size!"},
        {"factor above the tile length", [] { CheckedTileSize(256, 16, 32); }, "Bad image size!"},
        {"width near 2^32", [] { CheckedReducedSize(0xffffffffu, 10, 1, false); }, "Bad image size!"},
        {"both sides near 2^32", [] { CheckedReducedSize(0xfffffff0u, 0xfffffff0u, 1, false); }, "Bad image size!"},
        {"factor larger than the image", [] { CheckedReducedSize(3, 3, 4, false); }, "Bad image size!"},
        {"65536 squared pixels", [] { CheckedReducedSize(65536, 65536, 1, false); }, "Image is too large!"},
        {"thumbnail above its cap", [] { CheckedReducedSize(16384, 16384, 1, true); }, "Image is too large!"},
        {"65536 squared tiles", [] { CheckedTileSize(65536, 65536, 1); }, "Image is too large!"},
        {"tile side above the dimension cap", [] { CheckedTileSize(1u << 24, 16, 1); }, "Bad image size!"},
        {"staging product wraps 64 bits", [] { CheckedElements(std::uint64_t(1) << 62, 5, 4); }, "Bad image size!"},
        {"staging above the byte cap", [] { CheckedElements(std::uint64_t(1) << 34, 5, 4); }, "Bad image size!"},
        {"decoded size wrapped to 0", [] { CheckedDecodedBytes(0, 196608); }, "Bad image size!"},
        {"decoded size negative", [] { CheckedDecodedBytes(-1, 1); }, "Bad image size!"},
        {"decoded size below the loops' reach", [] { CheckedDecodedBytes(64, 65); }, "Bad image size!"},
        {"decoded size above the cap", [] { CheckedDecodedBytes(std::int64_t(1) << 40, 1); }, "Bad image size!"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RefusalOf(c.call), QString::fromLatin1(c.refusal)) << c.name;

    // Their neighbours inside the caps pass.
    EXPECT_EQ(CheckedReducedSize(6000, 4000, 1, false).width, 6000u);
    EXPECT_EQ(CheckedReducedSize(5, 5, 2, false).height, 2u);
    // A factor equal to the tile side is still accepted and leaves one pixel; the table above
    // refuses 17 for the same side.
    EXPECT_EQ(CheckedTileSize(16, 16, 16).width, 1u);
    // The result counts elements, not bytes: 1000 × 4, without the element size of 2.
    EXPECT_EQ(CheckedElements(1000, 4, 2), 4000u);
    // A decoded size that exactly matches the required reach passes, while 64 against 65 is
    // refused above.
    EXPECT_EQ(CheckedDecodedBytes(196608, 196608), 196608u);
}

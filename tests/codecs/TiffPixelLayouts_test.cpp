// TIFF pixels over every layout: strips and tiles, chunky and planar, direct
// samples and colour maps, in every Orientation, through the reduced read
// and the full read with its preview. Each stored sample encodes its row,
// column and sample number, and the test places it by the Orientation's
// meaning, independent of the reader's placement.

#include "tests/codecs/CodecTestSupport.h"
#include "tests/codecs/TiffFixtures.h"

#include "codecs/FileFormatTiff.h"
#include "codecs/TiffFileStruct.h"
#include "core/ProgressData.h"
#include "fileformat/FileFormatError.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <tuple>

using namespace CodecTest;
using TiffFixture::Directory;
using TiffFixture::UprightPosition;

namespace {

using Rgba = std::array<unsigned, 4>;

// Writes small TIFF files in memory, loads them back and compares each pixel with a value worked
// out from its stored row and column. Each picture builder has a matching expectation function,
// and the two formulas must change together. ReadBoth turns the bytes into planes, then
// ExpectUpright and ExpectStripPreview map stored positions to output positions through the
// Orientation and compare. The tests run these helpers over a table of layouts, and further ones
// check progress, cancelling, thumbnails, JPEG colour and mirrored tile previews.
constexpr uint32_t kWidth = 37;    // not a multiple of the 16-pixel tiles
// With 16-pixel tiles this gives two tile rows, the second holding only 5 picture rows. With 5 or
// 4 rows per strip the last strip is a single row.
constexpr uint32_t kHeight = 21;

// Describes where stored row 0 and column 0 end up: reverseRows runs rows from the far edge,
// mirrored runs columns from the far edge, and transposed then swaps the two axes.
struct Flags {
    bool reverseRows, mirrored, transposed;
};

// The table is written out here instead of calling the reader's own decoding, so an error there
// cannot cancel itself out in the test. For example, 6 is reversed rows plus transposed: stored
// row 0 becomes the rightmost output column. Value 1 takes the default.
Flags FlagsOf(uint16_t orientation)
{
    switch (orientation) {
    case 2: return {false, true, false};
    case 3: return {true, true, false};
    case 4: return {true, false, false};
    case 5: return {false, false, true};
    case 6: return {true, false, true};
    case 7: return {true, true, true};
    case 8: return {false, true, true};
    default: return {false, false, false};
    }
}

/// RGB and one alpha sample, 16 bits each: r × 256 + c × 4 + s + 1.
Directory DirectPicture()
{
    Directory d;
    d.width = kWidth;
    d.height = kHeight;
    d.bits = 16;
    d.samples = 4;
    d.photometric = PHOTOMETRIC_RGB;
    // Unassociated alpha means the colours are already straight, so the samples must come back
    // unchanged.
    d.extraSamples = {EXTRASAMPLE_UNASSALPHA};
    // Columns and samples add at most 36 × 4 + 3 + 1 = 148, below the 256 between rows, so no two
    // samples share a value. The smallest value is 1, which leaves 0 to mean a pixel that was not
    // written.
    TiffFixture::FillRows<uint16_t>(d, [](uint32_t x, uint32_t y, uint32_t s) { return uint16_t(y * 256 + x * 4 + s + 1); });
    return d;
}

// Takes the column first, then the row, as the callers do. Column 2 of row 1 gives 256 + 8 + 1 =
// 265, so the pixel is 265, 266, 267, 268.
Rgba DirectExpected(int c, int r)
{
    const unsigned v = unsigned(r * 256 + c * 4 + 1);
    return {v, v + 1, v + 2, v + 3};
}

/// 16-bit colour-map indices r × 64 + c + 1 with an alpha sample beside them.
Directory PalettePicture()
{
    Directory d;
    d.width = kWidth;
    d.height = kHeight;
    d.bits = 16;
    d.samples = 2;
    d.photometric = PHOTOMETRIC_PALETTE;
    d.extraSamples = {EXTRASAMPLE_UNASSALPHA};
    // The map holds all red entries, then all green, then all blue, with one entry for each 16-bit
    // index.
    d.colorMap.resize(3 * 65536);
    // Each channel gets a different ramp, so a swapped channel or a shifted index changes the
    // colour. Index 1 maps to 1, 65534 and 0x5554.
    for (unsigned i = 0; i < 65536; ++i) {
        d.colorMap[i] = uint16_t(i);
        d.colorMap[65536 + i] = uint16_t(65535 - i);
        d.colorMap[2 * 65536 + i] = uint16_t(i ^ 0x5555);
    }
    // Sample 0 is the index and sample 1 the alpha. The alpha counts pixels from 1000 and does not
    // go through the colour map, so a reader that mixes up the two samples is noticed.
    TiffFixture::FillRows<uint16_t>(d, [](uint32_t x, uint32_t y, uint32_t s) {
        return uint16_t(s == 0 ? y * 64 + x + 1 : 1000 + y * 37 + x);
    });
    return d;
}

// Repeats the index formula and the three ramps of PalettePicture. The first stored pixel has
// index 1 and so expects 1, 65534, 21844 and alpha 1000.
Rgba PaletteExpected(int c, int r)
{
    const unsigned index = unsigned(r * 64 + c + 1);
    return {index, 65535 - index, index ^ 0x5555, unsigned(1000 + r * 37 + c)};
}

// The planes image and preview stay empty when ReadBoth runs with a factor other than 1.
struct Reads {
    PixelPlane reduced;
    PixelPlane image;
    PixelPlane preview;
};

/// The reduced read at `factor` and, at factor 1, the full read with a
/// preview of `previewSize`.
Reads ReadBoth(const QByteArray& bytes, unsigned factor, unsigned previewSize)
{
    Reads reads;
    // QBuffer needs a modifiable array and keeps a pointer to it, so the copy is declared before
    // the buffer and outlives it.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    SmartPtr<CMM::cProfile> profile;
    {
        // The inner scope ends this reader before the second one is opened on the same buffer.
        TiffFileStruct file(&buffer);
        file.ReadScaledImage(reads.reduced, factor, profile, nullptr);
    }
    if (factor == 1) {
        // The buffer is not rewound here, so the second reader has to find the start of the file
        // itself.
        TiffFileStruct file(&buffer);
        file.ReadImage(reads.image, profile, reads.preview, previewSize, nullptr);
    }
    return reads;
}

/// Every pixel of `plane` against `expected` of the stored pixel the
/// Orientation puts there; the stored image is w × h, sampled every
/// factor-th pixel from stored column `firstColumn(c)`.
template <class Expected>
void ExpectUpright(const PixelPlane& plane, uint16_t orientation, int w, int h, const Expected& expected,
                   const char* what)
{
    const std::vector<uint16_t> pixels = Pixels<uint16_t>(plane, ColorSpace_RGB);
    const Flags flags = FlagsOf(orientation);
    // The size is checked before any indexing, because the offsets below are computed from the
    // plane's width. A failed ASSERT leaves only this helper; the calling test carries on with its
    // next check.
    ASSERT_EQ(plane.size().width, flags.transposed ? h : w) << what;
    ASSERT_EQ(plane.size().height, flags.transposed ? w : h) << what;
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            // Walks stored pixels and asks where each one is shown, so the loop bounds are the
            // stored w × h even when the plane is transposed.
            const auto [x, y] = UprightPosition(orientation, c, r, w, h);
            // Pixels gives four interleaved values per pixel here, hence the factor 4.
            const std::size_t at = (std::size_t(y) * plane.size().width + x) * 4;
            const Rgba want = expected(c, r);
            for (int s = 0; s < 4; ++s)
                ASSERT_EQ(pixels[at + s], want[s]) << what << ": reduced stored " << c << "," << r << " sample " << s;
        }
}

/// The preview of strips: stored rows 0, f, 2f ..., and in each the pixels
/// f apart from the picture's visual start edge.
template <class Expected>
void ExpectStripPreview(const PixelPlane& preview, uint16_t orientation, unsigned f, const Expected& expected)
{
    const Flags flags = FlagsOf(orientation);
    // The preview size rounds up, so a partial last step still gets a pixel: at step 4, 37 × 21
    // becomes 10 × 6.
    const int pw = int((kWidth + f - 1) / f), ph = int((kHeight + f - 1) / f);
    ASSERT_EQ(preview.size().width, flags.transposed ? ph : pw);
    ASSERT_EQ(preview.size().height, flags.transposed ? pw : ph);
    const std::vector<uint16_t> pixels = Pixels<uint16_t>(preview, ColorSpace_RGB);
    for (int j = 0; j < ph; ++j)
        for (int i = 0; i < pw; ++i) {
            const int r = j * int(f);
            // Mirrored columns are counted from the last stored column. At step 4, preview column
            // 0 shows stored column 36 and column 9 shows stored column 0.
            const int c = flags.mirrored ? int(kWidth) - 1 - i * int(f) : i * int(f);
            const int line = flags.reverseRows ? ph - 1 - j : j;
            const int x = flags.transposed ? line : i, y = flags.transposed ? i : line;
            const std::size_t at = (std::size_t(y) * preview.size().width + x) * 4;
            const Rgba want = expected(c, r);
            for (int s = 0; s < 4; ++s)
                ASSERT_EQ(pixels[at + s], want[s]) << "preview " << i << "," << j << " sample " << s;
        }
}

// A tileSide of 0 selects strips, and only then does rowsPerStrip count; the tiled entries leave
// it at 0.
struct Layout {
    const char* name;
    uint16_t planar;
    uint32_t tileSide;
    uint16_t compression;
    uint32_t rowsPerStrip;
};

// The progress test picks entries by index, so their order matters. Together they cover strips and
// tiles, each chunky and planar, with a different compression for each.
const Layout kLayouts[] = {
    {"chunky strips, LZW", PLANARCONFIG_CONTIG, 0, COMPRESSION_LZW, 5},
    {"planar strips, Deflate", PLANARCONFIG_SEPARATE, 0, COMPRESSION_ADOBE_DEFLATE, 4},
    {"chunky tiles", PLANARCONFIG_CONTIG, 16, COMPRESSION_NONE, 0},
    {"planar tiles, PackBits", PLANARCONFIG_SEPARATE, 16, COMPRESSION_PACKBITS, 0},
};

} // namespace

TEST(TiffPixelLayouts, EveryLayoutAndOrientationLoadsUprightInBothReads)
{
    // Pairs a directory with the function that predicts its pixels, so both pictures go through
    // the same loops.
    struct Picture {
        const char* name;
        Directory d;
        Rgba (*expected)(int, int);
    };
    const Picture pictures[] = {{"direct RGBA", DirectPicture(), DirectExpected},
                                {"colour map with alpha", PalettePicture(), PaletteExpected}};
    // 37 × 21 with a preview of 8: step 4, a 10 × 6 preview.
    constexpr unsigned kPreviewSize = 8, kStep = 4;
    for (const Picture& picture : pictures)
        for (const Layout& layout : kLayouts)
            for (const uint16_t orientation : {1, 2, 3, 4, 5, 6, 7, 8}) {
                SCOPED_TRACE(testing::Message() << picture.name << ", " << layout.name << ", Orientation "
                                                << orientation);
                // Works on a copy, so the settings of one round do not leak into the next.
                Directory d = picture.d;
                d.planar = layout.planar;
                d.tileSide = layout.tileSide;
                d.compression = layout.compression;
                d.rowsPerStrip = layout.rowsPerStrip;
                d.orientation = orientation;
                const QByteArray bytes = TiffFixture::Write(d);
                ASSERT_FALSE(bytes.isEmpty());
                const Reads reads = ReadBoth(bytes, 1, kPreviewSize);
                ExpectUpright(reads.reduced, orientation, kWidth, kHeight, picture.expected, "reduced read");
                // The reduced read was compared with the expected values just above, so equality
                // here checks the full read against them too.
                EXPECT_EQ(Pixels<uint16_t>(reads.image, ColorSpace_RGB), Pixels<uint16_t>(reads.reduced, ColorSpace_RGB))
                    << "the full read differs from the reduced read";
                // For tiles, this leaves only Orientations 1 and 5 with a preview comparison;
                // strips are compared in all eight.
                const Flags flags = FlagsOf(orientation);
                // Tiles sample the preview within each laid-out tile: the same
                // pixels as strips unless an axis runs from the far edge.
                if (layout.tileSide == 0 || (!flags.reverseRows && !flags.mirrored))
                    ExpectStripPreview(reads.preview, orientation, kStep, picture.expected);
            }
}

TEST(TiffPixelLayouts, ReducedReadsTakeEveryFactorthPixel)
{
    // Strips sample columns from the visual start edge; tiles reduce whole
    // tiles, so they agree with strips where columns are not mirrored.
    constexpr unsigned kFactor = 2;
    // The reduced size rounds down, unlike the preview's: 37 × 21 becomes 18 × 10, so stored row
    // 20 is not sampled.
    constexpr int w = int(kWidth / kFactor), h = int(kHeight / kFactor);
    for (const Layout& layout : kLayouts)
        for (const uint16_t orientation : {1, 2, 3, 4, 5, 6, 7, 8}) {
            const Flags flags = FlagsOf(orientation);
            if (layout.tileSide && flags.mirrored)
                continue;
            SCOPED_TRACE(testing::Message() << layout.name << ", Orientation " << orientation);
            Directory d = DirectPicture();
            d.planar = layout.planar;
            d.tileSide = layout.tileSide;
            d.compression = layout.compression;
            d.rowsPerStrip = layout.rowsPerStrip;
            d.orientation = orientation;
            // The preview size is 0 because ReadBoth skips the full read at factor 2.
            const Reads reads = ReadBoth(TiffFixture::Write(d), kFactor, 0);
            ExpectUpright(reads.reduced, orientation, w, h,
                          [&](int c, int r) {
                              // Here c is the reduced stored column, and mirrored sampling is
                              // anchored at the last file column. Column 17 maps to 36 and column
                              // 0 to 2, whereas unmirrored sampling maps 17 to 34 and 0 to 0.
                              const int column = flags.mirrored ? int(kWidth) - 1 - int(kFactor) * (w - 1 - c)
                                                                : int(kFactor) * c;
                              return DirectExpected(column, int(kFactor) * r);
                          },
                          "factor 2");
        }
}

TEST(TiffPixelLayouts, ProgressCountsRowsPassesAndTiles)
{
    // The total is copied at each step instead of being read afterwards, so the test sees the
    // value in force while the read was running.
    struct Counting : ProgressData {
        int steps = 0;
        int lastTotal = 0;
        void incStep() override
        {
            ++steps;
            lastTotal = total;
            ProgressData::incStep();
        }
    };
    struct Case {
        const Layout& layout;
        Directory d;
        int steps;
    };
    Directory gray = DirectPicture();
    gray.samples = 1;
    gray.photometric = PHOTOMETRIC_MINISBLACK;
    gray.extraSamples.clear();
    // The rows have to be filled again after the sample count changes, since those from
    // DirectPicture hold four samples per pixel.
    TiffFixture::FillRows<uint16_t>(gray, [](uint32_t x, uint32_t, uint32_t) { return uint16_t(x); });
    // Strips count one step per row and pass, tiles one step per tile. Planar RGBA therefore takes
    // 4 × 21 = 84 steps, while a planar tile adds no extra steps for its planes.
    const std::vector<Case> cases = {
        {kLayouts[0], DirectPicture(), int(kHeight)},
        {kLayouts[1], DirectPicture(), 4 * int(kHeight)},          // one pass per staged plane
        {kLayouts[1], PalettePicture(), 2 * int(kHeight)},         // indices, then alpha
        {kLayouts[1], gray, int(kHeight)},
        {kLayouts[2], DirectPicture(), 3 * 2},                     // 37 × 21 in 16² tiles
        {kLayouts[3], DirectPicture(), 3 * 2},                     // planes of a tile count once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout.name);
        Directory d = c.d;
        d.planar = c.layout.planar;
        d.tileSide = c.layout.tileSide;
        d.compression = c.layout.compression;
        d.rowsPerStrip = c.layout.rowsPerStrip;
        QByteArray bytes = TiffFixture::Write(d);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        TiffFileStruct file(&buffer);
        Counting progress;
        PixelPlane plane;
        SmartPtr<CMM::cProfile> profile;
        file.ReadScaledImage(plane, 1, profile, &progress);
        EXPECT_EQ(progress.steps, c.steps);
        // The announced total must equal the steps taken, so progress ends exactly at full.
        EXPECT_EQ(progress.lastTotal, c.steps);
    }
}

TEST(TiffPixelLayouts, PresetCancelKeepsTheFirstTileAndLeavesAlphaUnfilled)
{
    for (const uint16_t orientation : {1, 3, 6}) {
        SCOPED_TRACE(orientation);
        Directory d = DirectPicture();
        // With no alpha in the file, the alpha of the plane has to come from the reader, which is
        // what the check for 0 below relies on.
        d.samples = 3;
        d.extraSamples.clear();
        TiffFixture::FillRows<uint16_t>(d, [](uint32_t x, uint32_t y, uint32_t s) { return uint16_t(y * 256 + x * 4 + s + 1); });
        d.tileSide = 16;
        d.orientation = orientation;
        QByteArray bytes = TiffFixture::Write(d);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        TiffFileStruct file(&buffer);
        ProgressData progress;
        // Cancelling before the load starts pins down when the request is noticed: after the first
        // tile has been placed and before the second.
        progress.cancel();
        PixelPlane plane, preview;
        SmartPtr<CMM::cProfile> profile;
        try {
            // The plane is passed in by the caller, so whatever was placed before the exception
            // can still be inspected.
            file.ReadImage(plane, profile, preview, 8, &progress);
            ADD_FAILURE() << "the load went on";
        } catch (const FileFormatError& error) {
            EXPECT_EQ(error.Message(), QStringLiteral("Canceled by user"));
        }
        const std::vector<uint16_t> pixels = Pixels<uint16_t>(plane, ColorSpace_RGB);
        // The first tile (stored 0..15 × 0..15) is in, the second is not.
        for (const auto& [c, r, in] : {std::tuple{0, 0, true}, std::tuple{15, 15, true}, std::tuple{16, 0, false},
                                       std::tuple{0, 16, false}}) {
            const auto [x, y] = UprightPosition(orientation, c, r, int(kWidth), int(kHeight));
            const std::size_t at = (std::size_t(y) * plane.size().width + x) * 4;
            // Stored values start at 1, so 0 can only be a pixel that was not written. Stored
            // pixel (15, 15) expects 15 × 256 + 60 + 1 = 3901.
            EXPECT_EQ(pixels[at], in ? DirectExpected(c, r)[0] : 0u) << c << "," << r;
            // Alpha is 0 even inside the placed tile, because the load stopped before filling it.
            EXPECT_EQ(pixels[at + 3], 0u);
        }
        EXPECT_EQ(progress.total.load(), 0) << "the isolation stayed open";
    }
}

TEST(TiffPixelLayouts, AThumbnailRequestReadsThePlaneAndItsPreviewInOnePass)
{
    for (const uint32_t tile : {0u, 16u}) {
        SCOPED_TRACE(tile);
        Directory d = DirectPicture();
        d.width = 300;
        d.height = 90;
        d.tileSide = tile;
        d.orientation = 6;
        // At 300 columns the values repeat between rows: column 64 of row 0 equals column 0 of row
        // 1. That is enough here, as the two loads are only compared with each other.
        TiffFixture::FillRows<uint16_t>(d, [](uint32_t x, uint32_t y, uint32_t s) { return uint16_t(y * 256 + x * 4 + s + 1); });
        const QByteArray bytes = TiffFixture::Write(d);
        FileFormatTiff codec;
        QImage thumbnail;
        const Loaded withThumbnail = LoadBytes(codec, bytes, &thumbnail);
        const Loaded plain = LoadBytes(codec, bytes);
        ASSERT_TRUE(withThumbnail.ok) << withThumbnail.error.toStdString();
        ASSERT_TRUE(plain.ok);
        EXPECT_EQ(Pixels<uint16_t>(withThumbnail.plane, ColorSpace_RGB), Pixels<uint16_t>(plain.plane, ColorSpace_RGB));
        // 300 wide: step 2, a 150 × 45 preview turned upright and brought
        // down to 128 on its longer side.
        EXPECT_EQ(thumbnail.width(), 38);
        // The upright preview is 45 × 150; bringing 150 down to 128 scales 45 to 38.4, which gives
        // 38.
        EXPECT_EQ(thumbnail.height(), 128);
    }
}

TEST(TiffPixelLayouts, JpegYCbCrAgreesWithLibtiffsRgbaReader)
{
    Directory d;
    d.width = 48;
    d.height = 40;
    d.samples = 3;
    d.photometric = PHOTOMETRIC_YCBCR;
    d.compression = COMPRESSION_JPEG;
    // Strips of 16 rows hold whole JPEG blocks; the 40 rows make two full strips and one of 8
    // rows.
    d.rowsPerStrip = 16;
    // Smooth ramps keep the JPEG loss and the chroma resampling small. Luma stays between 60 and
    // 193, so it does not reach either end of the range.
    TiffFixture::FillRows<uint8_t>(d, [](uint32_t x, uint32_t y, uint32_t s) {
        return uint8_t(s == 0 ? 60 + x * 2 + y : s == 1 ? 140 - y : 90 + x);
    });
    const QByteArray bytes = TiffFixture::Write(d);
    ASSERT_FALSE(bytes.isEmpty());
    FileFormatTiff codec;
    const Loaded loaded = LoadBytes(codec, bytes);
    ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();

    // The comparison goes index by index, so the oracle must return its pixels in the plane's own
    // order.
    const std::vector<uint32_t> raster = TiffFixture::RgbaOracle(bytes, d.width, d.height);
    ASSERT_FALSE(raster.empty());
    const std::vector<uint8_t> pixels = Pixels<uint8_t>(loaded.plane, ColorSpace_RGB);
    for (std::size_t i = 0; i < raster.size(); ++i) {
        // Two levels of tolerance allow the two YCbCr conversions to round differently.
        ASSERT_NEAR(pixels[i * 4], TIFFGetR(raster[i]), 2) << i;
        ASSERT_NEAR(pixels[i * 4 + 1], TIFFGetG(raster[i]), 2) << i;
        ASSERT_NEAR(pixels[i * 4 + 2], TIFFGetB(raster[i]), 2) << i;
    }
}

TEST(TiffPixelLayouts, MirroredTilePreviewsCountFromTheFarEdge)
{
    // 1001 wide in 256-pixel tiles, step 8: the preview is 126 wide and its
    // columns sample the mirrored tiles from their far edge, so column 0
    // falls in the padding of the last tile column (stored column 1007).
    Directory d;
    d.width = 1001;
    d.height = 1100;
    d.bits = 16;
    d.photometric = PHOTOMETRIC_MINISBLACK;
    d.tileSide = 256;
    d.orientation = 2;
    // Adding 1 keeps every picture value above 0, so a 0 in the preview can only be padding.
    TiffFixture::FillRows<uint16_t>(d, [](uint32_t x, uint32_t, uint32_t) { return uint16_t(x + 1); });
    QByteArray bytes = TiffFixture::Write(d);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    TiffFileStruct file(&buffer);
    PixelPlane image, preview;
    SmartPtr<CMM::cProfile> profile;
    file.ReadImage(image, profile, preview, 128, nullptr);
    ASSERT_EQ(preview.size().width, 126);
    ASSERT_EQ(preview.size().height, 138);
    const std::vector<uint16_t> row = Pixels<uint16_t>(preview, ColorSpace_Gray);
    // Image column x shows stored column 1000 − x, stored value 1001 − x.
    EXPECT_EQ(row[125 * 2], 1001 - 993);
    // A grey plane gives two values per pixel, hence the factor 2. Preview column p shows image
    // column 8p − 7: column 125 shows 993, column 1 shows 1, and column 0 would be −7, outside the
    // picture.
    EXPECT_EQ(row[1 * 2], 1001 - 1);
    EXPECT_EQ(row[0], 0) << "padding beyond the image";
}

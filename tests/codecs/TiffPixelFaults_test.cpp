// TIFF files libtiff will not write, built byte by byte: colour maps of 1
// and 24 bits and maps whose entries test the high byte, compressions
// libtiff lacks, strips and tiles that point past the end, odd tile sizes
// with packed rows, Orientation values outside 1 to 8, and the malformed
// set (dimensions near 2^32, huge tiles, too few samples, odd depths).
// Plus libtiff's own RGBA reader as the oracle of Orientations 1 to 4.

#include "tests/codecs/CodecTestSupport.h"
#include "tests/codecs/TiffByteBuilder.h"
#include "tests/codecs/TiffFixtures.h"

#include "codecs/FileFormatTiff.h"
#include "codecs/TiffFileStruct.h"
#include "fileformat/FileFormatError.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace CodecTest;
using TiffBytes::Builder;

namespace {

using SampleOf = std::function<uint32_t(uint32_t x, uint32_t y, uint32_t s)>;

/// Rows x0 .. x0 + w − 1 of rows y0 .. y0 + h − 1, packed most significant
/// bit first (depths up to 8, and 12) and each row filled up to a whole
/// byte; pixels outside the image are 0, as in a padded edge tile.
QByteArray Pack(uint32_t x0, uint32_t y0, uint32_t w, uint32_t h, uint16_t bits, uint16_t samples, uint32_t imageW,
                uint32_t imageH, const SampleOf& sample)
{
    // The bits of a sample are written from the highest down, so depths of 16 and more come out in
    // big-endian byte order. Bits of a value above `bits` are dropped.
    QByteArray out;
    for (uint32_t y = y0; y < y0 + h; ++y) {
        // The size is rounded up to whole bytes: 17 samples of 4 bits are 68 bits and take 9
        // bytes. The 64-bit product keeps wide rows from overflowing.
        QByteArray row(int((uint64_t(w) * samples * bits + 7) / 8), '\0');
        // Counting restarts with each row, which is what makes every row begin on a byte boundary.
        uint64_t bit = 0;
        for (uint32_t x = x0; x < x0 + w; ++x)
            for (uint32_t s = 0; s < samples; ++s, bit += bits) {
                // `sample` is not called outside the image, so callers need not handle such
                // coordinates.
                const uint32_t v = x < imageW && y < imageH ? sample(x, y, s) : 0;
                // Sets the 1 bits in a row that starts as zeros. A 4-bit 5 (0101) at bit 4 sets
                // bits 5 and 7, that is 0x04 and 0x01, and the low half of the byte becomes 5.
                for (unsigned b = 0; b < bits; ++b)
                    if (v >> (bits - 1 - b) & 1)
                        row[int((bit + b) / 8)] = char(row[int((bit + b) / 8)] | (0x80 >> ((bit + b) % 8)));
            }
        out.append(row);
    }
    return out;
}

// Uncut image data goes to the builder, which gets the strip height separately. `bigEndian` does
// not change what Pack produces, so samples wider than a byte need it set to true to be read back
// as given.
Builder Strips(uint32_t w, uint32_t h, uint16_t bits, uint16_t samples, uint16_t photometric, const SampleOf& sample,
               uint32_t rowsPerStrip = 2, bool bigEndian = false)
{
    return TiffBytes::StripImage(w, h, bits, samples, photometric, Pack(0, 0, w, h, bits, samples, w, h, sample),
                                 rowsPerStrip, bigEndian);
}

// Cuts the image into tiles from left to right and top to bottom, the order in which the offsets
// and counts are listed. Tests that overwrite single offsets rely on this order.
Builder Tiles(uint32_t w, uint32_t h, uint32_t tileW, uint32_t tileH, uint16_t bits, uint16_t samples,
              uint16_t photometric, const SampleOf& sample)
{
    Builder b;
    std::vector<uint32_t> offsets, counts;
    for (uint32_t y = 0; y < h; y += tileH)
        for (uint32_t x = 0; x < w; x += tileW) {
            // Edge tiles are packed at full size with zeros beyond the image, so all tiles have
            // the same byte count.
            const QByteArray tile = Pack(x, y, tileW, tileH, bits, samples, w, h, sample);
            offsets.push_back(b.Data(tile));
            counts.push_back(uint32_t(tile.size()));
        }
    b.Long(256, {w});
    b.Long(257, {h});
    // The depth is repeated once for each sample, as the format stores it per sample.
    b.Short(258, std::vector<uint32_t>(samples, bits));
    b.Short(259, {1});
    b.Short(262, {photometric});
    b.Short(277, {samples});
    b.Long(322, {tileW});
    b.Long(323, {tileH});
    b.Long(324, offsets);
    b.Long(325, counts);
    return b;
}

/// A colour map of `entries` entries per channel from `entry(channel, i)`.
std::vector<uint32_t> Map(unsigned entries, const std::function<uint16_t(int, unsigned)>& entry)
{
    // The channels follow one another: all red entries, then all green, then all blue. Entry i of
    // a channel sits at channel · entries + i.
    std::vector<uint32_t> map;
    for (int channel = 0; channel < 3; ++channel)
        for (unsigned i = 0; i < entries; ++i)
            map.push_back(entry(channel, i));
    return map;
}

/// Loads through the codec into a plane that held a 3 × 3 picture before.
Loaded LoadOver(const QByteArray& bytes)
{
    // The old picture lets a test tell whether a failed load left the plane alone: its width of 3
    // is still there unless the plane was replaced.
    Loaded result;
    result.plane = MakePlane<uint8_t>(ColorSpace_Gray, true, 3, 3, [](int, int, int) { return 9; });
    // QBuffer takes a pointer to a modifiable array and does not own it, so the copy has to
    // outlive the buffer.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    FileFormatTiff codec;
    result.ok = codec.LoadPlane(&buffer, result.plane, result.profile, result.metadata, nullptr, nullptr);
    result.error = codec.errorText;
    return result;
}

} // namespace

// Checks that a palette sample is used as an index without being widened first, and that the
// 16-bit map entries come down to 8 bits by their high byte.
TEST(TiffPixelFaults, ColourMapsIndexByTheirStoredValue)
{
    struct Case {
        const char* name;
        Builder file;
        std::vector<uint8_t> firstPixels;   // R, G, B, A
    };
    // The high bytes are 0x10, 0x20 and 0x30 for entry 0 and 0xAB in all channels for entry 1. The
    // low bytes differ between channels, so taking them instead would show.
    auto ab = [](int channel, unsigned i) { return uint16_t(i ? 0xABCD + channel : 0x1000 * (channel + 1)); };
    // Even columns store 1, so the first pixel expects entry 1 and the second entry 0.
    Builder onebit = Strips(8, 1, 1, 1, PHOTOMETRIC_PALETTE, [](uint32_t x, uint32_t, uint32_t) { return x % 2 ? 0u : 1u; });
    onebit.Short(320, Map(2, ab));
    Builder bytes = Strips(3, 1, 8, 1, PHOTOMETRIC_PALETTE, [](uint32_t x, uint32_t, uint32_t) { return x; }, 1, true);
    // 0x00FF and 0x0100 are neighbours with high bytes 0 and 1. Taking the low byte would give 255
    // and 0, and rounding to the nearest 8-bit value would turn the first into 1.
    bytes.Short(320, Map(256, [](int, unsigned i) { return uint16_t(i == 0 ? 0x00FF : i == 1 ? 0x0100 : 0xABCD); }));
    // The first pixel packs to 0x1F: index 1 and alpha 15. The index picks 0x1100 with a high byte
    // of 0x11, while alpha is expected as 15 and not widened to 255.
    Builder alpha = Strips(2, 1, 4, 2, PHOTOMETRIC_PALETTE,
                           [](uint32_t x, uint32_t, uint32_t s) { return s ? 15u : x + 1; });
    alpha.Short(320, Map(16, [](int channel, unsigned i) { return uint16_t(i * 0x1100 + channel); }));
    alpha.Short(338, {EXTRASAMPLE_UNASSALPHA});
    const std::vector<Case> cases = {
        {"1 bit: the bit picks entry 0 or 1", onebit, {0xAB, 0xAB, 0xAB, 255, 0x10, 0x20, 0x30, 255}},
        {"8 bits, big-endian: the high byte of each entry", bytes, {0, 0, 0, 255, 1, 1, 1, 255, 0xAB, 0xAB, 0xAB, 255}},
        {"4 bits with a 4-bit alpha sample kept as stored", alpha, {0x11, 0x11, 0x11, 15, 0x22, 0x22, 0x22, 15}},
    };
    for (const Case& c : cases) {
        const Loaded loaded = LoadOver(c.file.Build());
        ASSERT_TRUE(loaded.ok) << c.name << ": " << loaded.error.toStdString();
        std::vector<uint8_t> pixels = Pixels<uint8_t>(loaded.plane, ColorSpace_RGB);
        // Only as many entries as the case lists are compared; the 1-bit picture has eight pixels
        // but its case names two.
        pixels.resize(c.firstPixels.size());
        EXPECT_EQ(pixels, c.firstPixels) << c.name;
    }
}

// Each file starts as a well-formed one and then has single tags set anew, so the refusal can be
// traced to that one contradiction.
TEST(TiffPixelFaults, MalformedFilesFailClearlyAndKeepThePlane)
{
    auto gray = [](uint32_t x, uint32_t y, uint32_t) { return (x + y) & 1; };
    struct Case {
        const char* name;
        Builder file;
        const char* error;   // null: any error
    };
    // Kept out of the table below because this one is expected to load; it is used at the end of
    // the test.
    Builder palette24 = Strips(2, 2, 24, 1, PHOTOMETRIC_PALETTE, gray);
    Builder noMap = Strips(2, 2, 4, 1, PHOTOMETRIC_PALETTE, gray);
    Builder unknownCompression = Strips(4, 4, 8, 1, PHOTOMETRIC_MINISBLACK, gray);
    // Only the compression tag changes; the strips still hold plain samples.
    unknownCompression.Short(259, {60000});
    Builder huge = Strips(2, 2, 8, 1, PHOTOMETRIC_MINISBLACK, gray);
    // The product of the two sides is close to 2^64, far beyond 32 bits, while the data covers
    // just 2 × 2 pixels.
    huge.Long(256, {0xFFFFFFF0u});
    huge.Long(257, {0xFFFFFFF0u});
    Builder hugeTiles = Tiles(32, 32, 16, 16, 8, 1, PHOTOMETRIC_MINISBLACK, gray);
    // A tile of 65536 × 65536 one-byte samples takes 2^32 bytes, a size that becomes 0 when cut to
    // 32 bits. The image itself stays 32 × 32.
    hugeTiles.Long(322, {65536});
    hugeTiles.Long(323, {65536});
    Builder cmykOfThree = Strips(2, 2, 8, 3, PHOTOMETRIC_SEPARATED, gray);
    Builder planarMissingAlpha = Strips(2, 2, 8, 3, PHOTOMETRIC_RGB, gray);
    // The 12 bytes of data are divided into three planes of 2 × 2 = 4 bytes, starting at 8, 12 and
    // 16. Two rows per strip cover the whole height, so there is one strip per plane, and RGB uses
    // up all three before the declared alpha.
    planarMissingAlpha.Short(284, {PLANARCONFIG_SEPARATE});
    planarMissingAlpha.Long(273, {8, 12, 16});
    planarMissingAlpha.Long(279, {4, 4, 4});
    planarMissingAlpha.Long(278, {2});
    planarMissingAlpha.Short(338, {EXTRASAMPLE_UNASSALPHA});
    std::vector<Case> cases = {
        {"colour map left out", noMap, nullptr},
        {"a compression libtiff lacks", unknownCompression, "Read error!"},
        {"dimensions near 2^32", huge, nullptr},
        {"65536 × 65536 tiles", hugeTiles, nullptr},
        {"CMYK of three samples", cmykOfThree, "Unsupported color space!"},
        {"planar alpha without its plane", planarMissingAlpha, "Unsupported color space!"},
    };
    for (const unsigned bits : {3u, 5u}) {
        Builder odd = Strips(2, 2, 8, 1, PHOTOMETRIC_MINISBLACK, gray);
        // The data was packed for 8 bits, so there are more bytes than 3 or 5 bits would need and
        // the refusal cannot come from missing data.
        odd.Short(258, {bits});
        cases.push_back({bits == 3 ? "3 bits per sample" : "5 bits per sample", odd, "Unsupported color space!"});
    }
    for (const Case& c : cases) {
        const Loaded loaded = LoadOver(c.file.Build());
        // A case that loads is reported and skipped, so the remaining cases still run.
        EXPECT_FALSE(loaded.ok) << c.name;
        if (loaded.ok)
            continue;
        EXPECT_FALSE(loaded.error.isEmpty()) << c.name;
        // Where the table gives no text, the message only has to be non-empty.
        if (c.error) {
            EXPECT_EQ(loaded.error, QString::fromLatin1(c.error)) << c.name;
        }
        // None of the files declares a width of 3, so this width can only belong to the old
        // picture.
        EXPECT_EQ(loaded.plane.size().width, 3) << c.name << ": the plane was replaced";
    }
    // A hundred extra samples declared on four: refused, or read as RGB
    // with the fourth sample as alpha.
    Builder absurd = Strips(2, 2, 8, 4, PHOTOMETRIC_RGB, [](uint32_t x, uint32_t, uint32_t s) { return x * 10 + s; });
    absurd.Short(338, std::vector<uint32_t>(100, EXTRASAMPLE_UNASSALPHA));
    const Loaded many = LoadOver(absurd.Build());
    // Either outcome is accepted, but each has its own condition: a load must give the right
    // pixels, a refusal must leave the old plane.
    if (many.ok) {
        std::vector<uint8_t> first = Pixels<uint8_t>(many.plane, ColorSpace_RGB);
        first.resize(8);
        // The samples are x · 10 + s, so the pixels at x = 0 and x = 1 are 0 to 3 and 10 to 13,
        // alpha last.
        EXPECT_EQ(first, (std::vector<uint8_t>{0, 1, 2, 3, 10, 11, 12, 13}));
    } else {
        EXPECT_EQ(many.plane.size().width, 3);
    }
    // libtiff reads a palette of 24 bits without its (2^24-entry) map as
    // gray, so it never reaches the colour map as a palette.
    const Loaded gray24 = LoadOver(palette24.Build());
    ASSERT_TRUE(gray24.ok) << gray24.error.toStdString();
    EXPECT_EQ(SpaceOf(gray24.plane), ColorSpace_Gray);
}

// Losing part of the data is not an error as long as something decodes; the load fails only when
// no strip can be read.
TEST(TiffPixelFaults, RowsAndTilesThatDoNotDecodeAreZeroAndTheRestLoads)
{
    // The smallest value is 10, so in the small strip image a 0 can only come from a lost row.
    auto value = [](uint32_t x, uint32_t y, uint32_t) { return 10 + y * 8 + x; };
    // Strips of two rows; the second strip points past the end of the file.
    Builder strips = Strips(4, 6, 8, 1, PHOTOMETRIC_MINISBLACK, value);
    // This copy and the bytes in `good` are taken before the offsets change, so both start from
    // the intact file.
    Builder allBroken = strips;
    const QByteArray good = strips.Build();
    // A strip of 4 × 2 bytes is 8 long, which puts the intact strips at 8, 16 and 24. Only the
    // middle one is moved, so rows 2 and 3 are lost.
    strips.Long(273, {8, 1000000, 24});
    allBroken.Long(273, {1000000, 1000000, 1000000});
    // Four 16 × 16 tiles; the third points past the end.
    Builder tiles = Tiles(32, 32, 16, 16, 8, 1, PHOTOMETRIC_MINISBLACK, value);
    // Tiles of 256 bytes start at 8, 264, 520 and 776. The third is the lower left one, with x
    // below 16 and y from 16 on.
    tiles.Long(324, {8, 8 + 256, 1000000, 8 + 768});

    const Loaded loaded = LoadOver(strips.Build());
    ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
    const std::vector<uint8_t> pixels = Pixels<uint8_t>(loaded.plane, ColorSpace_Gray);
    for (uint32_t y = 0; y < 6; ++y)
        for (uint32_t x = 0; x < 4; ++x) {
            const std::size_t at = (y * 4 + x) * 2;
            EXPECT_EQ(pixels[at], y == 2 || y == 3 ? 0u : value(x, y, 0)) << x << "," << y;
            // Alpha is opaque in the lost rows too: they are black, not transparent.
            EXPECT_EQ(pixels[at + 1], 255);
        }
    // The unchanged file loads, which ties the zero rows above to the moved offset.
    ASSERT_TRUE(LoadOver(good).ok);

    const Loaded none = LoadOver(allBroken.Build());
    EXPECT_FALSE(none.ok);
    EXPECT_EQ(none.error, QStringLiteral("Read error!"));

    const Loaded tiled = LoadOver(tiles.Build());
    ASSERT_TRUE(tiled.ok) << tiled.error.toStdString();
    const std::vector<uint8_t> tilePixels = Pixels<uint8_t>(tiled.plane, ColorSpace_Gray);
    // One pixel from each of the four tiles, in the order of their offsets.
    for (const auto& [x, y] : {std::pair{0u, 0u}, std::pair{31u, 0u}, std::pair{0u, 16u}, std::pair{31u, 31u}}) {
        const bool lost = x < 16 && y >= 16;
        // The value at 31,31 is 10 + 248 + 31 = 289; packing keeps its low 8 bits, 33, and the
        // cast does the same to the expectation.
        EXPECT_EQ(tilePixels[(y * 32 + x) * 2], lost ? 0u : uint8_t(value(x, y, 0))) << x << "," << y;
    }
}

// The same picture is stored in strips and in tiles and has to load identically. Comparing with
// the samples as well catches an error that both layouts share.
TEST(TiffPixelFaults, OddTileSizesAndPackedTileRowsLoadLikeStrips)
{
    struct Case {
        const char* name;
        uint16_t bits;
        uint16_t samples;
        uint16_t photometric;
    };
    const Case cases[] = {
        {"RGB 8 bits", 8, 3, PHOTOMETRIC_RGB},
        {"gray 4 bits, rows padded by a nibble", 4, 1, PHOTOMETRIC_MINISBLACK},
        {"gray 12 bits, rows padded mid-sample", 12, 1, PHOTOMETRIC_MINISBLACK},
        {"gray 1 bit", 1, 1, PHOTOMETRIC_MINISBLACK},
    };
    for (const Case& c : cases) {
        // Serves as the largest value of the depth, both to limit the samples and as the divisor
        // when they are widened.
        const uint32_t mask = (1u << c.bits) - 1;
        const SampleOf sample = [&](uint32_t x, uint32_t y, uint32_t s) { return (x * 5 + y * 3 + s * 7) & mask; };
        // Strips of 7 rows divide 30 rows into four full strips and a last one of 2 rows.
        const Loaded strips = LoadOver(Strips(40, 30, c.bits, c.samples, c.photometric, sample, 7).Build());
        // Tiles of 17 × 13 make a 3 × 3 grid in which the last column uses 6 of its 17 columns and
        // the last row 4 of its 13 rows. At 12 bits a tile row is 204 bits, filled up to 26 bytes.
        const Loaded tiles = LoadOver(Tiles(40, 30, 17, 13, c.bits, c.samples, c.photometric, sample).Build());
        ASSERT_TRUE(strips.ok) << c.name << ": " << strips.error.toStdString();
        ASSERT_TRUE(tiles.ok) << c.name << ": " << tiles.error.toStdString();
        EXPECT_EQ(Samples(tiles.plane), Samples(strips.plane)) << c.name;
        // And the strips hold the samples themselves.
        const std::vector<float> values = Samples(strips.plane);
        const unsigned entries = c.samples + 1;
        // Depths above 8 load on the 16-bit scale, by v · full ÷ mask in whole numbers. At 39,0
        // the sample is 195 before the mask: with 4 bits it becomes 3 and loads as 51, with 12
        // bits it stays 195 and loads as 3120.
        const float full = c.bits > 8 ? 65535.0f : 255.0f;
        // The corners of the image plus 17,13, the first pixel of the middle tile, where a wrong
        // tile offset or row length would show.
        for (const auto& [x, y] : {std::pair{0u, 0u}, std::pair{39u, 0u}, std::pair{17u, 13u}, std::pair{39u, 29u}})
            EXPECT_EQ(values[(y * 40 + x) * entries], float(sample(x, y, 0) * unsigned(full) / mask))
                << c.name << " " << x << "," << y;
    }
}

// The reference carries no added Orientation tag, so the odd values are compared with the plain
// reading of the same picture.
TEST(TiffPixelFaults, OrientationsOutsideOneToEightReadAsOne)
{
    // All 15 pixels differ, so any flip or turn changes the result.
    auto value = [](uint32_t x, uint32_t y, uint32_t) { return y * 16 + x; };
    const QByteArray plain = Strips(5, 3, 8, 1, PHOTOMETRIC_MINISBLACK, value).Build();
    const Loaded reference = LoadOver(plain);
    ASSERT_TRUE(reference.ok);
    // Just below the range, just above it, and the largest value that fits a 16-bit tag.
    for (const uint32_t orientation : {0u, 9u, 65535u}) {
        Builder b = Strips(5, 3, 8, 1, PHOTOMETRIC_MINISBLACK, value);
        b.Short(274, {orientation});
        const Loaded loaded = LoadOver(b.Build());
        ASSERT_TRUE(loaded.ok) << orientation;
        EXPECT_EQ(Samples(loaded.plane), Samples(reference.plane)) << orientation;
    }
}

TEST(TiffPixelFaults, Rgb8AgreesWithLibtiffsOrientedReader)
{
    // These four keep width and height in place, so the raster and the plane have the same shape
    // and can be compared index by index.
    for (const uint16_t orientation : {1, 2, 3, 4}) {
        for (const uint32_t tile : {0u, 16u}) {
            SCOPED_TRACE(testing::Message() << "Orientation " << orientation << ", tile " << tile);
            TiffFixture::Directory d;
            // 37 × 21 is not a multiple of 16 in either direction, so with tiles the right and
            // lower edges contain padding that must not reach the picture.
            d.width = 37;
            d.height = 21;
            d.samples = 3;
            d.photometric = PHOTOMETRIC_RGB;
            d.orientation = orientation;
            d.tileSide = tile;
            TiffFixture::FillRows<uint8_t>(d, [](uint32_t x, uint32_t y, uint32_t s) {
                return uint8_t(x * 7 + y * 11 + s * 60);
            });
            const QByteArray bytes = TiffFixture::Write(d);
            const Loaded loaded = LoadOver(bytes);
            ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();

            const std::vector<uint32_t> raster = TiffFixture::RgbaOracle(bytes, d.width, d.height);
            // An empty raster would let the loop below pass without comparing anything.
            ASSERT_FALSE(raster.empty());
            const std::vector<uint8_t> pixels = Pixels<uint8_t>(loaded.plane, ColorSpace_RGB);
            // The raster packs a pixel into one 32-bit word, the plane spreads it over four
            // entries. Alpha is left out of the comparison.
            for (std::size_t i = 0; i < raster.size(); ++i) {
                ASSERT_EQ(pixels[i * 4], TIFFGetR(raster[i])) << i;
                ASSERT_EQ(pixels[i * 4 + 1], TIFFGetG(raster[i])) << i;
                ASSERT_EQ(pixels[i * 4 + 2], TIFFGetB(raster[i])) << i;
            }
        }
    }
}

// The file declares an extra sample but stores one sample per pixel, the gray itself. Alpha stays
// 0 here, unlike the 255 of a file that declares none.
TEST(TiffPixelFaults, DeclaredAlphaWithoutItsSampleStaysZero)
{
    Builder b = Strips(3, 2, 8, 1, PHOTOMETRIC_MINISBLACK, [](uint32_t x, uint32_t, uint32_t) { return 40 + x; });
    b.Short(338, {EXTRASAMPLE_UNASSALPHA});
    const Loaded loaded = LoadOver(b.Build());
    ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
    const std::vector<uint8_t> pixels = Pixels<uint8_t>(loaded.plane, ColorSpace_Gray);
    // The samples ignore y, so both rows read 40, 41, 42 with Alpha 0 in between.
    EXPECT_EQ(pixels, (std::vector<uint8_t>{40, 0, 41, 0, 42, 0, 40, 0, 41, 0, 42, 0}));
}

// Each case is a one-row picture of one or two pixels, given as raw samples and as the channel
// values expected after loading.
TEST(TiffPixelFaults, EveryDepthAndPhotometricReadsItsFirstPixels)
{
    struct Case {
        const char* name;
        uint16_t bits;
        uint16_t samples;
        uint16_t photometric;
        // Samples of one pixel stand together, so the length has to be a multiple of `samples`.
        std::vector<uint32_t> stored;   // the first pixels' samples
        // Depths up to 8 load on a scale of 0 to 255 and depths from 10 to 16 on 0 to 65535. The
        // 24-bit and 32-bit cases load as floats with 1 as full.
        std::vector<float> loaded;      // their channels, Alpha included
        std::function<void(Builder&)> adjust = nullptr;
    };
    // The stored floats are 0.125 and 0.25. The colour was already multiplied by its alpha, so the
    // load divides it out again: 0.125 ÷ 0.25 = 0.5.
    auto floatWithAlpha = [](Builder& b) {
        b.Short(339, {SAMPLEFORMAT_IEEEFP, SAMPLEFORMAT_IEEEFP});
        b.Short(338, {EXTRASAMPLE_ASSOCALPHA});
    };
    // Widening cuts off the fraction: a 6-bit 1 gives 255 ÷ 63 = 4. Min-is-white inverts before it
    // widens: a 12-bit 1 becomes 4094 · 65535 ÷ 4095 = 65518, while inverting afterwards would
    // give 65535 − 16 = 65519. In Lab the second and third channels are signed in the file and
    // shifted by 32768, so 0x8000 loads as 0 and 0 as 32768, while the first stays 1000.
    const std::vector<Case> cases = {
        {"1 bit", 1, 1, PHOTOMETRIC_MINISBLACK, {1, 0}, {255, 255, 0, 255}},
        {"2 bits", 2, 1, PHOTOMETRIC_MINISBLACK, {3, 1}, {255, 255, 85, 255}},
        {"2 bits min-is-white", 2, 1, PHOTOMETRIC_MINISWHITE, {3, 1}, {0, 255, 170, 255}},
        {"2-bit colour map", 2, 1, PHOTOMETRIC_PALETTE, {1, 3}, {0x40, 0x41, 0x42, 255, 0xC0, 0xC1, 0xC2, 255}},
        {"4 bits min-is-white", 4, 1, PHOTOMETRIC_MINISWHITE, {15, 1}, {0, 255, 238, 255}},
        {"6 bits", 6, 1, PHOTOMETRIC_MINISBLACK, {63, 1}, {255, 255, 4, 255}},
        {"6 bits min-is-white", 6, 1, PHOTOMETRIC_MINISWHITE, {63, 0}, {0, 255, 255, 255}},
        {"6-bit colour map", 6, 1, PHOTOMETRIC_PALETTE, {1, 63}, {1, 2, 3, 255, 63, 64, 65, 255}},
        {"10 bits", 10, 1, PHOTOMETRIC_MINISBLACK, {1023, 1}, {65535, 65535, 64, 65535}},
        {"10-bit colour map", 10, 1, PHOTOMETRIC_PALETTE, {1, 1023},
         {64, 65, 66, 65535, 65472, 65473, 65474, 65535}},
        {"10 bits min-is-white", 10, 1, PHOTOMETRIC_MINISWHITE, {1023, 0}, {0, 65535, 65535, 65535}},
        {"12 bits min-is-white", 12, 1, PHOTOMETRIC_MINISWHITE, {4095, 1}, {0, 65535, 65518, 65535}},
        {"12-bit colour map", 12, 1, PHOTOMETRIC_PALETTE, {2, 1000},
         {128, 129, 130, 65535, 64000, 64001, 64002, 65535}},
        {"14-bit colour map", 14, 1, PHOTOMETRIC_PALETTE, {1, 1023},
         {64, 65, 66, 65535, 65472, 65473, 65474, 65535}},
        {"14 bits", 14, 1, PHOTOMETRIC_MINISBLACK, {1, 16383}, {4, 65535, 65535, 65535}},
        {"14 bits min-is-white", 14, 1, PHOTOMETRIC_MINISWHITE, {16383, 0}, {0, 65535, 65535, 65535}},
        {"16 bits min-is-white", 16, 1, PHOTOMETRIC_MINISWHITE, {0, 65535}, {65535, 65535, 0, 65535}},
        {"16-bit Lab", 16, 3, PHOTOMETRIC_CIELAB, {1000, 0x8000, 0}, {1000, 0, 32768, 65535}},
        {"24 bits", 24, 1, PHOTOMETRIC_MINISBLACK, {16777215, 0}, {1, 1, 0, 1}},
        {"24 bits min-is-white", 24, 1, PHOTOMETRIC_MINISWHITE, {0, 16777215}, {1, 1, 0, 1}},
        {"32 bits min-is-white", 32, 1, PHOTOMETRIC_MINISWHITE, {0, 0xFFFFFFFFu}, {1, 1, 0, 1}},
        {"32-bit float with associated alpha, made straight", 32, 2, PHOTOMETRIC_MINISBLACK,
         {0x3E000000u, 0x3E800000u}, {0.5f, 0.25f}, floatWithAlpha},
    };
    for (const Case& c : cases) {
        // The width follows from the list, so three Lab samples make one pixel and two gray
        // samples make two.
        const uint32_t pixels = uint32_t(c.stored.size() / c.samples);
        // Wider samples are stored big-endian, as packed most significant
        // bit first; libtiff hands them over in the machine's order.
        Builder b = Strips(pixels, 1, c.bits, c.samples, c.photometric,
                           [&](uint32_t x, uint32_t, uint32_t s) { return c.stored[x * c.samples + s]; }, 1,
                           c.bits >= 16);
        // Runs before Build, since it adds tags to the directory.
        if (c.adjust)
            c.adjust(b);
        if (c.photometric == PHOTOMETRIC_PALETTE)
            b.Short(320, Map(1u << c.bits, [&](int channel, unsigned i) {
                        // Above 8 bits the full entry counts: index 1023 gives 65472 plus the
                        // channel. Larger indexes wrap in 16 bits, so the 14-bit case goes no
                        // higher than 1023. Up to 8 bits the value is put in the high byte; with 2
                        // bits, index 3 gives 3 · 0x40 = 0xC0 plus the channel.
                        return uint16_t(c.bits > 8 ? i * 64 + channel : (i * (c.bits == 2 ? 0x40 : 1) + channel) << 8);
                    }));
        const Loaded loaded = LoadOver(b.Build());
        ASSERT_TRUE(loaded.ok) << c.name << ": " << loaded.error.toStdString();
        std::vector<float> samples = Samples(loaded.plane);
        // Only ever shortens. Growing a plane that came out too small would fill it with zeros,
        // which some cases expect.
        samples.resize(std::min(samples.size(), c.loaded.size()));
        EXPECT_EQ(samples, c.loaded) << c.name;
    }
}

// The picture is 64 wide and the old plane 3, so the width shows whether a refusal came before the
// plane was touched.
TEST(TiffPixelFaults, FactorsTheTileWalkCannotTakeAreRefused)
{
    auto value = [](uint32_t x, uint32_t y, uint32_t) { return (x + y) & 0xFF; };
    const QByteArray tiled = Tiles(64, 64, 16, 16, 8, 1, PHOTOMETRIC_MINISBLACK, value).Build();
    const QByteArray strips = Strips(64, 64, 8, 1, PHOTOMETRIC_MINISBLACK, value).Build();
    struct Case {
        const char* name;
        // A reference, so the two byte arrays above have to outlive the table.
        const QByteArray& bytes;
        unsigned factor;
    };
    // With 16 × 16 tiles, 32 is larger than the side and 3 does not divide it. A factor of 0 is
    // refused for strips as well.
    const Case cases[] = {
        {"factor 0 on strips", strips, 0},
        {"factor 0 on tiles", tiled, 0},
        {"factor above the tile side", tiled, 32},
        {"factor that does not divide the tile", tiled, 3},
    };
    for (const Case& c : cases) {
        QByteArray copy = c.bytes;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        TiffFileStruct file(&buffer);
        PixelPlane plane = MakePlane<uint8_t>(ColorSpace_Gray, true, 3, 3, [](int, int, int) { return 9; });
        SmartPtr<CMM::cProfile> profile;
        // Called on the reader itself, where a refusal arrives as an exception rather than as a
        // false return with an error text.
        EXPECT_THROW(file.ReadScaledImage(plane, c.factor, profile, nullptr), FileFormatError) << c.name;
        EXPECT_EQ(plane.size().width, 3) << c.name;
    }
}

TEST(TiffPixelFaults, PreviewsOfOddTilesStayInsideTheirBuffers)
{
    // 17 × 13 tiles with preview steps of 8, 4 and 2: each preview tile
    // holds ceil(17 ÷ f) × ceil(13 ÷ f) sampled pixels (the sanitizer build
    // catches a write past them). Where each lands is left to the tiles.
    auto value = [](uint32_t x, uint32_t y, uint32_t s) { return (x * 3 + y * 5 + s) & 0xFF; };
    // The steps reduce the longer side of 300 to 38, 75 and 150, which is the requested size or
    // somewhat more; doubling the step would fall below it.
    const struct {
        unsigned previewSize;
        int step;
    } steps[] = {{30, 8}, {70, 4}, {140, 2}};
    for (const auto& [previewSize, step] : steps) {
        for (const uint32_t orientation : {1u, 3u, 6u}) {
            // The grid is 18 × 16 tiles. At step 8 a tile yields 3 sampled columns, and 18 · 3 =
            // 54 is more than the 38 columns of the preview, so the tiles' samples cannot simply
            // be laid side by side.
            Builder b = Tiles(300, 200, 17, 13, 8, 3, PHOTOMETRIC_RGB, value);
            b.Short(274, {orientation});
            QByteArray copy = b.Build();
            QBuffer buffer(&copy);
            buffer.open(QIODevice::ReadOnly);
            TiffFileStruct file(&buffer);
            PixelPlane image, preview;
            SmartPtr<CMM::cProfile> profile;
            file.ReadImage(image, profile, preview, previewSize, nullptr);
            const bool transposed = orientation == 6;
            // Rounded up so that a partial step at the edge still gets a pixel: (300 + 7) ÷ 8 = 38
            // and (200 + 7) ÷ 8 = 25.
            const int pw = (300 + step - 1) / step, ph = (200 + step - 1) / step;
            EXPECT_EQ(image.size().width, transposed ? 200 : 300);
            // The preview is turned like the image, so with Orientation 6 and step 8 it is 25 wide
            // and 38 high.
            EXPECT_EQ(preview.size().width, transposed ? ph : pw) << previewSize;
            EXPECT_EQ(preview.size().height, transposed ? pw : ph) << previewSize;
        }
    }
}

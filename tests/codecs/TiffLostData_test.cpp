// TIFF files that declare more pixel data than they hold: what does not
// decode keeps the plane's fill and costs no tile memory (no tile is
// written, so nothing is evicted to the swap file); a file none of whose
// strips or tiles lies inside it is refused before the caller's plane is
// touched; and neither a strip or tile nor the whole read decodes more
// than the bytes behind it can hold.

#include "tests/codecs/CodecTestSupport.h"
#include "tests/codecs/TiffByteBuilder.h"
#include "tests/codecs/TiffFixtures.h"
#include "tests/support/CriticalLog.h"

#include "codecs/FileFormatTiff.h"
#include "codecs/TiffFileStruct.h"
#include "core/SwapFile.h"
#include "core/TileDataAllocator.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>

#include <zlib.h>

using namespace CodecTest;
using TiffBytes::Builder;

namespace {

constexpr uint32_t kPastTheEnd = 0x7FFFFFF0u;
const QString kTally = QStringLiteral("TiffFileStruct::Processing() : ");

uint8_t Value(uint32_t x, uint32_t y)
{
    return uint8_t(1 + (x * 3 + y * 5) % 250);
}

QByteArray GrayBytes(uint32_t x0, uint32_t y0, uint32_t w, uint32_t h)
{
    QByteArray out(int(w * h), '\0');
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            out[int(y * w + x)] = char(Value(x0 + x, y0 + y));
    return out;
}

void GrayTags(Builder& b, uint32_t w, uint32_t h, uint16_t compression = COMPRESSION_NONE)
{
    b.Long(256, {w});
    b.Long(257, {h});
    b.Short(258, {8});
    b.Short(259, {compression});
    b.Short(262, {PHOTOMETRIC_MINISBLACK});
    b.Short(277, {1});
}

/// w × h gray in strips of `rows` rows; only the first strip is in the file.
QByteArray FirstStripOnly(uint32_t w, uint32_t h, uint32_t rows)
{
    Builder b;
    GrayTags(b, w, h);
    std::vector<uint32_t> offsets((h + rows - 1) / rows, kPastTheEnd);
    offsets[0] = b.Data(GrayBytes(0, 0, w, rows));
    b.Long(273, offsets);
    b.Long(278, {rows});
    b.Long(279, std::vector<uint32_t>(offsets.size(), w * rows));
    return b.Build();
}

/// w × h gray in side × side tiles; only the first tile is in the file.
QByteArray FirstTileOnly(uint32_t w, uint32_t h, uint32_t side)
{
    Builder b;
    GrayTags(b, w, h);
    std::vector<uint32_t> offsets(std::size_t((w + side - 1) / side) * ((h + side - 1) / side), kPastTheEnd);
    offsets[0] = b.Data(GrayBytes(0, 0, side, side));
    b.Long(322, {side});
    b.Long(323, {side});
    b.Long(324, offsets);
    b.Long(325, std::vector<uint32_t>(offsets.size(), side * side));
    return b.Build();
}

/// Tile memory held to what is in use now and a few chunks more, evicting
/// to a swap file of its own: a read that wrote tiles for the megabytes it
/// could not decode would evict into it.
struct SmallTileMemory {
    QTemporaryDir folder;
    SwapFile swap{folder.path()};
    TileDataAllocator::ScopedOverride limit{TileDataAllocator::chunkCount() + 8, &swap};

    bool SwapUntouched() const { return swap.tableSize() == 1; }
};

enum class Road { Load, LoadWithPreview, ReducedRead, Thumbnail };

struct Read {
    bool ok = false;
    PixelPlane plane;
    QString error;
};

Read ReadBy(Road road, const QByteArray& bytes)
{
    Read read;
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    FileFormatTiff codec;
    if (road == Road::Load || road == Road::LoadWithPreview) {
        QImage preview;
        SmartPtr<CMM::cProfile> profile;
        shared_ptr<MetaData> metadata(new MetaData);
        read.ok = codec.LoadPlane(&buffer, read.plane, profile, metadata,
                                  road == Road::LoadWithPreview ? &preview : nullptr, nullptr);
        read.error = codec.errorText;
        if (road == Road::LoadWithPreview)
            read.ok = read.ok && !preview.isNull();
    } else if (road == Road::ReducedRead) {
        TiffFileStruct file(&buffer);
        SmartPtr<CMM::cProfile> profile;
        file.ReadScaledImage(read.plane, 2, profile, nullptr);
        read.ok = true;
    } else {
        QImage thumbnail;
        read.ok = codec.LoadThumbnail(&buffer, thumbnail, 128, nullptr);
        read.error = codec.errorText;
    }
    return read;
}

uint8_t GrayAt(const PixelPlane& plane, int x, int y)
{
    return plane.channel(Channel_Gray)->getElementT<uint8_t>({x, y});
}

uint8_t AlphaAt(const PixelPlane& plane, int x, int y)
{
    return plane.channel(Channel_Alpha)->getElementT<uint8_t>({x, y});
}

} // namespace

TEST(TiffLostData, WhatDoesNotDecodeKeepsTheFillAndWritesNoTile)
{
    // 64 MB of gray declared; one strip of 16 rows or one 256 × 256 tile
    // of it in the file.
    const QByteArray strips = FirstStripOnly(8192, 8192, 16);
    const QByteArray tiles = FirstTileOnly(8192, 8192, 256);
    struct Case {
        const char* name;
        const QByteArray& bytes;
        Road road;
        const char* tally;   // the one critical line
        int intactWidth;     // of the intact area at the origin, in read pixels
        int intactHeight;    // 0: nothing to look at
    };
    const char* stripTally = "8176 of 8192 rows or tiles did not decode\n";
    const char* tileTally = "1023 of 1024 rows or tiles did not decode\n";
    const char* halfStripTally = "4088 of 4096 rows or tiles did not decode\n";
    const Case cases[] = {
        {"strips, load", strips, Road::Load, stripTally, 8192, 16},
        {"strips, load with preview", strips, Road::LoadWithPreview, stripTally, 8192, 16},
        {"strips, every second pixel", strips, Road::ReducedRead, halfStripTally, 4096, 8},
        {"strips, thumbnail", strips, Road::Thumbnail, stripTally, 0, 0},
        {"tiles, load", tiles, Road::Load, tileTally, 256, 256},
        {"tiles, load with preview", tiles, Road::LoadWithPreview, tileTally, 256, 256},
        {"tiles, every second pixel", tiles, Road::ReducedRead, tileTally, 128, 128},
        {"tiles, thumbnail", tiles, Road::Thumbnail, tileTally, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmallTileMemory memory;
        TestSupport::CriticalLog log;
        {
            const Read read = ReadBy(c.road, c.bytes);
            ASSERT_TRUE(read.ok) << read.error.toStdString();
            EXPECT_TRUE(memory.SwapUntouched()) << "tiles were written for the lost area";
            EXPECT_EQ(log.lines(), QStringList{kTally + QLatin1String(c.tally)});
            if (c.intactHeight == 0)
                continue;
            const int factor = c.road == Road::ReducedRead ? 2 : 1;
            const int right = c.intactWidth - 1, bottom = c.intactHeight - 1;
            for (const auto& [x, y] : {std::pair{0, 0}, std::pair{right, bottom}, std::pair{right / 2, 1}}) {
                EXPECT_EQ(GrayAt(read.plane, x, y), Value(uint32_t(x * factor), uint32_t(y * factor))) << x << "," << y;
                EXPECT_EQ(AlphaAt(read.plane, x, y), 255);
            }
            const PixelPlane& p = read.plane;
            const int w = p.size().width, h = p.size().height;
            for (const auto& [x, y] : {std::pair{0, c.intactHeight}, std::pair{std::min(c.intactWidth, w - 1), h / 2},
                                       std::pair{w - 1, h - 1}}) {
                EXPECT_EQ(GrayAt(p, x, y), 0) << x << "," << y;
                EXPECT_EQ(AlphaAt(p, x, y), 255) << x << "," << y;
            }
            const DataChannel& gray = *p.channel(Channel_Gray);
            EXPECT_TRUE(gray.isTileMonotone(gray.tileNumByPoint({w - 1, h - 1})));
        }
    }
}

TEST(TiffLostData, StraighteningAssociatedAlphaLeavesWhatDidNotDecode)
{
    // 8192 x 8192 gray with associated alpha, its first 16 rows in the file
    // as gray 64 over alpha 128. The lost rows keep the fill, alpha 0
    // included: dividing them by their alpha changes nothing, so no tile of
    // them is written.
    constexpr uint32_t kSide = 8192, kRows = 16;
    Builder b;
    b.Long(256, {kSide});
    b.Long(257, {kSide});
    b.Short(258, {8, 8});
    b.Short(259, {COMPRESSION_NONE});
    b.Short(262, {PHOTOMETRIC_MINISBLACK});
    b.Short(277, {2});
    b.Short(338, {EXTRASAMPLE_ASSOCALPHA});
    QByteArray rows;
    for (uint32_t i = 0; i < kSide * kRows; ++i)
        rows.append(char(64)).append(char(128));
    std::vector<uint32_t> offsets(kSide / kRows, kPastTheEnd);
    offsets[0] = b.Data(rows);
    b.Long(273, offsets);
    b.Long(278, {kRows});
    b.Long(279, std::vector<uint32_t>(offsets.size(), uint32_t(rows.size())));
    const QByteArray bytes = b.Build();
    for (Road road : {Road::Load, Road::LoadWithPreview, Road::Thumbnail}) {
        SCOPED_TRACE(int(road));
        SmallTileMemory memory;
        TestSupport::CriticalLog log;
        const Read read = ReadBy(road, bytes);
        ASSERT_TRUE(read.ok) << read.error.toStdString();
        EXPECT_TRUE(memory.SwapUntouched()) << "tiles were written for the lost area";
        if (road == Road::Thumbnail)
            continue;
        EXPECT_EQ(GrayAt(read.plane, 100, kRows - 1), 128);
        EXPECT_EQ(AlphaAt(read.plane, 100, kRows - 1), 128);
        EXPECT_EQ(GrayAt(read.plane, 100, kRows), 0);
        EXPECT_EQ(AlphaAt(read.plane, 100, kRows), 0);
        const DataChannel& alpha = *read.plane.channel(Channel_Alpha);
        EXPECT_TRUE(alpha.isTileMonotone(alpha.tileNumByPoint({int(kSide) - 1, int(kSide) - 1})));
    }
}

TEST(TiffLostData, ALostSamplePlaneOfATileKeepsItsChannelsFill)
{
    // Planar RGB in 16 × 16 tiles, four tiles a plane; the green plane of
    // the second tile lies past the end.
    TiffFixture::Directory d;
    d.width = 32;
    d.height = 32;
    d.samples = 3;
    d.photometric = PHOTOMETRIC_RGB;
    d.planar = PLANARCONFIG_SEPARATE;
    d.tileSide = 16;
    TiffFixture::FillRows<uint8_t>(d, [](uint32_t x, uint32_t y, uint32_t s) { return uint8_t(10 + x + y + s * 80); });
    QByteArray bytes = TiffFixture::Write(d);
    ASSERT_FALSE(bytes.isEmpty());
    // TileOffsets (324) hold 12 LONGs: plane by plane, tile by tile.
    const quint32 ifd = qFromLittleEndian<quint32>(bytes.constData() + 4);
    const quint16 entries = qFromLittleEndian<quint16>(bytes.constData() + ifd);
    for (quint16 i = 0; i < entries; ++i) {
        const char* entry = bytes.constData() + ifd + 2 + 12 * i;
        if (qFromLittleEndian<quint16>(entry) == 324) {
            const quint32 offsets = qFromLittleEndian<quint32>(entry + 8);
            qToLittleEndian<quint32>(kPastTheEnd, bytes.data() + offsets + 4 * (4 + 1));
        }
    }
    TestSupport::CriticalLog log;
    FileFormatTiff codec;
    const Loaded loaded = LoadBytes(codec, bytes);
    ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
    EXPECT_EQ(log.lines(), QStringList{kTally + QStringLiteral("1 of 12 rows or tiles did not decode\n")});
    const std::vector<uint8_t> pixels = Pixels<uint8_t>(loaded.plane, ColorSpace_RGB);
    for (const auto& [x, y] : {std::pair{0u, 0u}, std::pair{16u, 0u}, std::pair{31u, 15u}, std::pair{20u, 20u}}) {
        const bool lost = x >= 16 && y < 16;
        const std::size_t at = (y * 32 + x) * 4;
        EXPECT_EQ(pixels[at], 10 + x + y) << x << "," << y;
        EXPECT_EQ(pixels[at + 1], lost ? 0u : 90 + x + y) << x << "," << y;
        EXPECT_EQ(pixels[at + 2], 170 + x + y) << x << "," << y;
        EXPECT_EQ(pixels[at + 3], 255) << x << "," << y;
    }
}

TEST(TiffLostData, PixelDataOutsideTheFileIsRefusedBeforeThePlaneIsTouched)
{
    struct Case {
        const char* name;
        Builder file;
    };
    auto huge = [](uint16_t compression) {
        Builder b;
        GrayTags(b, 30000, 30000, compression);
        b.Long(278, {30000});
        return b;
    };
    Builder lzwPastTheEnd = huge(COMPRESSION_LZW);
    lzwPastTheEnd.Long(273, {1000000});
    lzwPastTheEnd.Long(279, {5000});
    Builder sixteenBytes = huge(COMPRESSION_NONE);
    sixteenBytes.Long(273, {sixteenBytes.Data(QByteArray(16, char(200)))});
    sixteenBytes.Long(279, {16});
    Builder emptyStrips = huge(COMPRESSION_LZW);
    emptyStrips.Long(278, {15000});
    emptyStrips.Long(273, {8, 8});
    emptyStrips.Long(279, {0, 0});
    Builder tilesPastTheEnd;
    GrayTags(tilesPastTheEnd, 30000, 30000, COMPRESSION_DEFLATE);
    tilesPastTheEnd.Long(322, {4096});
    tilesPastTheEnd.Long(323, {4096});
    tilesPastTheEnd.Long(324, std::vector<uint32_t>(64, kPastTheEnd));
    tilesPastTheEnd.Long(325, std::vector<uint32_t>(64, 4000));
    Builder planarPastTheEnd = huge(COMPRESSION_PACKBITS);
    planarPastTheEnd.Short(258, {8, 8, 8});
    planarPastTheEnd.Short(262, {PHOTOMETRIC_RGB});
    planarPastTheEnd.Short(277, {3});
    planarPastTheEnd.Short(284, {PLANARCONFIG_SEPARATE});
    planarPastTheEnd.Long(273, {kPastTheEnd, kPastTheEnd, kPastTheEnd});
    planarPastTheEnd.Long(279, {100, 100, 100});
    const Case cases[] = {
        {"30000 x 30000 LZW, its strip past the end", lzwPastTheEnd},
        {"30000 x 30000 uncompressed over 16 bytes", sixteenBytes},
        {"strips of no bytes", emptyStrips},
        {"Deflate tiles past the end", tilesPastTheEnd},
        {"planar PackBits strips past the end", planarPastTheEnd},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = c.file.Build();
        QByteArray copy = bytes;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        {
            TiffFileStruct file(&buffer);
            PixelPlane plane = MakePlane<uint8_t>(ColorSpace_Gray, true, 3, 3, [](int, int, int) { return 9; });
            SmartPtr<CMM::cProfile> profile;
            try {
                file.ReadScaledImage(plane, 1, profile, nullptr);
                ADD_FAILURE() << "read";
            } catch (const FileFormatError& error) {
                EXPECT_EQ(error.Message(), QStringLiteral("Read error!"));
            }
            EXPECT_EQ(plane.size().width, 3) << "the plane was replaced";
        }
        FileFormatTiff codec;
        const Loaded loaded = LoadBytes(codec, bytes);
        EXPECT_FALSE(loaded.ok);
        EXPECT_EQ(loaded.error, QStringLiteral("Read error!"));
        QImage thumbnail;
        buffer.seek(0);
        EXPECT_FALSE(codec.LoadThumbnail(&buffer, thumbnail, 128, nullptr));
    }
    // One whole row of the same 30000 x 30000 is enough to load it.
    Builder oneRow = huge(COMPRESSION_NONE);
    oneRow.Long(273, {oneRow.Data(GrayBytes(0, 0, 30000, 1))});
    oneRow.Long(279, {30000});
    TestSupport::CriticalLog log;
    FileFormatTiff codec;
    const Loaded loaded = LoadBytes(codec, oneRow.Build());
    ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
    EXPECT_EQ(log.lines(), QStringList{kTally + QStringLiteral("29999 of 30000 rows or tiles did not decode\n")});
    EXPECT_EQ(GrayAt(loaded.plane, 29999, 0), Value(29999, 0));
    EXPECT_EQ(GrayAt(loaded.plane, 29999, 1), 0);
}

TEST(TiffLostData, AStripOrTileDecodesNoMoreThanItsBytesCanHold)
{
    // JPEG data cut after a few bytes decodes on as flat grey; the strip
    // or tile keeps only what 4096 times its bytes can hold.
    struct Case {
        const char* name;
        uint16_t photometric;
        uint16_t samples;
        uint32_t width;
        uint32_t tileSide;      // 0: strips
        uint32_t rowsPerStrip;
        uint32_t keptBytes;     // of the first strip or tile
        uint32_t decodedRows;   // rows of the first strip or tile that still decode
        bool loads;
    };
    const Case cases[] = {
        // 100 bytes hold 409600 decoded bytes: 800 rows of 512; the second
        // strip decodes whole.
        {"gray strip", PHOTOMETRIC_MINISBLACK, 1, 512, 0, 1024, 100, 800, true},
        // 200 bytes cannot hold a 1024 x 1024 tile; the other three decode.
        {"gray tile", PHOTOMETRIC_MINISBLACK, 1, 2048, 1024, 0, 200, 0, true},
        // Subsampled strips decode whole: one that cannot be held gives no
        // row, and with it the only strip is lost.
        {"YCbCr strip", PHOTOMETRIC_YCBCR, 3, 512, 0, 2048, 100, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TiffFixture::Directory d;
        d.width = c.width;
        d.height = 2048;
        d.samples = c.samples;
        d.photometric = c.photometric;
        d.compression = COMPRESSION_JPEG;
        d.rowsPerStrip = c.rowsPerStrip;
        d.tileSide = c.tileSide;
        TiffFixture::FillRows<uint8_t>(d, [](uint32_t x, uint32_t y, uint32_t) { return uint8_t((x ^ y) & 0xFF); });
        QByteArray bytes = TiffFixture::Write(d);
        ASSERT_FALSE(bytes.isEmpty());
        // The first byte count (of StripByteCounts 279 or TileByteCounts 325).
        const quint32 ifd = qFromLittleEndian<quint32>(bytes.constData() + 4);
        const quint16 entries = qFromLittleEndian<quint16>(bytes.constData() + ifd);
        for (quint16 i = 0; i < entries; ++i) {
            char* entry = bytes.data() + ifd + 2 + 12 * i;
            const quint16 tag = qFromLittleEndian<quint16>(entry);
            if (tag != 279 && tag != 325)
                continue;
            const quint32 count = qFromLittleEndian<quint32>(entry + 4);
            char* first = count == 1 ? entry + 8 : bytes.data() + qFromLittleEndian<quint32>(entry + 8);
            qToLittleEndian<quint32>(c.keptBytes, first);
        }
        FileFormatTiff codec;
        TestSupport::CriticalLog log;
        const Loaded loaded = LoadBytes(codec, bytes);
        ASSERT_EQ(loaded.ok, c.loads) << loaded.error.toStdString();
        if (!loaded.ok) {
            EXPECT_EQ(loaded.error, QStringLiteral("Read error!"));
            continue;
        }
        EXPECT_TRUE(log.containsPrefix(kTally)) << log.joined().toStdString();
        const PixelPlane& p = loaded.plane;
        const uint32_t lostRows = c.tileSide ? c.tileSide : c.rowsPerStrip;
        for (uint32_t y = c.decodedRows; y < lostRows; y += 97)
            EXPECT_EQ(GrayAt(p, 5, int(y)), 0) << "row " << y;
        if (c.decodedRows > 0) {
            EXPECT_NE(GrayAt(p, 300, 0), 0);
        }
        // What follows the first strip or tile decodes.
        EXPECT_NE(GrayAt(p, int(c.width) - 3, int(lostRows) + 1), 0);
    }
}

TEST(TiffLostData, BytesThatManyStripsOrTilesShareAreDecodedOnce)
{
    // Every strip or tile points at the same data: the read decodes no
    // more than those bytes can hold, once.
    const QByteArray row = GrayBytes(0, 0, 4096, 1);
    Builder strips;
    GrayTags(strips, 4096, 64);
    strips.Long(273, std::vector<uint32_t>(64, strips.Data(row)));
    strips.Long(278, {1});
    strips.Long(279, std::vector<uint32_t>(64, 4096));

    // A flat 64 × 64 tile of 200, deflated to a few dozen bytes, under all
    // 256 tiles of 1024 × 1024.
    std::vector<unsigned char> flat(64 * 64, 200);
    uLongf packedSize = compressBound(uLong(flat.size()));
    QByteArray packed(int(packedSize), '\0');
    ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, flat.data(), uLong(flat.size()), 9),
              Z_OK);
    packed.resize(int(packedSize));
    ASSERT_LT(packed.size(), 256);
    Builder tiles;
    GrayTags(tiles, 1024, 1024, COMPRESSION_ADOBE_DEFLATE);
    tiles.Long(322, {64});
    tiles.Long(323, {64});
    tiles.Long(324, std::vector<uint32_t>(256, tiles.Data(packed)));
    tiles.Long(325, std::vector<uint32_t>(256, uint32_t(packed.size())));
    // The data's bytes hold that many 4096-byte tiles.
    const int decodedTiles = int(packed.size());

    struct Case {
        const char* name;
        QByteArray bytes;
        QString tally;
        std::function<uint8_t(int x, int y)> expected;
    };
    const Case cases[] = {
        {"uncompressed strips of one row", strips.Build(),
         QStringLiteral("63 of 64 rows or tiles did not decode\n"),
         [](int x, int y) { return y == 0 ? Value(uint32_t(x), 0) : uint8_t(0); }},
        {"Deflate tiles", tiles.Build(),
         QStringLiteral("%1 of 256 rows or tiles did not decode\n").arg(256 - decodedTiles),
         [&](int x, int y) { return (y / 64) * 16 + x / 64 < decodedTiles ? uint8_t(200) : uint8_t(0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::CriticalLog log;
        FileFormatTiff codec;
        const Loaded loaded = LoadBytes(codec, c.bytes);
        ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
        EXPECT_EQ(log.lines(), QStringList{kTally + c.tally});
        const int w = loaded.plane.size().width, h = loaded.plane.size().height;
        QStringList wrong;
        for (int y = 0; y < h; y += 7)
            for (int x = 0; x < w; x += 61)
                if (GrayAt(loaded.plane, x, y) != c.expected(x, y))
                    wrong << QStringLiteral("%1,%2").arg(x).arg(y);
        EXPECT_TRUE(wrong.isEmpty()) << wrong.mid(0, 8).join(QLatin1Char(' ')).toStdString();
    }
}

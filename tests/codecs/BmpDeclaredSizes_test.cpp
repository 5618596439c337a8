// The BMP reader spends no more than the bytes of a file justify: run-length
// skips leave the plane's single-colour tiles alone, and a file cut short
// shows its intact rows, the last one repeated no further than the data went.

#include "tests/codecs/BmpTestFiles.h"
#include "tests/codecs/CodecTestSupport.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace CodecTest;
using namespace BmpTestFiles;

/// 256 grays, index 0 made a colour no decoded pixel of the tests has.
std::vector<quint32> Palette()
{
    std::vector<quint32> table;
    for (quint32 i = 0; i < 256; ++i)
        table.push_back(i << 16 | i << 8 | i);
    table[0] = 0x0A141E;
    return table;
}

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

Rgb PixelAt(const PixelPlane& plane, int x, int y)
{
    unsigned char p[4] = {};
    const PixelFormat format(ChannelSet::standardChannels(ColorSpace_RGB, true), Type_8bit);
    getData(plane, Detail::RectT<int>(x, y, x + 1, y + 1), p, 4, format);
    EXPECT_EQ(p[3], 255);
    return {p[0], p[1], p[2]};
}

/// Whether every colour tile wholly inside `rect` is a shared single-colour tile.
bool SingleColourTiles(const PixelPlane& plane, const Detail::RectT<int>& rect)
{
    const int side = DataChannel::kTileSide;
    for (Channel c : {Channel_Red, Channel_Green, Channel_Blue}) {
        const DataChannel* channel = plane.channel(c);
        for (int ty = (rect.y0 + side - 1) / side; (ty + 1) * side <= rect.y1; ++ty)
            for (int tx = (rect.x0 + side - 1) / side; (tx + 1) * side <= rect.x1; ++tx)
                if (!channel->isTileMonotone(ty * channel->gridSize().width + tx))
                    return false;
    }
    return true;
}

const Rgb kIndexZero{0x0A, 0x14, 0x1E};

TEST(BmpDeclaredSizes, RunLengthSkipsLeaveSingleColourTiles)
{
    const int w = 4096, h = 4096;
    for (bool rle4 : {false, true}) {
        SCOPED_TRACE(rle4 ? "RLE4" : "RLE8");
        // An encoded run of n pixels of index v.
        auto run = [&](int n, int v) { return Bytes({n, rle4 ? v << 4 | v : v}); };
        // Stored row 0: index 5 at 0..2. Deltas on to stored row 2001,
        // column 1000: index 9 at 1000..1003. Ten rows with index 7 at 0,
        // ended by end-of-line. Deltas on to the last row, ended there.
        QByteArray coded = run(3, 5);
        for (int dx : {255, 255, 255, 232, 0, 0, 0})
            coded += Bytes({0, 2, dx, 255});
        coded += Bytes({0, 2, 0, 2001 - 7 * 255});
        coded += run(4, 9) + Bytes({0, 0});
        for (int i = 0; i < 10; ++i)
            coded += run(1, 7) + Bytes({0, 0});
        for (int i = 0; i < 8; ++i)
            coded += Bytes({0, 2, 0, 255});
        coded += Bytes({0, 2, 0, h - 1 - 2012 - 8 * 255, 0, 1});
        Bmp f;
        f.width = w;
        f.height = h;
        f.bits = rle4 ? 4 : 8;
        f.compression = rle4 ? 2 : 1;
        f.palette = Palette();
        f.palette.resize(rle4 ? 16 : 256);
        f.pixels = coded;
        const Loaded loaded = LoadBytes(FileFormatBMP(), Build(f));
        ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
        const PixelPlane& plane = loaded.plane;
        const int row0 = h - 1, row2001 = h - 1 - 2001;
        EXPECT_EQ(PixelAt(plane, 2, row0), (Rgb{5, 5, 5}));
        EXPECT_EQ(PixelAt(plane, 3, row0), kIndexZero);
        EXPECT_EQ(PixelAt(plane, 999, row2001), kIndexZero);
        EXPECT_EQ(PixelAt(plane, 1000, row2001), (Rgb{9, 9, 9}));
        EXPECT_EQ(PixelAt(plane, 1003, row2001), (Rgb{9, 9, 9}));
        EXPECT_EQ(PixelAt(plane, 1004, row2001), kIndexZero);
        EXPECT_EQ(PixelAt(plane, 0, row2001 - 1), (Rgb{7, 7, 7}));
        EXPECT_EQ(PixelAt(plane, 0, row2001 - 10), (Rgb{7, 7, 7}));
        EXPECT_EQ(PixelAt(plane, 0, row2001 - 11), kIndexZero);
        EXPECT_EQ(PixelAt(plane, 1, row2001 - 5), kIndexZero);
        EXPECT_EQ(PixelAt(plane, 0, 0), kIndexZero);
        // What the skips passed over was never written.
        EXPECT_TRUE(SingleColourTiles(plane, Detail::RectT<int>(0, row2001 + 1, w, row0)));
        EXPECT_TRUE(SingleColourTiles(plane, Detail::RectT<int>(64, 0, w, row2001)));
        EXPECT_TRUE(SingleColourTiles(plane, Detail::RectT<int>(0, 0, w, row2001 - 10)));

        // The thumbnail's reduced read likewise: stored rows 0, 8, 16, ...
        QByteArray bytes = Build(f);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        BmpFileStruct file(&buffer);
        file.GetFileHeader();
        file.GetInfoHeader();
        PixelPlane reduced;
        file.ReadScaledImage(reduced, 8, nullptr);
        EXPECT_EQ(PixelAt(reduced, 0, 511), (Rgb{5, 5, 5}));
        EXPECT_EQ(PixelAt(reduced, 0, 511 - 2008 / 8), (Rgb{7, 7, 7}));
        EXPECT_EQ(PixelAt(reduced, 1, 511), kIndexZero);
        EXPECT_TRUE(SingleColourTiles(reduced, Detail::RectT<int>(64, 0, 512, 511)));
        EXPECT_TRUE(SingleColourTiles(reduced, Detail::RectT<int>(0, 0, 512, 511 - 2008 / 8)));
    }
}

TEST(BmpDeclaredSizes, RowsEndedByEndOfBitmapRepeatNoFurtherThanTheData)
{
    // Stored row 0 is whole; rows 1 to 3 end at once with end-of-bitmap,
    // so they keep what the buffer held: row 1 repeats row 0, which uses up
    // what the data placed; rows 2 and 3 then keep the fill.
    const int w = 300;
    Bmp f;
    f.width = w;
    f.height = 4;
    f.bits = 8;
    f.compression = 1;
    f.palette = Palette();
    f.pixels = Bytes({255, 40, 45, 41, 0, 0, 0, 1, 0, 1, 0, 1});
    const Loaded loaded = LoadBytes(FileFormatBMP(), Build(f));
    ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
    for (int y : {3, 2}) {
        SCOPED_TRACE(y);
        EXPECT_EQ(PixelAt(loaded.plane, 0, y), (Rgb{40, 40, 40}));
        EXPECT_EQ(PixelAt(loaded.plane, w - 1, y), (Rgb{41, 41, 41}));
    }
    for (int y : {1, 0}) {
        SCOPED_TRACE(y);
        EXPECT_EQ(PixelAt(loaded.plane, 0, y), kIndexZero);
        EXPECT_EQ(PixelAt(loaded.plane, w - 1, y), kIndexZero);
    }
}

TEST(BmpDeclaredSizes, SkippingDecodersGiveTheWholeRowDecodersRows)
{
    // Random but well-formed coded rows through both decoders, each over a
    // buffer kept from row to row: the skipping one must leave the same bytes.
    std::mt19937 random(38);
    for (bool rle4 : {false, true})
        for (int width : {1, 7, 64, 131}) {
            SCOPED_TRACE(std::string(rle4 ? "RLE4 " : "RLE8 ") + std::to_string(width));
            QByteArray coded;
            for (int i = 0; i < 400; ++i) {
                switch (random() % 5) {
                case 0: coded += Bytes({int(random() % 40 + 1), int(random() % 256)}); break;
                case 1: {
                    const int n = int(random() % 12 + 3);
                    coded += Bytes({0, n});
                    const int bytes = rle4 ? (n + 1) / 2 : n;
                    for (int k = 0; k < bytes; ++k)
                        coded.append(char(random() % 255 + 1));
                    if (bytes & 1)
                        coded.append('\0');
                    break;
                }
                case 2: coded += Bytes({0, 2, int(random() % 20), int(random() % 3)}); break;
                case 3: coded += Bytes({0, 0}); break;
                default: coded += Bytes({0, 1}); break;
                }
            }
            coded += QByteArray(4096, '\0'); // end-of-lines until the rows are done
            QByteArray copyA = coded, copyB = coded;
            QBuffer a(&copyA), b(&copyB);
            a.open(QIODevice::ReadOnly);
            b.open(QIODevice::ReadOnly);
            BmpFileStruct whole(&a), skipping(&b);
            std::vector<unsigned char> rowA(std::size_t(width) + 8, 0), rowB(rowA);
            RleExtent extent;
            for (int r = 0; r < 300; ++r) {
                SCOPED_TRACE(r);
                const int placedA = rle4 ? whole.ReadRLE4(rowA.data(), width) : whole.ReadRLE8(rowA.data(), width);
                const int placedB = rle4 ? skipping.ReadRLE4(rowB.data(), width, extent)
                                         : skipping.ReadRLE8(rowB.data(), width, extent);
                ASSERT_EQ(placedA, placedB);
                ASSERT_EQ(rowA, rowB);
                ASSERT_EQ(a.pos(), b.pos());
            }
        }
}

TEST(BmpDeclaredSizes, FilesCutShortShowTheirRowsAndRepeatTheLastNoFurther)
{
    // 10 of 1000 stored rows, the tenth cut in its middle: its second half
    // keeps the ninth row's bytes, and this row repeats for as many rows as
    // the file held; above them the rows keep the fill.
    const int w = 200, h = 1000, present = 10;
    for (int bits : {8, 24}) {
        SCOPED_TRACE(bits);
        const int rowBytes = bits / 8 * w;
        auto stored = [&](int r) {
            QByteArray row(rowBytes, '\0');
            for (int i = 0; i < rowBytes; ++i)
                row[i] = char(1 + (i * 3 + r * 7) % 255);
            return row;
        };
        Bmp f;
        f.width = w;
        f.height = h;
        f.bits = quint16(bits);
        if (bits == 8)
            f.palette = Palette();
        for (int r = 0; r < present; ++r)
            f.pixels += stored(r);
        f.pixels.chop(rowBytes / 2);
        const QByteArray bytes = Build(f);
        const Loaded loaded = LoadBytes(FileFormatBMP(), bytes);
        ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
        ASSERT_EQ(loaded.plane.size(), Detail::SizeT<int>(w, h));
        const QByteArray cut = stored(present - 1).left(rowBytes / 2) + stored(present - 2).mid(rowBytes / 2);
        for (int r = 0; r < 2 * present; ++r) {
            SCOPED_TRACE(r);
            const QByteArray row = r < present - 1 ? stored(r) : cut;
            for (int x : {0, w / 2 - 1, w / 2, w - 1}) {
                const int b = bits == 8 ? quint8(row[x]) : quint8(row[3 * x]);
                const Rgb expected = bits == 8 ? Rgb{b, b, b} : Rgb{quint8(row[3 * x + 2]), quint8(row[3 * x + 1]), b};
                EXPECT_EQ(PixelAt(loaded.plane, x, h - 1 - r), expected) << x;
            }
        }
        EXPECT_EQ(PixelAt(loaded.plane, 0, h - 1 - 2 * present), (Rgb{0, 0, 0}));
        EXPECT_TRUE(SingleColourTiles(loaded.plane, Detail::RectT<int>(0, 0, w, h - 2 * present)));

        // A file without one whole row is refused.
        const Loaded refused = LoadBytes(FileFormatBMP(), bytes.left(bytes.size() - f.pixels.size() + rowBytes - 1));
        EXPECT_FALSE(refused.ok);
        EXPECT_EQ(refused.error, QStringLiteral("Read error!"));
    }
}

} // namespace

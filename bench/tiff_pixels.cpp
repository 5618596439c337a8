// TIFF pixel reading of 6000 x 4000 files written at start, each as a ratio
// measured in the same run:
//  - RGB8 chunky strips (none and LZW): the full-size read against a bare
//    TIFFReadScanline loop over the same file and device, and against the
//    storage's floor (the bare loop plus one setData per 256 rows into a
//    fresh plane and the opaque Alpha fill); Orientation 6 (each stored row
//    becomes a column) against Orientation 1;
//  - RGBA16 planar strips: the read against a bare loop reading every plane,
//    and against the same picture stored chunky;
//  - RGB8 256 x 256 tiles: the read against a bare TIFFReadTile loop;
//  - the full read with its 128-pixel preview against the reduced read, for
//    strips and tiles.

#include "bench/BenchTiming.h"
#include "codecs/TiffFileStruct.h"
#include "core/DataChannel.h"
#include "core/InterleavedAccess.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

using namespace Tavil;
using namespace Tavil::DataStorage;
using namespace Tavil::Document::FileFormat;

namespace {

constexpr unsigned kWidth = 6000;
constexpr unsigned kHeight = 4000;

// The defaults describe an uncompressed, upright RGB8 chunky file in strips, so a case in main
// sets only what differs. `bits` is expected to be 8 or 16, and a `samples` of 4 adds an alpha
// sample.
struct Layout {
    uint16_t compression = COMPRESSION_NONE;
    uint16_t orientation = 1;
    uint16_t bits = 8;
    uint16_t samples = 3;
    uint16_t planar = PLANARCONFIG_CONTIG;
    uint32_t tileSide = 0;   // 0: strips of 16 rows
};

// A diagonal ramp that differs per sample and rises more slowly for later ones. At x = 100, y =
// 10, sample 0 gives 130 >> 1 = 65 and sample 1 gives 215 >> 2 = 53. Results can exceed 255; the
// writer narrows them.
unsigned SampleValue(unsigned x, unsigned y, unsigned s)
{
    return (x + y * 3 + s * 85) >> (s + 1);
}

// Builds the file on disk through libtiff's own opening call, then returns its bytes, so the
// measurements read from memory and not from disk. An empty array means that opening, writing or
// reading back failed.
QByteArray WriteFile(const Layout& layout)
{
    // The folder and the file in it are deleted when the function returns, by which time the bytes
    // have been read into the result.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("bench.tif"));
    TIFF* tif = TIFFOpen(path.toLocal8Bit().constData(), "w");
    if (!tif)
        return {};
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, kWidth);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, kHeight);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, layout.bits);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, layout.samples);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, layout.planar);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, layout.compression);
    // Orientation is only a tag here: the rows are stored in the same order whatever its value, so
    // files that differ in it carry identical pixel data.
    TIFFSetField(tif, TIFFTAG_ORIENTATION, layout.orientation);
    // RGB accounts for three samples, so the fourth has to be declared as an extra one, here as
    // alpha that is not premultiplied.
    if (layout.samples == 4) {
        const uint16_t kind = EXTRASAMPLE_UNASSALPHA;
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &kind);
    }
    const unsigned bytes = layout.bits / 8;
    const bool planar = layout.planar == PLANARCONFIG_SEPARATE;
    // One set of loops serves both arrangements. Planar RGBA has four planes of one sample per
    // pixel; chunky RGBA has one plane of four. The sample number passed to `put` is therefore the
    // plane index in the first case and the inner index in the second.
    const unsigned planes = planar ? layout.samples : 1;
    const unsigned perPixel = planar ? 1 : layout.samples;
    // For 16 bits, multiplying by 257 repeats a byte value in both halves: 65 becomes 16705, or
    // 0x4141. Larger values wrap in either depth.
    auto put = [&](unsigned char* at, unsigned x, unsigned y, unsigned s) {
        const unsigned v = SampleValue(x, y, s);
        if (bytes == 2)
            reinterpret_cast<uint16_t*>(at)[0] = uint16_t(v * 257);
        else
            *at = static_cast<unsigned char>(v);
    };
    bool ok = true;
    if (layout.tileSide == 0) {
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 16);
        std::vector<unsigned char> row(std::size_t(kWidth) * perPixel * bytes);
        // Rows go out in ascending order and one plane is finished before the next begins, because
        // libtiff's scanline writer fills strips sequentially and compressed strips cannot be
        // written at random.
        for (unsigned p = 0; p < planes; ++p)
            for (unsigned y = 0; y < kHeight; ++y) {
                for (unsigned x = 0; x < kWidth; ++x)
                    for (unsigned s = 0; s < perPixel; ++s)
                        put(&row[(std::size_t(x) * perPixel + s) * bytes], x, y, planar ? p : s);
                // Once a write fails, the short circuit skips the remaining ones and the function
                // ends with an empty result.
                ok = ok && TIFFWriteScanline(tif, row.data(), y, uint16_t(p)) >= 0;
            }
    } else {
        const unsigned t = layout.tileSide;
        TIFFSetField(tif, TIFFTAG_TILEWIDTH, t);
        TIFFSetField(tif, TIFFTAG_TILELENGTH, t);
        std::vector<unsigned char> tile(std::size_t(t) * t * perPixel * bytes);
        for (unsigned p = 0; p < planes; ++p)
            for (unsigned ty = 0; ty < kHeight; ty += t)
                for (unsigned tx = 0; tx < kWidth; tx += t) {
                    // Every tile is filled completely, even past the picture's edge, where c takes
                    // x up to 6143 and r takes y up to 4095. SampleValue is defined there too, so
                    // no special case is needed.
                    for (unsigned r = 0; r < t; ++r)
                        for (unsigned c = 0; c < t; ++c)
                            for (unsigned s = 0; s < perPixel; ++s)
                                put(&tile[((std::size_t(r) * t + c) * perPixel + s) * bytes], tx + c, ty + r,
                                    planar ? p : s);
                    ok = ok && TIFFWriteTile(tif, tile.data(), tx, ty, 0, uint16_t(p)) >= 0;
                }
    }
    // Closing flushes the last data and writes the directory, so it has to come before the file is
    // read back.
    TIFFClose(tif);
    QFile file(path);
    return ok && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each run opens a new buffer and parses the header again, and releases the plane inside the timed
// body, so allocation and cleanup count as well. The parameter is not const because QBuffer takes
// a pointer to a modifiable array.
double ReadMs(QByteArray& bytes)
{
    return Bench::bestCpuMilliseconds(3, [&] {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        TiffFileStruct file(&buffer);
        PixelPlane plane;
        SmartPtr<CMM::cProfile> profile;
        file.ReadImage(plane, profile, nullptr);
        Bench::keep(&plane);
    });
}

// Differs from ReadMs only in asking the same ReadImage call for a preview of 128 pixels, so the
// gap between the two is the cost of the preview.
double PreviewReadMs(QByteArray& bytes)
{
    return Bench::bestCpuMilliseconds(3, [&] {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        TiffFileStruct file(&buffer);
        PixelPlane plane, preview;
        SmartPtr<CMM::cProfile> profile;
        file.ReadImage(plane, profile, preview, 128, nullptr);
        Bench::keep(&plane);
        Bench::keep(&preview);
    });
}

/// Every row of every sample plane, or every tile, decoded by libtiff alone.
double BareMs(QByteArray& bytes, const Layout& layout)
{
    return Bench::bestCpuMilliseconds(3, [&] {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        TiffFileStruct file(&buffer);
        // Taking the handle from TiffFileStruct keeps the device layer the same as in ReadMs, so
        // the ratio shows what is added above libtiff.
        TIFF* tif = file.Handle();
        const unsigned planes = layout.planar == PLANARCONFIG_SEPARATE ? layout.samples : 1;
        if (layout.tileSide) {
            std::vector<unsigned char> tile(std::size_t(TIFFTileSize(tif)));
            for (unsigned p = 0; p < planes; ++p)
                for (unsigned y = 0; y < kHeight; y += layout.tileSide)
                    for (unsigned x = 0; x < kWidth; x += layout.tileSide)
                        TIFFReadTile(tif, tile.data(), x, y, 0, uint16_t(p));
            Bench::keep(tile.data());
            return;
        }
        // For planar files libtiff reports the size of one sample's row: 12,000 bytes for RGBA16,
        // against 18,000 for chunky RGB8.
        std::vector<unsigned char> row(std::size_t(TIFFScanlineSize(tif)));
        for (unsigned p = 0; p < planes; ++p)
            for (unsigned y = 0; y < kHeight; ++y)
                TIFFReadScanline(tif, row.data(), y, uint16_t(p));
        Bench::keep(row.data());
    });
}

// Works only for chunky RGB8 strips, since the row size, the pixel format and the single sample
// plane are fixed here.
double FloorMs(QByteArray& bytes)
{
    return Bench::bestCpuMilliseconds(3, [&] {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        TiffFileStruct file(&buffer);
        PixelPlane plane(ChannelSet::standardChannels(ColorSpace_RGB, true), Type_8bit,
                         Detail::SizeT<int>(kWidth, kHeight), nullptr);
        const PixelFormat format(ChannelSet::standardChannels(ColorSpace_RGB, false), Type_8bit);
        const std::size_t rowBytes = std::size_t(kWidth) * 3;
        std::vector<unsigned char> band(rowBytes * 256);
        for (unsigned y = 0; y < kHeight; ++y) {
            TIFFReadScanline(file.Handle(), band.data() + (y % 256) * rowBytes, y, 0);
            // Flushes a full band or the shorter last one. At y = 255 the rectangle spans rows 0
            // to 256, the end excluded; at y = 3999 the remainder is 159, so it spans 3840 to
            // 4000, which is 160 rows.
            if (y % 256 == 255 || y + 1 == kHeight)
                setData(plane, Detail::RectT<int>(0, int(y - y % 256), int(kWidth), int(y) + 1), band.data(),
                        unsigned(rowBytes), format);
        }
        // The file has no alpha but the plane does, so the channel is filled from a single 8-bit
        // sample.
        const unsigned char opaque = 255;
        plane.channelWriteOnly(Channel_Alpha).fillRect(plane.rect(), &opaque);
        Bench::keep(&plane);
    });
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The handler is global to libtiff; without one, its warnings do not get printed among the
    // figures.
    TIFFSetWarningHandler(nullptr);
    const struct {
        const char* name;
        uint16_t compression;
    } kinds[] = {{"none", COMPRESSION_NONE}, {"LZW", COMPRESSION_LZW}};
    for (const auto& kind : kinds) {
        Layout layout;
        layout.compression = kind.compression;
        QByteArray upright = WriteFile(layout);
        layout.orientation = 6;
        QByteArray turned = WriteFile(layout);
        // Restored so that `layout` describes the upright file again when it is handed to BareMs.
        layout.orientation = 1;
        const double bare = BareMs(upright, layout);
        const double read = ReadMs(upright);
        const double read6 = ReadMs(turned);
        const double floor = FloorMs(upright);
        std::printf("RGB8 strips %-4s  read %8.1f ms   bare TIFFReadScanline %8.1f ms   ratio %5.2f\n", kind.name,
                    read, bare, read / bare);
        std::printf("RGB8 strips %-4s  read %8.1f ms   bare loop + plane writes %8.1f ms   ratio %5.2f\n", kind.name,
                    read, floor, read / floor);
        std::printf("RGB8 strips %-4s  Orientation 6 %8.1f ms   Orientation 1 %8.1f ms   ratio %5.2f\n", kind.name,
                    read6, read, read6 / read);
        if (kind.compression == COMPRESSION_NONE) {
            const double preview = PreviewReadMs(upright);
            std::printf("RGB8 strips %-4s  full read with preview %8.1f ms   reduced read %8.1f ms   ratio %5.2f\n",
                        kind.name, preview, read, preview / read);
        }
    }
    {
        Layout chunky;
        chunky.bits = 16;
        chunky.samples = 4;
        // Copied after the depth and sample count are set, so the two files differ only in planar
        // arrangement. Each holds 192,000,000 bytes of pixels, and both are in memory until this
        // block ends.
        Layout planar = chunky;
        planar.planar = PLANARCONFIG_SEPARATE;
        QByteArray chunkyFile = WriteFile(chunky);
        QByteArray planarFile = WriteFile(planar);
        // The bare loop makes 16,000 scanline calls here, 4,000 for each of four planes.
        const double bare = BareMs(planarFile, planar);
        const double read = ReadMs(planarFile);
        const double chunkyRead = ReadMs(chunkyFile);
        std::printf("RGBA16 planar strips   read %8.1f ms   bare TIFFReadScanline per plane %8.1f ms   ratio %5.2f\n",
                    read, bare, read / bare);
        std::printf("RGBA16 planar strips   read %8.1f ms   chunky strips %8.1f ms   ratio %5.2f\n", read, chunkyRead,
                    read / chunkyRead);
    }
    {
        // At 256 pixels a side the picture takes 24 x 16 = 384 tiles, the right and bottom ones
        // reaching past its edge.
        Layout tiles;
        tiles.tileSide = 256;
        QByteArray file = WriteFile(tiles);
        const double bare = BareMs(file, tiles);
        const double read = ReadMs(file);
        const double preview = PreviewReadMs(file);
        std::printf("RGB8 256x256 tiles     read %8.1f ms   bare TIFFReadTile %8.1f ms   ratio %5.2f\n", read, bare,
                    read / bare);
        std::printf("RGB8 256x256 tiles     full read with preview %8.1f ms   reduced read %8.1f ms   ratio %5.2f\n",
                    preview, read, preview / read);
    }
    return 0;
}

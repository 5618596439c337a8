// TIFF pixel reading of 6000 x 4000 RGB 8-bit chunky strips (none and LZW),
// each as a ratio measured in the same run:
//  - the full-size read against a bare TIFFReadScanline loop over the same
//    file and device;
//  - the same read against the storage's floor: the bare loop plus one
//    setData per 256 rows into a fresh plane and the opaque Alpha fill;
//  - Orientation 6 (each stored row becomes a column) against Orientation 1.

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

QByteArray WriteFile(uint16_t compression, uint16_t orientation)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("bench.tif"));
    TIFF* tif = TIFFOpen(path.toLocal8Bit().constData(), "w");
    if (!tif)
        return {};
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, kWidth);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, kHeight);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, compression);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, orientation);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 16);
    std::vector<unsigned char> row(std::size_t(kWidth) * 3);
    for (unsigned y = 0; y < kHeight; ++y) {
        for (unsigned x = 0; x < kWidth; ++x)
            for (unsigned s = 0; s < 3; ++s)
                row[std::size_t(x) * 3 + s] = static_cast<unsigned char>((x + y * 3 + s * 85) >> (s + 1));
        TIFFWriteScanline(tif, row.data(), y, 0);
    }
    TIFFClose(tif);
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

double ReadMs(QByteArray& bytes)
{
    return Bench::bestMilliseconds(3, [&] {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        TiffFileStruct file(&buffer);
        PixelPlane plane;
        SmartPtr<CMM::cProfile> profile;
        file.ReadImage(plane, profile, nullptr);
        Bench::keep(&plane);
    });
}

double BareMs(QByteArray& bytes)
{
    return Bench::bestMilliseconds(3, [&] {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        TiffFileStruct file(&buffer);
        std::vector<unsigned char> row(std::size_t(TIFFScanlineSize(file.Handle())));
        for (unsigned y = 0; y < kHeight; ++y)
            TIFFReadScanline(file.Handle(), row.data(), y, 0);
        Bench::keep(row.data());
    });
}

double FloorMs(QByteArray& bytes)
{
    return Bench::bestMilliseconds(3, [&] {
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
            if (y % 256 == 255 || y + 1 == kHeight)
                setData(plane, Detail::RectT<int>(0, int(y - y % 256), int(kWidth), int(y) + 1), band.data(),
                        unsigned(rowBytes), format);
        }
        const unsigned char opaque = 255;
        plane.channelWriteOnly(Channel_Alpha).fillRect(plane.rect(), &opaque);
        Bench::keep(&plane);
    });
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TIFFSetWarningHandler(nullptr);
    const struct {
        const char* name;
        uint16_t compression;
    } kinds[] = {{"none", COMPRESSION_NONE}, {"LZW", COMPRESSION_LZW}};
    for (const auto& kind : kinds) {
        QByteArray upright = WriteFile(kind.compression, 1);
        QByteArray turned = WriteFile(kind.compression, 6);
        const double bare = BareMs(upright);
        const double read = ReadMs(upright);
        const double read6 = ReadMs(turned);
        const double floor = FloorMs(upright);
        std::printf("RGB8 strips %-4s  read %8.1f ms   bare TIFFReadScanline %8.1f ms   ratio %5.2f\n", kind.name,
                    read, bare, read / bare);
        std::printf("RGB8 strips %-4s  read %8.1f ms   bare loop + plane writes %8.1f ms   ratio %5.2f\n", kind.name,
                    read, floor, read / floor);
        std::printf("RGB8 strips %-4s  Orientation 6 %8.1f ms   Orientation 1 %8.1f ms   ratio %5.2f\n", kind.name,
                    read6, read, read6 / read);
    }
    return 0;
}

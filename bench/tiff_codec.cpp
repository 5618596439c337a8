// TIFF codec figures, each as a ratio to a baseline measured in the same run:
//  - the sample adapters' Load over 24 MP x 3 samples per depth, against
//    memcpy of the same bytes;
//  - Save of 6000 x 4000 RGB (8 and 16 bits, none and LZW, strips and
//    tiles) against a bare TIFFWriteScanline / TIFFWriteTile loop over the
//    same device.

#include "bench/BenchTiming.h"
#include "codecs/FileFormatTiff.h"
#include "codecs/TiffFileStruct.h"
#include "codecs/tiffpixels/TiffAdapters.h"
#include "core/InterleavedAccess.h"
#include "fileformat/FileSaveOptions.h"

#include <QBuffer>
#include <QCoreApplication>

#include <cstdio>
#include <cstring>
#include <vector>

using namespace Tavil;
using namespace Tavil::DataStorage;
using namespace Tavil::Document::FileFormat;

namespace {

constexpr unsigned kWidth = 6000;
constexpr unsigned kHeight = 4000;
// The first factor is widened before the multiplication, so the product is formed in std::size_t.
// The result, 72,000,000, also fits in unsigned, which LoadFigure relies on when it passes
// unsigned(i) to an adapter.
constexpr std::size_t kSamples = std::size_t(kWidth) * kHeight * 3;

// `bits` is the packed size of one stored sample and has to match Adapter, while Out holds one
// unpacked sample. The baseline copies only the packed bytes: at 12 bits the loop fills 144 MB of
// shorts while memcpy moves 108 MB.
template <class Adapter, class Out>
void LoadFigure(const char* name, unsigned bits)
{
    // Rounds up to whole bytes, so packed depths get a buffer that covers the last sample: 4 bits
    // need 36,000,000 bytes, 12 bits need 108,000,000.
    const std::size_t bytes = (kSamples * bits + 7) / 8;
    Adapter adapter(static_cast<unsigned>(bytes));
    // A multiplicative hash gives varied but repeatable bytes. The product is taken before the
    // shift and the cast keeps its bits 24 to 31: i = 1 gives 158, i = 2 gives 60.
    for (std::size_t i = 0; i < bytes; ++i)
        adapter.bytes()[i] = static_cast<unsigned char>(i * 2654435761u >> 24);
    std::vector<Out> out(kSamples);
    std::vector<unsigned char> copy(bytes);
    const double load = Bench::bestCpuMilliseconds(3, [&] {
        // The qualified name Adapter::Load binds the call at compile time even if Load is virtual,
        // so the figure holds no dispatch cost. The second argument cycles 0, 1, 2 as the channel
        // of an interleaved RGB sample.
        for (std::size_t i = 0; i < kSamples; ++i)
            out[i] = static_cast<Out>(adapter.Adapter::Load(unsigned(i), unsigned(i % 3)));
        Bench::keep(out.data());
    });
    const double memcpyMs = Bench::bestCpuMilliseconds(3, [&] {
        std::memcpy(copy.data(), adapter.bytes(), bytes);
        Bench::keep(copy.data());
    });
    std::printf("Load %-16s %8.1f ms   memcpy %7.1f ms   ratio %5.2f\n", name, load, memcpyMs, load / memcpyMs);
}

// T selects the depth: two bytes make a 16-bit plane, anything else an 8-bit one. The plane's
// channel set includes alpha, but the rows are described by a format without it, so only three
// samples per pixel are supplied.
template <class T>
PixelPlane Gradient()
{
    const ChannelType type = sizeof(T) == 2 ? Type_16bit : Type_8bit;
    const PixelFormat format(ChannelSet::standardChannels(ColorSpace_RGB, false), type);
    PixelPlane plane(ChannelSet::standardChannels(ColorSpace_RGB, true), type, Detail::SizeT<int>(kWidth, kHeight),
                     nullptr);
    std::vector<T> row(std::size_t(kWidth) * 3);
    for (unsigned y = 0; y < kHeight; ++y) {
        // Values wrap in T. For x = 10, y = 2, c = 1 the sum is 66, stored as 66 in 8 bits and 462
        // in 16 bits; at x = 300, y = 0, c = 0 the 8-bit sample is 44.
        for (unsigned x = 0; x < kWidth; ++x)
            for (unsigned c = 0; c < 3; ++c)
                row[x * 3 + c] = T((x + y * 3 + c * 50) * (sizeof(T) == 2 ? 7 : 1));
        setData(plane, Detail::RectT<int>(0, int(y), int(kWidth), int(y) + 1), row.data(),
                unsigned(row.size() * sizeof(T)), format);
    }
    return plane;
}

// T must be the sample type `plane` was built with, since it sets both the requested depth and the
// layout of the bare loop's pixels. The codec's time includes creating the options and gathering
// samples from the plane.
template <class T>
void SaveFigure(const PixelPlane& plane, uint16_t compression, bool tiles)
{
    FileFormatTiff codec;
    const int bits = int(sizeof(T) * 8);
    const double ours = Bench::bestMilliseconds(1, [&] {
        SmartPtr<FileSaveOptionsBase> request = codec.CreateSaveOptions(
            ColorSpace_RGB, sizeof(T) == 2 ? Type_16bit : Type_8bit, plane.size(), {}, {});
        auto& options = dynamic_cast<FileSaveOptionsTiff&>(*request);
        options.compression = compression;
        options.planar = PLANARCONFIG_CONTIG;
        // The division, the 16 rows per strip and the 256-pixel tiles repeat the tags set in the
        // bare loop below, so both sides write the same layout. Change them together or the ratio
        // loses its meaning.
        options.division = tiles ? 2 : 1;
        options.rowsPerStrip = 16;
        options.tileWidth = options.tileHeight = 256;
        request->plane = plane;
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        request->device = &buffer;
        if (!codec.Save(request, nullptr))
            std::printf("save failed: %s\n", qPrintable(codec.errorText));
    });
    // The same file from ready rows or tiles.
    const PixelFormat format(ChannelSet::standardChannels(ColorSpace_RGB, false), Type_8bit);
    // Interleaved pixels are fetched before the clock starts, so the bare loop pays for libtiff
    // and the device but not for reading the plane.
    std::vector<T> pixels(kSamples);
    getData(plane, plane.rect(), pixels.data(), unsigned(kWidth * 3 * sizeof(T)),
            PixelFormat(ChannelSet::standardChannels(ColorSpace_RGB, false), sizeof(T) == 2 ? Type_16bit : Type_8bit));
    const double bare = Bench::bestMilliseconds(1, [&] {
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        TiffFileStruct file(&buffer, 0x4949);
        TIFF* tif = file.Handle();
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, kWidth);
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, kHeight);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, bits);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(tif, TIFFTAG_COMPRESSION, compression);
        TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        if (tiles) {
            TIFFSetField(tif, TIFFTAG_TILEWIDTH, 256);
            TIFFSetField(tif, TIFFTAG_TILELENGTH, 256);
            std::vector<T> tile(std::size_t(256) * 256 * 3);
            for (unsigned ty = 0; ty < kHeight; ty += 256)
                for (unsigned tx = 0; tx < kWidth; tx += 256) {
                    // Edge tiles copy only what lies inside the image: at tx = 5888 that is 112
                    // pixels per row, at ty = 3840 it is 160 rows. The rest of the buffer keeps
                    // samples of an earlier tile, which fall outside the picture.
                    for (unsigned r = 0; r < 256 && ty + r < kHeight; ++r)
                        std::memcpy(&tile[std::size_t(r) * 256 * 3], &pixels[(std::size_t(ty + r) * kWidth + tx) * 3],
                                    std::min(256u, kWidth - tx) * 3 * sizeof(T));
                    TIFFWriteTile(tif, tile.data(), tx, ty, 0, 0);
                }
        } else {
            TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 16);
            for (unsigned y = 0; y < kHeight; ++y)
                TIFFWriteScanline(tif, &pixels[std::size_t(y) * kWidth * 3], y, 0);
        }
        // Closing belongs to the timed work, so output that is held back until the end is counted
        // too.
        file.Close();
    });
    (void)format;
    std::printf("Save %2d-bit %-4s %-6s %8.1f ms   bare libtiff %8.1f ms   ratio %5.2f\n", bits,
                compression == COMPRESSION_LZW ? "LZW" : "none", tiles ? "tiles" : "strips", ours, bare, ours / bare);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    LoadFigure<Array8, unsigned char>("8 bits", 8);
    LoadFigure<Array16, unsigned short>("16 bits", 16);
    LoadFigure<InvertedArray8, unsigned char>("8 bits inverted", 8);
    LoadFigure<Array8Lab, unsigned char>("8 bits Lab", 8);
    LoadFigure<Array4pixel, unsigned char>("4 bits", 4);
    LoadFigure<Array12pixel, unsigned short>("12 bits", 12);
    LoadFigure<ArrayFloat, float>("32-bit float", 32);
    {
        // The inner scope frees the 8-bit plane before the 16-bit one is built, which keeps peak
        // memory down.
        const PixelPlane plane = Gradient<unsigned char>();
        for (uint16_t compression : {COMPRESSION_NONE, COMPRESSION_LZW})
            for (bool tiles : {false, true})
                SaveFigure<unsigned char>(plane, compression, tiles);
    }
    {
        const PixelPlane plane = Gradient<unsigned short>();
        for (uint16_t compression : {COMPRESSION_NONE, COMPRESSION_LZW})
            for (bool tiles : {false, true})
                SaveFigure<unsigned short>(plane, compression, tiles);
    }
    return 0;
}

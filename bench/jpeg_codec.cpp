// The JPEG codec against bare libjpeg-turbo on the same 24 MP file, in one run:
//  - LoadPlane (orientation 1) vs jpeg_read_scanlines into a flat buffer;
//  - LoadPlane with EXIF orientation 6 vs orientation 1 (rows turned into
//    columns while they arrive);
//  - LoadThumbnail to 256 px vs the full LoadPlane;
//  - Save at quality 90 vs bare jpeg_write_scanlines from a flat buffer.
// The file is a photo of ../shared/photos enlarged to 6000 x 4000 with our
// resampling and saved by the codec at quality 90.
//
//     ./build/bench/bench_jpeg_codec [photo.jpg]

#include "BenchTiming.h"

#include "codecs/FileFormatJpeg.h"
#include "core/InterleavedAccess.h"
#include "fileformat/FileSaveOptions.h"
#include "resample/InterleavedRescale.h"
#include "tests/support/JpegMemoryCompressor.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace {

using namespace Tavil;
using namespace Tavil::DataStorage;
using namespace Tavil::Document;
using namespace Tavil::Document::FileFormat;
using Tavil::Detail::RectT;
using Tavil::Detail::SizeT;

// Builds one large test JPEG in memory, then times the codec and bare libjpeg on it and prints the
// ratios. main loads a photo through loadPlane, enlarges it in flat RGB buffers and keeps the
// result twice, as the buffer bareEncode reads and as the plane saveRgb encodes, so both encoders
// start from the same pixels. The bytes saveRgb returns feed the decoding runs, and
// withOrientation derives the rotated variant from them. That preparation has to come first and
// stays outside the timed runs.
constexpr int kWidth = 6000;
constexpr int kHeight = 4000;
constexpr int kRuns = 5;

PixelPlane loadPlane(const QByteArray& bytes)
{
    FileFormatJpeg codec;
    QBuffer device;
    // QBuffer ignores setData once it is open, so the bytes go in before open.
    device.setData(bytes);
    device.open(QIODevice::ReadOnly);
    PixelPlane plane;
    SmartPtr<CMM::cProfile> profile;
    shared_ptr<MetaData> metadata;
    // A failure is only printed. The caller gets the plane as it stands and the run goes on.
    if (!codec.LoadPlane(&device, plane, profile, metadata, nullptr, nullptr))
        std::fprintf(stderr, "load failed: %s\n", qPrintable(codec.errorText));
    return plane;
}

QByteArray saveRgb(const PixelPlane& plane)
{
    FileFormatJpeg codec;
    SmartPtr<FileSaveOptionsBase> request = codec.CreateSaveOptions(ColorSpace_RGB, Type_8bit, plane.size(), {}, {});
    // The cast is unchecked and relies on this codec's CreateSaveOptions returning its own JPEG
    // options type.
    static_cast<FileSaveOptionsJpeg*>(request.get())->quality = 90;
    request->plane = plane;
    QBuffer device;
    device.open(QIODevice::WriteOnly);
    // The request holds only a pointer to this local buffer, so Save must finish before the
    // function returns.
    request->device = &device;
    if (!codec.Save(request, nullptr))
        std::fprintf(stderr, "save failed: %s\n", qPrintable(codec.errorText));
    return device.data();
}

/// Bare libjpeg: the whole image into a new flat RGB buffer, as a load
/// makes a new image.
void bareDecode(const QByteArray& bytes)
{
    std::vector<unsigned char> pixels;
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr error{};
    // The error handler must be in place before jpeg_create_decompress, which can already report
    // errors through it. The standard handler ends the process on a fatal error, so no return
    // codes are checked below.
    cinfo.err = jpeg_std_error(&error);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(bytes.constData()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    jpeg_start_decompress(&cinfo);
    const size_t stride = size_t(cinfo.output_width) * cinfo.output_components;
    // Allocating and zeroing the buffer happens inside the timed call. For 6000 x 4000 RGB the
    // stride is 18000 bytes and the buffer 72,000,000.
    pixels.resize(stride * cinfo.output_height);
    while (cinfo.output_scanline < cinfo.output_height) {
        // jpeg_read_scanlines advances output_scanline, so the row address is worked out afresh
        // before each call. Row 2, for example, starts at byte 36000.
        JSAMPROW row = pixels.data() + stride * cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    // libjpeg accepts the finish call only after all scanlines have been read, which the loop
    // guarantees.
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
}

/// Bare libjpeg: the same encoding settings as the codec, from a flat buffer.
size_t bareEncode(const std::vector<unsigned char>& pixels)
{
    JpegTest::MemoryCompressor compressor;
    jpeg_compress_struct& cinfo = compressor.cinfo;
    cinfo.image_width = kWidth;
    cinfo.image_height = kHeight;
    cinfo.in_color_space = JCS_RGB;
    cinfo.input_components = 3;
    // The defaults depend on in_color_space, so that is set before this call. The call also resets
    // the marker, Huffman and quality settings, so those follow it.
    jpeg_set_defaults(&cinfo);
    cinfo.write_Adobe_marker = TRUE;
    // Optimized Huffman tables need a statistics pass over the whole image, so the compressed data
    // is written only in jpeg_finish_compress.
    cinfo.optimize_coding = TRUE;
    jpeg_set_quality(&cinfo, 90, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // The cast only satisfies libjpeg's non-const row type; the samples are read, not changed.
        // The buffer must hold kWidth * 3 * kHeight bytes without row padding.
        JSAMPROW row = const_cast<unsigned char*>(pixels.data()) + size_t(kWidth) * 3 * cinfo.next_scanline;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    // The size is complete only after jpeg_finish_compress has flushed the remaining output.
    return compressor.size();
}

/// The file with an EXIF segment holding only Orientation.
QByteArray withOrientation(const QByteArray& jpeg, quint16 orientation)
{
    // The length field, 34, counts itself and the 32 bytes after it but not the two marker bytes,
    // so the array is 36 bytes long. MM selects big-endian order, hence the high byte of the
    // orientation comes first: 6 is stored as 0, 6. Adding another entry means changing both the
    // length and the entry count.
    const char exif[] = {'\xFF', '\xE1', 0, 34, 'E', 'x', 'i', 'f', 0, 0, 'M', 'M', 0, 42, 0, 0, 0, 8, 0, 1,
                         0x01, 0x12, 0, 3, 0, 0, 0, 1, char(orientation >> 8), char(orientation), 0, 0, 0, 0, 0, 0};
    // The segment goes right after the two-byte start-of-image marker. The compressed data is
    // untouched, so the two files differ only in this header.
    return jpeg.left(2) + QByteArray(exif, sizeof exif) + jpeg.mid(2);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString photoPath = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("../shared/photos/windmills.jpg");
    QFile photoFile(photoPath);
    if (!photoFile.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(photoPath));
        return 1;
    }
    const PixelPlane photo = loadPlane(photoFile.readAll());
    const int pw = photo.size().width, ph = photo.size().height;
    const PixelFormat rgb(ChannelSet::standardChannels(ColorSpace_RGB, false), Type_8bit);
    // The cast makes the product size_t from the first factor on, so a large photo does not
    // overflow int.
    std::vector<unsigned char> small(size_t(pw) * ph * 3);
    getData(photo, photo.rect(), small.data(), unsigned(pw * 3), rgb);
    std::vector<unsigned char> large(size_t(kWidth) * kHeight * 3);
    rescaleBytes2(large.data(), kWidth, kHeight, 3, small.data(), pw, ph, 3);
    PixelPlane big(ChannelSet::standardChannels(ColorSpace_RGB, false), Type_8bit, SizeT<int>(kWidth, kHeight), nullptr);
    // big receives the same bytes that stay in large for bareEncode. The stride of 18000 bytes
    // means rows without padding.
    setData(big, big.rect(), large.data(), unsigned(kWidth * 3), rgb);

    const QByteArray file = saveRgb(big);
    const QByteArray turned = withOrientation(file, 6);
    std::printf("24 MP JPEG from %s: %.1f MB at quality 90\n", qPrintable(photoPath), file.size() / 1e6);

    const double bare = Bench::bestMilliseconds(kRuns, [&] { bareDecode(file); });
    const double load1 = Bench::bestMilliseconds(kRuns, [&] { loadPlane(file); });
    const double load6 = Bench::bestMilliseconds(kRuns, [&] { loadPlane(turned); });
    // This run builds its own codec and device, as loadPlane does, so the setup cost is counted in
    // both times.
    const double thumb = Bench::bestMilliseconds(kRuns, [&] {
        FileFormatJpeg codec;
        QBuffer device;
        device.setData(file);
        device.open(QIODevice::ReadOnly);
        QImage image;
        codec.LoadThumbnail(&device, image, 256, nullptr);
    });
    const double bareSave = Bench::bestMilliseconds(kRuns, [&] { bareEncode(large); });
    const double save = Bench::bestMilliseconds(kRuns, [&] { saveRgb(big); });

    std::printf("bare libjpeg decode into a flat buffer   %8.1f ms\n", bare);
    // The targets are only printed; missing one does not change the exit code. A load of 260 ms
    // against 200 ms bare prints 1.30x.
    std::printf("LoadPlane, orientation 1                 %8.1f ms  %.2fx bare   (target <= 1.3)\n", load1, load1 / bare);
    std::printf("LoadPlane, orientation 6                 %8.1f ms  %.2fx orientation 1   (target <= 1.5)\n", load6,
                load6 / load1);
    // This ratio is inverted, with the full load on top, so here a higher figure is better: 300 ms
    // against 60 ms prints 5.0x.
    std::printf("LoadThumbnail to 256 px                  %8.1f ms  %.1fx faster than LoadPlane   (target >= 3)\n",
                thumb, load1 / thumb);
    std::printf("bare libjpeg encode from a flat buffer   %8.1f ms\n", bareSave);
    std::printf("Save, quality 90                         %8.1f ms  %.2fx bare\n", save, save / bareSave);
    return 0;
}

// PNG and BMP decoding and PNG writing, each against a baseline of the same
// run over the same bytes:
//  - PNG 24 MP RGB8 read, plain and Adam7, against a bare png_read_row loop;
//  - PNG write at level 0 against a bare png_write_row loop;
//  - an Adam7 thumbnail at factor 8 (first pass only) against the full read;
//  - BMP 24-bit 24 MP read against memcpy of the file's bytes.

#include "BenchTiming.h"

#include "codecs/FileFormatBMP.h"
#include "codecs/FileFormatPNG.h"
#include "codecs/PngFileStruct.h"
#include "core/InterleavedAccess.h"
#include "core/PixelPlane.h"
#include "fileformat/FileSaveOptions.h"

#include <QBuffer>

#include <png.h>

#include <cstring>
#include <vector>

namespace {

using namespace Tavil;
using namespace Tavil::DataStorage;
using namespace Tavil::Document;
using namespace Tavil::Document::FileFormat;

// 24,000,000 pixels, 18,000 bytes in an RGB row. Both sides divide by 8, so the first Adam7 pass
// is exactly 750 x 500.
constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

// Builds the picture that the PNG and BMP measurements share. The noise starts from a fixed
// number, so each run encodes the same pixels and the file sizes stay comparable.
PixelPlane photoLikePlane()
{
    PixelPlane plane(ChannelSet::standardChannels(ColorSpace_RGB, false), Type_8bit, Detail::SizeT<int>(kWidth, kHeight),
                     nullptr);
    // One packed row is reused for the whole picture, so no second full-size image is held while
    // the plane is filled.
    std::vector<unsigned char> row(std::size_t(kWidth) * 3);
    const PixelFormat format(ChannelSet::standardChannels(ColorSpace_RGB, false), Type_8bit);
    unsigned noise = 12345;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            noise = noise * 1103515245u + 12345u;
            // Takes four bits from the upper half, because the low bits of such a generator repeat
            // after very few steps. The unsigned multiplication wraps by definition.
            const unsigned n = (noise >> 16) & 15;
            // The three gradients each climb from 0 to 249 across the picture, and the noise adds
            // 0 to 15 to all three alike. At x = 5999 red is 249 + n, so n = 15 gives 264, which
            // the mask wraps to 8.
            row[std::size_t(x) * 3] = static_cast<unsigned char>((x / 24 + n) & 0xFF);
            row[std::size_t(x) * 3 + 1] = static_cast<unsigned char>((y / 16 + n) & 0xFF);
            row[std::size_t(x) * 3 + 2] = static_cast<unsigned char>(((x + y) / 40 + n) & 0xFF);
        }
        setData(plane, Detail::RectT<int>(0, y, kWidth, y + 1), row.data(), unsigned(row.size()), format);
    }
    return plane;
}

// Encodes the plane into memory through the codec's own save path. On failure it prints the
// codec's error text and returns whatever had been written by then.
QByteArray save(const FileFormatBase& codec, const PixelPlane& plane, bool interlaced, int level)
{
    SmartPtr<FileSaveOptionsBase> request = codec.CreateSaveOptions(ColorSpace_RGB, Type_8bit, plane.size(), {}, {});
    // Only PNG options have these two fields. For another codec the cast yields null, and
    // interlaced and level have no effect.
    if (auto* png = dynamic_cast<FileSaveOptionsPNG*>(request.get())) {
        png->interlaced = interlaced;
        png->compression = level;
    }
    request->plane = plane;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    request->device = &buffer;
    if (!codec.Save(request, nullptr))
        std::printf("save failed: %s\n", qPrintable(codec.errorText));
    return bytes;
}

// Read position in an encoded file. The array is borrowed and must outlive the libpng read struct
// that points here.
struct MemoryReader {
    const QByteArray* bytes;
    qsizetype at = 0;
};

void readFromMemory(png_structp png, png_bytep out, size_t length)
{
    auto* source = static_cast<MemoryReader*>(png_get_io_ptr(png));
    std::memcpy(out, source->bytes->constData() + source->at, length);
    // libpng asks for consecutive pieces, so the offset has to advance by exactly what was copied.
    source->at += qsizetype(length);
}

void writeToMemory(png_structp png, png_bytep data, size_t length)
{
    static_cast<QByteArray*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), qsizetype(length));
}

/// Inflates and unfilters every row libpng hands out (passes for Adam7).
void bareRead(const QByteArray& file)
{
    MemoryReader source{&file};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_read_fn(png, &source, readFromMemory);
    png_read_info(png, info);
    // Sized for a full-width row. Adam7 pass rows are narrower, so the same buffer serves all
    // passes.
    std::vector<png_byte> row(png_get_rowbytes(png, info));
    const png_uint_32 height = png_get_image_height(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    // Without png_set_interlace_handling libpng delivers the reduced rows of each pass, so the
    // loop must request exactly as many as the pass holds. For 4000 rows that is 500, 500, 500,
    // 1000, 1000, 2000 and 2000, together 7500 calls. A pass without columns or rows has no data
    // in the file and must be skipped.
    if (png_get_interlace_type(png, info) == PNG_INTERLACE_ADAM7) {
        for (int pass = 0; pass < 7; ++pass)
            if (PNG_PASS_COLS(width, pass) && PNG_PASS_ROWS(height, pass))
                for (png_uint_32 y = 0; y < PNG_PASS_ROWS(height, pass); ++y)
                    png_read_row(png, row.data(), nullptr);
    } else {
        for (png_uint_32 y = 0; y < height; ++y)
            png_read_row(png, row.data(), nullptr);
    }
    Bench::keep(row.data());
    png_destroy_read_struct(&png, &info, nullptr);
}

// Writes packed 8-bit RGB rows, kWidth * 3 bytes apart, with libpng alone. The output array starts
// empty on each call, so its growth is part of the time, as it is in save().
void bareWrite(const std::vector<unsigned char>& pixels)
{
    QByteArray out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, writeToMemory, nullptr);
    // Level 0 makes zlib store the data without compressing it, matching the level save() is given
    // for this comparison.
    png_set_compression_level(png, 0);
    png_set_IHDR(png, info, kWidth, kHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
                 PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    for (int y = 0; y < kHeight; ++y)
        png_write_row(png, pixels.data() + std::size_t(y) * kWidth * 3);
    // Flushes the remaining image data and writes the closing chunk; without it the file would be
    // incomplete.
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    Bench::keep(out.constData());
}

// Best of three full decodes in milliseconds. Each run starts with an empty plane, so creating the
// pixel storage is included.
double load(const FileFormatBase& codec, const QByteArray& file)
{
    return Bench::bestMilliseconds(3, [&] {
        // QBuffer needs a non-const array. Qt shares the bytes between copies, so this does not
        // duplicate the file.
        QByteArray copy = file;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        PixelPlane plane;
        SmartPtr<CMM::cProfile> profile;
        shared_ptr<MetaData> metadata;
        if (!codec.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr))
            std::printf("load failed: %s\n", qPrintable(codec.errorText));
        Bench::keep(&plane);
    });
}

} // namespace

int main(int argc, char** argv)
{
    // --bmp: the BMP figures alone (for profiling).
    const bool bmpOnly = argc > 1 && std::strcmp(argv[1], "--bmp") == 0;
    const PixelPlane plane = photoLikePlane();
    FileFormatPNG png;
    FileFormatBMP bmp;

    for (bool interlaced : {false, true}) {
        if (bmpOnly)
            break;
        // Level 1 here, so both the codec and the bare loop have to inflate really compressed
        // data, and they read the very same bytes.
        const QByteArray file = save(png, plane, interlaced, 1);
        const double ours = load(png, file);
        const double bare = Bench::bestMilliseconds(3, [&] { bareRead(file); });
        Bench::report(interlaced ? "PNG 24 MP RGB8 read, Adam7" : "PNG 24 MP RGB8 read, plain", ours,
                      "bare png_read_row", bare);
        // Only the interlaced file has a coarse first pass to use. The ratio is taken against the
        // full read of that same file, measured just above.
        if (interlaced) {
            const double thumb = Bench::bestMilliseconds(3, [&] {
                QByteArray copy = file;
                QBuffer buffer(&copy);
                QImage image;
                png.LoadThumbnail(&buffer, image, 128, nullptr);
                Bench::keep(&image);
            });
            Bench::report("PNG Adam7 thumbnail at factor 8", thumb, "full Adam7 read", ours);
        }
    }

    std::vector<unsigned char> pixels(std::size_t(kWidth) * kHeight * 3);
    // Unpacks the plane before any timing starts, so the bare write loop is not charged for
    // fetching pixels from storage.
    getData(plane, plane.rect(), pixels.data(), kWidth * 3,
            PixelFormat(ChannelSet::standardChannels(ColorSpace_RGB, false), Type_8bit));
    if (!bmpOnly) {
        // The temporary array lives until the end of the full expression, so the pointer is still
        // valid inside keep().
        const double write = Bench::bestMilliseconds(3, [&] { Bench::keep(save(png, plane, false, 0).constData()); });
        const double bareWriteMs = Bench::bestMilliseconds(3, [&] { bareWrite(pixels); });
        Bench::report("PNG 24 MP RGB8 write, level 0", write, "bare png_write_row", bareWriteMs);
    }

    // The last two arguments matter to PNG only.
    const QByteArray bmpFile = save(bmp, plane, false, 0);
    const double bmpRead = load(bmp, bmpFile);
    // Allocated and zeroed outside the timed part, so the baseline is the copy alone, about 72 MB.
    std::vector<char> target(std::size_t(bmpFile.size()));
    const double copy = Bench::bestMilliseconds(3, [&] {
        std::memcpy(target.data(), bmpFile.constData(), target.size());
        Bench::keep(target.data());
    });
    Bench::report("BMP 24-bit 24 MP read", bmpRead, "memcpy of the file", copy);
    // What the tiled storage itself costs: a new plane filled from one buffer.
    std::vector<unsigned char> rgba(std::size_t(kWidth) * kHeight * 4, 255);
    // The plane is constructed inside the timed part on purpose: its allocation belongs to the
    // cost being measured. The source is 96,000,000 bytes, four per pixel, and its constant
    // content does not matter.
    const double storage = Bench::bestMilliseconds(3, [&] {
        PixelPlane target(ChannelSet::standardChannels(ColorSpace_RGB, true), Type_8bit, plane.size(), nullptr);
        setData(target, target.rect(), rgba.data(), kWidth * 4,
                PixelFormat(ChannelSet::standardChannels(ColorSpace_RGB, true), Type_8bit));
        Bench::keep(&target);
    });
    // The same BMP time as above set against a second baseline, which shows how much of it goes
    // beyond filling the storage.
    Bench::report("BMP 24-bit 24 MP read", bmpRead, "new plane + one setData", storage);
    return 0;
}

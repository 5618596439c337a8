// The PNG reader spends no more than the bytes of a file justify: chunks it
// does not read are skipped without being buffered, and image data too
// short for the header's image is refused before any plane exists.

#include "tests/codecs/CodecTestSupport.h"
#include "tests/codecs/PngTestFiles.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace CodecTest;
using namespace PngTestFiles;

/// The largest block libpng asked for; requests above 1 MB are refused so
/// that a faulty read costs the test nothing.
struct AllocationWatch {
    static inline std::size_t largest = 0;
    static png_voidp Malloc(png_structp, png_alloc_size_t size)
    {
        largest = std::max<std::size_t>(largest, size);
        return size > (std::size_t(1) << 20) ? nullptr : std::malloc(size);
    }
    static void Free(png_structp, png_voidp p) { std::free(p); }
};

QByteArray Chunk(const char* type, const QByteArray& data, quint32 declared)
{
    QByteArray out(8, '\0');
    qToBigEndian(declared, out.data());
    out.replace(4, 4, type);
    out += data;
    QByteArray crc(4, '\0');
    const QByteArray covered = QByteArray(type) + data;
    qToBigEndian(quint32(crc32(0, reinterpret_cast<const Bytef*>(covered.constData()), uInt(covered.size()))),
                 crc.data());
    return out + crc;
}

/// Signature and IHDR of a small image, then a chunk declaring 2 GB over a few bytes.
QByteArray WithHugeChunk(const char* type)
{
    const QByteArray good = Write(4, 4, PNG_COLOR_TYPE_RGB, {}, [](int, int, int) { return 9; });
    return good.left(33) + Chunk(type, QByteArray("key\0abcdefgh", 12), 0x7FFFFFFF);
}

TEST(PngDeclaredSizes, ChunksLongerThanTheFileAreNotBuffered)
{
    for (const char* type : {"tEXt", "zTXt", "iTXt", "sPLT", "pCAL", "sCAL", "eXIf", "iCCP", "hIST", "zzZz"}) {
        SCOPED_TRACE(type);
        QByteArray bytes = WithHugeChunk(type);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        PngFileStruct file(&buffer);
        AllocationWatch::largest = 0;
        png_set_mem_fn(file.png, nullptr, AllocationWatch::Malloc, AllocationWatch::Free);
        EXPECT_THROW(file.ReadSignatureAndInfo(), FileFormatError);
        EXPECT_LT(AllocationWatch::largest, std::size_t(1) << 20);

        const Loaded loaded = LoadBytes(FileFormatPNG(), bytes);
        EXPECT_FALSE(loaded.ok);
        EXPECT_EQ(loaded.error, QStringLiteral("libpng error!"));
    }
}

TEST(PngDeclaredSizes, UnreadChunksAreSkippedAndTheImageLoads)
{
    // A text chunk before the image data and another after it.
    const QByteArray good = Write(5, 3, PNG_COLOR_TYPE_RGB, {}, [](int x, int y, int k) { return x * 40 + y + k; });
    const int idat = good.indexOf("IDAT") - 4;
    const int iend = good.indexOf("IEND") - 4;
    const QByteArray text = Chunk("tEXt", QByteArray("Comment\0hello", 13), 13);
    const QByteArray bytes = good.left(idat) + text + good.mid(idat, iend - idat) + text + good.mid(iend);
    const Loaded plain = LoadBytes(FileFormatPNG(), good);
    const Loaded withText = LoadBytes(FileFormatPNG(), bytes);
    ASSERT_TRUE(withText.ok) << withText.error.toStdString();
    EXPECT_EQ(Pixels<unsigned char>(withText.plane, ColorSpace_RGB), Pixels<unsigned char>(plain.plane, ColorSpace_RGB));
}

/// A header of w × h with the given interlace, then `data` as its only IDAT (or none).
QByteArray HeaderOverData(quint32 w, quint32 h, int depth, int colorType, bool interlaced, const QByteArray& data)
{
    QByteArray ihdr(13, '\0');
    qToBigEndian(w, ihdr.data());
    qToBigEndian(h, ihdr.data() + 4);
    ihdr[8] = char(depth);
    ihdr[9] = char(colorType);
    ihdr[12] = char(interlaced ? 1 : 0);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", ihdr, 13) + Chunk("IDAT", data, quint32(data.size())) +
           Chunk("IEND", QByteArray(), 0);
}

QByteArray Deflated(const QByteArray& raw)
{
    uLongf size = compressBound(uLong(raw.size()));
    QByteArray out(int(size), '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.constData()),
              uLong(raw.size()), 9);
    out.resize(int(size));
    return out;
}

TEST(PngDeclaredSizes, ImageDataTooShortForTheHeaderIsRefusedBeforeThePlanes)
{
    const QByteArray someRows = Deflated(QByteArray(100000, '\0'));
    const struct {
        const char* name;
        QByteArray file;
    } cases[] = {
        {"RGBA16 at the pixel cap, empty IDAT", HeaderOverData(1048576, 1024, 16, PNG_COLOR_TYPE_RGBA, false, {})},
        {"the same interlaced", HeaderOverData(1048576, 1024, 16, PNG_COLOR_TYPE_RGBA, true, {})},
        {"RGBA16 over 100 kB of inflated rows", HeaderOverData(1048576, 1024, 16, PNG_COLOR_TYPE_RGBA, false, someRows)},
        {"RGBA8 32768 square over the same", HeaderOverData(32768, 32768, 8, PNG_COLOR_TYPE_RGBA, true, someRows)},
        {"gray 1-bit, IDAT cut short", HeaderOverData(1048576, 1024, 1, PNG_COLOR_TYPE_GRAY, false, someRows).left(80)},
    };
    const PixelPlane untouched(ChannelSet::standardChannels(ColorSpace_RGB, true), Type_8bit,
                               Detail::SizeT<int>(3, 2), nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Loaded loaded;
        loaded.plane = untouched;
        QByteArray bytes = c.file;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        FileFormatPNG codec;
        QImage thumbnail;
        EXPECT_FALSE(codec.LoadPlane(&buffer, loaded.plane, loaded.profile, loaded.metadata, &thumbnail, nullptr));
        EXPECT_EQ(codec.errorText, QStringLiteral("libpng error!"));
        EXPECT_EQ(loaded.plane.size(), untouched.size()) << "the planes were made before the data ran out";

        // The thumbnail's reduced read likewise.
        PngFileStruct file(&buffer);
        file.ReadInfo();
        PixelPlane reduced = untouched;
        EXPECT_THROW(file.ReadScaledImage(reduced, 8, nullptr), FileFormatError);
        EXPECT_EQ(reduced.size(), untouched.size());
    }
}

TEST(PngDeclaredSizes, DataThatDeflatesAsFarAsZlibGoesStillLoads)
{
    // One gray value compresses about 1000 to 1, near deflate's limit: the
    // check must not refuse a file that really holds its image.
    for (bool interlaced : {false, true}) {
        SCOPED_TRACE(interlaced ? "Adam7" : "plain");
        const QByteArray bytes = Write(4000, 4000, PNG_COLOR_TYPE_GRAY, {}, [](int, int, int) { return 77; }, 8,
                                       interlaced);
        ASSERT_LT(bytes.size(), 4000 * 4000 / 500);
        const Loaded loaded = LoadBytes(FileFormatPNG(), bytes);
        ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
        EXPECT_EQ(loaded.plane.size(), Detail::SizeT<int>(4000, 4000));
        QByteArray copy = bytes;
        QBuffer buffer(&copy);
        QImage thumbnail;
        EXPECT_TRUE(FileFormatPNG().LoadThumbnail(&buffer, thumbnail, 128, nullptr));
    }
    // zlib's best on zeros, a hair under deflate's limit.
    const QByteArray zeros = Deflated(QByteArray(4001 * 4000, '\0'));
    ASSERT_LT(zeros.size() * 1025, 4001 * 4000);
    const Loaded loaded = LoadBytes(FileFormatPNG(), HeaderOverData(4000, 4000, 8, PNG_COLOR_TYPE_GRAY, false, zeros));
    ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
}

} // namespace

// The TIFF codec: opening, the file check, loading every layout the plain
// reader covers, resolution, profiles, thumbnails, masks, damaged and
// foreign files, and saving with every panel option read back by libtiff
// and by the reader.

#include "tests/codecs/CodecTestSupport.h"
#include "tests/codecs/TiffFixtures.h"

#include "cmm/ProfileRegistry.h"
#include "codecs/FileFormatTiff.h"
#include "codecs/TiffFileStruct.h"
#include "core/ProgressData.h"

#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

using namespace CodecTest;
using TiffFixture::Directory;

// Each sample is x * 16 + y, so for sides of up to 16 the high nibble gives the column and the low
// nibble the row: x = 2, y = 3 gives 35. Larger sides wrap at 256. Passing std::nullopt for the
// photometric leaves that field of the directory empty.
QByteArray Gray8(uint32_t w, uint32_t h, std::optional<uint16_t> photometric = PHOTOMETRIC_MINISBLACK)
{
    Directory d;
    d.width = w;
    d.height = h;
    d.photometric = photometric;
    TiffFixture::FillRows<uint8_t>(d, [](uint32_t x, uint32_t y, uint32_t) { return uint8_t(x * 16 + y); });
    return TiffFixture::Write(d);
}

/// libtiff's view of saved bytes.
struct Opened {
    // Declared before the handle and destroyed after it. The destructor body closes the TIFF
    // first, so the temporary folder is removed when no handle holds the file any more.
    QTemporaryDir folder;
    // Stays null when the temporary file cannot be written or libtiff rejects it. Field then
    // returns nothing, but direct libtiff calls on the handle need it to be set.
    TIFF* tif = nullptr;
    explicit Opened(const QByteArray& bytes)
    {
        const QString path = folder.filePath(QStringLiteral("saved.tif"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(bytes);
            // The bytes have to be flushed to disk before libtiff opens the same path through its
            // own handle.
            file.close();
            // These handlers are global to libtiff, so the silence lasts for the rest of the
            // process and not just for this object.
            TIFFSetErrorHandler(nullptr);
            TIFFSetWarningHandler(nullptr);
            tif = TIFFOpen(path.toLocal8Bit().constData(), "r");
        }
    }
    ~Opened()
    {
        if (tif)
            TIFFClose(tif);
    }
    // T must be exactly the type libtiff stores for the tag, because TIFFGetField writes through
    // an untyped pointer: uint16_t for the photometric, uint32_t for rows per strip, float for a
    // resolution. It suits tags with a single value. Tags that return a count and a pointer, such
    // as ExtraSamples, are read with direct calls.
    template <class T>
    std::optional<T> Field(uint32_t tag)
    {
        T value{};
        // TIFFGetField reports a tag that is absent without filling in its default, so an empty
        // result means the file does not carry the tag.
        if (!tif || TIFFGetField(tif, tag, &value) != 1)
            return std::nullopt;
        return value;
    }
};

// --- Opening ---------------------------------------------------------------

TEST(TiffOpening, NullDeviceAndForeignDataCannotBeOpened)
{
    EXPECT_THROW(TiffFileStruct(static_cast<QIODevice*>(nullptr)), FileFormatError);
    // Data with a wrong header and data with no header at all must end in the same exception and
    // the same message.
    for (const QByteArray& bytes : {QByteArray("not a tiff at all"), QByteArray()}) {
        // The loop variable is const, while QBuffer needs a byte array it may modify.
        QByteArray copy = bytes;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        try {
            TiffFileStruct file(&buffer);
            ADD_FAILURE() << "opened " << bytes.constData();
        } catch (const FileFormatError& error) {
            EXPECT_EQ(error.Message(), QStringLiteral("Can not create TiffFileStruct!"));
        }
    }
}

TEST(TiffOpening, TagReaderTakesTheFilesByteOrderAndPositionsStay)
{
    // The letters are libtiff mode flags that force the byte order of the written file, so both
    // orders are tested whatever machine runs the test.
    for (const char* order : {"l", "b"}) {
        Directory d;
        TiffFixture::FillRows<uint8_t>(d, [](uint32_t, uint32_t, uint32_t) { return uint8_t(7); });
        QByteArray bytes = TiffFixture::Write(d, order);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        TiffFileStruct file(&buffer);
        EXPECT_EQ(file.ByteOrder(), *order == 'b' ? BaseReadWrite::kBigEndian : BaseReadWrite::kLittleEndian);
        // Offset 2 lies just behind the byte order mark. The number 42 is stored there as 2A 00 in
        // a little-endian file and as 00 2A in a big-endian one, so a ReadWord that ignored the
        // file's order would give 0x2A00 for one of them.
        ASSERT_TRUE(file.Seek(2));
        EXPECT_EQ(file.ReadWord(), 42) << order;
        const quint32 here = file.Position();
        // ReadBuffer takes its offset by reference and moves it on by the bytes read, here from 0
        // to 2. The device position is a separate matter and must come back to where ReadWord left
        // it, so that a read elsewhere does not disturb sequential parsing.
        quint32 at = 0;
        unsigned char head[2] = {};
        EXPECT_EQ(file.ReadBuffer(head, 2, at), 2);
        EXPECT_EQ(at, 2u);
        EXPECT_EQ(file.Position(), here);
        EXPECT_EQ(head[0], *order == 'b' ? 'M' : 'I');
        // A target beyond the end must be reported as a failure, although a plain file device
        // might accept such a position.
        EXPECT_FALSE(file.Seek(quint32(bytes.size()) + 100));
    }
}

TEST(TiffFileCheck, OnlyTheTwoHeadersAreTaken)
{
    struct Case {
        QByteArray head;
        bool taken;
    };
    // The lengths are given explicitly because the headers contain a zero byte, at which a plain C
    // string would end. The refused cases are a wrong version number (0x012A), a big-endian mark
    // followed by 42 in little-endian order, and a header that stops after two bytes.
    for (const Case& c : {Case{QByteArray("II\x2A\x00....", 8), true}, Case{QByteArray("MM\x00\x2A....", 8), true},
                          Case{QByteArray("II\x2A\x01....", 8), false}, Case{QByteArray("MM\x2A\x00....", 8), false},
                          Case{QByteArray("II", 2), false}}) {
        FileFormatTiff codec;
        QByteArray copy = c.head;
        // The buffer is passed in closed, so the accepted cases also require that CanLoadFile
        // opens the device by itself.
        QBuffer buffer(&copy);
        EXPECT_EQ(codec.CanLoadFile(&buffer), c.taken) << c.head.toHex().constData();
        if (!c.taken) {
            EXPECT_EQ(codec.errorText, QStringLiteral("Bad File Format"));
        }
    }
}

TEST(TiffFileCheck, OtherFormatsAreBadFileFormatAndSequentialDevicesRefused)
{
    FileFormatTiff codec;
    for (const auto& [folder, pattern] : {std::pair{kPngSuite + QStringLiteral("/png"), QStringLiteral("*.png")},
                                          std::pair{kBmpSuite + QStringLiteral("/g"), QStringLiteral("*.bmp")},
                                          std::pair{kBmpSuite + QStringLiteral("/b"), QStringLiteral("*.bmp")}}) {
        const QStringList files = FilesIn(folder, pattern);
        // A missing or empty folder would leave the inner loop without work and the test would
        // pass having checked nothing.
        ASSERT_FALSE(files.isEmpty()) << folder.toStdString();
        for (const QString& name : files) {
            const Loaded loaded = LoadFile(codec, folder + QLatin1Char('/') + name);
            EXPECT_FALSE(loaded.ok) << name.toStdString();
            EXPECT_EQ(loaded.error, QStringLiteral("Bad File Format")) << name.toStdString();
        }
    }
    // QBuffer is a random access device, so only this override makes it look like a pipe. The
    // content is a valid TIFF, which leaves the sequential flag as the reason for the refusal.
    class Sequential : public QBuffer {
    public:
        bool isSequential() const override { return true; }
    } sequential;
    sequential.setData(Gray8(4, 4));
    sequential.open(QIODevice::ReadOnly);
    EXPECT_FALSE(codec.CanLoadFile(&sequential));
    EXPECT_EQ(codec.errorText, QStringLiteral("File is sequential!"));
}

// --- Loading -----------------------------------------------------------------

struct LoadCase {
    const char* name;
    // A function instead of a finished directory, so that a case can set further fields, such as a
    // colour map, within the table.
    std::function<Directory()> make;
    ColorSpace space;
    int type;
    // Values are in the scale of the plane's channel type: full is 255 for 8 bits, 65535 for 16
    // bits and 1 for float. A file without alpha is expected to give full alpha, so two gray
    // pixels make four numbers here.
    std::vector<float> firstPixels;   // the first two pixels, alpha included
    const char* order = "l";
};

// The rows are packed bytes as they stand in the file, and the caller must supply enough of them
// for the size and depth. Two 12-bit gray pixels take 24 bits, so FF F0 00 holds the values 0xFFF
// and 0x000.
Directory Make(uint16_t bits, uint16_t samples, std::optional<uint16_t> photometric, std::vector<uint8_t> rows,
               uint32_t width = 2, uint32_t height = 1)
{
    Directory d;
    d.bits = bits;
    d.samples = samples;
    d.photometric = photometric;
    d.width = width;
    d.height = height;
    d.rows = std::move(rows);
    return d;
}

// T has to match the bits argument, since the rows are filled with values of that type. It must be
// named at the call, because it cannot be deduced from a lambda passed to a std::function
// parameter. The callback gets column, row and sample index, in that order.
template <class T>
Directory Filled(uint16_t bits, uint16_t samples, uint16_t photometric, uint32_t width, uint32_t height,
                 std::function<T(uint32_t, uint32_t, uint32_t)> sample)
{
    Directory d;
    d.bits = bits;
    d.samples = samples;
    d.photometric = photometric;
    d.width = width;
    d.height = height;
    TiffFixture::FillRows<T>(d, sample);
    return d;
}

// A TIFF colour map holds all reds, then all greens, then all blues, hence the offsets of one and
// two times the entry count. With 16 entries red climbs from 0 to 0xFFFF while green falls from
// 0xFFFF to 0. With 256 entries both wrap at 16 bits, which does not affect entries 1 and 2 used
// by the 8-bit case.
std::vector<uint16_t> Ramp(unsigned entries)
{
    std::vector<uint16_t> map(entries * 3);
    for (unsigned i = 0; i < entries; ++i) {
        map[i] = uint16_t(i * 0x1111);                     // red
        map[entries + i] = uint16_t(0xFFFF - i * 0x1111);  // green
        map[2 * entries + i] = 0x8000;                     // blue
    }
    return map;
}

TEST(TiffLoading, EachDepthAndPhotometricGetsItsAdapter)
{
    // Low depths are widened to the full range: the 4-bit pair 0xF1 holds 15 and 1 and becomes 255
    // and 17. Min-is-white values are inverted, so 200 becomes 55, and the two leading bits of
    // 0x80 become 0 and 255. Palette images come out as RGB with the high byte of each map entry,
    // so 0x8000 gives 128.
    const std::vector<LoadCase> cases = {
        {"8-bit gray", [] { return Make(8, 1, PHOTOMETRIC_MINISBLACK, {0, 200}); }, ColorSpace_Gray, Type_8bit,
         {0, 255, 200, 255}},
        {"no photometric: min-is-white", [] { return Make(8, 1, std::nullopt, {0, 200}); }, ColorSpace_Gray,
         Type_8bit, {255, 255, 55, 255}},
        {"1-bit min-is-white", [] { return Make(1, 1, PHOTOMETRIC_MINISWHITE, {0x80}); }, ColorSpace_Gray,
         Type_8bit, {0, 255, 255, 255}},
        {"4-bit gray", [] { return Make(4, 1, PHOTOMETRIC_MINISBLACK, {0xF1}); }, ColorSpace_Gray, Type_8bit,
         {255, 255, 17, 255}},
        {"4-bit palette",
         [] {
             // The byte holds indices 0 and 15, the two ends of the ramp: index 0 gives red 0 and
             // green 255, index 15 gives red 255 and green 0.
             Directory d = Make(4, 1, PHOTOMETRIC_PALETTE, {0x0F});
             d.colorMap = Ramp(16);
             return d;
         },
         ColorSpace_RGB, Type_8bit, {0, 255, 128, 255, 255, 0, 128, 255}},
        {"8-bit palette",
         [] {
             Directory d = Make(8, 1, PHOTOMETRIC_PALETTE, {1, 2});
             d.colorMap = Ramp(256);
             return d;
         },
         ColorSpace_RGB, Type_8bit, {0x11, 0xEE, 128, 255, 0x22, 0xDD, 128, 255}},
        {"12-bit gray", [] { return Make(12, 1, PHOTOMETRIC_MINISBLACK, {0xFF, 0xF0, 0x00}); }, ColorSpace_Gray,
         Type_16bit, {65535, 65535, 0, 65535}},
        {"16-bit RGB big-endian",
         [] { return Filled<uint16_t>(16, 3, PHOTOMETRIC_RGB, 2, 1, [](uint32_t x, uint32_t, uint32_t s) {
                  // The two bytes of each value differ, so a missing byte swap cannot go
                  // unnoticed: 1000 is 0x03E8 and would read as 0xE803, which is 59395.
                  return uint16_t(1000 * (x + 1) + s);
              }); },
         ColorSpace_RGB, Type_16bit, {1000, 1001, 1002, 65535, 2000, 2001, 2002, 65535}, "b"},
        {"RGBA, unassociated alpha",
         [] {
             Directory d = Make(8, 4, PHOTOMETRIC_RGB, {1, 2, 3, 40, 5, 6, 7, 80});
             // This field makes the fourth sample alpha. The next case has the same bytes without
             // it, and there the fourth sample is dropped and alpha is full.
             d.extraSamples = {EXTRASAMPLE_UNASSALPHA};
             return d;
         },
         ColorSpace_RGB, Type_8bit, {1, 2, 3, 40, 5, 6, 7, 80}},
        {"four samples without ExtraSamples: no alpha",
         [] { return Make(8, 4, PHOTOMETRIC_RGB, {1, 2, 3, 40, 5, 6, 7, 80}); }, ColorSpace_RGB, Type_8bit,
         {1, 2, 3, 255, 5, 6, 7, 255}},
        {"CMYK", [] { return Make(8, 4, PHOTOMETRIC_SEPARATED, {1, 2, 3, 4, 5, 6, 7, 8}); }, ColorSpace_CMYK,
         Type_8bit, {1, 2, 3, 4, 255, 5, 6, 7, 8, 255}},
        {"8-bit Lab, stored a* -128 at 0 and 0 at the neutral 128",
         [] { return Make(8, 3, PHOTOMETRIC_CIELAB, {255, 0x80, 0, 0, 127, 0x81}); }, ColorSpace_Lab, Type_8bit,
         {255, 0, 128, 255, 0, 255, 1, 255}},
        {"32-bit float gray",
         [] {
             Directory d = Filled<float>(32, 1, PHOTOMETRIC_MINISBLACK, 2, 1,
                                         [](uint32_t x, uint32_t, uint32_t) { return x ? 0.75f : 0.25f; });
             // Depth alone does not tell floats from integers. Without this format the same 32
             // bits would be taken as an unsigned number, as in the last case of the table.
             d.sampleFormat = SAMPLEFORMAT_IEEEFP;
             return d;
         },
         ColorSpace_Gray, Type_float, {0.25f, 1, 0.75f, 1}},
        {"64-bit float scaled by 1/1024",
         [] {
             // Doubles are divided by 1024 on loading, so 1024 arrives as 1 and 512 as 0.5. 32-bit
             // floats in the case above keep their values.
             Directory d = Filled<double>(64, 1, PHOTOMETRIC_MINISBLACK, 2, 1,
                                          [](uint32_t x, uint32_t, uint32_t) { return x ? 512.0 : 1024.0; });
             d.sampleFormat = SAMPLEFORMAT_IEEEFP;
             return d;
         },
         ColorSpace_Gray, Type_float, {1, 1, 0.5f, 1}},
        {"32-bit unsigned", [] {
             // 32-bit integers are mapped to floats with their full range as 1, so 0x80000000,
             // half of that range, arrives as 0.5.
             return Filled<uint32_t>(32, 1, PHOTOMETRIC_MINISBLACK, 2, 1,
                                     [](uint32_t x, uint32_t, uint32_t) { return x ? 0x80000000u : 0u; });
         },
         ColorSpace_Gray, Type_float, {0, 1, 0.5f, 1}},
    };
    // One codec object serves every case, so anything left over from one load would show up in the
    // next one.
    FileFormatTiff codec;
    for (const LoadCase& c : cases) {
        const QByteArray bytes = TiffFixture::Write(c.make(), c.order);
        ASSERT_FALSE(bytes.isEmpty()) << c.name;
        const Loaded loaded = LoadBytes(codec, bytes);
        ASSERT_TRUE(loaded.ok) << c.name << ": " << loaded.error.toStdString();
        EXPECT_EQ(SpaceOf(loaded.plane), c.space) << c.name;
        EXPECT_EQ(loaded.plane.colorChannelType(), c.type) << c.name;
        std::vector<float> samples = Samples(loaded.plane);
        // Only the leading samples are compared. Taking the smaller size stops resize from padding
        // a short result with zeros: too few samples stay too few, and the comparison fails.
        samples.resize(std::min(samples.size(), c.firstPixels.size()));
        EXPECT_EQ(samples, c.firstPixels) << c.name;
    }
}

TEST(TiffLoading, UnsupportedEncodingsAreRefusedLeavingThePlane)
{
    // Each directory can be written by libtiff, so the refusal has to come from the loader's own
    // choice by depth, format, photometric and sample count.
    const std::vector<std::pair<const char*, Directory>> cases = {
        {"64-bit unsigned", Filled<uint64_t>(64, 1, PHOTOMETRIC_MINISBLACK, 2, 1,
                                             [](uint32_t, uint32_t, uint32_t) { return uint64_t(1); })},
        {"ICC Lab", Make(8, 3, PHOTOMETRIC_ICCLAB, {1, 2, 3, 4, 5, 6})},
        {"RGB with one sample", Make(8, 1, PHOTOMETRIC_RGB, {1, 2})},
    };
    FileFormatTiff codec;
    for (const auto& [name, d] : cases) {
        QByteArray bytes = TiffFixture::Write(d);
        ASSERT_FALSE(bytes.isEmpty()) << name;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        // The plane starts at 3 by 3 while the files are 2 pixels wide. A width that is still 3
        // afterwards shows that the refusal came before the plane was replaced.
        PixelPlane plane = MakePlane<uint8_t>(ColorSpace_Gray, true, 3, 3, [](int, int, int) { return 9; });
        SmartPtr<CMM::cProfile> profile;
        shared_ptr<MetaData> metadata(new MetaData);
        EXPECT_FALSE(codec.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr)) << name;
        EXPECT_EQ(codec.errorText, QStringLiteral("Unsupported color space!")) << name;
        EXPECT_EQ(plane.size().width, 3) << name;
    }
}

TEST(TiffLoading, StripsTilesPlanarAndCompressionGiveTheSamePixels)
{
    // The three factors differ, so a swapped row, column or sample changes the bytes. Values wrap
    // at 256, which does no harm because the same wrapped bytes are expected back.
    auto sample = [](uint32_t x, uint32_t y, uint32_t s) { return uint8_t(x * 7 + y * 13 + s * 50); };
    struct Case {
        const char* name;
        uint16_t planar;
        uint32_t tile;
        uint32_t rowsPerStrip;
        uint16_t compression;
        const char* order;
    };
    // A tile side of 0 selects strips, and a rows per strip of 0 goes with the tiled cases.
    // Layout, compression and byte order vary together to keep the table short.
    const std::vector<Case> cases = {
        {"strips of 5 rows, LZW", PLANARCONFIG_CONTIG, 0, 5, COMPRESSION_LZW, "l"},
        {"planar strips, Deflate", PLANARCONFIG_SEPARATE, 0, 3, COMPRESSION_ADOBE_DEFLATE, "b"},
        {"tiles", PLANARCONFIG_CONTIG, 16, 0, COMPRESSION_NONE, "l"},
        {"planar tiles, PackBits", PLANARCONFIG_SEPARATE, 16, 0, COMPRESSION_PACKBITS, "b"},
    };
    FileFormatTiff codec;
    for (const Case& c : cases) {
        // Neither 37 nor 21 is a multiple of 16, so the tiled cases need 3 by 2 tiles with partly
        // used ones at the right and bottom edges. With 5 rows per strip the fifth strip holds a
        // single row.
        Directory d = Filled<uint8_t>(8, 4, PHOTOMETRIC_RGB, 37, 21, sample);
        d.extraSamples = {EXTRASAMPLE_UNASSALPHA};
        d.planar = c.planar;
        d.tileSide = c.tile;
        d.rowsPerStrip = c.rowsPerStrip;
        d.compression = c.compression;
        const Loaded loaded = LoadBytes(codec, TiffFixture::Write(d, c.order));
        ASSERT_TRUE(loaded.ok) << c.name << ": " << loaded.error.toStdString();
        // Four interleaved 8-bit samples are already the layout of an RGB plane with alpha, so the
        // directory's rows serve as the expected pixels, for the planar files as well.
        EXPECT_EQ(Pixels<uint8_t>(loaded.plane, ColorSpace_RGB), std::vector<uint8_t>(d.rows.begin(), d.rows.end()))
            << c.name;
    }
}

TEST(TiffLoading, JpegYCbCrStripsReadAsRgbAlsoWhenRowsAreSkipped)
{
    Directory d = Filled<uint8_t>(8, 3, PHOTOMETRIC_YCBCR, 48, 40, [](uint32_t x, uint32_t y, uint32_t s) {
        return uint8_t(s == 0 ? 200 : s == 1 ? 100 : (x + y) % 2 ? 40 : 40);
    });
    d.compression = COMPRESSION_JPEG;
    // JPEG strips have to end on a block boundary, which is 16 rows when the chroma is halved in
    // height. The 40 rows make strips of 16, 16 and 8.
    d.rowsPerStrip = 16;
    const QByteArray bytes = TiffFixture::Write(d);
    ASSERT_FALSE(bytes.isEmpty());
    FileFormatTiff codec;
    const Loaded loaded = LoadBytes(codec, bytes);
    ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
    EXPECT_EQ(SpaceOf(loaded.plane), ColorSpace_RGB);
    const std::vector<uint8_t> full = Pixels<uint8_t>(loaded.plane, ColorSpace_RGB);
    for (std::size_t i = 0; i < full.size(); i += 4) {
        // JPEG is lossy and the colour conversion rounds, so the values are compared with a
        // tolerance of 3.
        ASSERT_NEAR(full[i], 200, 3) << i;
        ASSERT_NEAR(full[i + 1], 100, 3) << i;
        ASSERT_NEAR(full[i + 2], 40, 3) << i;
    }
    // Every third row: the strip cache must place rows by their number.
    QByteArray copy = bytes;
    // TiffFileStruct is used directly here, because the reduction factor is an argument of
    // ReadScaledImage and LoadPlane has none.
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    TiffFileStruct file(&buffer);
    PixelPlane reduced;
    SmartPtr<CMM::cProfile> profile;
    file.ReadScaledImage(reduced, 3, profile, nullptr);
    // 48 columns divided by 3 give 16.
    EXPECT_EQ(reduced.size().width, 16);
    EXPECT_EQ(reduced.size().height, 13);   // 40 ÷ 3, the remainder dropped
    const std::vector<uint8_t> small = Pixels<uint8_t>(reduced, ColorSpace_RGB);
    for (std::size_t i = 0; i < small.size(); i += 4)
        ASSERT_NEAR(small[i], 200, 3) << i;
}

TEST(TiffLoading, ResolutionAndFileHints)
{
    struct Case {
        const char* name;
        std::optional<uint16_t> unit;
        std::optional<float> x, y;
        double expectedX, expectedY;
        int expectedUnit;
    };
    // Resolution is taken only when the unit is known and both values are usable. A zero in x
    // alone discards the 300 in y too, and both become 72 per inch. A file without a unit also
    // ends up with unit 2, since 72 is counted per inch.
    const std::vector<Case> cases = {
        {"no tags: the screen setting", std::nullopt, std::nullopt, std::nullopt, 72, 72, 2},
        {"no unit", RESUNIT_NONE, 300.f, 300.f, 72, 72, 2},
        {"zero resolution", RESUNIT_INCH, 0.f, 300.f, 72, 72, 2},
        {"centimetres", RESUNIT_CENTIMETER, 118.11f, 59.f, double(118.11f), 59, 3},
        {"inches", RESUNIT_INCH, 300.f, 150.f, 300, 150, 2},
    };
    FileFormatTiff codec;
    for (const Case& c : cases) {
        Directory d = Make(8, 1, PHOTOMETRIC_MINISBLACK, {1, 2});
        d.resolutionUnit = c.unit;
        d.xResolution = c.x;
        d.yResolution = c.y;
        const Loaded loaded = LoadBytes(codec, TiffFixture::Write(d));
        ASSERT_TRUE(loaded.ok) << c.name;
        const MetaDataSection::Handle& std = loaded.metadata->GetSection("/STD");
        ASSERT_TRUE(std) << c.name;
        EXPECT_DOUBLE_EQ(std->GetValue("XResolution").toDouble(), c.expectedX) << c.name;
        EXPECT_DOUBLE_EQ(std->GetValue("YResolution").toDouble(), c.expectedY) << c.name;
        EXPECT_EQ(std->GetValue("ResolutionUnit").toInt(), c.expectedUnit) << c.name;
        EXPECT_EQ(loaded.metadata->GetSection("/TMP/FileHints")->GetValue("FileFormat").toString(),
                  QStringLiteral("TIFF"));
        EXPECT_TRUE(loaded.metadata->GetSection("/IFD0")) << c.name;
    }
}

// Returns the registry's own object, so the tests can compare pointers to tell whether the loader
// picked the registered default or kept another profile.
SmartPtr<CMM::cProfile> Registered(ColorSpace space)
{
    return ManagerCMM_Profile()->GetDefault(space);
}

TEST(TiffLoading, EmbeddedProfileOrTheFallbackOfCmykAndLab)
{
    FileFormatTiff codec;
    // The profile argument of LoadPlane works both ways: it goes in as the caller's profile and
    // comes out as the one to use with the pixels. Taking it by value lets each call start from
    // the same handle, and the returned handle is the loader's choice.
    auto loadWith = [&](Directory d, SmartPtr<CMM::cProfile> start) {
        QByteArray bytes = TiffFixture::Write(d);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        PixelPlane plane;
        shared_ptr<MetaData> metadata;
        EXPECT_TRUE(codec.LoadPlane(&buffer, plane, start, metadata, nullptr, nullptr));
        return start;
    };
    // A gray profile fits none of the files loaded below, so a replacement is easy to recognise.
    // CMYK and Lab files without a profile get the registered default of their space, while the
    // RGB file leaves the caller's handle alone.
    const SmartPtr<CMM::cProfile> caller = Registered(ColorSpace_Gray);
    ASSERT_TRUE(caller);
    EXPECT_EQ(loadWith(Make(8, 4, PHOTOMETRIC_SEPARATED, {1, 2, 3, 4, 5, 6, 7, 8}), caller).get(),
              Registered(ColorSpace_CMYK).get());
    EXPECT_EQ(loadWith(Make(8, 3, PHOTOMETRIC_CIELAB, {1, 2, 3, 4, 5, 6}), caller).get(),
              Registered(ColorSpace_Lab).get());
    EXPECT_EQ(loadWith(Make(8, 3, PHOTOMETRIC_RGB, {1, 2, 3, 4, 5, 6}), caller).get(), caller.get());

    QBuffer profileBytes;
    profileBytes.open(QIODevice::WriteOnly);
    // Saving a registered profile yields real ICC bytes to embed, with no need for a separate
    // profile file.
    ASSERT_TRUE(Registered(ColorSpace_RGB)->Save(profileBytes));
    Directory withProfile = Make(8, 3, PHOTOMETRIC_RGB, {1, 2, 3, 4, 5, 6});
    withProfile.profile = profileBytes.data();
    const SmartPtr<CMM::cProfile> embedded = loadWith(withProfile, caller);
    ASSERT_TRUE(embedded);
    // The pointer shows that the caller's profile was replaced, and the colour space shows that
    // the new one was read from the embedded bytes, since the caller's was gray.
    EXPECT_NE(embedded.get(), caller.get());
    EXPECT_EQ(embedded->GetColorSpace(), icSigRgbData);
}

// --- Thumbnails and masks ---------------------------------------------------

Directory Plain(uint32_t w, uint32_t h, uint8_t value, uint32_t subfileType = 0)
{
    Directory d = Filled<uint8_t>(8, 1, PHOTOMETRIC_MINISBLACK, w, h, [value](uint32_t, uint32_t, uint32_t) {
        return value;
    });
    d.subfileType = subfileType;
    return d;
}

TEST(TiffThumbnails, SmallestLargeEnoughImageElseTheMainImage)
{
    struct Case {
        const char* name;
        std::vector<Directory> directories;
        unsigned maxSize;
        int expectedGray;
    };
    // The longer side has to reach the requested size. For 96, an image of 160 by 120 qualifies
    // and one of 80 by 60 does not, so the main image is used there. Both 200 by 150 and 120 by 90
    // qualify in the last case, and the smaller one wins although its height is only 90.
    const std::vector<Case> cases = {
        {"reduced image large enough", {Plain(300, 200, 10), Plain(160, 120, 200, FILETYPE_REDUCEDIMAGE)}, 96, 200},
        {"reduced image too small", {Plain(300, 200, 10), Plain(80, 60, 200, FILETYPE_REDUCEDIMAGE)}, 96, 10},
        {"smallest of two", {Plain(300, 200, 10), Plain(200, 150, 100, FILETYPE_REDUCEDIMAGE),
                             Plain(120, 90, 200, FILETYPE_REDUCEDIMAGE)}, 96, 200},
    };
    FileFormatTiff codec;
    for (const Case& c : cases) {
        QByteArray bytes = TiffFixture::Write(c.directories);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImage image;
        ASSERT_TRUE(codec.LoadThumbnail(&buffer, image, c.maxSize, nullptr)) << c.name;
        // The chosen image is larger than the request, so it must also have been scaled down to
        // fit.
        EXPECT_LE(std::max(image.width(), image.height()), int(c.maxSize)) << c.name;
        // Shown through the gray profile: near, not equal.
        EXPECT_NEAR(qGray(image.pixel(image.width() / 2, image.height() / 2)), c.expectedGray, 10) << c.name;
    }
}

TEST(TiffMasks, TheMaskDirectoryOfTheImagesSizeFillsTheChannel)
{
    // One bit per pixel, two rows of eight: the first row is set on the left half, the second on
    // the right half. The halves swap sides so that a mix-up of rows or bit order shows.
    Directory mask = Make(1, 1, PHOTOMETRIC_MASK, {0xF0, 0x0F}, 8, 2);
    mask.subfileType = FILETYPE_MASK;
    // The first mask directory has the wrong size, so the search must go on to the next directory
    // instead of stopping at the first mask it meets.
    const QByteArray bytes = TiffFixture::Write({Plain(8, 2, 50), Plain(4, 1, 0, FILETYPE_MASK), mask});
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    FileFormatTiff codec;
    SharedPtr<DataChannel> channel(new DataChannel(Detail::SizeT<int>(8, 2), Type_8bit));
    ASSERT_TRUE(codec.LoadMask(&buffer, channel));
    // Wraps the single channel as a gray plane, so that the pixel helper can read it.
    const PixelPlane plane(*channel, Channel_Gray);
    const std::vector<uint8_t> pixels = Pixels<uint8_t>(plane, ColorSpace_Gray);
    EXPECT_EQ(pixels[0], 255);
    // The helper returns gray and alpha in turn, so pixel n sits at index 2n. Pixel 4 is the fifth
    // of the first row, where 0xF0 has a clear bit, and pixel 12 is the fifth of the second row,
    // where 0x0F has a set bit.
    EXPECT_EQ(pixels[2 * 4], 0);
    EXPECT_EQ(pixels[2 * 12], 255);

    SharedPtr<DataChannel> otherSize(new DataChannel(Detail::SizeT<int>(5, 5), Type_8bit));
    // The previous call has moved the device, so it is rewound to make the size the only
    // difference between the two calls.
    buffer.seek(0);
    EXPECT_FALSE(codec.LoadMask(&buffer, otherSize));
}

// --- Damaged and real files ---------------------------------------------------

TEST(TiffDamaged, CorpusFilesLoad)
{
    // The path is relative, so the test has to run from a working directory beside the shared
    // folder.
    const QString folder = QStringLiteral("../shared/corpus/exif-samples/tiff");
    const QStringList files = FilesIn(folder, QStringLiteral("*.tiff"));
    ASSERT_FALSE(files.isEmpty());
    FileFormatTiff codec;
    for (const QString& name : files) {
        QImage thumbnail;
        const Loaded loaded = LoadFile(codec, folder + QLatin1Char('/') + name, &thumbnail);
        EXPECT_TRUE(loaded.ok) << name.toStdString() << ": " << loaded.error.toStdString();
        EXPECT_FALSE(loaded.plane.size().width == 0) << name.toStdString();
        EXPECT_FALSE(thumbnail.isNull()) << name.toStdString();
    }
}

TEST(TiffDamaged, TruncatedFilesFailOrLoadWithoutHarm)
{
    // Cut at every 16th byte, which meets each directory and strip.
    Directory tiled = Filled<uint16_t>(16, 3, PHOTOMETRIC_RGB, 40, 33, [](uint32_t x, uint32_t y, uint32_t s) {
        return uint16_t(x * 100 + y + s);
    });
    // The 40 by 33 image needs 3 by 3 tiles, compressed and big-endian, so cuts can fall into a
    // tile's data as well as between tiles.
    tiled.tileSide = 16;
    tiled.compression = COMPRESSION_LZW;
    Directory strips = Filled<uint8_t>(8, 1, PHOTOMETRIC_MINISBLACK, 40, 33, [](uint32_t x, uint32_t y, uint32_t) {
        return uint8_t(x ^ y);
    });
    strips.rowsPerStrip = 4;
    // The first file has two directories, so a cut may leave the main image readable while the
    // reduced one is lost.
    for (const QByteArray& whole : {TiffFixture::Write({strips, Plain(20, 10, 3, FILETYPE_REDUCEDIMAGE)}),
                                    TiffFixture::Write(tiled, "b")}) {
        ASSERT_FALSE(whole.isEmpty());
        FileFormatTiff codec;
        // Starts at 0, so the empty file is covered as well.
        for (qsizetype length = 0; length < whole.size(); length += 16) {
            QImage thumbnail;
            const Loaded loaded = LoadBytes(codec, whole.left(length), &thumbnail);
            // Either outcome is accepted, since a late cut may still leave readable pixels. A
            // failure must explain itself with a message, though.
            if (!loaded.ok) {
                EXPECT_FALSE(loaded.error.isEmpty()) << length;
            }
            // A second buffer, because the thumbnail path is run on its own at a small size. Its
            // result is not examined: the point is that it returns at all.
            QByteArray copy = whole.left(length);
            QBuffer buffer(&copy);
            buffer.open(QIODevice::ReadOnly);
            QImage small;
            codec.LoadThumbnail(&buffer, small, 16, nullptr);
        }
    }
}

TEST(TiffDamaged, HugeDimensionsAreRefusedBeforeAllocating)
{
    // A 1-row strip that claims a vast image.
    Directory d = Make(8, 1, PHOTOMETRIC_MINISBLACK, {1, 2});
    QByteArray bytes = TiffFixture::Write(d);
    // Patch ImageWidth (tag 256, first entry) to 0x7FFFFFFF.
    const quint32 ifd = qFromLittleEndian<quint32>(bytes.constData() + 4);
    for (int i = 0; i < 12; ++i) {
        // A directory starts with a 2-byte entry count, followed by entries of 12 bytes: tag,
        // type, value count and value. Entry i therefore begins at ifd + 2 + 12 * i, its type at
        // byte 2 and its value at byte 8.
        const char* entry = bytes.constData() + ifd + 2 + 12 * i;
        if (qFromLittleEndian<quint16>(entry) == 256) {
            const quint32 huge = 0x7FFFFFFF;
            // The width may have been stored as a 16-bit SHORT, which cannot hold the new number.
            // Type 4 marks the value as a 32-bit LONG, so that all four bytes are read.
            qToLittleEndian<quint16>(4, bytes.data() + ifd + 2 + 12 * i + 2);
            qToLittleEndian(huge, bytes.data() + ifd + 2 + 12 * i + 8);
        }
    }
    FileFormatTiff codec;
    const Loaded loaded = LoadBytes(codec, bytes);
    EXPECT_FALSE(loaded.ok);
    EXPECT_FALSE(loaded.error.isEmpty());
}

// --- Saving ----------------------------------------------------------------------

struct SaveSetup {
    uint16_t compression = COMPRESSION_NONE;
    uint16_t planar = PLANARCONFIG_CONTIG;
    // 2 saves tiles of tileSide, 1 saves strips of rowsPerStrip, and 0 saves a file that is not
    // tiled. The size fields matter only for the division that uses them.
    int division = 0;
    // The byte order mark as a number: 0x4949 is "II" for little-endian, 0x4D4D is "MM" for
    // big-endian.
    uint16_t byteOrder = 0x4949;
    uint32_t tileSide = 64;
    uint32_t rowsPerStrip = 20;
    bool invertGray = false;
};

// Saves through the codec into memory and returns the file's bytes. The callback fills in the TIFF
// options after the codec has created them, so each field set here replaces the codec's own
// default. Callers that want to see those defaults have to build the request themselves.
QByteArray SaveTiff(const PixelPlane& plane, bool alpha, const SaveSetup& setup,
                    const shared_ptr<MetaData>& metadata = {}, bool* ok = nullptr)
{
    FileFormatTiff codec;
    return SaveBytes(
        codec, plane, alpha,
        [&](FileSaveOptionsBase& request) {
            // A cast to a reference throws if the codec hands out another options class, which
            // fails the test instead of leaving the options unset.
            auto& options = dynamic_cast<FileSaveOptionsTiff&>(request);
            options.compression = setup.compression;
            options.planar = setup.planar;
            options.division = setup.division;
            options.byteOrder = setup.byteOrder;
            options.tileWidth = options.tileHeight = setup.tileSide;
            options.rowsPerStrip = setup.rowsPerStrip;
            options.invertGray = setup.invertGray;
            // High enough for flat colours to come back within the tolerance of 3 that the JPEG
            // test allows. The lossless compressions are not expected to change with it.
            options.quality = 95;
        },
        metadata, ok);
}

TEST(TiffSaving, RoundTripsOverEveryLayoutOption)
{
    struct Case {
        ColorSpace space;
        bool sixteen;
        bool alpha;
    };
    const std::vector<Case> images = {{ColorSpace_RGB, false, true}, {ColorSpace_Gray, true, false},
                                      {ColorSpace_CMYK, false, false}, {ColorSpace_RGB, true, true}};
    for (const Case& image : images) {
        // At 70 by 45 the edge blocks are incomplete: 32-pixel tiles make 3 by 2, and strips of 7
        // rows make seven with 3 rows in the last. The 16-bit values stay in range, at most 69 *
        // 700 + 44 * 31 + 3 * 5000 = 64664, while the 8-bit ones wrap.
        const PixelPlane plane =
            image.sixteen
                ? MakePlane<uint16_t>(image.space, image.alpha, 70, 45,
                                      [](int x, int y, int c) { return uint16_t(x * 700 + y * 31 + c * 5000); })
                : MakePlane<uint8_t>(image.space, image.alpha, 70, 45,
                                     [](int x, int y, int c) { return uint8_t(x * 3 + y * 2 + c * 40); });
        for (uint16_t compression : {COMPRESSION_NONE, COMPRESSION_LZW, COMPRESSION_PACKBITS,
                                     COMPRESSION_ADOBE_DEFLATE})
            for (uint16_t planar : {PLANARCONFIG_CONTIG, PLANARCONFIG_SEPARATE})
                for (int division : {0, 1, 2}) {
                    SaveSetup setup;
                    setup.compression = compression;
                    setup.planar = planar;
                    setup.division = division;
                    // The byte order is tied to the division, so big-endian output is covered
                    // without another loop and can be checked below by the division alone.
                    setup.byteOrder = division == 1 ? 0x4D4D : 0x4949;
                    setup.tileSide = 32;
                    setup.rowsPerStrip = 7;
                    const QByteArray bytes = SaveTiff(plane, image.alpha, setup);
                    const std::string what = std::to_string(image.space) + (image.sixteen ? "/16" : "/8") +
                                             " compression " + std::to_string(compression) + " planar " +
                                             std::to_string(planar) + " division " + std::to_string(division);
                    ASSERT_FALSE(bytes.isEmpty()) << what;
                    Opened opened(bytes);
                    ASSERT_TRUE(opened.tif) << what;
                    // The libtiff checks come before the codec's own reader, because a writer and
                    // a reader that share the same mistake would still agree with each other.
                    EXPECT_EQ(opened.Field<uint16_t>(TIFFTAG_PLANARCONFIG), planar) << what;
                    EXPECT_EQ(TIFFIsTiled(opened.tif) != 0, division == 2) << what;
                    EXPECT_EQ(TIFFIsBigEndian(opened.tif) != 0, division == 1) << what;
                    FileFormatTiff codec;
                    const Loaded loaded = LoadBytes(codec, bytes);
                    ASSERT_TRUE(loaded.ok) << what << loaded.error.toStdString();
                    // Alpha is compared only when it was saved, and exactly, since all four
                    // compressions are lossless.
                    EXPECT_EQ(Samples(loaded.plane, image.alpha), Samples(plane, image.alpha))
                        << what;
                }
    }
}

TEST(TiffSaving, JpegAndInvertedGrayAndFloatAndLab)
{
    // Flat colours of 60, 110 and 160 keep the JPEG error small enough for a narrow tolerance.
    const PixelPlane rgb = MakePlane<uint8_t>(ColorSpace_RGB, true, 50, 37, [](int, int, int c) {
        return uint8_t(c == 3 ? 128 : 60 + c * 50);
    });
    struct Case {
        const char* name;
        bool alpha;
        int division;
        uint16_t photometric;
        std::optional<uint32_t> rowsPerStrip;
    };
    // The default setup asks for 20 rows per strip, which is raised to 32, the next multiple of
    // 16, as JPEG blocks require. Without alpha the pixels are stored as YCbCr, while four samples
    // stay RGB.
    for (const Case& c : {Case{"JPEG RGB strips of 20 rows", false, 1, PHOTOMETRIC_YCBCR, 32u},
                          Case{"JPEG RGB with alpha", true, 1, PHOTOMETRIC_RGB, 32u},
                          Case{"JPEG RGB tiles", false, 2, PHOTOMETRIC_YCBCR, std::nullopt}}) {
        SaveSetup setup;
        setup.compression = COMPRESSION_JPEG;
        setup.division = c.division;
        const QByteArray bytes = SaveTiff(rgb, c.alpha, setup);
        ASSERT_FALSE(bytes.isEmpty()) << c.name;
        Opened opened(bytes);
        EXPECT_EQ(opened.Field<uint16_t>(TIFFTAG_PHOTOMETRIC), c.photometric) << c.name;
        if (c.rowsPerStrip) {
            EXPECT_EQ(opened.Field<uint32_t>(TIFFTAG_ROWSPERSTRIP), c.rowsPerStrip) << c.name;
        }
        FileFormatTiff codec;
        const Loaded loaded = LoadBytes(codec, bytes);
        ASSERT_TRUE(loaded.ok) << c.name << loaded.error.toStdString();
        const std::vector<uint8_t> pixels = Pixels<uint8_t>(loaded.plane, ColorSpace_RGB);
        for (std::size_t i = 0; i < pixels.size(); i += 4) {
            ASSERT_NEAR(pixels[i], 60, 3) << c.name;
            ASSERT_NEAR(pixels[i + 2], 160, 3) << c.name;
            // Alpha is compared exactly even after JPEG: a flat 128 becomes 0 when JPEG centres
            // its samples, so there is nothing to round. Without alpha in the file the reader
            // supplies 255.
            ASSERT_EQ(pixels[i + 3], c.alpha ? 128 : 255) << c.name;
        }
    }

    const PixelPlane gray = MakePlane<uint8_t>(ColorSpace_Gray, true, 5, 3, [](int x, int, int c) {
        return uint8_t(c ? 100 : x * 50);
    });
    SaveSetup inverted;
    inverted.invertGray = true;
    const QByteArray grayBytes = SaveTiff(gray, true, inverted);
    Opened opened(grayBytes);
    EXPECT_EQ(opened.Field<uint16_t>(TIFFTAG_PHOTOMETRIC), PHOTOMETRIC_MINISWHITE);
    // The row interleaves gray and alpha, 10 bytes for 5 pixels, so bytes 2 and 3 belong to the
    // second pixel. Its gray of 50 is stored as 205, its alpha of 100 unchanged.
    std::vector<uint8_t> row(TIFFScanlineSize(opened.tif));
    ASSERT_EQ(TIFFReadScanline(opened.tif, row.data(), 0, 0), 1);
    EXPECT_EQ(row[2], 255 - 50);
    EXPECT_EQ(row[3], 100) << "alpha is not inverted";
    FileFormatTiff codec;
    // The reader undoes the inversion, so the option changes the file but not the picture.
    EXPECT_EQ(Samples(LoadBytes(codec, grayBytes).plane), Samples(gray));

    PixelPlane floats(ChannelSet::standardChannels(ColorSpace_Gray, true), Type_float, Detail::SizeT<int>(3, 2),
                      nullptr);
    // Gray and alpha in pairs for 3 by 2 pixels. The values -2.5 and 3 lie outside 0 to 1 and must
    // survive, which shows that floats are neither clamped nor scaled on the way.
    const std::vector<float> values = {0.1f, 1, -2.5f, 0.5f, 3, 1, 0, 0, 0.25f, 1, 1, 1};
    // The 24 bytes passed here are one row: 3 pixels of 2 floats each. The whole array has 48.
    setData(floats, floats.rect(), values.data(), 3 * 2 * sizeof(float),
            PixelFormat(ChannelSet::standardChannels(ColorSpace_Gray, true), Type_float));
    const QByteArray floatBytes = SaveTiff(floats, true, {});
    Opened openedFloat(floatBytes);
    EXPECT_EQ(openedFloat.Field<uint16_t>(TIFFTAG_BITSPERSAMPLE), 32);
    EXPECT_EQ(openedFloat.Field<uint16_t>(TIFFTAG_SAMPLEFORMAT), SAMPLEFORMAT_IEEEFP);
    EXPECT_EQ(Samples(LoadBytes(codec, floatBytes).plane), values);

    // The chroma values 0, 127 and 255 correspond to -128, -1 and 127 in the signed form that TIFF
    // uses for a* and b*. They cover both ends of the range and the step next to neutral, where a
    // wrong offset or sign would show.
    const PixelPlane lab = MakePlane<uint8_t>(ColorSpace_Lab, false, 3, 1, [](int x, int, int c) {
        return uint8_t(c == 0 ? 200 : x == 0 ? 0 : x == 1 ? 127 : 255);
    });
    const Loaded labBack = LoadBytes(codec, SaveTiff(lab, false, {}));
    ASSERT_TRUE(labBack.ok);
    EXPECT_EQ(Pixels<uint8_t>(labBack.plane, ColorSpace_Lab),
              (std::vector<uint8_t>{200, 0, 0, 255, 200, 127, 127, 255, 200, 255, 255, 255}));
}

TEST(TiffSaving, TagsLayoutCorrectionsAndResolution)
{
    const PixelPlane plane = MakePlane<uint8_t>(ColorSpace_RGB, true, 100, 100, [](int x, int, int) {
        return uint8_t(x);
    });
    struct Case {
        const char* name;
        SaveSetup setup;
        bool alpha;
        std::optional<uint32_t> tileWidth, rowsPerStrip;
        // The number of tiles or strips that libtiff finds in the file, which confirms the
        // corrected size independently of the size tags.
        int steps;
    };
    auto setup = [](int division, uint32_t tile, uint32_t rows) {
        SaveSetup s;
        s.division = division;
        s.tileSide = tile;
        s.rowsPerStrip = rows;
        return s;
    };
    // Tile sides must be multiples of 16: 100 is lowered to 96 and 0 raised to 16. For 100 by 100
    // pixels, sides of 64 and 96 both need 2 by 2 tiles, and a side of 16 needs 7 by 7 = 49. Zero
    // rows per strip becomes 1, which gives 100 strips.
    for (const Case& c : {Case{"64 tiles", setup(2, 64, 20), true, 64u, std::nullopt, 4},
                          Case{"tile side 0", setup(2, 0, 20), false, 16u, std::nullopt, 49},
                          Case{"tile side 100", setup(2, 100, 20), false, 96u, std::nullopt, 4},
                          Case{"strips of 20", setup(1, 64, 20), false, std::nullopt, 20u, 5},
                          Case{"zero rows per strip", setup(1, 64, 0), false, std::nullopt, 1u, 100}}) {
        FileFormatTiff codec;
        // The request is built by hand to go through the codec's public steps: create the options
        // for the image, adjust them, switch alpha on, attach plane and device, then save. Alpha
        // has to be offered as a capability here before it is switched on below.
        SmartPtr<FileSaveOptionsBase> request = codec.CreateSaveOptions(
            ColorSpace_RGB, Type_8bit, plane.size(), c.alpha ? CapsFlags(CapAlpha) : CapsFlags(), {});
        auto& options = dynamic_cast<FileSaveOptionsTiff&>(*request);
        options.compression = COMPRESSION_NONE;
        options.planar = PLANARCONFIG_CONTIG;
        options.division = c.setup.division;
        options.tileWidth = options.tileHeight = c.setup.tileSide;
        options.rowsPerStrip = c.setup.rowsPerStrip;
        request->SetUsedAlpha(c.alpha);
        request->plane = plane;
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadWrite);
        // The request only points to the buffer, which therefore has to outlive the save.
        request->device = &buffer;
        ASSERT_TRUE(codec.Save(request, nullptr)) << c.name << codec.errorText.toStdString();
        Opened opened(bytes);
        EXPECT_EQ(int(TIFFIsTiled(opened.tif) ? TIFFNumberOfTiles(opened.tif) : TIFFNumberOfStrips(opened.tif)),
                  c.steps)
            << c.name;
        // Both sides are empty for a striped file, so this also checks that no tile tag was
        // written there.
        EXPECT_EQ(opened.Field<uint32_t>(TIFFTAG_TILEWIDTH), c.tileWidth) << c.name;
        if (c.rowsPerStrip) {
            EXPECT_EQ(opened.Field<uint32_t>(TIFFTAG_ROWSPERSTRIP), c.rowsPerStrip) << c.name;
        }
        EXPECT_EQ(opened.Field<uint16_t>(TIFFTAG_SAMPLESPERPIXEL), c.alpha ? 4 : 3) << c.name;
        uint16_t count = 0;
        uint16_t* kinds = nullptr;
        // The tag returns a count and a pointer to memory owned by the open handle, so the kinds
        // may be read only while the file stays open.
        const bool extra = TIFFGetField(opened.tif, TIFFTAG_EXTRASAMPLES, &count, &kinds) == 1 && count;
        EXPECT_EQ(extra, c.alpha) << c.name;
        if (extra) {
            EXPECT_EQ(kinds[0], EXTRASAMPLE_UNASSALPHA) << c.name;
        }
        EXPECT_EQ(opened.Field<uint16_t>(TIFFTAG_ORIENTATION), ORIENTATION_TOPLEFT);
        char* software = nullptr;
        EXPECT_EQ(TIFFGetField(opened.tif, TIFFTAG_SOFTWARE, &software), 1);
        FileFormatTiff reader;
        const Loaded loaded = LoadBytes(reader, bytes);
        ASSERT_TRUE(loaded.ok) << c.name;
        EXPECT_EQ(Samples(loaded.plane, c.alpha), Samples(plane, c.alpha)) << c.name;
    }

    struct Resolution {
        double x, y;
        int unit;
        float expectedX;
        uint16_t expectedUnit;
    };
    // The fraction is dropped, so 118.7 is saved as 118 and not as 119. Unit 1 means no unit, so
    // its 300 is discarded, and a zero in x has the same effect: both are saved as 72 per inch.
    for (const Resolution r : {Resolution{118.7, 50, 3, 118, 3}, Resolution{300, 300, 1, 72, 2},
                               Resolution{0, 300, 2, 72, 2}}) {
        shared_ptr<MetaData> metadata(new MetaData);
        metadata.rw()->rwGetSection("/STD").rw()->SetValue("XResolution", r.x);
        metadata.rw()->rwGetSection("/STD").rw()->SetValue("YResolution", r.y);
        metadata.rw()->rwGetSection("/STD").rw()->SetValue("ResolutionUnit", r.unit);
        Opened opened(SaveTiff(plane, false, {}, metadata));
        EXPECT_EQ(opened.Field<float>(TIFFTAG_XRESOLUTION), r.expectedX) << r.x;
        EXPECT_EQ(opened.Field<uint16_t>(TIFFTAG_RESOLUTIONUNIT), r.expectedUnit) << r.x;
    }
}

TEST(TiffSaving, IptcBlockKeepsEveryByte)
{
    shared_ptr<MetaData> metadata(new MetaData);
    MetaDataSection* iptc = metadata.rw()->rwGetSection("/IPTC").rw();
    // The last argument is the dataset number within the IPTC record. It becomes the third byte of
    // each dataset below, so 25 appears as 19 in hexadecimal.
    iptc->SetValue("RecordVersion", 4, 0);
    iptc->SetValue("Keywords", QVariantList{QStringLiteral("tree"), QStringLiteral("Straße")}, 25);
    // Each dataset is a marker 1c, the record 02, the dataset number, a length of two bytes with
    // the high one first, and the data. A list gives one dataset for each element. The length
    // counts bytes and not letters: "Straße" has 6 letters but 7 bytes, as ß takes two in UTF-8.
    const QByteArray expected = QByteArray::fromHex("1c020000020004"            // RecordVersion 4
                                                    "1c02190004" "74726565"     // "tree"
                                                    "1c02190007" "53747261c39f65"); // "Straße", UTF-8
    EXPECT_EQ(TiffFileStruct::IptcBlock(metadata).toHex(), expected.toHex());

    const PixelPlane plane = MakePlane<uint8_t>(ColorSpace_Gray, false, 4, 4, [](int, int, int) { return 1; });
    FileFormatTiff codec;
    SmartPtr<FileSaveOptionsBase> request =
        codec.CreateSaveOptions(ColorSpace_Gray, Type_8bit, plane.size(), CapsFlags(CapExif), {});
    // Metadata needs both the capability given above and this switch, in the same way as alpha.
    request->SetUsedExif(true);
    request->plane = plane;
    request->metadata = metadata;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    request->device = &buffer;
    ASSERT_TRUE(codec.Save(request, nullptr));
    Opened opened(bytes);
    uint32_t count = 0;
    void* data = nullptr;
    ASSERT_EQ(TIFFGetField(opened.tif, TIFFTAG_RICHTIFFIPTC, &count, &data), 1);
    // The count is taken as a number of bytes: 7 + 9 + 12 = 28 for the three datasets. Comparing
    // as hexadecimal makes a mismatch readable in the test output.
    EXPECT_EQ(QByteArray(static_cast<const char*>(data), int(count)).toHex(), expected.toHex());
    char* name = nullptr;
    ASSERT_EQ(TIFFGetField(opened.tif, TIFFTAG_DOCUMENTNAME, &name), 1);
    EXPECT_STREQ(name, "DocumentName");
}

/// Takes `limit` bytes, then reports short writes as a full disk does.
class FullDisk : public QIODevice {
public:
    // Opens itself, so that the codec gets a device that is ready to use. The class does not
    // report itself as sequential, so the codec can seek in it.
    explicit FullDisk(qint64 limit) : m_limit(limit) { open(QIODevice::ReadWrite); }

protected:
    // Reading back what was written fails, as the bytes are not kept. Only their extent is
    // tracked.
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 length) override
    {
        const qint64 end = std::max(m_end, pos() + length);
        // With a limit of 1000, a write of 200 bytes at 900 takes 100, and one starting at or
        // beyond 1000 takes none. A rewrite of earlier bytes still succeeds in full while the end
        // is within the limit, as when a header is updated.
        const qint64 taken = end > m_limit ? std::max<qint64>(0, m_limit - pos()) : length;
        m_end = std::max(m_end, pos() + taken);
        // After a seek beyond the limit the recorded end can lie past it, and a later write near
        // the start then computes more room than it asked for. The smaller of the two keeps the
        // result within the bytes that were offered.
        return std::min(taken, length);
    }
    // Gives the furthest point reached, which seeks relative to the end rely on. The base class
    // would not know it.
    qint64 size() const override { return m_end; }

private:
    qint64 m_limit;
    qint64 m_end = 0;
};

TEST(TiffSaving, CancelAndAFullDiskEndInErrors)
{
    const PixelPlane plane = MakePlane<uint8_t>(ColorSpace_RGB, false, 64, 64, [](int x, int y, int) {
        return uint8_t(x * y);
    });
    FileFormatTiff codec;
    SmartPtr<FileSaveOptionsBase> request = codec.CreateSaveOptions(ColorSpace_RGB, Type_8bit, plane.size(), {}, {});
    request->plane = plane;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    request->device = &buffer;
    ProgressData progress;
    // Cancelled before the save begins, so the outcome does not depend on timing or on how many
    // steps the save has.
    progress.cancel();
    EXPECT_FALSE(codec.Save(request, &progress));
    EXPECT_EQ(codec.errorText, QStringLiteral("Canceled by user"));

    // Full at the pixels, and full only at the directory written last.
    for (const qint64 limit : {qint64(1000), qint64(64 * 64 * 3 + 10)}) {
        FullDisk disk(limit);
        // The same request is used again after a failed save, with just the device exchanged. The
        // disk lives for one pass of the loop, so the pointer has to be set anew each time.
        request->device = &disk;
        EXPECT_FALSE(codec.Save(request, nullptr)) << limit;
        EXPECT_FALSE(codec.errorText.isEmpty()) << limit;
    }
}

} // namespace

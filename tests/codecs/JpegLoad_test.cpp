// The JPEG codec's load side: recognition, resolution, profiles, comments,
// orientation of real camera files and thumbnails.

#include "JpegFixtures.h"

#include "cmm/ProfileRegistry.h"
#include "fileformat/FileOptionsStore.h"
#include "tests/metadata/TiffBlockBuilder.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace JpegTest;
using TestTiff::Builder;

namespace {

// The value goes to every component, so a gray, RGB or CMYK image of one flat colour comes out.
// Flat blocks survive compression almost unchanged, which lets tests recognise an image by its
// brightness.
QByteArray flat(int width, int height, unsigned char value, J_COLOR_SPACE space = JCS_RGB)
{
    EncodeOptions options;
    options.space = space;
    return encodeJpeg(width, height, [value](int, int, int) { return value; }, options);
}

// Serialises a profile so that tests can compare content where comparing pointers would only show
// identity. The handle must not be null, as it is dereferenced unchecked.
QByteArray profileBytes(const SmartPtr<CMM::cProfile>& profile)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    profile->Save(buffer);
    return buffer.data();
}

QByteArray iccChunk(int sequence, int count, const QByteArray& piece)
{
    // The length 12 takes in the literal's terminating zero, which belongs to the identifier. The
    // sequence number counts from 1, and the count is repeated in each chunk of a profile.
    return segment(0xE2, QByteArray("ICC_PROFILE", 12) + char(sequence) + char(count) + piece);
}

/// An EXIF APP1 payload: IFD0 with the given entries, then an IFD1 whose
/// JPEGInterchangeFormat points at `thumbnail` when it is not empty.
QByteArray exifPayload(const std::vector<TestTiff::Entry>& ifd0, const QByteArray& thumbnail = {})
{
    Builder b(false);
    const quint32 first = b.addIfd(ifd0);
    if (!thumbnail.isEmpty()) {
        // The thumbnail's offset is not known until its bytes are appended, so field 513 starts as
        // 0 and is filled in afterwards through its index 0 in this directory. Field 514 holds the
        // length.
        const quint32 ifd1 = b.addIfd({Builder::field(513, 4, 1, 0), b.longs(514, {quint32(thumbnail.size())})});
        b.setNext(first, ifd1);
        b.setField(ifd1, 0, b.append(thumbnail));
    }
    // The six identifier bytes stand in front of the TIFF block and are not counted in its
    // offsets, so they are added after the block is finished.
    return QByteArray("Exif\0\0", 6) + b.bytes();
}

double stdValue(const Loaded& loaded, const char* name)
{
    return loaded.metadata->GetSection("/STD")->GetValue(name).toDouble();
}

// Relative to the working directory. readFile returns empty bytes for a file it cannot open, so
// running from elsewhere makes the camera file tests fail at their load checks.
const QString kCorpus = QStringLiteral("../shared/corpus/exif-samples/");

} // namespace

TEST(JpegRecognition, NonJpegStreamsAreBadFileFormat)
{
    app();
    const QByteArray real = flat(16, 16, 100);
    // Tables alone: a JPEG stream to libjpeg, but no image.
    QByteArray tables;
    {
        // jpeg_write_tables emits SOI, the quantization and Huffman tables and EOI, but no frame
        // header. It needs no image size, only the colour setup that jpeg_set_defaults reads.
        MemoryCompressor compressor;
        compressor.cinfo.input_components = 3;
        compressor.cinfo.in_color_space = JCS_RGB;
        jpeg_set_defaults(&compressor.cinfo);
        jpeg_write_tables(&compressor.cinfo);
        tables = compressor.bytes();
    }
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // The three-byte prefix is FF D8 FF, which looks like a JPEG to a bare signature check, so
    // recognition has to read further than that.
    const Case cases[] = {
        {"empty", {}},
        {"first three bytes of a JPEG", real.left(3)},
        {"tables only", tables},
        {"PNG", readFile(QStringLiteral("../shared/corpus/pngsuite/png/basn2c08.png"))},
        {"BMP", readFile(QStringLiteral("../shared/corpus/bmpsuite/g/rgb24.bmp"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileFormatJpeg codec;
        BytesDevice device(c.bytes);
        EXPECT_FALSE(codec.CanLoadFile(&device));
        EXPECT_EQ(codec.errorText, QStringLiteral("Bad File Format"));
        // The full load must refuse the same bytes with the same text as the quick check, so
        // callers see one message whichever they use.
        const Loaded loaded = loadJpeg(c.bytes);
        EXPECT_FALSE(loaded.ok);
        EXPECT_EQ(loaded.error, QStringLiteral("Bad File Format"));
    }
    // The counterpart to the refusals: the complete file whose first three bytes were refused
    // above is accepted.
    FileFormatJpeg codec;
    BytesDevice device(real);
    EXPECT_TRUE(codec.CanLoadFile(&device));
}

TEST(JpegRecognition, ClosedDeviceIsOpenedForReading)
{
    const QByteArray real = flat(8, 8, 1);
    QBuffer device;
    // Set while the buffer is closed, since QBuffer ignores setData on an open device. The test
    // leaves opening to the codec, which must also leave the device readable afterwards.
    device.setData(real);
    FileFormatJpeg codec;
    EXPECT_TRUE(codec.CanLoadFile(&device));
    EXPECT_TRUE(device.isReadable());
}

TEST(JpegResolution, ExifBeatsJfifWhichBeatsTheScreenSetting)
{
    app();
    QTemporaryDir dir;
    // Declared after the temporary directory and so destroyed before it: the settings object
    // writes its file back while the directory still exists.
    QSettings settings(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    settings.setValue(QStringLiteral("Units/ScreenResolution"), 96);
    // Tags 282 and 283 are the X and Y resolution as rationals, and 296 is their unit, 2 for
    // inches. The second payload leaves 296 out on purpose.
    Builder b(false);
    const auto exif72 = exifPayload({TestTiff::Entry{282, 5, 1, b.rationals({{72, 1}})},
                                     TestTiff::Entry{283, 5, 1, b.rationals({{72, 1}})}, b.shorts(296, {2})});
    const auto exifNoUnit = exifPayload({TestTiff::Entry{282, 5, 1, b.rationals({{50, 1}})},
                                         TestTiff::Entry{283, 5, 1, b.rationals({{50, 1}})}});
    struct Case {
        const char* name;
        int unit, x, y;
        QByteArray exif;
        bool setting96;
        double wantX, wantY;
        int wantUnit;
    };
    // JFIF unit 0 makes 1 × 1 a pixel aspect ratio, not a density, so the setting or 72 applies.
    // JFIF units 1 and 2 become 2 (inch) and 3 (centimetre) in the metadata, and the number is
    // kept: 300 per centimetre stays 300 with unit 3 and is not turned into 762 per inch.
    const Case cases[] = {
        {"no density: default setting", 0, 1, 1, {}, false, 72, 72, 2},
        {"no density: the setting", 0, 1, 1, {}, true, 96, 96, 2},
        {"dots per inch", 1, 150, 100, {}, false, 150, 100, 2},
        {"dots per centimetre", 2, 300, 300, {}, false, 300, 300, 3},
        {"EXIF wins over JFIF", 2, 300, 300, exif72, false, 72, 72, 2},
        {"EXIF without unit is ignored", 1, 200, 200, exifNoUnit, false, 200, 200, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew for each case before the load; with null the expected fallback is 72.
        SetFileOptionsStore(c.setting96 ? &settings : nullptr);
        EncodeOptions options;
        options.densityUnit = c.unit;
        options.xDensity = c.x;
        options.yDensity = c.y;
        QByteArray jpeg = encodeJpeg(8, 8, [](int, int, int) { return 9; }, options);
        // The EXIF segment lands right after SOI, ahead of the JFIF one. EXIF must win although
        // JFIF is read later, so the order in the file cannot decide.
        if (!c.exif.isEmpty())
            jpeg = withSegments(jpeg, {segment(0xE1, c.exif)});
        const Loaded loaded = loadJpeg(jpeg);
        ASSERT_TRUE(loaded.ok) << qPrintable(loaded.error);
        EXPECT_DOUBLE_EQ(stdValue(loaded, "XResolution"), c.wantX);
        EXPECT_DOUBLE_EQ(stdValue(loaded, "YResolution"), c.wantY);
        EXPECT_EQ(loaded.metadata->GetSection("/STD")->GetValue("ResolutionUnit").toInt(), c.wantUnit);
    }
    // The store was given the address of a local object, so it is taken back before that object
    // goes away.
    SetFileOptionsStore(nullptr);
}

TEST(JpegProfiles, SegmentProfileIsKeptOnlyWhenItFitsTheDecodedColours)
{
    app();
    cManagerCMM_Profile* registry = ManagerCMM_Profile();
    // Bytes of the registry's own RGB default serve as a real profile to embed, so no profile file
    // is needed.
    const QByteArray srgb = profileBytes(registry->GetDefault(ColorSpace_RGB));
    const QByteArray gray = flat(8, 8, 50, JCS_GRAYSCALE);
    const QByteArray rgb = flat(8, 8, 50);
    EncodeOptions cmykOptions;
    cmykOptions.space = JCS_CMYK;
    cmykOptions.adobe = true;
    const QByteArray cmyk = encodeJpeg(8, 8, [](int, int, int) { return 9; }, cmykOptions);

    {
        SCOPED_TRACE("gray with an RGB profile");
        const Loaded loaded = loadJpeg(withSegments(gray, {iccChunk(1, 1, srgb)}));
        ASSERT_TRUE(loaded.ok);
        // Compares pointers: the fallback must be the registry's shared default object, and the
        // embedded RGB profile is dropped because it does not describe gray samples.
        EXPECT_EQ(loaded.profile.get(), registry->GetDefault(ColorSpace_Gray).get());
    }
    {
        SCOPED_TRACE("CMYK without a profile");
        const Loaded loaded = loadJpeg(cmyk);
        ASSERT_TRUE(loaded.ok);
        EXPECT_EQ(loaded.profile.get(), registry->GetDefault(ColorSpace_CMYK).get());
    }
    {
        SCOPED_TRACE("chunks out of order, one out of range, reassembled");
        const qsizetype half = srgb.size() / 2;
        // Chunk 2 comes first and must be put behind chunk 1 by its number. The chunk numbered 3
        // of 2 has to be dropped, or its 40 bytes would end up in the profile.
        const Loaded loaded = loadJpeg(withSegments(
            rgb, {iccChunk(2, 2, srgb.mid(half)), iccChunk(3, 2, QByteArray(40, 'x')), iccChunk(1, 2, srgb.left(half))}));
        ASSERT_TRUE(loaded.ok);
        ASSERT_TRUE(loaded.profile);
        // The embedded bytes equal those of the default, so content alone could not tell a profile
        // read from the file from the fallback. Different pointers with equal bytes show that it
        // was read.
        EXPECT_NE(loaded.profile.get(), registry->GetDefault(ColorSpace_RGB).get());
        EXPECT_EQ(profileBytes(loaded.profile), srgb);
    }
    {
        SCOPED_TRACE("bytes that are no profile");
        // An unreadable profile must not cost the user the picture: the load succeeds and the
        // default takes its place.
        const Loaded loaded = loadJpeg(withSegments(rgb, {iccChunk(1, 1, QByteArray(300, 'z'))}));
        ASSERT_TRUE(loaded.ok);
        EXPECT_EQ(loaded.profile.get(), registry->GetDefault(ColorSpace_RGB).get());
    }
}

TEST(JpegComments, CommentsAreLatin1TextEntriesInFileOrder)
{
    // The byte E9 is é in Latin-1 but would be an incomplete sequence in UTF-8, so this comment
    // shows which decoding is used. The keys are the comments' positions, counted from 0.
    const QByteArray jpeg = withSegments(flat(8, 8, 1), {segment(0xFE, QByteArray("\xE9t\xE9")), segment(0xFE, "second"),
                                                         segment(0xFE, "third")});
    const Loaded loaded = loadJpeg(jpeg);
    ASSERT_TRUE(loaded.ok);
    const MetaDataSection::Handle& text = loaded.metadata->GetSection("TEXT");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->GetValue("0").toString(), QString::fromUtf8("été"));
    EXPECT_EQ(text->GetValue("1").toString(), QStringLiteral("second"));
    EXPECT_EQ(text->GetValue("2").toString(), QStringLiteral("third"));
    EXPECT_EQ(loaded.metadata->GetSection("/TMP/FileHints")->GetValue("FileFormat").toString(), QStringLiteral("JPEG"));
}

TEST(JpegMarkers, SegmentsAreKeptOrSkippedByTheirIdentifiers)
{
    // 28 characters and the terminating zero. With 69 bytes of packet and the 2-byte length field
    // the first case makes a segment length of exactly 100.
    const QByteArray xmpId("http://ns.adobe.com/xap/1.0/", 29);   // with its zero
    struct Case {
        const char* name;
        QList<QByteArray> segments;
        size_t exif, xmp, photoshop;
    };
    // The expected sizes leave the identifier out: a Photoshop payload of 14 + 12 bytes keeps 12.
    // For the repeated EXIF the second block's 4 bytes are expected; appending would give 14.
    const Case cases[] = {
        {"XMP of length 100", {segment(0xE1, xmpId + QByteArray(69, 'p'))}, 0, 69, 0},
        {"XMP identifier in a segment too short for its zero",
         {segment(0xE1, xmpId.left(28))}, 0, 0, 0},
        {"second EXIF replaces the first",
         {segment(0xE1, QByteArray("Exif\0\0", 6) + QByteArray(10, 'a')),
          segment(0xE1, QByteArray("Exif\0\0", 6) + QByteArray(4, 'b'))}, 4, 0, 0},
        {"Photoshop 3.0", {segment(0xED, QByteArray("Photoshop 3.0", 14) + QByteArray(12, 'r'))}, 0, 0, 12},
        {"other APP13 identifier", {segment(0xED, QByteArray("Adobe_CM\0", 9) + QByteArray(12, 'r'))}, 0, 0, 0},
        {"APP13 identifier without a zero", {segment(0xED, QByteArray(40, 'Q'))}, 0, 0, 0},
        {"APP1 shorter than its identifier", {segment(0xE1, "Ex")}, 0, 0, 0},
        {"APP2 shorter than its chunk header", {segment(0xE2, "ICC_PROFILE")}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BytesDevice device(withSegments(flat(8, 8, 1), c.segments));
        JpegFileStruct reader(&device, true);
        jpeg_decompress_struct* cinfo = reader.Decompressor();
        // The processors have to be installed before ReadHeader, because libjpeg calls them while
        // it parses the header, and a segment that has been passed is not offered again.
        reader.Call([cinfo] {
            jpeg_set_marker_processor(cinfo, JPEG_APP0 + 1, FileFormatJpeg::ExifMarkerParserMethod);
            jpeg_set_marker_processor(cinfo, JPEG_APP0 + 2, FileFormatJpeg::ICCMarkerParserMethod);
            jpeg_set_marker_processor(cinfo, JPEG_APP0 + 13, FileFormatJpeg::App13MarkerParserMethod);
        });
        ASSERT_EQ(reader.ReadHeader(true), JPEG_HEADER_OK);
        EXPECT_EQ(reader.Source()->exifBlock.size(), c.exif);
        EXPECT_EQ(reader.Source()->xmpPacket.size(), c.xmp);
        EXPECT_EQ(reader.Source()->photoshopBlock.size(), c.photoshop);
        // No case carries a complete ICC chunk. The one APP2 segment has 11 bytes, fewer than the
        // 14 of identifier, number and count.
        EXPECT_TRUE(reader.Source()->iccChunks.empty());
        // The header reader stayed in step: the image still decodes.
        PixelPlane plane;
        reader.ReadImage(plane, 1, nullptr);
        EXPECT_EQ(plane.size(), SizeT<int>(8, 8));
    }
}

namespace {

/// Mean absolute sample difference of two equally sized RGB planes, leaving
/// out the middle third, where each orientation file shows its own digit.
double meanDifference(const PixelPlane& a, const PixelPlane& b)
{
    const std::vector<unsigned char> sa = samplesOf(a, ColorSpace_RGB), sb = samplesOf(b, ColorSpace_RGB);
    // The sizes of a are used to index both planes, so the caller must check first that they
    // agree.
    const int w = a.size().width, h = a.size().height;
    double total = 0;
    qint64 counted = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Both conditions must hold, so what is left out is the box in the centre, about a
            // ninth of the picture, and not a whole band across it. The border always counts, so
            // the divisor is not 0 for a plane with pixels.
            if (x > w / 3 && x < 2 * w / 3 && y > h / 3 && y < 2 * h / 3)
                continue;
            for (int c = 0; c < 3; ++c) {
                const size_t i = (size_t(y) * w + x) * 3 + c;
                total += std::abs(int(sa[i]) - int(sb[i]));
                ++counted;
            }
        }
    return total / double(counted);
}

} // namespace

// The corpus' orientation files all show one upright picture, each stored
// turned by its orientation. Decoded upright, each must match its twins.
// Tolerances (mean absolute difference of 255): the orientation-1 file was
// encoded differently from the others (13 to 15.4 measured), so below 17
// against it and below 4 against orientation 2. A picture shifted by one
// pixel gives 18.7 against orientation 1, a mirrored one 48.
TEST(JpegCameraFiles, EveryOrientationLoadsUprightLikeItsTwin)
{
    app();
    for (const char* shape : {"landscape", "portrait"}) {
        auto load = [shape](int orientation) {
            return loadJpeg(readFile(kCorpus + QStringLiteral("orientation/%1_%2.jpg").arg(QLatin1String(shape)).arg(orientation)));
        };
        const Loaded first = load(1), second = load(2);
        ASSERT_TRUE(first.ok && second.ok);
        for (int orientation = 2; orientation <= 8; ++orientation) {
            SCOPED_TRACE(testing::Message() << shape << " " << orientation);
            const Loaded loaded = load(orientation);
            ASSERT_TRUE(loaded.ok) << qPrintable(loaded.error);
            // The metadata still reports the orientation stored in the file, although the plane
            // has already been turned upright.
            EXPECT_EQ(JpegFileStruct::GetOrientation(loaded.metadata), unsigned(orientation));
            // Guards meanDifference below. For orientation 2 it also covers the second file, since
            // that is the one loaded here.
            ASSERT_EQ(loaded.plane.size(), first.plane.size());
            EXPECT_LT(meanDifference(loaded.plane, first.plane), 17.0);
            EXPECT_LT(meanDifference(loaded.plane, second.plane), 4.0);
        }
    }
}

TEST(JpegCameraFiles, CameraFileBringsItsMetadataAndDefaultProfile)
{
    app();
    const Loaded loaded = loadJpeg(readFile(kCorpus + QStringLiteral("Canon_40D.jpg")));
    ASSERT_TRUE(loaded.ok) << qPrintable(loaded.error);
    // ASCII values keep their terminating zero.
    EXPECT_EQ(loaded.metadata->GetSection("/IFD0")->GetValue("Make").toString(), QString::fromLatin1("Canon", 6));
    EXPECT_TRUE(loaded.metadata->IsExistSection("/IFD0/EXIF"));
    // JPEG stores no alpha; the full load adds the channel itself.
    EXPECT_TRUE(loaded.plane.hasChannel(Channel_Alpha));
}

TEST(JpegThumbnails, ScaleIsTheCoarsestAtWhichOneSideReachesTheTarget)
{
    struct Case {
        unsigned width, height, target, scale;
    };
    // The division is not rounded up to the target: 1023 / 8 = 127.875 misses 128, so the scale
    // stays 4, while 1024 / 8 = 128 just reaches it. The longer side is enough, as 2100 / 8 =
    // 262.5 passes 256 with the other side at 37.5. A 100 × 100 image never reaches 128 and is
    // decoded at full size.
    for (const Case& c : {Case{1000, 600, 128, 4}, Case{1024, 768, 128, 8}, Case{1023, 1023, 128, 4},
                          Case{100, 100, 128, 1}, Case{300, 2100, 256, 8}, Case{600, 300, 256, 2}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " to " << c.target);
        EXPECT_EQ(FileFormatJpeg::ThumbnailScale(c.width, c.height, c.target), c.scale);
    }
}

// A dark main image with a light 160 × 120 EXIF thumbnail: the thumbnail's
// colour tells which one was used.
TEST(JpegThumbnails, ExifThumbnailIsUsedOnlyWhenItIsLargeEnough)
{
    app();
    const QByteArray thumbnail = flat(160, 120, 240);
    Builder b(false);
    const QByteArray jpeg = withSegments(flat(640, 480, 20), {segment(0xE1, exifPayload({b.shorts(274, {1})}, thumbnail))});
    struct Case {
        unsigned maxSize;
        bool fromExif;
        QSize size;
    };
    // The thumbnail's longer side of 160 covers the requests for 128 and 160, the equal size
    // included. At 256 it would have to be enlarged, so the main image is reduced instead: 640 ×
    // 480 gives 256 × 192.
    for (const Case& c : {Case{128, true, QSize(128, 96)}, Case{160, true, QSize(160, 120)}, Case{256, false, QSize(256, 192)}}) {
        SCOPED_TRACE(c.maxSize);
        FileFormatJpeg codec;
        BytesDevice device(jpeg);
        QImage image;
        ASSERT_TRUE(codec.LoadThumbnail(&device, image, c.maxSize, nullptr)) << qPrintable(codec.errorText);
        EXPECT_EQ(image.size(), c.size);
        EXPECT_NEAR(qGray(image.pixel(image.width() / 2, image.height() / 2)), c.fromExif ? 240 : 20, 6);
    }
    QImage small;
    // The load produces its thumbnail by another entry point, without a size argument, and must
    // choose the EXIF image too.
    ASSERT_TRUE(loadJpeg(jpeg, &small).ok);
    EXPECT_NEAR(qGray(small.pixel(10, 10)), 240, 6);
}

TEST(JpegThumbnails, DamagedExifThumbnailFallsBackToTheMainImage)
{
    app();
    // A frame header whose length field is too small: libjpeg's error.
    const QByteArray damaged("\xFF\xD8\xFF\xC0\x00\x02", 6);
    Builder b(false);
    const QByteArray jpeg = withSegments(flat(300, 200, 20), {segment(0xE1, exifPayload({b.shorts(274, {1})}, damaged + QByteArray(200, '\0')))});
    FileFormatJpeg codec;
    BytesDevice device(jpeg);
    QImage image;
    ASSERT_TRUE(codec.LoadThumbnail(&device, image, 128, nullptr)) << qPrintable(codec.errorText);
    // Main image proportions: 200 × 128 / 300 = 85.3 becomes 85. The thumbnail's error must
    // neither fail the call nor appear in the result.
    EXPECT_EQ(image.size(), QSize(128, 85));
    QImage small;
    const Loaded loaded = loadJpeg(jpeg, &small);
    ASSERT_TRUE(loaded.ok) << qPrintable(loaded.error);
    EXPECT_EQ(small.size(), QSize(128, 85));
    EXPECT_NEAR(qGray(small.pixel(5, 5)), 20, 6);
}

TEST(JpegThumbnails, ThumbnailOfTheMainImageIsTurnedLikeTheImage)
{
    app();
    // This EXIF block has no second directory and so no thumbnail, which forces both calls to
    // derive one from the main image.
    const QByteArray jpeg = withSegments(flat(400, 200, 90), {segment(0xE1, exifWithOrientation(6))});
    QImage image;
    const Loaded loaded = loadJpeg(jpeg, &image);
    ASSERT_TRUE(loaded.ok);
    EXPECT_EQ(loaded.plane.size(), SizeT<int>(200, 400));
    // The upright image is 200 × 400, and its longer side is brought to 128 by the load and to the
    // requested 100 by LoadThumbnail.
    EXPECT_EQ(image.size(), QSize(64, 128));
    FileFormatJpeg codec;
    BytesDevice device(jpeg);
    QImage thumbnail;
    ASSERT_TRUE(codec.LoadThumbnail(&device, thumbnail, 100, nullptr));
    EXPECT_EQ(thumbnail.size(), QSize(50, 100));
}

// Cameras store the EXIF thumbnail as the sensor saw it, like the main
// image. Both thumbnail roads (the file dialog's and the one that comes with
// the load) must turn it by the file's orientation: each quarter of the
// thumbnail shows what the same quarter of the upright main image shows. The
// thumbnail is half as bright as the main image, so the main image's own
// thumbnail (always upright) cannot stand in for it.
TEST(JpegThumbnails, ExifThumbnailIsTurnedUprightInEveryOrientation)
{
    app();
    const unsigned char colours[4][3] = {{200, 40, 40}, {40, 200, 40}, {40, 40, 200}, {220, 220, 60}};
    auto quarters = [&](int w, int h, int divisor) {
        return encodeJpeg(w, h, [&, w, h, divisor](int x, int y, int c) {
            // The integer divisions pick the quarter: in the 640 × 480 image, x 320 and y 0 give
            // index 1 (top right), x 0 and y 479 give index 2 (bottom left). All four colours
            // differ, so every turn or mirroring shows.
            return (unsigned char)(colours[(y * 2 / h) * 2 + x * 2 / w][c] / divisor);
        });
    };
    const QByteArray main = quarters(640, 480, 1), small = quarters(160, 120, 2);
    for (quint16 orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        Builder b(false);
        const QByteArray jpeg = withSegments(main, {segment(0xE1, exifPayload({b.shorts(274, {orientation})}, small))});
        QImage withLoad;
        const Loaded loaded = loadJpeg(jpeg, &withLoad);
        ASSERT_TRUE(loaded.ok) << qPrintable(loaded.error);
        FileFormatJpeg codec;
        BytesDevice device(jpeg);
        QImage dialog;
        ASSERT_TRUE(codec.LoadThumbnail(&device, dialog, 96, nullptr)) << qPrintable(codec.errorText);

        const bool turned = orientation >= 5;
        // Orientations 5 to 8 swap the sides. The load fits the thumbnail into 128, the dialog
        // call into the 96 it asked for, and 4 : 3 gives the other side: 96 and 72.
        EXPECT_EQ(withLoad.size(), turned ? QSize(96, 128) : QSize(128, 96));
        EXPECT_EQ(dialog.size(), turned ? QSize(72, 96) : QSize(96, 72));
        const SizeT<int> upright = loaded.plane.size();
        // Fatal, because the index into pixels below is computed from this size.
        ASSERT_EQ(upright, turned ? SizeT<int>(480, 640) : SizeT<int>(640, 480));
        const std::vector<unsigned char> pixels = samplesOf(loaded.plane, ColorSpace_RGB);
        for (const QImage* thumbnail : {&withLoad, &dialog})
            for (const double fy : {0.25, 0.75})
                for (const double fx : {0.25, 0.75}) {
                    SCOPED_TRACE(testing::Message() << (thumbnail == &dialog ? "dialog " : "load ") << fx << ", " << fy);
                    // Samples the centre of each quarter, away from the colour edges that
                    // compression and scaling blur. With fx 0.75 and fy 0.25 in a 640 × 480 plane
                    // this is column 480 of row 120, matched by column 96 of row 24 in the 128 ×
                    // 96 thumbnail.
                    const unsigned char* p =
                        &pixels[(std::size_t(fy * upright.height) * upright.width + std::size_t(fx * upright.width)) * 3];
                    const QRgb t = thumbnail->pixel(int(fx * thumbnail->width()), int(fy * thumbnail->height()));
                    EXPECT_NEAR(qRed(t), p[0] / 2, 12);
                    EXPECT_NEAR(qGreen(t), p[1] / 2, 12);
                    EXPECT_NEAR(qBlue(t), p[2] / 2, 12);
                }
    }
}

// Photoshop writes other image resources (resolution, slices) before the
// IPTC one: it is found wherever it stands.
TEST(JpegIptc, IptcAmongOtherPhotoshopResourcesIsRead)
{
    app();
    // Two IPTC records of data set 2:25 (keywords), each with a two-byte length before its text.
    // The literal is split before "boat" because b is a hex digit and would be taken into the
    // escape.
    const QByteArray records("\x1C\x02\x19\x00\x03sea\x1C\x02\x19\x00\x04" "boat", 17);
    auto resource = [](quint16 id, const QByteArray& name, const QByteArray& data) {
        QByteArray out("8BIM");
        out.append(char(id >> 8)).append(char(id)).append(char(name.size())).append(name);
        // The name is a Pascal string padded to an even size together with its length byte. An
        // empty name takes 1 byte and "ab" takes 3, so both get a zero.
        if (name.size() % 2 == 0)
            out.append('\0');
        const quint32 n = quint32(data.size());
        out.append(char(n >> 24)).append(char(n >> 16)).append(char(n >> 8)).append(char(n)).append(data);
        // Odd data gets a padding byte that the size field does not count: 5 bytes are announced
        // as 5 but take up 6.
        if (n % 2)
            out.append('\0');
        return out;
    };
    // The IPTC resource comes last, behind one with a name and odd data. A reader that missed
    // either padding byte would look for the next signature one byte too early and not find the
    // records.
    const QByteArray block = QByteArray("Photoshop 3.0", 14) + resource(0x03ED, "", QByteArray(16, 'r')) +
                             resource(0x040C, "ab", QByteArray(5, 't')) + resource(0x0404, "", records);
    const Loaded loaded = loadJpeg(withSegments(flat(8, 8, 1), {segment(0xED, block)}));
    ASSERT_TRUE(loaded.ok);
    const MetaDataSection::Handle& iptc = loaded.metadata->GetSection("/IPTC");
    ASSERT_TRUE(iptc);
    // The repeated data set becomes one list value, in the order of the records.
    EXPECT_EQ(iptc->GetValue("Keywords").toList(), (QVariantList{QStringLiteral("sea"), QStringLiteral("boat")}));
}

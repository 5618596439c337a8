// The JPEG codec's save side: segments byte for byte, densities, round
// trips of gray, RGB and CMYK with profile and IPTC, and saves that fail.

#include "JpegFixtures.h"

#include "cmm/ProfileRegistry.h"
#include "fileformat/FileSaveOptions.h"

#include <gtest/gtest.h>

using namespace JpegTest;

namespace {

// Exercises saving along two paths. The segment tests for profiles and IPTC drive JpegFileStruct
// directly, so one writer call can be checked against exact bytes. The others fill a plane with
// gradientPlane, run the whole codec, mostly through saveJpeg, and then cut the resulting bytes
// with segmentsOf or load them again. Failures show up as an exception on the first path, and as a
// false result plus errorText on the second. Tests that use metadata or the whole codec call app()
// before anything else.
PixelPlane gradientPlane(ColorSpace space, int width, int height)
{
    PixelPlane plane(ChannelSet::standardChannels(space, false), Type_8bit, SizeT<int>(width, height), nullptr);
    const PixelFormat format(ChannelSet::standardChannels(space, false), Type_8bit);
    const int components = format.count();
    std::vector<unsigned char> row(size_t(width) * components);
    for (int y = 0; y < height; ++y) {
        // Neighbouring samples differ by small steps, which JPEG keeps almost exactly. The largest
        // value in a 37 × 21 CMYK plane is 40 + 72 + 20 + 90 = 222, so nothing wraps there. In a
        // 300 × 300 plane the cast does wrap: x = 299, y = 0, c = 0 gives 638, stored as 126.
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < components; ++c)
                row[size_t(x) * components + c] = (unsigned char)(40 + x * 2 + y + c * 30);
        setData(plane, RectT<int>(0, y, width, y + 1), row.data(), unsigned(row.size()), format);
    }
    return plane;
}

// `error` is a copy of the codec's errorText, which outlives the codec. `bytes` is filled only
// when the save went to the internal buffer, so it stays empty for a caller's own device.
struct SaveResult {
    bool ok = false;
    QString error;
    QByteArray bytes;
};

/// Saves through the codec into memory; `exif` and `profile` are what the
/// image holds and the user keeps.
SaveResult saveJpeg(const PixelPlane& plane, ColorSpace space, const shared_ptr<MetaData>& metadata, bool exif,
                    bool profile, ProgressData* progress = nullptr, QIODevice* target = nullptr)
{
    FileFormatJpeg codec;
    CapsFlags present;
    if (exif)
        present |= CapExif;
    if (profile)
        present |= CapProfile;
    SmartPtr<FileSaveOptionsBase> request = codec.CreateSaveOptions(space, Type_8bit, plane.size(), present, {});
    // Both choices are switched on for every save, so what differs between calls is only
    // `present`. A test that passes false for `exif` or `profile` relies on the codec leaving out
    // what the image is not said to hold.
    request->SetUsedExif(true);
    request->SetUsedProfile(true);
    request->plane = plane;
    request->metadata = metadata;
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    // The request gets a plain pointer, so `buffer` or the caller's device has to live until Save
    // returns.
    request->device = target ? target : &buffer;
    SaveResult result;
    result.ok = codec.Save(request, progress);
    result.error = codec.errorText;
    result.bytes = buffer.data();
    return result;
}

/// A device that takes only the first `limit` bytes, then reports short
/// writes as a full disk does.
class FullDisk : public QIODevice {
public:
    // The device opens itself, so it can be handed to a save at once.
    explicit FullDisk(qint64 limit) : m_limit(limit) { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64 length) override
    {
        // With a limit of 10, a first write of 600 bytes returns 10 and the next returns 0. The
        // result is never -1, so the codec can notice the full disk only by comparing the returned
        // count with the length it asked for.
        const qint64 taken = std::min(length, std::max<qint64>(m_limit - m_written, 0));
        m_written += taken;
        return taken;
    }

private:
    qint64 m_limit;
    qint64 m_written = 0;
};

} // namespace

// A segment's two-byte length counts itself, leaving 65,533 bytes of payload. The 14-byte chunk
// header takes its share, and 65,519 remain for profile data. The cases sit on that limit, one
// byte above it and far below it.
TEST(JpegSegmentsWritten, ProfileSplitsIntoChunksOf65519Bytes)
{
    struct Case {
        quint32 length;
        std::vector<int> pieces;
    };
    for (const Case& c : {Case{65519, {65519}}, Case{65520, {65519, 1}}, Case{3, {3}}}) {
        SCOPED_TRACE(c.length);
        QByteArray profile(qsizetype(c.length), '\0');
        // The pattern makes a misplaced piece visible. In the 65,520-byte profile the lone byte of
        // the second chunk is 65519 * 7 modulo 256 = 137, while a piece that wrongly restarted at
        // the beginning would hold 0.
        for (qsizetype i = 0; i < profile.size(); ++i)
            profile[i] = char(i * 7);
        const QByteArray jpeg = writeWithSegments([&](JpegFileStruct& writer) {
            writer.WriteProfile(reinterpret_cast<const unsigned char*>(profile.constData()), c.length);
        });
        // The inner call splits the file into segments and the outer one keeps those with the APP2
        // marker, in file order, which the numbering check below depends on.
        const std::vector<Segment> chunks = segmentsOf(segmentsOf(jpeg), 0xE2);
        ASSERT_EQ(chunks.size(), c.pieces.size());
        QByteArray joined;
        for (size_t k = 0; k < chunks.size(); ++k) {
            const QByteArray& p = chunks[k].payload;
            ASSERT_EQ(p.size(), 14 + c.pieces[k]);
            // Length 12 takes in the literal's terminating zero, which is part of the identifier.
            // The chunk number, counted from 1, and the total number of chunks follow it.
            EXPECT_EQ(p.left(12), QByteArray("ICC_PROFILE", 12));
            EXPECT_EQ(int(uchar(p[12])), int(k) + 1);
            EXPECT_EQ(int(uchar(p[13])), int(chunks.size()));
            joined += p.mid(14);
        }
        EXPECT_EQ(joined, profile);
    }
}

// 255 chunks is the most a one-byte counter numbers; one byte more must
// fail clearly instead of wrapping the counter to 0.
TEST(JpegSegmentsWritten, ProfileOfMoreThan255ChunksFailsTheSave)
{
    // 255 full chunks hold 16,707,345 bytes, so this length needs a 256th chunk for a single byte.
    const quint32 length = 255u * 65519u + 1u;
    std::vector<unsigned char> profile(length, 1);
    QBuffer device;
    device.open(QIODevice::WriteOnly);
    JpegFileStruct writer(&device);
    jpeg_compress_struct* cinfo = writer.Compressor();
    cinfo->image_width = 8;
    cinfo->image_height = 8;
    cinfo->in_color_space = JCS_GRAYSCALE;
    cinfo->input_components = 1;
    // The image fields above must be set first, because jpeg_set_defaults reads in_color_space.
    // Compression must have started before WriteProfile, since libjpeg accepts extra markers only
    // between jpeg_start_compress and the first row.
    writer.Call([cinfo] {
        jpeg_set_defaults(cinfo);
        jpeg_start_compress(cinfo, TRUE);
    });
    try {
        writer.WriteProfile(profile.data(), length);
        FAIL() << "a profile of 256 chunks was written";
    } catch (const FileFormatError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("The colour profile is too large for a JPEG file!"));
    }
}

TEST(JpegSegmentsWritten, IptcRecordsWithPaddingAndOneRecordPerKeyword)
{
    app();
    struct Case {
        const char* name;
        std::vector<MetaDataSection::Entry> entries;
        QByteArray body;
    };
    // The same text takes nine bytes in UTF-8, so the length of 7 in the expected record proves
    // the conversion to Latin-1.
    const QByteArray caption = QString::fromUtf8("Grüße!!").toLatin1();   // seven Latin-1 characters
    // Each expected record is 0x1C, record 2, the dataset number from the entry's attribute, a
    // two-byte big-endian length and the data. The caption's 120 becomes 0x78. The literal is
    // split before "boat" because b is a hex digit and would otherwise join the \x04 escape.
    const Case cases[] = {
        {"version and a caption (odd body: one padding byte)",
         {{"RecordVersion", 4, 0u}, {"Caption", QString::fromUtf8("Grüße!!"), 120u}},
         QByteArray("\x1C\x02\x00\x00\x02\x00\x04\x1C\x02\x78\x00\x07", 12) + caption},
        {"keywords met several times",
         {{"Keywords", QVariantList{QStringLiteral("sea"), QStringLiteral("boat")}, 25u}},
         QByteArray("\x1C\x02\x19\x00\x03sea\x1C\x02\x19\x00\x04" "boat", 17)},
        {"entries without a dataset number are left out",
         {{"Stray", QStringLiteral("x"), QVariant()}, {"City", QStringLiteral("Köln"), 90u}},
         QByteArray("\x1C\x02\x5A\x00\x04", 5) + QString::fromUtf8("Köln").toLatin1()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shared_ptr<MetaData> store(new MetaData);
        MetaDataSection* iptc = store.rw()->rwGetSection("IPTC").rw();
        for (const auto& e : c.entries)
            iptc->SetValue(e.name.constData(), e.value, e.attribute);
        const QByteArray jpeg = writeWithSegments([&](JpegFileStruct& writer) { writer.WriteIPTC(store); });
        const std::vector<Segment> app13 = segmentsOf(segmentsOf(jpeg), 0xED);
        ASSERT_EQ(app13.size(), 1u);
        const QByteArray& p = app13[0].payload;
        const qsizetype b = c.body.size();
        // The header is 14 bytes of identifier with its zero, 4 of "8BIM", 2 of resource number
        // and 2 for an empty name, 22 in all. The explicit length is needed because the literal
        // contains zeros.
        EXPECT_EQ(p.left(22), QByteArray("Photoshop 3.0\0" "8BIM\x04\x04\0\0", 22));
        const quint32 declared = (uchar(p[22]) << 24) | (uchar(p[23]) << 16) | (uchar(p[24]) << 8) | uchar(p[25]);
        EXPECT_EQ(declared, quint32(b));
        EXPECT_EQ(p.mid(26, b), c.body);
        // The padding byte follows the data but is not counted in the declared size: the 19-byte
        // caption body declares 19 and gives a payload of 26 + 19 + 1 = 46.
        EXPECT_EQ(p.size(), 26 + b + (b % 2));
    }
}

TEST(JpegSegmentsWritten, DensitiesComeFromTheStdResolutionOrTheSetting)
{
    app();
    struct Case {
        const char* name;
        QVariant x, y, unit;
        int densityUnit, xDensity, yDensity;
    };
    // The metadata's units 2 and 3 become JFIF's 1 (per inch) and 2 (per centimetre). Fractions
    // are cut off, not rounded: 300.7 is written as 300. Without a unit the stored 300 is ignored
    // altogether and 72 is expected.
    const Case cases[] = {
        {"inch", 300.7, 299.2, 2, 1, 300, 299},
        {"centimetre", 118.0, 118.0, 3, 2, 118, 118},
        {"no unit (1) is written per centimetre", 50.0, 60.0, 1, 2, 50, 60},
        {"no ResolutionUnit: the setting", 300.0, 300.0, QVariant(), 1, 72, 72},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shared_ptr<MetaData> store(new MetaData);
        MetaDataSection* stdSection = store.rw()->rwGetSection("/STD").rw();
        stdSection->SetValue("XResolution", c.x);
        stdSection->SetValue("YResolution", c.y);
        if (c.unit.isValid())
            stdSection->SetValue("ResolutionUnit", c.unit);
        const SaveResult saved = saveJpeg(gradientPlane(ColorSpace_RGB, 8, 8), ColorSpace_RGB, store, false, false);
        ASSERT_TRUE(saved.ok) << qPrintable(saved.error);
        const std::vector<Segment> jfif = segmentsOf(segmentsOf(saved.bytes), 0xE0);
        ASSERT_EQ(jfif.size(), 1u);
        // After "JFIF" with its zero and two version bytes, the unit is at offset 7, followed by
        // the two densities as big-endian pairs.
        const QByteArray& p = jfif[0].payload;
        EXPECT_EQ(int(uchar(p[7])), c.densityUnit);
        EXPECT_EQ((uchar(p[8]) << 8) | uchar(p[9]), c.xDensity);
        EXPECT_EQ((uchar(p[10]) << 8) | uchar(p[11]), c.yDensity);
    }
}

TEST(JpegSegmentsWritten, PlainRgbHasJfifAndAdobeButNoMetadataSegments)
{
    app();
    const SaveResult saved = saveJpeg(gradientPlane(ColorSpace_RGB, 8, 8), ColorSpace_RGB, {}, false, false);
    ASSERT_TRUE(saved.ok);
    const std::vector<Segment> all = segmentsOf(saved.bytes);
    EXPECT_EQ(segmentsOf(all, 0xE0).size(), 1u);
    EXPECT_EQ(segmentsOf(all, 0xEE).size(), 1u);
    for (unsigned char marker : {0xE1, 0xE2, 0xED})
        EXPECT_TRUE(segmentsOf(all, marker).empty()) << int(marker);
}

TEST(JpegSegmentsWritten, ExifNotChosenWritesNeitherExifNorIptc)
{
    app();
    shared_ptr<MetaData> store(new MetaData);
    // Both sections hold real data, so missing segments can only come from the choice not to keep
    // them.
    store.rw()->rwGetSection("IPTC").rw()->SetValue("City", QStringLiteral("Rome"), 90u);
    store.rw()->rwGetSection("IFD0").rw()->SetValue("Make", QStringLiteral("Pen"), (2u << 16) | 271u);
    const SaveResult saved = saveJpeg(gradientPlane(ColorSpace_RGB, 8, 8), ColorSpace_RGB, store, false, false);
    ASSERT_TRUE(saved.ok);
    const std::vector<Segment> all = segmentsOf(saved.bytes);
    EXPECT_TRUE(segmentsOf(all, 0xE1).empty());
    EXPECT_TRUE(segmentsOf(all, 0xED).empty());
}

// Gray, RGB and CMYK (with its profile and IPTC keywords) come back as they
// were saved: samples within 3 at quality 100, profile and keywords intact.
TEST(JpegRoundTrip, SavedPlanesReloadWithTheirProfileAndKeywords)
{
    app();
    cManagerCMM_Profile* registry = ManagerCMM_Profile();
    for (ColorSpace space : {ColorSpace_Gray, ColorSpace_RGB, ColorSpace_CMYK}) {
        SCOPED_TRACE(int(space));
        // Neither 37 nor 21 is a multiple of 8, so the round trip also covers blocks that are only
        // partly filled at the right and bottom edges.
        PixelPlane plane = gradientPlane(space, 37, 21);
        const bool withProfile = space == ColorSpace_CMYK;
        if (withProfile)
            plane.setProfile(registry->GetDefault(ColorSpace_CMYK));
        shared_ptr<MetaData> store(new MetaData);
        store.rw()->rwGetSection("IPTC").rw()->SetValue("Keywords", QVariantList{QStringLiteral("a"), QStringLiteral("bb")}, 25u);
        const SaveResult saved = saveJpeg(plane, space, store, true, withProfile);
        ASSERT_TRUE(saved.ok) << qPrintable(saved.error);
        const std::vector<Segment> all = segmentsOf(saved.bytes);
        // JFIF covers only gray and YCbCr images, so a CMYK file must go without that segment. The
        // Adobe segment is expected in all three.
        EXPECT_EQ(segmentsOf(all, 0xE0).size(), space == ColorSpace_CMYK ? 0u : 1u);
        EXPECT_EQ(segmentsOf(all, 0xEE).size(), 1u);

        const Loaded loaded = loadJpeg(saved.bytes);
        ASSERT_TRUE(loaded.ok) << qPrintable(loaded.error);
        ASSERT_EQ(loaded.plane.size(), plane.size());
        const std::vector<unsigned char> before = samplesOf(plane, space), after = samplesOf(loaded.plane, space);
        ASSERT_EQ(before.size(), after.size());
        int worst = 0;
        for (size_t i = 0; i < before.size(); ++i)
            worst = std::max(worst, std::abs(int(before[i]) - int(after[i])));
        EXPECT_LE(worst, 3);
        if (withProfile) {
            // The two profiles are compared by the bytes they save, which holds whether or not
            // they are the same object.
            QBuffer a, b;
            a.open(QIODevice::WriteOnly);
            b.open(QIODevice::WriteOnly);
            plane.profile()->Save(a);
            loaded.profile->Save(b);
            EXPECT_EQ(a.data(), b.data());
        }
        const QVariant keywords = loaded.metadata->GetSection("/IPTC")->GetValue("Keywords");
        EXPECT_EQ(keywords.toList(), (QVariantList{QStringLiteral("a"), QStringLiteral("bb")}));
    }
}

TEST(JpegFailedSaves, FullDiskCancelAndUnsupportedSpaceGiveFalse)
{
    app();
    const PixelPlane plane = gradientPlane(ColorSpace_RGB, 300, 300);
    {
        SCOPED_TRACE("short write in the middle of the file");
        FullDisk device(5000);
        const SaveResult saved = saveJpeg(plane, ColorSpace_RGB, {}, false, false, nullptr, &device);
        EXPECT_FALSE(saved.ok);
        EXPECT_EQ(saved.error, QStringLiteral("Write error!"));
    }
    {
        SCOPED_TRACE("short write of the last block");
        FullDisk device(10);
        // So small an image is meant to reach the device only in the final flush, so the error has
        // to be noticed there as well and not just while rows are being written.
        const SaveResult saved = saveJpeg(gradientPlane(ColorSpace_RGB, 4, 4), ColorSpace_RGB, {}, false, false, nullptr, &device);
        EXPECT_FALSE(saved.ok);
        EXPECT_EQ(saved.error, QStringLiteral("Write error!"));
    }
    {
        SCOPED_TRACE("cancelled");
        ProgressData progress;
        // Cancelling before the save starts makes the outcome independent of timing.
        progress.cancel();
        const SaveResult saved = saveJpeg(plane, ColorSpace_RGB, {}, false, false, &progress);
        EXPECT_FALSE(saved.ok);
        EXPECT_EQ(saved.error, QStringLiteral("Canceled by user"));
    }
    {
        SCOPED_TRACE("Lab request");
        FileFormatJpeg codec;
        SmartPtr<FileSaveOptionsBase> request = codec.CreateSaveOptions(ColorSpace_RGB, Type_8bit, plane.size(), {}, {});
        // saveJpeg cannot set colorModel, so the request is built by hand. The cast relies on this
        // codec's CreateSaveOptions having made the object. JCS_YCbCr is refused as a requested
        // model even though the plane itself is RGB.
        static_cast<FileSaveOptionsJpeg*>(request.get())->colorModel = JCS_YCbCr;
        request->plane = plane;
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        request->device = &buffer;
        EXPECT_FALSE(codec.Save(request, nullptr));
        EXPECT_EQ(codec.errorText, QStringLiteral("Unsupported color space!"));
        // The refusal has to come before the first byte is written, or the target would be left
        // with the start of a broken file.
        EXPECT_TRUE(buffer.data().isEmpty());
    }
}

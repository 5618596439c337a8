// The PNG codec: refusals and errors, profile choice, resolution both
// ways, factor choice, round trips of every written form, and the writer's
// chunks.

#include "tests/codecs/CodecTestSupport.h"
#include "tests/codecs/PngTestFiles.h"

#include "cmm/ProfileRegistry.h"
#include "fileformat/FileFormatTexts.h"
#include "tests/support/SharedMaterial.h"

#include <QtEndian>

#include <gtest/gtest.h>

namespace {

using namespace CodecTest;
using namespace PngTestFiles;

// Exercises the PNG codec on data made in memory, apart from one test that walks a shared folder
// of broken files. The reading tests have Write make a file, with a callback that adds chunks
// through libpng, then cut it or change its header size where needed and load it. The writing
// tests start from a plane, save it, and look at the chunks or load the bytes back. The default
// profiles of ManagerCMM_Profile are shared between the tests and are recognised by pointer, so a
// test that wants to alter or tag a profile works on a copy.
int Gradient(int x, int y, int k)
{
    // The mask keeps each sample within 0 to 255 by wrapping: x = 3, y = 2, k = 1 gives 97, while
    // x = 39, y = 29, k = 2 gives 750, which wraps to 238. The different factors make a swap of
    // axes or channels visible.
    return (x * 7 + y * 13 + k * 50) & 0xFF;
}

TEST(PngErrors, BrokenFilesAreRefusedWithTheirText)
{
    // A damaged signature is not PNG; any other damage is libpng's error.
    const QStringList signatureDamaged = {"xs1n0g01.png", "xs2n0g01.png", "xs4n0g01.png",
                                          "xs7n0g01.png", "xcrn0g04.png", "xlfn0g04.png"};
    const QStringList files = FilesIn(kPngSuite + "/png", "x*.png");
    // Without the shared files the loop would run zero times and the test would pass having
    // checked nothing, so it is skipped instead.
    if (files.isEmpty())
        SKIP_WITHOUT_SHARED("PngSuite");
    FileFormatPNG codec;
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        const Loaded loaded = LoadFile(codec, kPngSuite + "/png/" + name);
        EXPECT_FALSE(loaded.ok);
        // A file whose name is not in the list must get past the signature check and fail later,
        // inside libpng. A new broken file in the folder therefore needs an entry in the list only
        // if its signature is hit.
        EXPECT_EQ(loaded.error, signatureDamaged.contains(name) ? QStringLiteral("Bad File Format")
                                                                 : QStringLiteral("libpng error!"));
    }
}

TEST(PngErrors, TruncatedFilesFailCleanlyAtEveryCut)
{
    FileFormatPNG codec;
    for (bool interlaced : {false, true}) {
        const QByteArray good = Write(40, 30, PNG_COLOR_TYPE_RGB, {}, Gradient, 8, interlaced);
        // The first 64 bytes, which hold the signature and IHDR, are cut at each position; after
        // that the cut moves 7 bytes at a time (64, 71, 78 and so on). As 7 is less than the 12
        // bytes of IEND, at least one cut loses only the end chunk or part of it, and that too
        // must fail. The uncut file is never reached.
        for (int cut = 0; cut < good.size(); cut += (cut < 64 ? 1 : 7)) {
            SCOPED_TRACE(cut);
            const Loaded loaded = LoadBytes(codec, good.left(cut));
            EXPECT_FALSE(loaded.ok);
            // The signature is 8 bytes long, so cuts 0 to 7 leave it incomplete and the file is
            // not taken for PNG. From 8 on the signature is whole and the missing data is libpng's
            // error.
            EXPECT_EQ(loaded.error, cut < 8 ? QStringLiteral("Bad File Format") : QStringLiteral("libpng error!"));
            QImage thumbnail;
            // QBuffer works on this array rather than on a copy, so the array is a named variable
            // that outlives the buffer.
            QByteArray bytes = good.left(cut);
            QBuffer buffer(&bytes);
            // A thumbnail needs only the first rows: it may succeed.
            if (codec.LoadThumbnail(&buffer, thumbnail, 8, nullptr)) {
                // Only the pairing is checked: a call that reports success must also deliver an
                // image. Failure is accepted at each cut.
                EXPECT_FALSE(thumbnail.isNull());
            }
        }
    }
}

TEST(PngErrors, SizesBeyondTheCapsAreRefusedBeforeAllocating)
{
    // One valid 4 by 4 file serves the three cases; only the width and height in its header are
    // replaced, so the pixel data never matches the declared size.
    const QByteArray good = Write(4, 4, PNG_COLOR_TYPE_RGB, {}, Gradient);
    const struct {
        quint32 w, h;
        // The text tells which check refused the file. 1048576 is 2 to the power 20: one more on a
        // side is already libpng's error, while 1048576 on both sides passes the limit per side
        // and is stopped by the limit on the total, being 2 to the power 40 pixels.
        const char* error;
    } cases[] = {
        {1048577, 1, "libpng error!"},          // past libpng's limit, which follows ours
        {1048576, 1048576, "Image is too large!"}, // each side allowed, the total not
        {0, 4, "libpng error!"},
    };
    FileFormatPNG codec;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const Loaded loaded = LoadBytes(codec, WithSize(good, c.w, c.h));
        EXPECT_FALSE(loaded.ok);
        EXPECT_EQ(loaded.error, QString::fromLatin1(c.error));
    }
}

TEST(PngErrors, CancelEndsTheReadWithItsText)
{
    const QByteArray bytes = Write(8, 8, PNG_COLOR_TYPE_RGB, {}, Gradient);
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    ProgressData progress;
    // Cancelling before the load starts makes the outcome independent of timing: the first time
    // the codec looks at the progress object, it finds the request.
    progress.cancel();
    FileFormatPNG codec;
    PixelPlane plane;
    SmartPtr<CMM::cProfile> profile;
    shared_ptr<MetaData> metadata;
    EXPECT_FALSE(codec.LoadPlane(&buffer, plane, profile, metadata, nullptr, &progress));
    EXPECT_EQ(codec.errorText, QStringLiteral("Canceled by user"));
}

SmartPtr<CMM::cProfile> DefaultRGB()
{
    // The tests below rely on repeated calls returning the same object, since they compare these
    // pointers to tell the shared default from a copy.
    return ManagerCMM_Profile()->GetDefault(ColorSpace_RGB);
}

// Profiles are compared through their serialised bytes, which shows equal content even where the
// objects differ.
QByteArray SavedProfile(const CMM::cProfile& profile)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    profile.Save(buffer);
    return buffer.data();
}

TEST(PngProfile, TheFirstColourChunkThatAppliesGivesTheProfile)
{
    const QByteArray icc = SavedProfile(*DefaultRGB());
    // The lambda holds icc by reference and runs later, inside Write, so icc has to stay alive and
    // unchanged until the last case is done.
    auto iccp = [&](png_structp png, png_infop info) {
        png_set_iCCP(png, info, "embedded", 0, reinterpret_cast<png_const_bytep>(icc.constData()),
                     png_uint_32(icc.size()));
    };
    // Returns a setter bound to one intent, so that the table can hold sRGB next to the other
    // chunks under the same callable type.
    auto srgb = [](int intent) {
        return [intent](png_structp png, png_infop info) { png_set_sRGB(png, info, intent); };
    };
    auto chrm = [](png_structp png, png_infop info) {
        png_set_cHRM(png, info, 0.3127, 0.329, 0.64, 0.33, 0.3, 0.6, 0.15, 0.06);
    };
    auto gama = [](png_structp png, png_infop info) { png_set_gAMA(png, info, 1.0 / 2.2); };
    // Embedded is a new object with the same bytes as icc, Default is the registry's own object,
    // Built is a new RGB profile with a tone curve, and Unchanged is the very pointer the caller
    // passed in.
    enum Expect { Embedded, Default, Built, Unchanged };
    // The sRGB case uses the default's own rendering intent, because only then can the shared
    // object itself be the result; a differing intent is the subject of the next test. The two
    // cHRM cases show that a profile is built with or without gAMA, whereas gAMA alone builds
    // none.
    const struct {
        const char* name;
        std::vector<ChunkSetter> chunks;
        Expect expect;
    } cases[] = {
        {"iCCP", {iccp}, Embedded},
        {"iCCP before sRGB", {iccp, srgb(0)}, Embedded},
        {"sRGB", {srgb(int(DefaultRGB()->GetRenderingIntent()))}, Default},
        {"cHRM without gAMA", {chrm}, Built},
        {"cHRM with gAMA", {chrm, gama}, Built},
        {"gAMA alone", {gama}, Unchanged},
        {"no colour chunk", {}, Unchanged},
    };
    FileFormatPNG codec;
    // A private copy, so its address differs from both registry defaults, and a gray one, so it
    // cannot pass for a result made for this RGB image. Finding this pointer after the load proves
    // that the codec left the argument alone.
    SmartPtr<CMM::cProfile> preset(new CMM::cProfile(*ManagerCMM_Profile()->GetDefault(ColorSpace_Gray)));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = Write(3, 3, PNG_COLOR_TYPE_RGB, [&](png_structp png, png_infop info) {
            for (const auto& set : c.chunks)
                set(png, info);
        }, Gradient);
        QByteArray copy = bytes;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        PixelPlane plane;
        // Reset for each case; otherwise the profile found by one case would be the starting value
        // of the next and Unchanged would mean nothing.
        SmartPtr<CMM::cProfile> profile = preset;
        shared_ptr<MetaData> metadata;
        ASSERT_TRUE(codec.LoadPlane(&buffer, plane, profile, metadata, nullptr, nullptr));
        switch (c.expect) {
        case Embedded:
            ASSERT_TRUE(profile);
            EXPECT_NE(profile.get(), DefaultRGB().get());
            EXPECT_EQ(SavedProfile(*profile), icc);
            break;
        case Default: EXPECT_EQ(profile.get(), DefaultRGB().get()); break;
        case Built:
            ASSERT_TRUE(profile);
            EXPECT_NE(profile.get(), DefaultRGB().get());
            EXPECT_EQ(profile->GetColorSpace(), icSigRgbData);
            // Holds for the case without gAMA as well, so the codec has to supply a tone curve
            // when the file names none.
            EXPECT_TRUE(profile->ExistTag(icSigRedTRCTag));
            break;
        case Unchanged: EXPECT_EQ(profile.get(), preset.get()); break;
        }
    }
}

TEST(PngProfile, AnSRGBIntentNeverChangesTheSharedDefault)
{
    const SmartPtr<CMM::cProfile> shared = DefaultRGB();
    const icRenderingIntent own = shared->GetRenderingIntent();
    // Picks an intent that is certain to differ from the default's own, whatever that is:
    // perceptual if the default uses saturation, saturation otherwise.
    const int other = own == icSaturation ? icPerceptual : icSaturation;
    const QByteArray bytes = Write(2, 2, PNG_COLOR_TYPE_RGB,
                                   [&](png_structp png, png_infop info) { png_set_sRGB(png, info, other); }, Gradient);
    const Loaded loaded = LoadBytes(FileFormatPNG(), bytes);
    ASSERT_TRUE(loaded.ok);
    ASSERT_TRUE(loaded.profile);
    EXPECT_NE(loaded.profile.get(), shared.get());
    EXPECT_EQ(int(loaded.profile->GetRenderingIntent()), other);
    // The intent from the file must land in a copy. If it were set on the shared object, later
    // users of the RGB default would get the intent of whichever file was loaded last.
    EXPECT_EQ(shared->GetRenderingIntent(), own);
    // The intent is a fixed-size header field, so changing it leaves the length as it was; a
    // different size would mean that tags were lost or added.
    EXPECT_EQ(SavedProfile(*loaded.profile).size(), SavedProfile(*shared).size());
}

TEST(PngResolution, PhysChunkToDotsPerInch)
{
    // A metre holds 39.37 inches, so 2835 pixels per metre times 0.0254 gives about 72.009 dpi.
    // The product is taken in float and then widened, because EXPECT_DOUBLE_EQ allows only a few
    // units in the last place and a product in double would miss the codec's value. The exact 72.0
    // marks the fallback, which also applies when just one direction is 0.
    const struct {
        const char* name;
        bool phys;
        png_uint_32 x, y;
        int unit;
        double dpi;
    } cases[] = {
        {"2835 per metre", true, 2835, 2835, PNG_RESOLUTION_METER, double(0.0254f * 2835.0f)},
        {"unit unknown", true, 2835, 2835, PNG_RESOLUTION_UNKNOWN, 72.0},
        {"one direction 0", true, 2835, 0, PNG_RESOLUTION_METER, 72.0},
        {"no pHYs", false, 0, 0, 0, 72.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = Write(2, 2, PNG_COLOR_TYPE_GRAY, [&](png_structp png, png_infop info) {
            if (c.phys)
                png_set_pHYs(png, info, c.x, c.y, c.unit);
        }, Gradient);
        const Loaded loaded = LoadBytes(FileFormatPNG(), bytes);
        ASSERT_TRUE(loaded.ok);
        const auto& section = loaded.metadata->GetSection("/STD");
        EXPECT_DOUBLE_EQ(section->GetValue("XResolution").toDouble(), c.dpi);
        // Unit 2 is the inch, as in TIFF and Exif, and it is recorded even when the file has no
        // pHYs chunk.
        EXPECT_EQ(section->GetValue("ResolutionUnit").toInt(), 2);
        EXPECT_EQ(loaded.metadata->GetSection("/TMP/FileHints")->GetValue("FileFormat").toString(), "PNG");
    }
    EXPECT_NEAR(double(0.0254f * 2835.0f), 72.009, 0.001);
}

TEST(PngResolution, WrittenAsPixelsPerMetreOnlyWhenAsked)
{
    // 300 / 0.0254 is 11811.02 and 11812 is expected, so the value is rounded up and not to the
    // nearest. Per centimetre (unit 3) the factor is 100: 118.11 becomes 11811. With no unit the
    // 300 is not used at all; 2835 is 72 dpi, 2834.6 rounded up.
    const struct {
        const char* name;
        bool flag;
        std::vector<std::pair<const char*, QVariant>> entries;
        bool written;
        png_uint_32 ppm;
    } cases[] = {
        {"300 dpi", true, {{"XResolution", 300.0}, {"YResolution", 300.0}, {"ResolutionUnit", 2}}, true, 11812},
        {"118.11 per cm", true, {{"XResolution", 118.11}, {"YResolution", 118.11}, {"ResolutionUnit", 3}}, true, 11811},
        {"no unit", true, {{"XResolution", 300.0}, {"YResolution", 300.0}}, true, 2835},
        {"flag off", false, {{"XResolution", 300.0}, {"YResolution", 300.0}, {"ResolutionUnit", 2}}, false, 0},
    };
    const PixelPlane plane = MakePlane<unsigned char>(ColorSpace_RGB, false, 3, 2, Gradient);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shared_ptr<MetaData> metadata(new MetaData);
        for (const auto& [key, value] : c.entries)
            metadata.rw()->rwGetSection("/STD").rw()->SetValue(key, value);
        const QByteArray bytes = SaveBytes(FileFormatPNG(), plane, false, [&](FileSaveOptionsBase& request) {
            static_cast<FileSaveOptionsPNG&>(request).resolution = c.flag;
        }, metadata);
        ASSERT_FALSE(bytes.isEmpty());
        const QByteArray phys = ChunkData(bytes, "pHYs");
        // ASSERT rather than EXPECT, since the reads below index into the chunk data and need it
        // to be there.
        ASSERT_EQ(!phys.isEmpty(), c.written);
        if (c.written) {
            // The pHYs data is 9 bytes: horizontal and vertical density as big-endian 32-bit
            // numbers, then a unit byte, where 1 stands for the metre.
            EXPECT_EQ(qFromBigEndian<quint32>(phys.constData()), c.ppm);
            EXPECT_EQ(qFromBigEndian<quint32>(phys.constData() + 4), c.ppm);
            EXPECT_EQ(int(phys.at(8)), 1);
        }
    }
}

TEST(PngFactor, CoarsestReductionThatKeepsOneSideLongEnough)
{
    // For 1000 x 600 and size 128, factor 4 leaves 250 x 150, while 8 would leave 125 x 75 with
    // both sides too short. One long side is enough: 10 x 300 takes 2 for its 150. Factor 8 is the
    // ceiling seen here, as 2048 / 16 would still give 128 but the answer stays 8. An image
    // already smaller than the size keeps factor 1.
    const struct {
        unsigned w, h, size, factor;
    } cases[] = {{1000, 600, 128, 4}, {100, 100, 128, 1}, {2048, 10, 128, 8}, {10, 300, 128, 2}, {9, 9, 2, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(PngFileStruct::ReductionFactor(c.w, c.h, c.size), c.factor) << c.w << "x" << c.h << " " << c.size;
}

TEST(PngIsGrayPalette, OnlyTheRampOfTheBitDepthCounts)
{
    // The two pixels use palette indices 0 and 1 only, so whatever the codec decides from later
    // entries comes from the palette and not from the pixels.
    auto palette = [](int depth, std::vector<png_color> entries) {
        return Write(2, 1, PNG_COLOR_TYPE_PALETTE, [=](png_structp png, png_infop info) mutable {
            png_set_PLTE(png, info, entries.data(), int(entries.size()));
        }, [](int x, int, int) { return x; }, depth);
    };
    std::vector<png_color> ramp4;
    // The ramp for a depth steps by 255 / (2^depth - 1): 17 for 4 bits, so entry 15 is 255. For 8
    // bits the step is 1, for 1 bit it is 255.
    for (int i = 0; i < 16; ++i)
        ramp4.push_back({png_byte(17 * i), png_byte(17 * i), png_byte(17 * i)});
    std::vector<png_color> bent4 = ramp4;
    // Entry 5 changes from 85, 85, 85 to 85, 85, 0. No pixel uses it, yet the image must now load
    // as RGB.
    bent4[5].blue = 0;
    // The 8-bit case has three entries instead of 256 and still counts as gray: a short palette
    // qualifies as long as the entries present lie on the ramp.
    const struct {
        const char* name;
        QByteArray file;
        bool gray;
    } cases[] = {
        {"4-bit ramp", palette(4, ramp4), true},
        {"4-bit ramp with one blue changed", palette(4, bent4), false},
        {"8-bit, three entries 0, 1, 2", palette(8, {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}), true},
        {"1-bit black and white", palette(1, {{0, 0, 0}, {255, 255, 255}}), true},
        {"1-bit black and red", palette(1, {{0, 0, 0}, {255, 0, 0}}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Loaded loaded = LoadBytes(FileFormatPNG(), c.file);
        ASSERT_TRUE(loaded.ok);
        EXPECT_EQ(SpaceOf(loaded.plane), c.gray ? ColorSpace_Gray : ColorSpace_RGB);
    }
}

TEST(PngRoundTrip, EveryWrittenFormReadsBackUnchanged)
{
    const SmartPtr<CMM::cProfile> profile(new CMM::cProfile(*DefaultRGB()));
    for (ColorSpace space : {ColorSpace_Gray, ColorSpace_RGB})
        for (bool sixteen : {false, true})
            for (bool alpha : {false, true})
                for (bool interlaced : {false, true}) {
                    SCOPED_TRACE(std::string(space == ColorSpace_Gray ? "gray" : "rgb") + (sixteen ? " 16" : " 8") +
                                 (alpha ? " alpha" : "") + (interlaced ? " adam7" : ""));
                    // Neither side is a multiple of 8, so the Adam7 passes end in incomplete
                    // blocks, where mistakes in pass widths and heights would show.
                    const int w = 13, h = 11;
                    // 16-bit samples go past 65535 and wrap in the cast: x = 12, y = 10, k = 2
                    // gives 69760, stored as 4224. The values use both bytes, so a loss of the low
                    // byte would be noticed.
                    PixelPlane plane = sixteen ? MakePlane<unsigned short>(space, alpha, w, h, [](int x, int y, int k) {
                        return static_cast<unsigned short>(x * 4099 + y * 257 + k * 9001);
                    })
                                               : MakePlane<unsigned char>(space, alpha, w, h, [](int x, int y, int k) {
                                                     return static_cast<unsigned char>(Gradient(x, y, k));
                                                 });
                    // The profile describes RGB, so gray planes are saved without one; the check
                    // on loaded.profile below expects that difference to survive the round trip.
                    if (space == ColorSpace_RGB)
                        plane.setProfile(profile);
                    const QByteArray bytes = SaveBytes(FileFormatPNG(), plane, alpha, [&](FileSaveOptionsBase& r) {
                        auto& png = static_cast<FileSaveOptionsPNG&>(r);
                        png.interlaced = interlaced;
                        png.resolution = true;
                    });
                    ASSERT_FALSE(bytes.isEmpty());
                    // Byte 28 is the interlace method, the last field of IHDR: 8 bytes of
                    // signature, 4 of length, 4 of type, then 12 bytes of IHDR data before it.
                    EXPECT_EQ(int(quint8(bytes.at(28))), interlaced ? 1 : 0);
                    const Loaded loaded = LoadBytes(FileFormatPNG(), bytes);
                    ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
                    EXPECT_EQ(SpaceOf(loaded.plane), space);
                    EXPECT_EQ(loaded.plane.colorChannelType(), sixteen ? Type_16bit : Type_8bit);
                    // Samples of both depths are fetched as unsigned short so that one comparison
                    // serves the two; the channel type check just above is what pins down the
                    // depth.
                    EXPECT_EQ(Pixels<unsigned short>(loaded.plane, space), Pixels<unsigned short>(plane, space));
                    EXPECT_EQ(loaded.profile.get() != nullptr, space == ColorSpace_RGB);
                    if (sixteen) {
                        // Most significant byte first in the file: read the first row raw.
                        QByteArray copy = bytes;
                        QBuffer buffer(&copy);
                        buffer.open(QIODevice::ReadOnly);
                        PngFileStruct raw(&buffer);
                        raw.ReadInfo();
                        // ReadInfo has to run first, because png_get_rowbytes answers from the
                        // header it has read; the buffer must hold a full row before ReadRow
                        // writes into it.
                        std::vector<png_byte> row(png_get_rowbytes(raw.png, raw.info));
                        raw.ReadRow(row.data());
                        const unsigned short first = Pixels<unsigned short>(plane, space)[0];
                        EXPECT_EQ(row[0], first >> 8);
                        EXPECT_EQ(row[1], first & 0xFF);
                    }
                }
}

TEST(PngWriter, ChunksFollowTheRequest)
{
    PixelPlane plane = MakePlane<unsigned char>(ColorSpace_RGB, false, 4, 3, Gradient);
    plane.setProfile(SmartPtr<CMM::cProfile>(new CMM::cProfile(*DefaultRGB())));
    for (bool useProfile : {false, true}) {
        SCOPED_TRACE(useProfile);
        const QByteArray bytes = SaveBytes(FileFormatPNG(), plane, false,
                                           [&](FileSaveOptionsBase& r) { r.SetUsedProfile(useProfile); });
        QList<QByteArray> names;
        for (const auto& [name, at] : Chunks(bytes))
            names << name;
        EXPECT_TRUE(names.contains("tIME"));
        EXPECT_EQ(names.contains("iCCP"), useProfile);
        EXPECT_FALSE(names.contains("pHYs"));
        // A tEXt chunk holds the keyword, a zero byte and then the text. The length 9 takes in the
        // 8 letters of Software and that zero, so a longer keyword with the same beginning would
        // not match.
        EXPECT_TRUE(ChunkData(bytes, "tEXt").startsWith(QByteArray("Software", 9)));
    }
}

TEST(PngWriter, ColourTypeAndDepthComeFromThePlaneNotTheRecord)
{
    // A record built for an indexed image asks for colour type 3 (one
    // sample per pixel) while the plane, converted for saving, is RGB.
    const PixelPlane plane = MakePlane<unsigned char>(ColorSpace_RGB, true, 9, 5, Gradient);
    SmartPtr<FileSaveOptionsBase> request(new FileSaveOptionsPNG(nullptr, ColorSpace_Indexed, Type_8bit, CapAlpha, {}));
    // Guards the premise of the test: if the options stopped choosing type 3 here, the record and
    // the plane would no longer disagree and the save would prove nothing.
    ASSERT_EQ(static_cast<FileSaveOptionsPNG&>(*request).colorType, 3);
    request->SetUsedAlpha(true);
    request->plane = plane;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    request->device = &buffer;
    FileFormatPNG codec;
    ASSERT_TRUE(codec.Save(request, nullptr)) << codec.errorText.toStdString();
    const Loaded loaded = LoadBytes(codec, bytes);
    ASSERT_TRUE(loaded.ok);
    EXPECT_EQ(Pixels<unsigned char>(loaded.plane, ColorSpace_RGB), Pixels<unsigned char>(plane, ColorSpace_RGB));
}

TEST(PngWriter, UnsupportedColourSpacesWriteNothing)
{
    for (ColorSpace space : {ColorSpace_CMYK, ColorSpace_Lab}) {
        const PixelPlane plane(ChannelSet::standardChannels(space, false), Type_8bit, Detail::SizeT<int>(2, 2), nullptr);
        bool ok = true;
        FileFormatPNG codec;
        QByteArray bytes;
        // The options object is created even for a colour space PNG cannot hold, so the refusal
        // has to come from Save itself.
        SmartPtr<FileSaveOptionsBase> request = codec.CreateSaveOptions(space, Type_8bit, plane.size(), {}, {});
        request->plane = plane;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadWrite);
        request->device = &buffer;
        ok = codec.Save(request, nullptr);
        EXPECT_FALSE(ok);
        EXPECT_EQ(codec.errorText, QStringLiteral("Unsupported color space!"));
        // The colour space must be checked before the first byte goes out; an output holding only
        // a signature or header would fail here.
        EXPECT_TRUE(bytes.isEmpty());
    }
}

TEST(PngThumbnail, ReducedReadWithTheColourSpacesDefaultWhenTheProfileDoesNotFit)
{
    // A gray image whose cHRM builds an RGB profile: neither a full load nor
    // the thumbnail keeps a profile that cannot describe gray; both take the
    // gray default.
    const QByteArray bytes = Write(64, 40, PNG_COLOR_TYPE_GRAY, [](png_structp png, png_infop info) {
        png_set_cHRM(png, info, 0.3127, 0.329, 0.64, 0.33, 0.3, 0.6, 0.15, 0.06);
    }, Gradient);
    const Loaded full = LoadBytes(FileFormatPNG(), bytes);
    ASSERT_TRUE(full.ok);
    ASSERT_TRUE(full.profile);
    // The pointer comparison shows that the registry's own gray default is handed out, not a copy
    // and not the profile built from cHRM.
    EXPECT_EQ(full.profile.get(), ManagerCMM_Profile()->GetDefault(ColorSpace_Gray).get());
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    QImage thumbnail;
    FileFormatPNG codec;
    ASSERT_TRUE(codec.LoadThumbnail(&buffer, thumbnail, 16, nullptr)) << codec.errorText.toStdString();
    // The image is 64 x 40, so at size 16 the reduction factor is 4 and the longer side comes out
    // at exactly 16.
    EXPECT_EQ(thumbnail.width(), 16);
    QImage withPlane;
    // Passing an image pointer makes the same load deliver a thumbnail too; the width check below
    // makes sure that the plane itself still has its full 64 columns and is not the reduced read.
    const Loaded withThumb = LoadBytes(codec, bytes, &withPlane);
    ASSERT_TRUE(withThumb.ok);
    EXPECT_FALSE(withPlane.isNull());
    EXPECT_EQ(withThumb.plane.size().width, 64);
}

} // namespace

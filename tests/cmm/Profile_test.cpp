/*
 * Checks cProfile as an object in memory and as ICC bytes. The Profile tests set tags and header
 * fields, then read what is derived from them, such as the white point, the adaptation matrix or
 * the product name. The ProfileFile tests pass an object through memory, a temporary file or a
 * data stream and look at the fields read back or at the raw bytes. In those bytes the tag count
 * is at 128 and the table of 12-byte entries starts at 132. Each test builds its own profiles, so
 * their order does not matter.
 */
#include "cmm/Adaptation.h"
#include "cmm/Lut.h"
#include "cmm/Matrix3.h"
#include "cmm/Profile.h"
#include "cmm/TagIO.h"

#include "tests/support/CriticalLog.h"
#include "ProfileTestUtil.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Tavil::CMM;

TEST(Profile, NewProfileHasTheDocumentedDefaults)
{
    const cProfile p;
    EXPECT_EQ(p.GetDeviceClass(), icSigUnsetClass);
    EXPECT_EQ(p.GetColorSpace(), icSigRgbData);
    EXPECT_EQ(p.GetPCS(), icSigXYZData);
    EXPECT_EQ(p.GetRenderingIntent(), icPerceptual);
    EXPECT_EQ(p.GetIlluminant(), D50XYZ());
    EXPECT_EQ(p.GetMediaWhitePoint(), D50XYZ());
    EXPECT_EQ(p.GetMediaBlackPoint(), (sCIEXYZ{0, 0, 0}));
    EXPECT_EQ(p.GetFormatVersion(), 0x02300000u);
    EXPECT_EQ(p.GetCMM(), int(icSig("TAVL")));
    EXPECT_EQ(p.GetCreator(), int(icSig("TAVL")));
    EXPECT_EQ(p.GetManufacturer(), int(icSig("TAVL")));
    EXPECT_EQ(p.GetPlatform(), icSigMacintosh);
    EXPECT_FALSE(p.GetCreated().isValid());
    EXPECT_EQ(p.GetProfileID(), cProfile::ProfileID{});
    EXPECT_EQ(p.TagCount(), 0u);
}

TEST(Profile, CopyOwnsSeparateTagObjects)
{
    cProfile source;
    source.SetTag(icSigProfileDescriptionTag, QStringLiteral("source"));
    source.SetColorSpace(icSigCmykData);
    cProfile copy(source);
    EXPECT_EQ(copy.GetColorSpace(), icSigCmykData);
    // If the two profiles shared their tag objects, this write would show up in source as well.
    copy.SetTag(icSigProfileDescriptionTag, QStringLiteral("copy"));
    const QString* text = nullptr;
    ASSERT_TRUE(source.GetTag(icSigProfileDescriptionTag, text));
    EXPECT_EQ(*text, "source");
    // No ptr_t holds the copy, so its own count is zero.
    EXPECT_EQ(copy.refCount(), 0);
}

TEST(Profile, SwapExchangesFieldsAndTags)
{
    cProfile a, b;
    a.SetTag(icSigCopyrightTag, QStringLiteral("a"));
    a.SetModel(7);
    b.SetColorSpace(icSigGrayData);
    // The tag and the model move to b while the gray colour space moves to a, so both header
    // fields and tags change sides.
    a.swap(b);
    EXPECT_EQ(a.GetColorSpace(), icSigGrayData);
    EXPECT_FALSE(a.ExistTag(icSigCopyrightTag));
    EXPECT_EQ(b.GetModel(), 7u);
    EXPECT_EQ(b.TakeCopyright(), "a");
}

TEST(Profile, GetTagOfTheWrongTypeGivesNull)
{
    cProfile p;
    p.SetTag(icSigMediaWhitePointTag, sCIEXYZ{0.95f, 1.0f, 1.09f});
    // A non-null start value, never read through, shows that GetTag itself sets the pointer to
    // null when the type does not match.
    const QString* text = reinterpret_cast<const QString*>(&p);
    EXPECT_FALSE(p.GetTag(icSigMediaWhitePointTag, text));
    EXPECT_EQ(text, nullptr);
    const sCIEXYZ* missing = nullptr;
    EXPECT_FALSE(p.GetTag(icSigMediaBlackPointTag, missing));
}

TEST(Profile, WhiteAndBlackPointsFollowTheirTags)
{
    cProfile p;
    p.SetTag(icSigMediaWhitePointTag, sCIEXYZ{0.95f, 1.0f, 1.09f});
    p.SetTag(icSigMediaBlackPointTag, sCIEXYZ{0.01f, 0.01f, 0.01f});
    EXPECT_EQ(p.GetMediaWhitePoint(), (sCIEXYZ{0.95f, 1.0f, 1.09f}));
    EXPECT_EQ(p.GetMediaBlackPoint(), (sCIEXYZ{0.01f, 0.01f, 0.01f}));
    p.SetTag(icSigMediaWhitePointTag, sCIEXYZ{0.9f, 1.0f, 0.8f}); // assigned in place
    EXPECT_EQ(p.GetMediaWhitePoint(), (sCIEXYZ{0.9f, 1.0f, 0.8f}));
    EXPECT_TRUE(p.RemoveTag(icSigMediaWhitePointTag));
    // Without the tag the white point goes back to the D50 default instead of keeping the last
    // value.
    EXPECT_EQ(p.GetMediaWhitePoint(), D50XYZ());
}

TEST(Profile, VersionFourPointsBecomeMediaRelative)
{
    const sCIEXYZ d65{0.9505f, 1.0f, 1.089f};
    mat33real_t chad;
    // chad takes D65 to D50, the direction in which the chromatic adaptation tag is stored.
    ASSERT_TRUE(AdaptationMatrix(chad, d65, D50XYZ()));
    cProfile p;
    p.SetFormatVersion(0x04200000);
    p.SetTag(icSigChromaticAdaptationTag, chad);
    p.SetTag(icSigMediaWhitePointTag, D50XYZ()); // version 4 stores the adapted white
    p.SetTag(icSigMediaBlackPointTag, sCIEXYZ{0.0f, 0.0f, 0.0f});
    // The profile undoes the adaptation: the inverse of chad turns the stored D50 back into D65.
    // Matrix rounding is the reason for the tolerance.
    EXPECT_NEAR(p.GetMediaWhitePoint().X, d65.X, 1e-4f);
    EXPECT_NEAR(p.GetMediaWhitePoint().Z, d65.Z, 1e-4f);
    // Refreshing the white again does not convert the black point a second time.
    p.SetTag(icSigMediaBlackPointTag, sCIEXYZ{0.0f, 0.01f, 0.0f});
    const sCIEXYZ black = p.GetMediaBlackPoint();
    p.InitMemberTags(icSigMediaWhitePointTag);
    EXPECT_EQ(p.GetMediaBlackPoint(), black);
    EXPECT_NEAR(p.GetMediaWhitePoint().X, d65.X, 1e-4f);
}

TEST(Profile, VersionFourPointsStayAsStoredWhenTheAdaptationIsSingular)
{
    cProfile p;
    p.SetFormatVersion(0x04200000);
    p.SetTag(icSigMediaWhitePointTag, sCIEXYZ{0.9f, 1.0f, 0.8f});
    // The first two rows are equal, so the determinant is zero and there is no inverse to apply.
    // The white point then stays as it was stored.
    p.SetTag(icSigChromaticAdaptationTag, mat33real_t{{1, 1, 1}, {1, 1, 1}, {0, 0, 1}});
    EXPECT_EQ(p.GetMediaWhitePoint(), (sCIEXYZ{0.9f, 1.0f, 0.8f}));
}

TEST(Profile, AdaptationMatrixComesFromTagDisplayClassOrIdentity)
{
    cProfile p;
    mat33real_t m;
    // With neither an adaptation tag nor a white point tag the call still succeeds and gives the
    // exact identity.
    ASSERT_TRUE(p.ChromaticAdaptationMatrix(m));
    EXPECT_TRUE(m.IsIdentity(0.0f));

    p.SetTag(icSigMediaWhitePointTag, sCIEXYZ{0.9505f, 1.0f, 1.089f});
    // A display profile without an adaptation tag gets a matrix computed from its white point to
    // D50, equal to what AdaptationMatrix returns.
    p.SetDeviceClass(icSigDisplayClass);
    ASSERT_TRUE(p.ChromaticAdaptationMatrix(m));
    mat33real_t bradford;
    ASSERT_TRUE(AdaptationMatrix(bradford, {0.9505f, 1.0f, 1.089f}, D50XYZ()));
    EXPECT_TRUE(m.IsEqual(bradford, 0.0f));

    // For an output profile the same white point is ignored, until header flag 1 turns the
    // computation on.
    p.SetDeviceClass(icSigOutputClass);
    ASSERT_TRUE(p.ChromaticAdaptationMatrix(m));
    EXPECT_TRUE(m.IsIdentity(0.0f));
    p.SetHeaderFlags(1);
    ASSERT_TRUE(p.ChromaticAdaptationMatrix(m));
    EXPECT_TRUE(m.IsEqual(bradford, 0.0f));

    // The tag wins over the computed matrix, though flag 1 is still set. A diagonal of 2, 3, 4
    // cannot be mistaken for a computed result.
    const mat33real_t chad = mat33real_t::diagonal(2, 3, 4);
    p.SetTag(icSigChromaticAdaptationTag, chad);
    ASSERT_TRUE(p.ChromaticAdaptationMatrix(m));
    EXPECT_EQ(m, chad);
}

TEST(Profile, ProductNameCombinesDescriptionMakerAndModel)
{
    struct Case {
        const char* desc;
        const char* maker;
        const char* model;
        const char* expected;
    } const cases[] = {
        {"Display", "Acme", nullptr, "Acme - Display"},
        {"ACME Display", "acme", nullptr, "ACME Display"},
        {"Display", "see http://acme", nullptr, "Display"},
        {"Copyright 2020", "Acme", "X100", "X100 - Acme"},
        {nullptr, "Acme", "X100", "X100 - Acme"},
        {nullptr, "Acme Corporation", "Acme Corp X100", "Acme Corp X100"},
        {nullptr, "Acme", "A model name that is longer than thirty", "A model name that is longer than thirty"},
        {nullptr, nullptr, "X100", "X100"},
        {nullptr, nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        cProfile p;
        // A missing text stays a missing tag; an empty string would be a different input.
        if (c.desc)
            p.SetTag(icSigProfileDescriptionTag, QString::fromLatin1(c.desc));
        if (c.maker)
            p.SetTag(icSigDeviceMfgDescTag, QString::fromLatin1(c.maker));
        if (c.model)
            p.SetTag(icSigDeviceModelDescTag, QString::fromLatin1(c.model));
        EXPECT_EQ(p.TakeProductName(), QString::fromLatin1(c.expected));
    }
}

TEST(Profile, ColorantsFormTheRGBToXYZMatrix)
{
    cProfile p;
    sCIEXYZTriple colorants;
    EXPECT_FALSE(p.TakeColorants(colorants));
    p.SetTag(icSigRedColorantTag, sCIEXYZ{0.4f, 0.2f, 0.01f});
    p.SetTag(icSigGreenColorantTag, sCIEXYZ{0.3f, 0.7f, 0.1f});
    mat33real_t m;
    // Two colorants are not enough; the matrix needs all three.
    EXPECT_FALSE(p.MatrixRGB2XYZ(m));
    p.SetTag(icSigBlueColorantTag, sCIEXYZ{0.15f, 0.06f, 0.7f});
    ASSERT_TRUE(p.MatrixRGB2XYZ(m));
    // Each colorant is a column: red, {0.4, 0.2, 0.01}, fills the first one. The rows give X, Y
    // and Z.
    EXPECT_EQ(m, (mat33real_t{{0.4f, 0.3f, 0.15f}, {0.2f, 0.7f, 0.06f}, {0.01f, 0.1f, 0.7f}}));
}

TEST(ProfileFile, HeaderFieldsSurviveSaveAndLoad)
{
    // Where the defaults test names a value, this one sets another, so a field that is not saved
    // or not loaded comes back as the default and fails.
    cProfile p;
    p.SetDeviceClass(icSigInputClass);
    p.SetColorSpace(icSigCmykData);
    p.SetPCS(icSigLabData);
    p.SetRenderingIntent(icSaturation);
    p.SetFormatVersion(0x02200000);
    p.SetHeaderFlags(3);
    p.SetDeviceAttributes(0x55);
    p.SetCMM(int(icSig("lcms")));
    p.SetPlatform(icSigUnix);
    p.SetManufacturer(int(icSig("ACME")));
    p.SetModel(42);
    p.SetCreator(int(icSig("ME  ")));
    p.SetCreated(QDateTime(QDate(2019, 12, 31), QTime(23, 59, 58)));
    // These values are exact in s15Fixed16, so they can be compared for equality after the trip.
    p.SetIlluminant({0.5f, 1.0f, 0.25f});
    p.SetTag(icSigMediaWhitePointTag, D50XYZ());
    cProfile q;
    ASSERT_TRUE(loadBytes(q, savedBytes(p)));
    EXPECT_EQ(q.GetDeviceClass(), icSigInputClass);
    EXPECT_EQ(q.GetColorSpace(), icSigCmykData);
    EXPECT_EQ(q.GetPCS(), icSigLabData);
    EXPECT_EQ(q.GetRenderingIntent(), icSaturation);
    EXPECT_EQ(q.GetFormatVersion(), 0x02200000u);
    EXPECT_EQ(q.GetHeaderFlags(), 3u);
    EXPECT_EQ(q.GetDeviceAttributes(), 0x55u);
    EXPECT_EQ(q.GetCMM(), int(icSig("lcms")));
    EXPECT_EQ(q.GetPlatform(), icSigUnix);
    EXPECT_EQ(q.GetManufacturer(), int(icSig("ACME")));
    EXPECT_EQ(q.GetModel(), 42u);
    EXPECT_EQ(q.GetCreator(), int(icSig("ME  ")));
    EXPECT_EQ(q.GetCreated(), QDateTime(QDate(2019, 12, 31), QTime(23, 59, 58)));
    EXPECT_EQ(q.GetIlluminant(), (sCIEXYZ{0.5f, 1.0f, 0.25f}));
}

TEST(ProfileFile, TagsAreWrittenInSignatureOrderOnFourByteBoundaries)
{
    cProfile p;
    p.SetTag(icSigMediaWhitePointTag, D50XYZ());
    // 14 bytes are not a multiple of four, so this body needs two bytes of padding. Its signature
    // is the highest of the four, which puts it at the end of the file.
    p.SetTag(icTagSignature(icSig("zzzz")), sUnknownTag{QByteArray("0123456789abcd", 14)});
    p.SetTag(icSigAToB0Tag, cLUT(2, 3, 3, false));
    p.SetTag(icSigCopyrightTag, QStringLiteral("c"));
    const QByteArray bytes = savedBytes(p);
    ASSERT_EQ(getU32(bytes, 128), 4u);
    // The first body starts right after the table: 132 + 4 entries * 12 bytes = 180.
    uint32_t previousSig = 0, previousEnd = 132 + 48;
    for (int i = 0; i < 4; ++i) {
        const uint32_t sig = getU32(bytes, 132 + 12 * i);
        const uint32_t offset = getU32(bytes, 136 + 12 * i);
        EXPECT_GT(sig, previousSig);
        EXPECT_EQ(offset % 4, 0u);
        // Bodies follow each other with no gap beyond the padding: one that ends at 214 is
        // followed by the next at 217 / 4 * 4 = 216.
        EXPECT_EQ(offset, (previousEnd + 3) / 4 * 4);
        previousSig = sig;
        previousEnd = offset + getU32(bytes, 140 + 12 * i);
    }
    const auto raw = findTag(bytes, icSig("zzzz"));
    ASSERT_TRUE(raw);
    // The table gives the size without padding; the two bytes after the body are zeros.
    EXPECT_EQ(raw->size, 14u);
    EXPECT_EQ(bytes.mid(int(raw->offset) + 14, 2), QByteArray(2, '\0'));
    EXPECT_EQ(getU32(bytes, 0), uint32_t(bytes.size()));
    EXPECT_EQ(bytes.size() % 4, 0);
}

TEST(ProfileFile, VersionFourIdIsStableAndIgnoresIntentAndFlags)
{
    cProfile p;
    p.SetFormatVersion(0x04200000);
    p.SetTag(icSigMediaWhitePointTag, D50XYZ());
    p.SetTag(icSigProfileDescriptionTag, QStringLiteral("ID"));
    const QByteArray first = savedBytes(p);
    // The profile ID takes 16 bytes of the header, starting at 84.
    const QByteArray id = first.mid(84, 16);
    EXPECT_NE(id, QByteArray(16, '\0'));
    // Saving also leaves the computed ID in the object, although savedBytes takes the profile as
    // const.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(p.GetProfileID().data()), 16), id);
    EXPECT_EQ(savedBytes(p).mid(84, 16), id);

    // Intent and flags are left out of the checksum, so the ID stays the same. The model is part
    // of it, so changing that gives a new ID.
    p.SetRenderingIntent(icAbsoluteColorimetric);
    p.SetHeaderFlags(2);
    EXPECT_EQ(savedBytes(p).mid(84, 16), id);
    p.SetModel(1);
    EXPECT_NE(savedBytes(p).mid(84, 16), id);
}

TEST(ProfileFile, VersionTwoIdIsZeroWhateverTheObjectHolds)
{
    cProfile p;
    // The profile keeps its default version 2.3, so this ID is not written and the field is saved
    // as zeros.
    const unsigned char id[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    p.SetProfileID(id);
    p.SetTag(icSigMediaWhitePointTag, D50XYZ());
    EXPECT_EQ(savedBytes(p).mid(84, 16), QByteArray(16, '\0'));
}

TEST(ProfileFile, FileSaveAndLoadRoundTrip)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("profile.icc");
    cProfile p;
    p.SetTag(icSigProfileDescriptionTag, QStringLiteral("on disk"));
    ASSERT_TRUE(p.Save(path));
    cProfile q;
    ASSERT_TRUE(q.Load(path));
    // With no maker or model set, the product name is the description alone.
    EXPECT_EQ(q.TakeProductName(), "on disk");
}

TEST(ProfileFile, FileErrorsAreReported)
{
    TestSupport::CriticalLog log;
    cProfile p;
    p.SetTag(icSigMediaWhitePointTag, D50XYZ());
    EXPECT_FALSE(p.Save(QString()));
    // This is the first failure, so the whole log can be compared with one line.
    EXPECT_EQ(log.joined(), "File name not defined\n");

    QTemporaryDir dir;
    // The folder "missing" is never created, so both creating and opening a file in it fail. The
    // text after the colon comes from the system and varies, so only the beginning and the end of
    // the message are checked.
    const QString missingFolder = dir.filePath("missing/profile.icc");
    EXPECT_FALSE(p.Save(missingFolder));
    EXPECT_TRUE(log.lines().last().startsWith("Failed to create file " + missingFolder + ": "));
    EXPECT_TRUE(log.lines().last().endsWith("\n"));

    EXPECT_FALSE(p.Load(missingFolder));
    EXPECT_TRUE(log.lines().last().startsWith("Failed to open file " + missingFolder + ": "));
}

TEST(ProfileFile, FailedSaveWritesNoFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("never.icc");
    cProfile p;
    // A text cannot be written as a white point, so Save fails because of the content and not
    // because of the path.
    p.SetTag(icSigMediaWhitePointTag, QStringLiteral("wrong type"));
    EXPECT_FALSE(p.Save(path));
    EXPECT_FALSE(QFile::exists(path));
}

TEST(Profile, ChromaticityFromAPointerStoresACopy)
{
    cProfile p;
    auto primaries = std::make_unique<sCIExyYTriple>(sCIExyYTriple{{0.64f, 0.33f, 1}, {0.3f, 0.6f, 1}, {0.15f, 0.06f, 1}});
    p.SetTag(icSigChromaticityTag, primaries.get());
    // The original is destroyed before the tag is read, so the value below can only come from the
    // profile's own copy.
    primaries.reset();
    const sCIExyYTriple* stored = nullptr;
    ASSERT_TRUE(p.GetTag(icSigChromaticityTag, stored));
    EXPECT_EQ(stored->Green.y, 0.6f);
}

TEST(ProfileFile, StreamsOfEitherByteOrderReadAndWriteICCBigEndian)
{
    cProfile p;
    p.SetTag(icSigMediaWhitePointTag, sCIEXYZ{0.5f, 1.0f, 0.25f});
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    QDataStream little(&buffer);
    // ICC data is big-endian whatever the stream is set to, so Save has to switch the order and
    // then give the caller's setting back.
    little.setByteOrder(QDataStream::LittleEndian);
    ASSERT_TRUE(p.Save(little));
    EXPECT_EQ(little.byteOrder(), QDataStream::LittleEndian);
    EXPECT_EQ(buffer.data(), savedBytes(p));
    // Saving left the position at the end of the buffer; loading must start at the first byte.
    buffer.seek(0);
    cProfile q;
    // The stream is still little-endian here, so Load has to handle the byte order itself as well.
    ASSERT_TRUE(q.Load(little, "little"));
    EXPECT_EQ(q.GetMediaWhitePoint(), (sCIEXYZ{0.5f, 1.0f, 0.25f}));
}

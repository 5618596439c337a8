/*
 * Checks how profile tags turn into file bytes and back. One group of tests fills a cProfile,
 * saves it and looks at the bytes of single elements; another assembles elements by hand with
 * IccBytes, wraps them with buildProfile and looks at what loading makes of them. Several go both
 * ways and demand the same bytes or the same tags at the end. The format version and the header's
 * colour spaces take part in choosing the encoding, so tests set them where they matter. The last
 * tests hold content that cannot be encoded, for which the save as a whole must fail.
 */
#include "cmm/Lut.h"
#include "cmm/Matrix3.h"
#include "cmm/Profile.h"
#include "cmm/ToneCurve.h"

#include "tests/support/CriticalLog.h"
#include "ProfileCompare.h"
#include "ProfileSamples.h"
#include "ProfileTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

using namespace Tavil::CMM;
using namespace ProfileSamples;

namespace {

// Saves a profile whose only tag is the curve and cuts that element out again. The result starts
// at the type signature and has no padding, so its size can be compared exactly.
QByteArray curveBytesOf(const cGammaTable& curve, uint32_t version)
{
    cProfile p;
    // The version takes part in the choice between a formula and samples for the same curve.
    p.SetFormatVersion(version);
    p.SetTag(icSigRedTRCTag, curve);
    return tagElement(savedBytes(p), icSig("rTRC"));
}

} // namespace

TEST(TagIO, EveryTagTypeSurvivesSaveAndLoadInBothVersions)
{
    for (uint32_t version : {Version2, Version4}) {
        SCOPED_TRACE(version);
        const cProfile source = profileWithEveryTagType(version);
        const QByteArray bytes = savedBytes(source);
        // A failed save is caught here, before the loader is blamed for it.
        ASSERT_FALSE(bytes.isEmpty());
        cProfile loaded;
        ASSERT_TRUE(loadBytes(loaded, bytes));
        EXPECT_EQ(ProfileCompare::differences(source, loaded), "");
    }
}

TEST(TagIO, TextTypeFollowsSignatureAndVersion)
{
    struct Case {
        uint32_t version;
        icTagSignature sig;
        const char* type;
    } const cases[] = {
        {Version2, icSigCopyrightTag, "text"}, {Version2, icSigCharTargetTag, "text"},
        {Version2, icSigProfileDescriptionTag, "desc"}, {Version2, icSigDeviceMfgDescTag, "desc"},
        {Version4, icSigCharTargetTag, "text"}, {Version4, icSigCopyrightTag, "mluc"},
        {Version4, icSigProfileDescriptionTag, "mluc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        cProfile p;
        p.SetFormatVersion(c.version);
        p.SetTag(c.sig, QStringLiteral("abcd"));
        // An element begins with its four-character type signature.
        EXPECT_EQ(tagElement(savedBytes(p), c.sig).left(4), QByteArray(c.type));
    }
}

TEST(TagIO, VersionTwoDescriptionIsCountTextAndSeventyEightZeros)
{
    // The version is left at the profile's default, for which descriptions take the older form.
    cProfile p;
    p.SetTag(icSigProfileDescriptionTag, QStringLiteral("abcd"));
    p.SetTag(icSigMediaWhitePointTag, D50XYZ());
    const QByteArray bytes = savedBytes(p);
    const auto desc = findTag(bytes, icSig("desc"));
    ASSERT_TRUE(desc);
    // 8 bytes of type and reserved field, 4 of count, 5 of text and 78 zeros make 95.
    EXPECT_EQ(desc->size, 95u);
    // The count includes the closing zero: four letters give 5. The lengths are passed to
    // QByteArray because the bytes contain zeros, at which it would otherwise stop.
    EXPECT_EQ(bytes.mid(int(desc->offset) + 8, 4), QByteArray("\0\0\0\5", 4));
    EXPECT_EQ(bytes.mid(int(desc->offset) + 12, 5), QByteArray("abcd\0", 5));
    // The Unicode and ScriptCode parts, both empty: 4 + 4 + 2 + 1 + 67 bytes.
    EXPECT_EQ(bytes.mid(int(desc->offset) + 17, 78), QByteArray(78, '\0'));
    // One zero byte of padding puts the next tag on a multiple of four.
    EXPECT_EQ(findTag(bytes, icSig("wtpt"))->offset, desc->offset + 96);
}

TEST(TagIO, MultiLocalizedTextPrefersUSEnglishThenAnyEnglishThenTheFirst)
{
    struct Record {
        const char* language;
        const char* country;
        const char* text;
    };
    // The texts follow the table in `textOrder` (record indices; default
    // the records' order).
    const auto element = [](std::vector<Record> records, std::vector<std::size_t> textOrder = {}) {
        // Without an explicit order the texts are laid out as the records are.
        if (textOrder.empty())
            for (std::size_t i = 0; i < records.size(); ++i)
                textOrder.push_back(i);
        // Indexed by record, though filled in text order, so that the table can be written in
        // record order below.
        std::vector<uint32_t> offsets(records.size());
        // Texts start after the 16 leading bytes and 12 per record. Four records put the first
        // text at 64; "bonjour" takes 14 bytes there, so the next begins at 78. With the order {2,
        // 0, 1, 3} "howdy" is at 64 instead and "bonjour" at 74.
        uint32_t offset = 16 + 12 * uint32_t(records.size());
        for (std::size_t i : textOrder) {
            offsets[i] = offset;
            offset += uint32_t(2 * strlen(records[i].text));
        }
        IccBytes b;
        // The 12 is the size of one record: language, country, length and offset.
        b.base("mluc").u32(uint32_t(records.size())).u32(12);
        for (std::size_t i = 0; i < records.size(); ++i) {
            const Record& r = records[i];
            // Two letters share one 16-bit field, the first in the high byte: "en" is 0x656E.
            b.u16(uint16_t(r.language[0] << 8 | r.language[1])).u16(uint16_t(r.country[0] << 8 | r.country[1]));
            // The length is in bytes, two per character, with no closing zero.
            b.u32(uint32_t(2 * strlen(r.text))).u32(offsets[i]);
        }
        // Must run in the same order as the loop that assigned the offsets, or the table would
        // point at the wrong texts.
        for (std::size_t i : textOrder)
            for (const char* c = records[i].text; *c; ++c)
                b.u16(uint16_t(*c));
        return QByteArray(b);
    };
    // Language and country are both needed for the first choice: "en" with "GB" gives way to "US"
    // but beats French and German. A table without records still loads, as an empty text.
    struct Case {
        QByteArray element;
        QString text;
    } const cases[] = {
        {element({{"fr", "FR", "bonjour"}, {"en", "GB", "hello"}, {"en", "US", "howdy"}, {"de", "DE", "hallo"}}), "howdy"},
        // The search stops early at a text that directly follows the table.
        {element({{"fr", "FR", "bonjour"}, {"en", "GB", "hello"}, {"en", "US", "howdy"}, {"de", "DE", "hallo"}},
                 {2, 0, 1, 3}),
         "howdy"},
        {element({{"en", "US", "howdy"}, {"de", "DE", "hallo"}}), "howdy"},
        {element({{"fr", "FR", "bonjour"}, {"de", "DE", "hallo"}}), "bonjour"},
        {element({{"de", "DE", "hallo"}, {"en", "GB", "hello"}}), "hello"},
        {element({}), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const QByteArray bytes = buildProfile({{icSig("desc"), c.element}});
        cProfile p;
        ASSERT_TRUE(loadBytes(p, bytes));
        const QString* text = nullptr;
        ASSERT_TRUE(p.GetTag(icSigProfileDescriptionTag, text));
        EXPECT_EQ(*text, c.text);
    }
}

TEST(TagIO, XYZStoredOnAHundredScaleReadsAsFractions)
{
    // The white is stored as 96.42, 100 and 82.49, so the loader has to divide by 100 to reach
    // 0.9642, 1 and 0.8249.
    const QByteArray bytes = buildProfile({{icSig("wtpt"), xyzElement(96.42, 100.0, 82.49)}});
    cProfile p;
    ASSERT_TRUE(loadBytes(p, bytes));
    EXPECT_NEAR(p.GetMediaWhitePoint().X, 0.9642f, 1e-5f);
    EXPECT_NEAR(p.GetMediaWhitePoint().Y, 1.0f, 1e-5f);
    EXPECT_NEAR(p.GetMediaWhitePoint().Z, 0.8249f, 1e-5f);
}

TEST(TagIO, CurveWithoutSamplesIsTheIdentityAndWithOneIsAGamma)
{
    // The single entry is a gamma in 8.8 fixed point: 0x0100 is 256 / 256 = 1.0.
    const QByteArray bytes = buildProfile({{icSig("rTRC"), IccBytes().base("curv").u32(0)},
                                           {icSig("gTRC"), IccBytes().base("curv").u32(1).u16(0x0100)}});
    cProfile p;
    ASSERT_TRUE(loadBytes(p, bytes));
    const cGammaTable *red = nullptr, *green = nullptr;
    ASSERT_TRUE(p.GetTag(icSigRedTRCTag, red));
    // A count of zero gives just the two end points, whereas the stored gamma below is expanded to
    // 4096 samples, although both describe a straight line.
    EXPECT_EQ(red->Table(), (std::vector<uint16_t>{0, 0xFFFF}));
    ASSERT_TRUE(p.GetTag(icSigGreenTRCTag, green));
    EXPECT_EQ(*green, gammaCurve(4096, 1.0f));
}

TEST(TagIO, GammaCurvesAreWrittenAsCurvWithOneEntryInEveryVersion)
{
    struct Case {
        float gamma;
        // The gamma times 256, rounded to nearest: 2.2 gives 563.2 and so 563, or 0x0233; 1.8
        // gives 460.8 and so 461, or 0x01CD.
        uint16_t u8Fixed8;
    } const cases[] = {{2.2f, 0x0233}, {2.5f, 0x0280}, {1.0f, 0x0100}, {1.8f, 0x01CD}};
    for (const Case& c : cases)
        for (unsigned version : {Version2, Version4}) {
            SCOPED_TRACE(testing::Message() << "gamma " << c.gamma << " version " << std::hex << version);
            // Comparing the whole element also shows that none of the 4096 samples is written.
            EXPECT_EQ(curveBytesOf(gammaCurve(4096, c.gamma), version),
                      QByteArray(IccBytes().base("curv").u32(1).u16(c.u8Fixed8)));
        }
}

TEST(TagIO, ParametricCurveIsParaInVersionFourAndSampledInVersionTwo)
{
    // Type 4 of the curve class is function 3 in the file, whose numbering starts at zero.
    const cGammaTable srgb(4096, 4, SRGBParams);
    const QByteArray v4 = curveBytesOf(srgb, Version4);
    EXPECT_EQ(v4.left(12), QByteArray(IccBytes().base("para").u16(3).u16(0)));
    // Five parameters of four bytes each follow the 12 leading bytes, 32 in all.
    EXPECT_EQ(v4.size(), 12 + 5 * 4);
    const QByteArray v2 = curveBytesOf(srgb, Version2);
    EXPECT_EQ(v2.left(12), QByteArray(IccBytes().base("curv").u32(4096)));
    // Two bytes per sample: 12 + 8192 = 8204.
    EXPECT_EQ(v2.size(), 12 + 4096 * 2);

    // Read back, the version-2 form holds the same samples.
    cProfile p;
    ASSERT_TRUE(loadBytes(p, buildProfile({{icSig("rTRC"), v2}})));
    const cGammaTable* curve = nullptr;
    ASSERT_TRUE(p.GetTag(icSigRedTRCTag, curve));
    EXPECT_EQ(curve->Table(), srgb.Table());
    // Type 0 is a plain sampled curve: the formula is lost on the way through version 2, the
    // samples are not.
    EXPECT_EQ(curve->Type(), 0);
}

TEST(TagIO, ChangedParametricCurveIsWrittenSampled)
{
    cGammaTable curve = gammaCurve(256, 2.5f);
    // One sample off by a single step is enough: the formula no longer describes the table, so
    // writing it would lose the change. The curve keeps its own 256 samples.
    curve.Table()[10] += 1;
    EXPECT_EQ(curveBytesOf(curve, Version4).left(12), QByteArray(IccBytes().base("curv").u32(256)));
}

TEST(TagIO, Lut8WithIdentityCurvesLoadsWithoutThemAndSavesRamps)
{
    IccBytes b;
    // Three inputs, three outputs, two grid points per axis and a padding byte.
    b.base("mft1").u8(3).u8(3).u8(2).u8(0);
    // Entries 0, 4 and 8 are the diagonal, which makes the matrix the identity.
    for (int i = 0; i < 9; ++i)
        b.s15(i % 4 == 0 ? 1.0 : 0.0);
    for (int c = 0; c < 3; ++c)
        for (int v = 0; v < 256; ++v)
            b.u8(uint8_t(v));
    // Two grid points on three axes give 8 nodes of 3 outputs. The largest value is 23 * 10 = 230,
    // so no byte wraps.
    for (int e = 0; e < 8 * 3; ++e)
        b.u8(uint8_t(e * 10));
    for (int c = 0; c < 3; ++c)
        for (int v = 0; v < 256; ++v)
            b.u8(uint8_t(v));
    const QByteArray element = b;
    cProfile p;
    ASSERT_TRUE(loadBytes(p, buildProfile({{icSig("A2B0"), element}})));
    const cLUT* lut = nullptr;
    ASSERT_TRUE(p.GetTag(icSigAToB0Tag, lut));
    // Identity parts are left out on loading, and the flags tell which stages remain.
    EXPECT_FALSE(lut->Flags() & LUT_HasInputCurves);
    EXPECT_FALSE(lut->Flags() & LUT_HasOutputCurves);
    EXPECT_FALSE(lut->Flags() & LUT_HasMatrix);
    EXPECT_EQ(lut->TagType(), icSigLut8Type);
    // The element has to hold the curves and the matrix even so, and the writer must recreate them
    // byte for byte.
    EXPECT_EQ(tagElement(savedBytes(p), icSig("A2B0")), element);
}

TEST(TagIO, LabLut8KeepsItsFileBytesThroughLoadAndSave)
{
    // Lab to Lab: the reader scales the matrix by 257/256 and keeps only the
    // high byte of the grid; the writer must undo both.
    IccBytes b;
    b.base("mft1").u8(3).u8(3).u8(2).u8(0);
    for (int i = 0; i < 9; ++i)
        b.s15(i % 4 == 0 ? 1.0 : 0.0);
    for (int c = 0; c < 3; ++c)
        for (int v = 0; v < 256; ++v)
            b.u8(uint8_t(v));
    // Falls from 255 to 255 - 23 * 7 = 94. Beginning at 255 makes the first node tell the two ways
    // of widening a byte apart.
    for (int e = 0; e < 8 * 3; ++e)
        b.u8(uint8_t(255 - e * 7));
    for (int c = 0; c < 3; ++c)
        for (int v = 0; v < 256; ++v)
            b.u8(uint8_t(v));
    const QByteArray element = b;
    // Both sides must be Lab in the header; it is there, and not in the element, that the loader
    // can learn of it.
    HeaderFields lab;
    lab.deviceClass = icSig("abst");
    lab.colorSpace = icSig("Lab ");
    lab.pcs = icSig("Lab ");
    cProfile p;
    ASSERT_TRUE(loadBytes(p, buildProfile({{icSig("A2B0"), element}}, lab)));
    const cLUT* lut = nullptr;
    ASSERT_TRUE(p.GetTag(icSigAToB0Tag, lut));
    // The file holds the same identity matrix as in the test before, but scaled by 257/256 it is
    // an identity no longer and is kept.
    EXPECT_TRUE(lut->Flags() & LUT_HasMatrix);
    // The byte 255 becomes 0xFF00; widening by repetition would give 0xFFFF.
    EXPECT_EQ(lut->Grid()[0], 0xFF00);
    const QByteArray bytes = savedBytes(p);
    EXPECT_EQ(tagElement(bytes, icSig("A2B0")), element);
    cProfile reloaded;
    ASSERT_TRUE(loadBytes(reloaded, bytes));
    EXPECT_EQ(ProfileCompare::differences(p, reloaded), "");
}

TEST(TagIO, VersionFourLabLutsConvertOnlyOnTheirPcsSide)
{
    cProfile source;
    source.SetFormatVersion(Version4);
    // Only the connection space is made Lab; the device side stays at the profile's default.
    source.SetPCS(icSigLabData);
    source.SetTag(icSigAToB0Tag, lutWithEveryStage(icSigLutAtoBType));
    source.SetTag(icSigBToA0Tag, lutWithEveryStage(icSigLutBtoAType));
    // A preview table leads from the connection space back into it, so both of its ends are Lab.
    source.SetTag(icSigPreview0Tag, lutWithEveryStage(icSigLutBtoAType));
    cProfile p;
    ASSERT_TRUE(loadBytes(p, savedBytes(source)));
    const cLUT *aToB = nullptr, *bToA = nullptr, *preview = nullptr;
    ASSERT_TRUE(p.GetTag(icSigAToB0Tag, aToB));
    ASSERT_TRUE(p.GetTag(icSigBToA0Tag, bToA));
    ASSERT_TRUE(p.GetTag(icSigPreview0Tag, preview));
    // The mask leaves just the two Lab conversions, since these tables carry flags for their other
    // stages too. An A2B table meets the connection space at its output.
    EXPECT_EQ(aToB->Flags() & (LUT_LabV2InputToV4 | LUT_LabV4OutputToV2), eLUT_Flags(LUT_LabV4OutputToV2));
    // Device values leaving a B2A table are not Lab and keep their full range.
    EXPECT_EQ(bToA->Flags() & (LUT_LabV2InputToV4 | LUT_LabV4OutputToV2), eLUT_Flags(LUT_LabV2InputToV4));
    EXPECT_EQ(preview->Flags() & (LUT_LabV2InputToV4 | LUT_LabV4OutputToV2),
              eLUT_Flags(LUT_LabV2InputToV4 | LUT_LabV4OutputToV2));
}

TEST(TagIO, LutWritesFailForImpossibleContent)
{
    struct Case {
        const char* what;
        cLUT lut;
        const char* message;
    };
    cLUT unknownType(2, 3, 3, false);
    // The letter x is 0x78, hence the 78787878 in the expected message: signatures are reported in
    // hexadecimal.
    unknownType.SetTagType(icTagTypeSignature(icSig("xxxx")));
    cLUT shortCurves(2, 3, 3, false);
    shortCurves.SetTagType(icSigLut8Type);
    // A LUT8 curve has 256 entries fixed by its format, so 100 samples cannot be written.
    const cGammaTable curves[3] = {sampledCurve(100), sampledCurve(100), sampledCurve(100)};
    shortCurves.SetLinearTable(CurveSet_Input, curves);
    cLUT shortOutput(2, 3, 3, false);
    shortOutput.SetTagType(icSigLut8Type);
    shortOutput.SetLinearTable(CurveSet_Output, curves);
    // No tag type is set here; the LUT16 message shows which form a new table takes by itself.
    cLUT unequal(2, 3, 3, false);
    // The element has one count for the input curves together, so the 200 samples in the middle do
    // not fit beside 100.
    const cGammaTable mixed[3] = {sampledCurve(100), sampledCurve(200), sampledCurve(100)};
    unequal.SetLinearTable(CurveSet_Input, mixed);
    const Case cases[] = {
        {"unknown type", unknownType, "Bad tag signature 78787878 found\n"},
        {"lut8 input curves", shortCurves, "LUT8 needs 256 entries on prelinearization\n"},
        {"lut8 output curves", shortOutput, "LUT8 needs 256 entries on postlinearization\n"},
        {"lut16 curves of two lengths", unequal, "LUT16 needs curves of one length per side\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cProfile p;
        p.SetTag(icSigAToB0Tag, c.lut);
        // Set up before the save, whose message it is to catch.
        TestSupport::CriticalLog log;
        QBuffer buffer;
        EXPECT_FALSE(p.Save(buffer));
        // A failed save must not leave the caller's device open.
        EXPECT_FALSE(buffer.isOpen());
        EXPECT_TRUE(log.contains(c.message)) << log.joined().toStdString();
    }
}

TEST(TagIO, TagOfTheWrongTypeForItsSignatureIsNotWritten)
{
    cProfile p;
    // The signature calls for an XYZ value but is given a text; the save fails as a whole and does
    // not quietly drop the tag.
    p.SetTag(icSigMediaWhitePointTag, QStringLiteral("not a colour"));
    QBuffer buffer;
    EXPECT_FALSE(p.Save(buffer));
}

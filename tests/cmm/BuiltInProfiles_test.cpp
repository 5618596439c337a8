// Profiles the engine makes in memory: their header fields, tags and texts,
// and the tables of the adjustment and device-link builders.

#include "cmm/Adaptation.h"
#include "cmm/Lut.h"
#include "cmm/Profile.h"
#include "cmm/ToneCurve.h"

#include "tests/support/CriticalLog.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Tavil::CMM;

namespace {

QString textTag(const cProfile& profile, icTagSignature sig)
{
    const QString* text = nullptr;
    return profile.GetTag(sig, text) ? *text : QStringLiteral("<none>");
}

// A missing tag gives three times -1, which no white point compared in these tests has, so it
// cannot pass for a match.
sCIEXYZ xyzTag(const cProfile& profile, icTagSignature sig)
{
    const sCIEXYZ* xyz = nullptr;
    return profile.GetTag(sig, xyz) ? *xyz : sCIEXYZ{-1.0f, -1.0f, -1.0f};
}

// Returns the table by reference. For a missing tag it is the static empty table, which keeps the
// reference valid after the call. The callers hold their profile for as long as they use the
// result.
const cLUT& lutTag(const cProfile& profile, icTagSignature sig)
{
    static const cLUT none;
    const cLUT* lut = nullptr;
    return profile.GetTag(sig, lut) ? *lut : none;
}

// The result of SetWhitePointFromTemp is not looked at here, so kelvin must lie within
// 4000..25000. Outside that range the call leaves the white as it was.
sCIExyY daylightWhite(int kelvin)
{
    sCIExyY white;
    white.SetWhitePointFromTemp(kelvin);
    return white;
}

/// The grid node of a LUT with n points per input (first input slowest).
const uint16_t* node(const cLUT& lut, std::initializer_list<int> indices)
{
    // Each step multiplies what was gathered so far by the points per input. With 17 points, {8,
    // 8, 8, 16} gives 144, then 2456, then 41768. The list needs one index per input, each below
    // GridPoints().
    size_t index = 0;
    for (int i : indices)
        index = index * size_t(lut.GridPoints()) + size_t(i);
    // A node holds one value per output, so node 41768 of a table with 4 outputs starts at element
    // 167072. The pointer leads into the table and is valid no longer than its grid.
    return lut.Grid().data() + index * size_t(lut.Outputs());
}

} // namespace

TEST(BuiltInProfiles, SRGBColorantsSumToTheD50WhiteAndShareOneParametricCurve)
{
    const cProfile::ptr_t srgb = cProfile::Create_sRGB();
    ASSERT_TRUE(srgb);
    EXPECT_EQ(srgb->GetDeviceClass(), icSigDisplayClass);
    EXPECT_EQ(srgb->GetColorSpace(), icSigRgbData);
    EXPECT_EQ(srgb->GetPCS(), icSigXYZData);
    EXPECT_EQ(textTag(*srgb, icSigProfileDescriptionTag), QStringLiteral("sRGB IEC61966-2.1"));
    EXPECT_EQ(textTag(*srgb, icSigDeviceModelDescTag), QStringLiteral("sRGB built-in"));

    // Adapted to D50, RGB (1, 1, 1) is the PCS white.
    sCIEXYZTriple colorants;
    // The colorants are the columns of the RGB to XYZ matrix, so their sum is the colour of full
    // red, green and blue together.
    ASSERT_TRUE(srgb->TakeColorants(colorants));
    EXPECT_NEAR(colorants.Red.X + colorants.Green.X + colorants.Blue.X, D50X, 1e-5);
    EXPECT_NEAR(colorants.Red.Y + colorants.Green.Y + colorants.Blue.Y, D50Y, 1e-5);
    EXPECT_NEAR(colorants.Red.Z + colorants.Green.Z + colorants.Blue.Z, D50Z, 1e-5);

    // The media white tag keeps the white of 6504 K itself, although the colorants are adapted to
    // D50. Both sides come from the same conversion, so they are compared exactly.
    sCIEXYZ white;
    white.Set(daylightWhite(6504));
    EXPECT_EQ(xyzTag(*srgb, icSigMediaWhitePointTag), white);

    // The three lookups are asserted together because the pointers are dereferenced below. A
    // missing curve must end the test here.
    const cGammaTable *red = nullptr, *green = nullptr, *blue = nullptr;
    ASSERT_TRUE(srgb->GetTag(icSigRedTRCTag, red) && srgb->GetTag(icSigGreenTRCTag, green)
                && srgb->GetTag(icSigBlueTRCTag, blue));
    EXPECT_EQ(red->Size(), 1024);
    EXPECT_TRUE(red->IsParametric());
    EXPECT_EQ(red->Type(), 4);
    EXPECT_EQ(*red, *green);
    EXPECT_EQ(*red, *blue);
    // The linear segment near black, the power law above it.
    EXPECT_NEAR(red->Eval016(0x8000) / 65535.0, std::pow((0.5 + 0.055) / 1.055, 2.4), 2e-4);
    EXPECT_TRUE(srgb->ExistTag(icSigChromaticityTag));
}

// White point and primaries are optional by themselves, and each leaves its own tag. The colorants
// need both, since the white fixes how strongly the three primaries are weighted in the matrix.
TEST(BuiltInProfiles, RGBSetsColorantsOnlyWithWhitePointAndPrimaries)
{
    const sCIExyYTriple primaries{{0.64f, 0.33f, 1.0f}, {0.30f, 0.60f, 1.0f}, {0.15f, 0.06f, 1.0f}};
    const sCIExyY white = daylightWhite(6504);

    // The white alone gives the media white tag and a name for it in the description, but no
    // chromaticities and no matrix.
    const cProfile::ptr_t whiteOnly = cProfile::CreateRGB(&white, nullptr, nullptr);
    ASSERT_TRUE(whiteOnly);
    EXPECT_TRUE(whiteOnly->ExistTag(icSigMediaWhitePointTag));
    EXPECT_FALSE(whiteOnly->ExistTag(icSigRedColorantTag));
    EXPECT_FALSE(whiteOnly->ExistTag(icSigChromaticityTag));
    EXPECT_EQ(textTag(*whiteOnly, icSigProfileDescriptionTag), QStringLiteral("RGB D65 (daylight) virtual profile"));

    // Primaries without a white are still recorded as chromaticities. With no curves passed there
    // is no TRC tag either, and the description has no white to name.
    const cProfile::ptr_t primariesOnly = cProfile::CreateRGB(nullptr, &primaries, nullptr);
    ASSERT_TRUE(primariesOnly);
    EXPECT_TRUE(primariesOnly->ExistTag(icSigChromaticityTag));
    EXPECT_FALSE(primariesOnly->ExistTag(icSigRedColorantTag));
    EXPECT_FALSE(primariesOnly->ExistTag(icSigMediaWhitePointTag));
    EXPECT_FALSE(primariesOnly->ExistTag(icSigRedTRCTag));
    EXPECT_EQ(textTag(*primariesOnly, icSigProfileDescriptionTag), QStringLiteral("RGB virtual profile"));

    // Three primaries on one line give no matrix.
    const sCIExyYTriple collinear{{0.2f, 0.2f, 1.0f}, {0.3f, 0.3f, 1.0f}, {0.4f, 0.4f, 1.0f}};
    // Here x equals y in each primary, so two rows of the matrix are the same, its determinant is
    // zero and it has no inverse. The builder then returns a null pointer, not a profile without
    // colorants.
    EXPECT_FALSE(cProfile::CreateRGB(&white, &collinear, nullptr));
}

// Leaving out the second argument gives the D50 white, while passing nullptr for it gives a
// profile without a white point tag. The two calls are not interchangeable.
TEST(BuiltInProfiles, GrayCarriesWhitePointAndCurveWhenGiven)
{
    const cGammaTable curve(256, 2.0f);
    const cProfile::ptr_t gray = cProfile::CreateGray(&curve);
    ASSERT_TRUE(gray);
    EXPECT_EQ(gray->GetDeviceClass(), icSigDisplayClass);
    EXPECT_EQ(gray->GetColorSpace(), icSigGrayData);
    EXPECT_EQ(gray->GetPCS(), icSigXYZData);
    EXPECT_EQ(textTag(*gray, icSigProfileDescriptionTag), QStringLiteral("Gray D50 virtual profile"));
    EXPECT_EQ(textTag(*gray, icSigDeviceModelDescTag), QStringLiteral("Gray built-in"));
    const sCIEXYZ white = xyzTag(*gray, icSigMediaWhitePointTag);
    EXPECT_NEAR(white.X, D50X, 1e-5);
    EXPECT_NEAR(white.Z, D50Z, 1e-5);
    const cGammaTable* stored = nullptr;
    ASSERT_TRUE(gray->GetTag(icSigGrayTRCTag, stored));
    // Compares the contents of the curves, so the stored one may be a copy.
    EXPECT_EQ(*stored, curve);

    // With neither argument the profile is still made. It lacks both tags, and its description
    // drops the name of the white.
    const cProfile::ptr_t bare = cProfile::CreateGray(nullptr, nullptr);
    EXPECT_FALSE(bare->ExistTag(icSigMediaWhitePointTag));
    EXPECT_FALSE(bare->ExistTag(icSigGrayTRCTag));
    EXPECT_EQ(textTag(*bare, icSigProfileDescriptionTag), QStringLiteral("Gray virtual profile"));
}

// Checks that the white given to CreateLab reaches the media white tag and the description without
// touching the tables. A Lab identity must not adapt colours to its white.
TEST(BuiltInProfiles, LabIdentitiesDifferOnlyInWhitePointAndItsName)
{
    const cProfile::ptr_t d50 = cProfile::CreateLab();
    const sCIExyY d65 = daylightWhite(6504);
    const cProfile::ptr_t other = cProfile::CreateLab(&d65);
    ASSERT_TRUE(d50 && other);
    for (const cProfile::ptr_t& lab : {d50, other}) {
        EXPECT_EQ(lab->GetDeviceClass(), icSigAbstractClass);
        EXPECT_EQ(lab->GetColorSpace(), icSigLabData);
        EXPECT_EQ(lab->GetPCS(), icSigLabData);
        EXPECT_EQ(textTag(*lab, icSigDeviceModelDescTag), QStringLiteral("Lab built-in"));
    }
    EXPECT_EQ(textTag(*d50, icSigProfileDescriptionTag), QStringLiteral("Lab D50 identity"));
    EXPECT_EQ(textTag(*other, icSigProfileDescriptionTag), QStringLiteral("Lab D65 (daylight) identity"));
    // The same tags must be there in both profiles. Otherwise a table missing from both would pass
    // the comparisons below, as lutTag gives the same empty table for each.
    EXPECT_EQ(d50->TagSignatures(), other->TagSignatures());
    EXPECT_TRUE(lutTag(*d50, icSigAToB0Tag) == lutTag(*other, icSigAToB0Tag));
    EXPECT_TRUE(lutTag(*d50, icSigBToA0Tag) == lutTag(*other, icSigBToA0Tag));
    // The one tag compared here that has to differ, which shows that the second white was really
    // used.
    EXPECT_FALSE(xyzTag(*d50, icSigMediaWhitePointTag) == xyzTag(*other, icSigMediaWhitePointTag));

    // The identity passes a colour through unchanged.
    const uint16_t in[3] = {0x4321, 0x8000, 0xC000};
    // The inputs are three different values, so swapped channels would show. The comparison is
    // exact because an identity leaves no room for rounding.
    uint16_t out[3] = {};
    lutTag(*d50, icSigAToB0Tag).Eval(in, out);
    EXPECT_EQ(out[0], in[0]);
    EXPECT_EQ(out[1], in[1]);
    EXPECT_EQ(out[2], in[2]);

    // A null white leaves out the tag here too, and the description then names no white. The
    // version appears in both texts.
    const cProfile::ptr_t v4 = cProfile::CreateLab_V4(nullptr);
    EXPECT_TRUE(v4->IsVersion4());
    EXPECT_FALSE(v4->ExistTag(icSigMediaWhitePointTag));
    EXPECT_EQ(textTag(*v4, icSigProfileDescriptionTag), QStringLiteral("Lab identity v4"));
    EXPECT_EQ(textTag(*v4, icSigDeviceModelDescTag), QStringLiteral("Lab v4 built-in"));
}

// An XYZ profile can be taken for one that works through a colorant matrix. This one must do its
// work through tables and carry no colorants.
TEST(BuiltInProfiles, XYZIdentityCarriesTheIdentityThreeTimes)
{
    const cProfile::ptr_t xyz = cProfile::CreateXYZ();
    ASSERT_TRUE(xyz);
    EXPECT_EQ(xyz->GetDeviceClass(), icSigAbstractClass);
    EXPECT_EQ(xyz->GetColorSpace(), icSigXYZData);
    EXPECT_EQ(xyz->GetPCS(), icSigXYZData);
    EXPECT_EQ(textTag(*xyz, icSigProfileDescriptionTag), QStringLiteral("XYZ identity"));
    EXPECT_EQ(textTag(*xyz, icSigDeviceModelDescTag), QStringLiteral("XYZ built-in"));
    // The expected table is built once and compared as a whole, so the contents of the three tags
    // are checked and not just their presence.
    const cLUT identity(0, 3, 3, false);
    for (icTagSignature sig : {icSigAToB0Tag, icSigBToA0Tag, icSigPreview0Tag}) {
        SCOPED_TRACE(sig);
        EXPECT_TRUE(lutTag(*xyz, sig) == identity);
    }
    EXPECT_FALSE(xyz->ExistTag(icSigRedColorantTag));
}

// The profile must serve as source and as destination, so it needs tables in both directions, here
// for the perceptual and the colorimetric intent.
TEST(BuiltInProfiles, CompiledInCMYKProfileIsAPressOutputProfile)
{
    const cProfile::ptr_t cmyk = cProfile::Create_CMYK();
    ASSERT_TRUE(cmyk);
    EXPECT_EQ(cmyk->GetDeviceClass(), icSigOutputClass);
    EXPECT_EQ(cmyk->GetColorSpace(), icSigCmykData);
    EXPECT_EQ(cmyk->GetPCS(), icSigLabData);
    // The file's own description stays; the missing model text is added.
    EXPECT_EQ(textTag(*cmyk, icSigProfileDescriptionTag),
              QStringLiteral("Lumbra coated offset CMYK, built from the FOGRA39 data, 330% ink"));
    EXPECT_EQ(textTag(*cmyk, icSigDeviceModelDescTag), QStringLiteral("CMYK built-in"));
    // lutTag gives an empty table for a missing tag, so IsPresent() fails for that as well as for
    // a tag without contents.
    for (icTagSignature sig : {icSigAToB0Tag, icSigAToB1Tag, icSigBToA0Tag, icSigBToA1Tag}) {
        SCOPED_TRACE(sig);
        EXPECT_TRUE(lutTag(*cmyk, sig).IsPresent());
    }
    // The media white is the paper, a little darker than the PCS white.
    sCIELab paper;
    // Converts the XYZ of the tag to Lab, where the paper reads 95, 0, -2. These are the paper
    // values that the FOGRA39 measurements are checked for as well.
    paper.Set(cmyk->GetMediaWhitePoint());
    EXPECT_NEAR(paper.L, 95.0f, 0.01f);
    EXPECT_NEAR(paper.a, 0.0f, 0.01f);
    EXPECT_NEAR(paper.b, -2.0f, 0.01f);
}

// Compares the whole list of signatures, so one further tag, even a description or a white point,
// would fail the test. The table takes the three Lab channels to a single gray channel.
TEST(BuiltInProfiles, NullProfileHoldsOnlyAnEmptyOutputTable)
{
    const cProfile::ptr_t null = cProfile::CreateNULL();
    EXPECT_EQ(null->GetDeviceClass(), icSigOutputClass);
    EXPECT_EQ(null->GetColorSpace(), icSigGrayData);
    EXPECT_EQ(null->GetPCS(), icSigLabData);
    EXPECT_EQ(null->TagSignatures(), std::vector<icTagSignature>{icSigBToA0Tag});
    const cLUT& lut = lutTag(*null, icSigBToA0Tag);
    EXPECT_EQ(lut.Inputs(), 3);
    EXPECT_EQ(lut.Outputs(), 1);
    EXPECT_TRUE(lut.Flags().testFlag(LUT_HasOutputCurves));
}

// The two profiles differ in the first argument alone, 0 against 10, so differences between their
// results come from the brightness. The factor 1 and the two equal temperatures stand for no
// change.
TEST(BuiltInProfiles, BCHSWWithoutAdjustmentKeepsColoursAndBrightnessLiftsLightness)
{
    const cProfile::ptr_t neutral = cProfile::CreateAbstractBCHSW(0.0f, 1.0f, 0.0f, 0.0f, 5000, 5000);
    const cProfile::ptr_t brighter = cProfile::CreateAbstractBCHSW(10.0f, 1.0f, 0.0f, 0.0f, 5000, 5000);
    ASSERT_TRUE(neutral && brighter);
    EXPECT_EQ(neutral->GetDeviceClass(), icSigAbstractClass);
    EXPECT_EQ(textTag(*neutral, icSigProfileDescriptionTag), QStringLiteral("CMM BCHSW abstract profile"));
    EXPECT_EQ(textTag(*neutral, icSigDeviceModelDescTag), QStringLiteral("BCHSW built-in"));
    EXPECT_EQ(lutTag(*neutral, icSigAToB0Tag).GridPoints(), 33);

    // The lightnesses fall between grid nodes, which lie about 3.1 apart in L, so interpolation is
    // tested too. The highest, 75, becomes 85 and stays clear of the clamp at 100.
    const sCIELab colours[] = {{50.0f, 20.0f, -30.0f}, {30.0f, 0.0f, 0.0f}, {75.0f, -40.0f, 60.0f}};
    for (const sCIELab& colour : colours) {
        SCOPED_TRACE(colour.L);
        uint16_t in[3], out[3];
        colour.ToFixed(in);
        sCIELab result;
        lutTag(*neutral, icSigAToB0Tag).Eval(in, out);
        result.SetFromFixed(out);
        // The tolerance covers interpolation and the rounding of the 16 bit code, whose steps are
        // about 0.0015 in L and 0.004 in a and b.
        EXPECT_LT(colour.DeltaE(result), 0.05f);
        lutTag(*brighter, icSigAToB0Tag).Eval(in, out);
        result.SetFromFixed(out);
        // Brightness moves L by its own amount and must leave a and b alone, or grays would take
        // on a tint.
        EXPECT_NEAR(result.L, colour.L + 10.0f, 0.05f);
        EXPECT_NEAR(result.a, colour.a, 0.05f);
        EXPECT_NEAR(result.b, colour.b, 0.05f);
    }
}

// Black keeps its full amount and the colour inks share what the limit leaves. The expected values
// are read at grid nodes, so no interpolation blurs them.
TEST(BuiltInProfiles, InkLimitScalesColourInksAndKeepsBlack)
{
    const cProfile::ptr_t link = cProfile::CreateInkLimitingDeviceLink(icSigCmykData, 300.0f);
    ASSERT_TRUE(link);
    EXPECT_EQ(link->GetDeviceClass(), icSigLinkClass);
    EXPECT_EQ(link->GetColorSpace(), icSigCmykData);
    EXPECT_EQ(link->GetPCS(), icSigCmykData);
    EXPECT_EQ(textTag(*link, icSigProfileDescriptionTag), QStringLiteral("Ink limiting device link"));
    EXPECT_EQ(textTag(*link, icSigDeviceModelDescTag), QStringLiteral("ink limiting built-in"));
    const cLUT& lut = lutTag(*link, icSigAToB0Tag);
    // The indices below rely on 17 points: 16 is full ink and 8 is exactly half, 32767.5, stored
    // as 32768.
    ASSERT_EQ(lut.GridPoints(), 17);

    // The indices are an initializer_list, whose elements live as long as the array below because
    // it is initialised in place. A Case copied out of it must not outlive it.
    struct Case {
        const char* name;
        std::initializer_list<int> node;
        uint16_t expected[4];
    };
    // What is left of a full colour ink: black takes 100 of the 300 %, so three inks share 200,
    // and 65535 x 200 / 300 is 43690.
    const uint16_t third = uint16_t(43690);
    const Case cases[] = {
        // 400 % becomes 300 %: C, M and Y give up a third each.
        {"all inks full", {16, 16, 16, 16}, {third, third, third, 65535}},
        // Half of each colour ink and full black, 250 %: unchanged.
        {"within limit", {8, 8, 8, 16}, {32768, 32768, 32768, 65535}},
        // Black alone above any limit has nothing to scale.
        {"black only", {0, 0, 0, 16}, {0, 0, 0, 65535}},
        {"paper", {0, 0, 0, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint16_t* value = node(lut, c.node);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(value[i], c.expected[i]) << "channel " << i;
    }
}

// A limit out of range is not a failure. The builder logs a message, goes on with the nearest
// allowed limit and still returns a link.
TEST(BuiltInProfiles, InkLimitOutsideItsRangeIsReportedAndClamped)
{
    // Must be created before the profile is built, as it is there to catch the message logged
    // during the build.
    TestSupport::CriticalLog capture;
    const cProfile::ptr_t link = cProfile::CreateInkLimitingDeviceLink(icSigCmykData, 450.0f);
    ASSERT_TRUE(link);
    EXPECT_TRUE(capture.contains(QStringLiteral("InkLimiting: limit should be between 0..400\n"))) << capture.joined().toStdString();
    // Clamped to 400 %: nothing exceeds it.
    const cLUT& lut = lutTag(*link, icSigAToB0Tag);
    // Four full inks are exactly 400 %, the highest sum there is, so this node would be the first
    // to change under a lower limit.
    const uint16_t* full = node(lut, {16, 16, 16, 16});
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(full[i], 65535);
}

// The curves differ between neighbouring channels, so a curve applied to the wrong ink changes a
// result.
TEST(BuiltInProfiles, LinearizationAppliesOneCurvePerChannel)
{
    // The builder is given a bare pointer without a length, so the array must have as many curves
    // as the colour space has channels, four for CMYK.
    const cGammaTable curves[4] = {cGammaTable(256, 1.0f), cGammaTable(256, 2.0f), cGammaTable(256, 0.5f),
                                   cGammaTable(256, 1.0f)};
    const cProfile::ptr_t link = cProfile::CreateLinearizationDeviceLink(icSigCmykData, curves);
    ASSERT_TRUE(link);
    EXPECT_EQ(link->GetDeviceClass(), icSigLinkClass);
    EXPECT_EQ(textTag(*link, icSigProfileDescriptionTag), QStringLiteral("Linearization device link"));
    const cLUT& lut = lutTag(*link, icSigAToB0Tag);
    ASSERT_EQ(lut.Inputs(), 4);
    // Half scale shows the exponents clearly: 0.5 squared is 0.25 and its square root about 0.707,
    // while the exponent 1 leaves the value where it was.
    const uint16_t in[4] = {0x8000, 0x8000, 0x8000, 0x8000};
    uint16_t out[4] = {};
    lut.Eval(in, out);
    EXPECT_NEAR(out[0], 0x8000, 2);
    EXPECT_NEAR(out[1] / 65535.0, 0.25, 0.002);
    EXPECT_NEAR(out[2] / 65535.0, std::sqrt(0.5), 0.002);
    EXPECT_NEAR(out[3], 0x8000, 2);
}

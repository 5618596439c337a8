// Building transforms: pipeline choice, tag fallbacks, refusals, device
// links, the colorimetric intents and the process-wide settings.

#include "tests/support/CriticalLog.h"
#include "XFormProfiles.h"

#include <QColor>

#include <gtest/gtest.h>

using namespace XFormProfiles;

namespace {

// True when pixels go through one of the three table routines. Tests that do not care which of
// them was picked ask here; the others compare GetRoutine() directly.
bool isPrecalculated(const cXForm& xform)
{
    const cXForm::Routine r = xform.GetRoutine();
    return r == &cXForm::DoPrecalc || r == &cXForm::DoPrecalc3Inputs || r == &cXForm::DoPrecalcTetra16;
}

/// An abstract Lab profile whose only table halves the lightness.
cProfile::ptr_t halvingAbstractProfile()
{
    // Halving is linear, so a very coarse grid is enough: interpolation between its points gives
    // the same result as the function itself.
    cLUT halve(2, 3, 3, false);
    halve.Sample3DGrid(
        [](const uint16_t* in, uint16_t* out) {
            // The integer division truncates, so the top grid point 0xFFFF becomes 0x7FFF.
            // Interpolated at 0xFF00 this gives about 32639.5 instead of 32640, which is why the
            // test using it allows a difference of 1.
            out[0] = uint16_t(in[0] / 2);
            out[1] = in[1];
            out[2] = in[2];
            return 1;
        },
        eSampler_Flags());
    cProfile::ptr_t p(new cProfile);
    p->SetDeviceClass(icSigAbstractClass);
    p->SetColorSpace(icSigLabData);
    p->SetPCS(icSigLabData);
    p->SetTag(icSigAToB0Tag, halve);
    return p;
}

/// An RGB device link that swaps red and blue.
cProfile::ptr_t swappingLink()
{
    // A swap is linear as well, so the coarse grid returns it exactly. The two outer channels must
    // differ in a test's input, or the swap would go unnoticed.
    cLUT swap(2, 3, 3, false);
    swap.Sample3DGrid(
        [](const uint16_t* in, uint16_t* out) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            return 1;
        },
        eSampler_Flags());
    cProfile::ptr_t p(new cProfile);
    p->SetDeviceClass(icSigLinkClass);
    p->SetColorSpace(icSigRgbData);
    // For a device link the PCS field holds the output colour space, so both ends are RGB here and
    // no Lab or XYZ stage is involved.
    p->SetPCS(icSigRgbData);
    p->SetTag(icSigAToB0Tag, swap);
    return p;
}

} // namespace

// The same pair of matrix profiles is built with and without precalculation, which shows both
// stages of the choice: the joined shaper is what the per-pixel transform runs, and the table
// sampled from it replaces it when precalculation is allowed.
TEST(XForm, MatrixShaperPairIsJoinedAndThenPrecalculated)
{
    const cProfile::ptr_t a = srgbProfile();
    const cProfile::ptr_t b = rgbProfile(1.8f);
    const cXForm precalculated(a.get(), RGB16, b.get(), RGB16, icPerceptual, XFormFlags());
    ASSERT_TRUE(precalculated.IsValid());
    EXPECT_TRUE(isPrecalculated(precalculated));
    EXPECT_TRUE(precalculated.GetDeviceLink().IsPresent());

    const cXForm perPixel(a.get(), RGB16, b.get(), RGB16, icPerceptual, XForm_NoPrecalculation);
    EXPECT_EQ(perPixel.GetRoutine(), &cXForm::DoMatrixShaper);
    EXPECT_FALSE(perPixel.GetDeviceLink().IsPresent());

    // The table follows the joined shaper within two 8-bit steps, also for
    // dark, saturated colours where the output curve is steep.
    for (int v = 0; v <= 0xFFFF; v += 0x0FFF) {
        SCOPED_TRACE(v);
        // Red rises while green falls and blue follows at a third, so the samples leave the gray
        // axis. The loop makes 17 of them, from v = 0, giving (0, 0xFFFF, 0), up to v = 0xFFF0.
        const auto exact = eval(perPixel, {uint16_t(v), uint16_t(0xFFFF - v), uint16_t(v / 3)});
        const auto table = eval(precalculated, {uint16_t(v), uint16_t(0xFFFF - v), uint16_t(v / 3)});
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(table[c], exact[c], 0x200) << c;
    }

    // Compensation and absolute colorimetry need the PCS: no joined shaper.
    const cXForm compensated(a.get(), RGB16, b.get(), RGB16, icPerceptual,
                             XForm_BlackPointCompensation | XForm_NoPrecalculation);
    EXPECT_EQ(compensated.GetRoutine(), &cXForm::DoNormal);
    const cXForm absolute(a.get(), RGB16, b.get(), RGB16, icAbsoluteColorimetric, XForm_NoPrecalculation);
    EXPECT_EQ(absolute.GetRoutine(), &cXForm::DoNormal);
}

TEST(XForm, MissingIntentTablesFallBackToTheDefaultOnes)
{
    // The LUT profile holds only 'A2B0' and 'B2A0'.
    const cProfile::ptr_t lut = lutRgbProfile();
    const cProfile::ptr_t lab = cProfile::CreateLab();
    for (icRenderingIntent intent : {icRelativeColorimetric, icSaturation, icAbsoluteColorimetric}) {
        SCOPED_TRACE(int(intent));
        // This profile has no table of its own for any of the three intents, so validity here
        // depends on the fallback. Both directions are built because reading 'A2B0' and reading
        // 'B2A0' are separate lookups.
        const cXForm toLab(lut.get(), RGB16, lab.get(), Lab16, intent, XForm_NoPrecalculation);
        const cXForm fromLab(lab.get(), Lab16, lut.get(), RGB16, intent, XForm_NoPrecalculation);
        EXPECT_TRUE(toLab.IsValid());
        EXPECT_TRUE(fromLab.IsValid());
    }
    const cXForm perceptual(lab.get(), Lab16, lut.get(), RGB16, icPerceptual, XForm_NoPrecalculation);
    const cXForm relative(lab.get(), Lab16, lut.get(), RGB16, icRelativeColorimetric, XForm_NoPrecalculation);
    const auto a = eval(perceptual, {0x8000, 0x9000, 0x7000});
    const auto b = eval(relative, {0x8000, 0x9000, 0x7000});
    // Equality is exact, without a tolerance, because both intents must end up in the same 'B2A0'
    // table; a result that is merely close would mean another path was taken.
    EXPECT_EQ(a, b);
}

// An abstract profile normally describes its effect in 'A2B0' only. As the output of a pair it
// would be looked up by 'B2A0', so the transform has to accept the forward table in that place.
TEST(XForm, AbstractOutputWithoutB2A0RunsItsA2B0)
{
    const cProfile::ptr_t lab = cProfile::CreateLab();
    const cProfile::ptr_t abstract = halvingAbstractProfile();
    const cXForm xform(lab.get(), Lab16, abstract.get(), Lab16, icRelativeColorimetric, XForm_NoPrecalculation);
    ASSERT_TRUE(xform.IsValid());
    const auto out = eval(xform, {0xFF00, 0x8000, 0x8000});
    EXPECT_NEAR(out[0], 0x7F80, 1);
    // The table passes this channel through, so it must arrive unchanged; only the lightness was
    // halved.
    EXPECT_EQ(out[1], 0x8000);
}

TEST(XForm, GridPointsFollowTheChannelCountAndResolution)
{
    struct Case {
        icColorSpaceSignature space;
        // Expected points per axis for no flag, the high resolution flag and the low resolution
        // flag. The counts shrink as channels are added because a table grows with their power: 17
        // points for CMYK already make 17^4 = 83521 nodes, 33 would make 1185921.
        int normal, high, low;
    } cases[] = {
        {icSigRgbData, 33, 49, 17},
        {icSigLabData, 33, 49, 17},
        {icSigCmykData, 17, 23, 17},
        {icSigGrayData, 33, 49, 33},
        {icColorSpaceSignature(icSig("6CLR")), 7, 7, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.space);
        EXPECT_EQ(ReasonableGridpointsByColorspace(c.space, XFormFlags()), c.normal);
        EXPECT_EQ(ReasonableGridpointsByColorspace(c.space, XForm_HighResPrecalc), c.high);
        // With both resolution flags set, the high one wins.
        EXPECT_EQ(ReasonableGridpointsByColorspace(c.space, XForm_HighResPrecalc | XForm_LowResPrecalc), c.high);
        EXPECT_EQ(ReasonableGridpointsByColorspace(c.space, XForm_LowResPrecalc), c.low);
    }
}

TEST(XForm, DeviceLinkRunsItsOwnTable)
{
    // A link already joins input and output, so the output profile is null and the flags ask for
    // nothing. The link's own table runs directly.
    const cProfile::ptr_t link = swappingLink();
    const cXForm xform(link.get(), RGB16, nullptr, RGB16, icPerceptual, XFormFlags());
    ASSERT_TRUE(xform.IsValid());
    EXPECT_EQ(xform.GetRoutine(), &cXForm::DoPrecalcTetra16);
    EXPECT_EQ(xform.GetInputColorSpace(), icSigRgbData);
    EXPECT_EQ(xform.GetOutputColorSpace(), icSigRgbData);
    const auto out = eval(xform, {0x1000, 0x2000, 0x3000});
    // Exact values are expected, since a linear swap loses nothing in interpolation: 0x1000,
    // 0x2000, 0x3000 comes out in reverse order.
    EXPECT_EQ(out[0], 0x3000);
    EXPECT_EQ(out[1], 0x2000);
    EXPECT_EQ(out[2], 0x1000);
}

// Refusal is reported in two ways that belong together: IsValid() turns false and a critical
// message names the reason. Construction itself goes through, so a caller has to ask IsValid()
// before using the transform.
TEST(XForm, ProfilesThatCannotServeGiveAnInvalidTransformAndSayWhy)
{
    const cProfile::ptr_t srgb = srgbProfile();
    const cProfile::ptr_t lab = cProfile::CreateLab();
    const cProfile::ptr_t link = swappingLink();
    const cProfile::ptr_t named(new cProfile);
    named->SetDeviceClass(icSigNamedColorClass);
    // The tag is removed from a copy because other cases below still need the complete link. The
    // same goes for the LUT profile: without 'B2A0' it has nothing left that serves as output.
    const cProfile::ptr_t noLink(new cProfile(*link));
    noLink->RemoveTag(icSigAToB0Tag);
    const cProfile::ptr_t lutless(new cProfile(*lutRgbProfile()));
    lutless->RemoveTag(icSigBToA0Tag);

    struct Case {
        const char* name;
        // The table holds plain pointers. The smart pointers declared above own the profiles and
        // must outlive the loop.
        const cProfile* input;
        uint32_t inputCode;
        const cProfile* output;
        uint32_t outputCode;
        const char* message;
    } cases[] = {
        {"input code of another space", srgb.get(), CMYK16, lab.get(), Lab16,
         "Input profile is operating on wrong colorspace\n"},
        {"output code of another space", srgb.get(), RGB16, lab.get(), RGB16,
         "Output profile is operating on wrong colorspace\n"},
        {"named colour input", named.get(), RGB16, lab.get(), Lab16, "Named color needs FMT_NAMED_COLOR_INDEX\n"},
        {"named colour output", lab.get(), Lab16, named.get(), RGB16,
         "Named color profiles are not supported as output\n"},
        {"device link, output code of another space", link.get(), RGB16, nullptr, CMYK16,
         "Device link is operating on wrong colorspace on output\n"},
        {"device link, input code of another space", link.get(), Lab16, nullptr, RGB16,
         "Device link is operating on wrong colorspace on input\n"},
        {"device link without its table", noLink.get(), RGB16, nullptr, RGB16, "Noncompliant device-link profile\n"},
        {"output without any table", lab.get(), Lab16, lutless.get(), RGB16, "Profile is unsuitable for output"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh capture for each case keeps a message of one refusal from satisfying the check
        // of the next.
        TestSupport::CriticalLog capture;
        const cXForm xform(c.input, c.inputCode, c.output, c.outputCode, icPerceptual, XFormFlags());
        EXPECT_FALSE(xform.IsValid());
        EXPECT_TRUE(capture.contains(QString::fromLatin1(c.message))) << capture.joined().toStdString();
    }

    // One 16-bit index channel is refused silently.
    TestSupport::CriticalLog capture;
    EXPECT_FALSE(cXForm(named.get(), 10, lab.get(), Lab16, icPerceptual, XFormFlags()).IsValid());
    // The capture covers this one construction, so an empty log proves that nothing at all was
    // reported, not merely that a certain message is absent.
    EXPECT_TRUE(capture.lines().isEmpty());
}

TEST(XForm, AbsoluteColorimetricShowsThePaperWhite)
{
    // The printer profile's tables are relative to its paper; absolute
    // colorimetry scales them onto the paper's own white.
    const cProfile::ptr_t cmyk = cmykProfile();
    const cProfile::ptr_t lab = cProfile::CreateLab();
    const cXForm relative(cmyk.get(), CMYK16, lab.get(), Lab16, icRelativeColorimetric, XForm_NoPrecalculation);
    const cXForm absolute(cmyk.get(), CMYK16, lab.get(), Lab16, icAbsoluteColorimetric, XForm_NoPrecalculation);
    ASSERT_TRUE(relative.IsValid());
    ASSERT_TRUE(absolute.IsValid());

    // No ink on any channel leaves bare paper. In relative terms that is the reference white,
    // hence L near 100 and b near 0 whatever the paper's real tint.
    const sCIELab paperRelative = labOf(eval(relative, {0, 0, 0, 0}).data());
    EXPECT_NEAR(paperRelative.L, 100.0f, 0.2f);
    EXPECT_NEAR(paperRelative.b, 0.0f, 0.3f);

    sCIELab paper;
    // Converts the paper's XYZ white to Lab, which is the colour the absolute transform has to
    // show for the same inkless pixel.
    paper.Set(paperWhite());
    const sCIELab paperAbsolute = labOf(eval(absolute, {0, 0, 0, 0}).data());
    EXPECT_LT(paperAbsolute.DeltaE(paper), 0.5f);
    // Guards the test itself: with a nearly neutral paper the two intents would agree, and a
    // missing scaling step would pass unseen.
    EXPECT_GT(paperRelative.DeltaE(paperAbsolute), 5.0f);
}

TEST(XForm, SaturatedPCSGivesTheOutputWhitePaddedToFourWords)
{
    // An input whose media white is far above the output's pushes absolute
    // XYZ past its range; such a pixel becomes the output space's white. A
    // Lab white has three words: the fourth must come from padding, not from
    // whatever follows the table.
    const cProfile::ptr_t bright(new cProfile(*grayProfile(1.0f)));
    bright->SetDeviceClass(icSigInputClass);
    // A white of 2.5 on every axis lies far above that of a normal output, so scaling full white
    // by the ratio of the two whites must overflow the PCS range.
    bright->SetTag(icSigMediaWhitePointTag, sCIEXYZ{2.5f, 2.5f, 2.5f});
    const cProfile::ptr_t labSpace(new cProfile);
    labSpace->SetDeviceClass(icSigColorSpaceClass);
    labSpace->SetColorSpace(icSigLabData);
    labSpace->SetPCS(icSigXYZData);
    // The output needs this tag to be accepted. The white checked below belongs to the Lab
    // encoding of the output space, not to the contents of the table.
    labSpace->SetTag(icSigBToA0Tag, cLUT(0, 3, 3, false));

    const cXForm xform(bright.get(), Gray16, labSpace.get(), Lab16, icAbsoluteColorimetric, XForm_NoPrecalculation);
    ASSERT_TRUE(xform.IsValid());
    std::array<uint16_t, 16> in{}, out{};
    // The marker value tells written words from untouched ones. Word 3 must change to 0, which
    // proves the padding, while word 4 must keep 0x7E7E, which proves that writing stops after
    // four words.
    out.fill(0x7E7E);
    in[0] = in[1] = in[2] = 0xFFFF;
    xform.Eval(in.data(), out.data());
    EXPECT_EQ(out[0], 0xFF00);
    EXPECT_EQ(out[1], 0x8000);
    EXPECT_EQ(out[2], 0x8000);
    EXPECT_EQ(out[3], 0);
    EXPECT_EQ(out[4], 0x7E7E);
}

TEST(XForm, Version4PerceptualCompensatesBlackWithoutBeingAsked)
{
    const cProfile::ptr_t version2 = cmykProfile();
    const cProfile::ptr_t version4(new cProfile(*version2));
    // Only the version differs between the two profiles, 4.2 against the original's version 2, so
    // any difference in the conversions comes from it alone.
    version4->SetFormatVersion(0x04200000);
    const cProfile::ptr_t lab = cProfile::CreateLab();
    const cXForm fromV2(version2.get(), CMYK16, lab.get(), Lab16, icPerceptual, XForm_NoPrecalculation);
    const cXForm fromV4(version4.get(), CMYK16, lab.get(), Lab16, icPerceptual, XForm_NoPrecalculation);
    // Without compensation the first conversion has nothing to do and stays unset. A set
    // conversion is therefore the visible trace of the black point adjustment.
    EXPECT_FALSE(fromV2.GetFirstConversion().IsSet());
    EXPECT_TRUE(fromV4.GetFirstConversion().IsSet());
    // Relative colorimetric never compensates on its own.
    const cXForm relative(version4.get(), CMYK16, lab.get(), Lab16, icRelativeColorimetric, XForm_NoPrecalculation);
    EXPECT_FALSE(relative.GetFirstConversion().IsSet());
}

TEST(XForm, SetRebuildsInPlaceAndKeepsTheObject)
{
    const cProfile::ptr_t srgb = srgbProfile();
    const cProfile::ptr_t lab = cProfile::CreateLab();
    const cXForm::ptr_t xform(new cXForm(srgb.get(), RGB16, lab.get(), Lab16, icPerceptual, XFormFlags()));
    // The second pointer shows that Set() works on the object itself: both holders see the new
    // state, and the count of 2 confirms that no reference was taken or lost on the way.
    const cXForm::ptr_t alias = xform;
    xform->Set(srgb.get(), RGB16, lab.get(), Lab16, icAbsoluteColorimetric, XForm_NoPrecalculation);
    EXPECT_EQ(alias.get(), xform.get());
    EXPECT_EQ(xform->refCount(), 2);
    EXPECT_EQ(xform->GetIntent(), icAbsoluteColorimetric);
    EXPECT_EQ(xform->GetFlags(), XFormFlags(XForm_NoPrecalculation));
    // The first build had been allowed a table. Running the per-pixel routine now means that no
    // choice from that build survives.
    EXPECT_EQ(xform->GetRoutine(), &cXForm::DoNormal);
}

TEST(XForm, GamutCheckPaintsColoursTheProofCannotPrintWithTheAlarm)
{
    const cProfile::ptr_t srgb = srgbProfile();
    const cProfile::ptr_t cmyk = cmykProfile();
    // Input and output are the same profile, so a colour the press can print should come back
    // nearly unchanged, and any larger change is due to the proofing profile given at the end.
    const cXForm checked(srgb.get(), RGB16, srgb.get(), RGB16, icRelativeColorimetric,
                         XForm_GamutCheck | XForm_NoPrecalculation, cmyk.get(), icRelativeColorimetric);
    ASSERT_TRUE(checked.IsValid());
    const auto blue = eval(checked, {0, 0, 0xFFFF});
    EXPECT_EQ(blue[0], 0x8FFF);
    EXPECT_EQ(blue[1], 0x8FFF);
    EXPECT_EQ(blue[2], 0x8FFF);
    const auto gray = eval(checked, {0x8000, 0x8000, 0x8000});
    // A mid gray is within reach of the press. It has to keep its value within 0x200 and must not
    // turn into the alarm colour, which would be 0x0FFF away.
    EXPECT_NEAR(gray[0], 0x8000, 0x200);
    EXPECT_NEAR(gray[2], 0x8000, 0x200);

    const cXForm proofed(srgb.get(), RGB16, srgb.get(), RGB16, icRelativeColorimetric,
                         XForm_SoftProofing | XForm_NoPrecalculation, cmyk.get(), icRelativeColorimetric);
    ASSERT_TRUE(proofed.IsValid());
    // The press cannot reach sRGB's blue: the proof shows a duller one.
    const auto proofBlue = eval(proofed, {0, 0, 0xFFFF});
    // The input has no red or green at all. A sum above 0x1000 in these two channels shows that
    // the blue was really moved into the press's gamut.
    EXPECT_GT(int(proofBlue[0]) + proofBlue[1], 0x1000);
}

TEST(XForm, ProcessWideSettingsReadBackAsSet)
{
    int r = 0, g = 0, b = 0;
    cXForm::GetAlarmCodes(r, g, b);
    // These settings belong to the process, not to a transform, so they are saved here and put
    // back below; otherwise tests that expect the default alarm would depend on the order of
    // running.
    const int saved[3] = {r, g, b};
    EXPECT_EQ(r, 143);

    // Only the low byte of a code counts: 128 + 256 = 384 reads back as 128. Packed as ARGB with
    // full alpha, the three codes give 0xFFFF0080.
    cXForm::SetAlarmCodes(255, 0, 128 + 256);
    unsigned int argb = 0;
    cXForm::GetAlarmCodes(argb);
    EXPECT_EQ(argb, 0xFFFF0080u);
    QColor colour;
    cXForm::GetAlarmCodes(colour);
    EXPECT_EQ(colour, QColor(255, 0, 128));
    cXForm::SetAlarmCodes(saved[0], saved[1], saved[2]);

    // A negative argument only asks for the current state. Reading twice proves that it changed
    // nothing, and the later call with 0.5 returns the former value while storing the new one.
    const float state = cXForm::SetAdaptationState(-1.0f);
    EXPECT_EQ(cXForm::SetAdaptationState(-1.0f), state);
    EXPECT_EQ(cXForm::SetAdaptationState(0.5f), state);
    // A transform takes over the state in force when it is constructed, even when it is built
    // without profiles.
    EXPECT_EQ(cXForm().GetAdaptationState(), 0.5f);
    cXForm::SetAdaptationState(state);
}

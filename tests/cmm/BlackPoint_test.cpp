// Black point detection and black point compensation in transforms.

#include "cmm/BlackPoint.h"

#include "XFormProfiles.h"

#include <gtest/gtest.h>

#include <string>

using namespace XFormProfiles;

namespace {

// Only the version field of the copy changes, to 4.2; the tags stay the same and the original
// keeps its version. Detection can thus be tested on both versions of the same data.
cProfile::ptr_t asVersion4(const cProfile::ptr_t& p)
{
    cProfile::ptr_t copy(new cProfile(*p));
    copy->SetFormatVersion(0x04200000);
    return copy;
}

// Lightness is relative to the given white, so the same XYZ gives another L with another white.
float lightnessOf(const sCIEXYZ& xyz, const sCIEXYZ& white)
{
    sCIELab lab;
    lab.Set(xyz, white);
    return lab.L;
}

} // namespace

TEST(BlackPoint, Version4PerceptualPrinterUsesTheFixedBlackAtItsPaperWhite)
{
    const cProfile::ptr_t cmyk = asVersion4(cmykProfile());
    const cProfile::ptr_t lab = cProfile::CreateLab();
    sCIEXYZ black;
    ASSERT_TRUE(DetectBlackPoint(black, *cmyk, icPerceptual, false, *lab));
    sCIEXYZ expected;
    // The fixed perceptual black is stated relative to D50. To get the expected value it is
    // adapted from D50 to the white of the paper.
    AdaptToIlluminant(expected, D50XYZ(), paperWhite(), sCIEXYZ{0.00336f, 0.0034731f, 0.00287f});
    EXPECT_FLOAT_EQ(black.X, expected.X);
    EXPECT_FLOAT_EQ(black.Y, expected.Y);
    EXPECT_FLOAT_EQ(black.Z, expected.Z);

    ASSERT_TRUE(DetectBlackPoint(black, *cmyk, icSaturation, true, *lab));
    // With the flag set the black is not moved to the paper white, so its Y is the fixed value
    // itself.
    EXPECT_FLOAT_EQ(black.Y, 0.0034731f);
}

TEST(BlackPoint, Version4MatrixShaperIsMeasuredLikeRelativeColorimetric)
{
    // A gray curve that never reaches zero gives a measurable black.
    const cProfile::ptr_t gray = grayProfile(1.0f);
    // The loop below fills a straight ramp that starts at 2000 instead of 0: entry 0 is 2000,
    // entry 128 is 33892 and entry 255 is 65535.
    cGammaTable lifted(256, 1.0f);
    for (int i = 0; i < 256; ++i)
        lifted.Table()[size_t(i)] = uint16_t(2000 + i * (65535 - 2000) / 255);
    gray->SetTag(icSigGrayTRCTag, lifted);
    const cProfile::ptr_t v4 = asVersion4(gray);
    const cProfile::ptr_t lab = cProfile::CreateLab();
    sCIEXYZ perceptual, relative;
    ASSERT_TRUE(DetectBlackPoint(perceptual, *v4, icPerceptual, false, *lab));
    ASSERT_TRUE(DetectBlackPoint(relative, *v4, icRelativeColorimetric, false, *lab));
    // Exact equality is meant: for this kind of profile both intents must take the same path, and
    // the fixed perceptual black must not be used.
    EXPECT_EQ(perceptual, relative);
    EXPECT_NEAR(perceptual.Y, 2000.0f / 65535.0f, 1e-3f);
}

TEST(BlackPoint, LightBlackIsClippedToLightnessFifty)
{
    const cProfile::ptr_t gray = grayProfile(1.0f);
    // The ramp starts at 30000, a Y of about 0.46 and a lightness of about 73, well above the
    // limit of 50.
    cGammaTable light(256, 1.0f);
    for (int i = 0; i < 256; ++i)
        light.Table()[size_t(i)] = uint16_t(30000 + i * (65535 - 30000) / 255);
    gray->SetTag(icSigGrayTRCTag, light);
    const cProfile::ptr_t lab = cProfile::CreateLab();
    sCIEXYZ black;
    ASSERT_TRUE(DetectBlackPoint(black, *gray, icRelativeColorimetric, false, *lab));
    EXPECT_NEAR(lightnessOf(black, D50XYZ()), 50.0f, 0.01f);
    // The clipped black must also be neutral, which means it has the chromaticity of D50 itself.
    sCIExyY chromaticity;
    chromaticity.Set(black);
    sCIExyY d50;
    d50.Set(D50XYZ());
    EXPECT_NEAR(chromaticity.x, d50.x, 1e-4f);
    EXPECT_NEAR(chromaticity.y, d50.y, 1e-4f);
}

TEST(BlackPoint, PrinterBlackIsTheDarkestInkThePerceptualTableMakes)
{
    const cProfile::ptr_t cmyk = cmykProfile();
    const cProfile::ptr_t lab = cProfile::CreateLab();
    sCIEXYZ black;
    ASSERT_TRUE(DetectBlackPoint(black, *cmyk, icRelativeColorimetric, true, *lab));
    // The ink model cannot print darker than a few percent of the paper.
    const float L = lightnessOf(black, D50XYZ());
    EXPECT_GT(L, 3.0f);
    EXPECT_LT(L, 20.0f);

    // Without a perceptual input table there is nothing to measure with.
    const cProfile::ptr_t noPerceptual(new cProfile(*cmyk));
    // The copy loses its table from device to connection space for the perceptual intent, while
    // the shared profile stays intact.
    noPerceptual->RemoveTag(icSigAToB0Tag);
    EXPECT_FALSE(DetectBlackPoint(black, *noPerceptual, icRelativeColorimetric, false, *lab));
    // On failure the black is reset to zero, although the variable still held the result of the
    // detection above.
    EXPECT_EQ(black, sCIEXYZ{});
}

class Compensation : public ::testing::TestWithParam<const char*> {
protected:
    cProfile::ptr_t printer() const
    {
        // Any name other than "BuiltInPress" selects the ink model, so a new printer needs its own
        // branch here as well as an entry in the list of values.
        return std::string(GetParam()) == "BuiltInPress" ? cProfile::Create_CMYK() : cmykProfile();
    }
};

TEST_P(Compensation, TakesThePrinterBlackToTheDisplayBlack)
{
    const cProfile::ptr_t cmyk = printer();
    ASSERT_TRUE(cmyk);
    const cProfile::ptr_t srgb = srgbProfile();
    // The two transforms differ only in the compensation flag, so any difference in the output
    // comes from it.
    const cXForm plain(cmyk.get(), CMYK16, srgb.get(), RGB8, icRelativeColorimetric, XFormFlags());
    const cXForm compensated(cmyk.get(), CMYK16, srgb.get(), RGB8, icRelativeColorimetric,
                             XForm_BlackPointCompensation);
    ASSERT_TRUE(plain.IsValid());
    ASSERT_TRUE(compensated.IsValid());

    // Full coverage of all four inks, the darkest input the format can hold.
    const uint16_t richBlack[4] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    uint8_t plainRGB[3] = {}, compensatedRGB[3] = {};
    cInternalProcessing(&plain, CMYK16, RGB8).Do(richBlack, plainRGB, 1);
    cInternalProcessing(&compensated, CMYK16, RGB8).Do(richBlack, compensatedRGB, 1);
    for (int c = 0; c < 3; ++c) {
        SCOPED_TRACE(c);
        // Without compensation the printer's black stays a visible dark grey on the display; with
        // it the same ink has to come out almost at zero.
        EXPECT_GT(plainRGB[c], 10);
        EXPECT_LE(compensatedRGB[c], 3);
    }

    // Paper stays white either way.
    const uint16_t paper[4] = {0, 0, 0, 0};
    cInternalProcessing(&compensated, CMYK16, RGB8).Do(paper, compensatedRGB, 1);
    EXPECT_EQ(compensatedRGB[0], 255);
    EXPECT_EQ(compensatedRGB[1], 255);
    EXPECT_EQ(compensatedRGB[2], 255);
}

// The names choose the profile and also become part of the test names, so they may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Printers, Compensation, ::testing::Values("InkModel", "BuiltInPress"),
                         [](const auto& info) { return std::string(info.param); });

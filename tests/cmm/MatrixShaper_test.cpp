// Matrix-shapers: stage selection, fixed-point entry and exit, builders.

#include "cmm/MatrixShaper.h"

#include "XFormProfiles.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace XFormProfiles;

namespace {

// Sends one pixel of three 16-bit channels through the shaper and returns the result by value, so
// that tests can compare it whole.
std::array<uint16_t, 3> run(const cMatrixShaper& shaper, uint16_t a, uint16_t b, uint16_t c)
{
    const uint16_t in[3] = {a, b, c};
    std::array<uint16_t, 3> out{};
    shaper.Eval(in, out.data());
    return out;
}

cGammaTable linearCurve(int n) { return cGammaTable(static_cast<unsigned long>(n), 1.0f); }

} // namespace

TEST(MatrixShaper, StagesThatDoNothingAreLeftOut)
{
    const cGammaTable linear[3] = {linearCurve(256), linearCurve(256), linearCurve(256)};
    const cGammaTable gamma[3] = {cGammaTable(256, 2.2f), cGammaTable(256, 2.2f), cGammaTable(256, 2.2f)};
    mat33real_t nearIdentity = mat33real_t::identity();
    // Half the 1e-5 tolerance, so the matrix differs from identity and still has to count as doing
    // nothing.
    nearIdentity[0][1] = 0.5e-5f;
    const mat33real_t scaling = mat33real_t::diagonal(0.5f, 1.0f, 1.0f);

    struct Case {
        const char* name;
        mat33real_t matrix;
        // Null, or the first of three curves, one per channel.
        const cGammaTable* curves;
        eMtxShaper_Flags expected;
    } cases[] = {
        {"identity, no curves", mat33real_t::identity(), nullptr, MtxShaper_ToPCS},
        {"within 1e-5 of identity, linear curves", nearIdentity, linear, MtxShaper_ToPCS},
        {"matrix only", scaling, linear, MtxShaper_ToPCS | MtxShaper_HasMatrix},
        {"curves only", nearIdentity, gamma, MtxShaper_ToPCS | MtxShaper_HasCurves1},
        {"both", scaling, gamma, MtxShaper_ToPCS | MtxShaper_HasMatrix | MtxShaper_HasCurves1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const cMatrixShaper shaper(c.matrix, c.curves, MtxShaper_ToPCS);
        // Compares the full flag set, so a stage kept needlessly fails just as a missing one does.
        // A shaper with no stage left is still valid: it only converts the encoding.
        EXPECT_EQ(shaper.Flags(), c.expected);
        EXPECT_TRUE(shaper.IsValid());
    }

    cMatrixShaper srgb;
    cMatrixShaper::BuildToPCS(*srgbProfile(), srgb);
    EXPECT_EQ(srgb.Flags(), MtxShaper_ToPCS | MtxShaper_HasMatrix | MtxShaper_HasCurves1);
}

TEST(MatrixShaper, BareShaperEntersAndLeavesTheXYZEncodingExactly)
{
    const cMatrixShaper toPCS(mat33real_t::identity(), nullptr, MtxShaper_ToPCS);
    // Device 0xFFFF enters as 0x10000, which is 1.0, and leaves halved, because XYZ 1.15 writes
    // 1.0 as 0x8000.
    EXPECT_EQ(run(toPCS, 0xFFFF, 0xFFFF, 0xFFFF), (std::array<uint16_t, 3>{0x8000, 0x8000, 0x8000}));
    EXPECT_EQ(run(toPCS, 0, 0, 0), (std::array<uint16_t, 3>{0, 0, 0}));

    const cMatrixShaper fromPCS(mat33real_t::identity(), nullptr, MtxShaper_FromPCS);
    // The reverse path doubles on entry: 0x8000 becomes 1.0 and leaves as 0xFFFF, 0x4000 becomes
    // one half and leaves as 0x8000.
    EXPECT_EQ(run(fromPCS, 0x8000, 0x4000, 0), (std::array<uint16_t, 3>{0xFFFF, 0x8000, 0}));
    // XYZ above 1.0 saturates the device value.
    EXPECT_EQ(run(fromPCS, 0xC000, 0xFFFF, 0x8001), (std::array<uint16_t, 3>{0xFFFF, 0xFFFF, 0xFFFF}));

    const cMatrixShaper noStage(mat33real_t::identity(), nullptr, nullptr, MtxShaper_NonePCS);
    // Without a PCS on either side there is no halving or doubling, and the 16-bit values come
    // back as they went in.
    EXPECT_EQ(run(noStage, 0, 0x1234, 0xFFFF), (std::array<uint16_t, 3>{0, 0x1234, 0xFFFF}));
}

TEST(MatrixShaper, ProfileToPCSAndBackReturnsTheDeviceValue)
{
    const cProfile::ptr_t srgb = srgbProfile();
    cMatrixShaper toPCS, fromPCS;
    cMatrixShaper::BuildToPCS(*srgb, toPCS);
    cMatrixShaper::BuildFromPCS(*srgb, fromPCS);
    ASSERT_TRUE(toPCS.IsValid());
    ASSERT_TRUE(fromPCS.IsValid());

    // White is the D50 PCS white in XYZ 1.15.
    const auto white = run(toPCS, 0xFFFF, 0xFFFF, 0xFFFF);
    EXPECT_NEAR(white[0], 0.9642 * 32768, 8);
    EXPECT_NEAR(white[1], 32768, 8);
    EXPECT_NEAR(white[2], 0.8249 * 32768, 8);

    int worst = 0;
    // The three steps divide 0xFFFF evenly, by 15, 5 and 3, so each channel meets both 0 and full
    // scale. The counters are int because a 16-bit one would wrap after 0xFFFF and never end the
    // loop.
    for (int r = 0; r <= 0xFFFF; r += 0x1111)
        for (int g = 0; g <= 0xFFFF; g += 0x3333)
            for (int b = 0; b <= 0xFFFF; b += 0x5555) {
                const auto xyz = run(toPCS, uint16_t(r), uint16_t(g), uint16_t(b));
                const auto back = run(fromPCS, xyz[0], xyz[1], xyz[2]);
                worst = std::max({worst, std::abs(back[0] - r), std::abs(back[1] - g), std::abs(back[2] - b)});
            }
    // XYZ 1.15 holds one bit less than the device values.
    EXPECT_LE(worst, 0x100);
}

TEST(MatrixShaper, DeviceToDeviceBetweenEqualProfilesIsNearIdentity)
{
    const cProfile::ptr_t a = srgbProfile();
    const cProfile::ptr_t b = srgbProfile();
    cMatrixShaper joined;
    cMatrixShaper::BuildNonePCS(*a, *b, joined);
    ASSERT_TRUE(joined.IsValid());
    // One profile's matrix meets the inverse of an equal one, so the product is identity but for
    // fixed-point rounding, and the tolerance allows for that.
    EXPECT_TRUE(mat33real_t(joined.Matrix()).IsIdentity(1e-4f));
    for (int v = 0; v <= 0xFFFF; v += 0x0FFF) {
        SCOPED_TRACE(v);
        // One channel rises, one falls and one runs at half speed, so swapped channels would show.
        const auto out = run(joined, uint16_t(v), uint16_t(0xFFFF - v), uint16_t(v / 2));
        // The inverted curves are steep in the shadows: a few units there.
        EXPECT_NEAR(out[0], v, 16);
        EXPECT_NEAR(out[1], 0xFFFF - v, 16);
        EXPECT_NEAR(out[2], v / 2, 16);
    }
}

TEST(MatrixShaper, MissingTagsGiveAnEmptyShaper)
{
    const cProfile::ptr_t noGrayCurve = grayProfile(2.2f);
    noGrayCurve->RemoveTag(icSigGrayTRCTag);
    const cProfile::ptr_t noBlueCurve = srgbProfile();
    noBlueCurve->RemoveTag(icSigBlueTRCTag);
    const cProfile::ptr_t noColorant = srgbProfile();
    noColorant->RemoveTag(icSigGreenColorantTag);
    const cProfile::ptr_t singular = srgbProfile();
    // A zero green colorant leaves the tag present but gives the matrix a zero column, so it
    // cannot be inverted.
    singular->SetTag(icSigGreenColorantTag, sCIEXYZ{0, 0, 0});

    struct Case {
        const char* name;
        cProfile::ptr_t profile;
    } cases[] = {{"gray without kTRC", noGrayCurve},
                 {"RGB without bTRC", noBlueCurve},
                 {"RGB without gXYZ", noColorant}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both shapers start out valid. A builder that merely returned early would leave the old
        // contents standing and fail the checks below.
        cMatrixShaper toPCS(mat33real_t::identity(), nullptr, MtxShaper_ToPCS);
        cMatrixShaper fromPCS = toPCS;
        EXPECT_FALSE(cMatrixShaper::BuildToPCS(*c.profile, toPCS).IsValid());
        EXPECT_FALSE(cMatrixShaper::BuildFromPCS(*c.profile, fromPCS).IsValid());
    }
    cMatrixShaper fromPCS;
    // Towards the PCS the matrix is used as it is, so the singular profile still works. The same
    // object is then built the other way, which needs the inverse, and has to lose its validity.
    EXPECT_TRUE(cMatrixShaper::BuildToPCS(*singular, fromPCS).IsValid());
    EXPECT_FALSE(cMatrixShaper::BuildFromPCS(*singular, fromPCS).IsValid());
    cMatrixShaper joined;
    // Here the second profile is the one whose matrix is inverted, so a good first profile does
    // not help.
    EXPECT_FALSE(cMatrixShaper::BuildNonePCS(*srgbProfile(), *singular, joined).IsValid());
}

TEST(MatrixShaper, GrayMapsWhiteToTheIlluminantAndBack)
{
    const cProfile::ptr_t gray = grayProfile(2.2f);
    cMatrixShaper toPCS, fromPCS;
    cMatrixShaper::BuildToPCS(*gray, toPCS);
    cMatrixShaper::BuildFromPCS(*gray, fromPCS);
    const auto white = run(toPCS, 0xFFFF, 0xFFFF, 0xFFFF);
    // White at full scale lands on the D50 illuminant, 0.9642, 1.0 and 0.8249, each times 32768
    // for XYZ 1.15.
    EXPECT_NEAR(white[0], 0.9642 * 32768, 4);
    EXPECT_NEAR(white[1], 32768, 4);
    EXPECT_NEAR(white[2], 0.8249 * 32768, 4);
    // Every output channel is the gray value (a gray pixel takes channel 0).
    for (uint16_t v : {0x4000, 0x8000, 0xC000}) {
        SCOPED_TRACE(v);
        const auto xyz = run(toPCS, v, v, v);
        const auto back = run(fromPCS, xyz[0], xyz[1], xyz[2]);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(back[c], v, 0x20) << c;
    }
}

TEST(MatrixShaper, CurvesOfDifferentLengthsAreEachReadWithinTheirOwnTable)
{
    // One curve set may mix sample counts; each is interpolated over its own
    // length (a shorter one must not be read at the first one's length).
    const cGammaTable curves[3] = {cGammaTable(4096, 2.2f), cGammaTable(2, 1.0f), cGammaTable(17, 0.5f)};
    const cMatrixShaper shaper(mat33real_t::identity(), curves, MtxShaper_FromPCS);
    const auto out = run(shaper, 0x8000, 0x8000, 0x8000);
    // XYZ 0x8000 is 1.0, so each curve is read at its very last entry, where an index error would
    // step outside the table.
    EXPECT_EQ(out[0], curves[0].Eval016(0xFFFF));
    EXPECT_EQ(out[1], 0xFFFF);
    EXPECT_EQ(out[2], curves[2].Eval016(0xFFFF));
    // 0x4000 arrives at the curves as one half. In the two-entry table that falls between the
    // entries, so interpolation is tested as well as the end point.
    const auto half = run(shaper, 0x4000, 0x4000, 0x4000);
    EXPECT_EQ(half[1], curves[1].Eval016(0x8000));
    EXPECT_EQ(half[2], curves[2].Eval016(0x8000));
}

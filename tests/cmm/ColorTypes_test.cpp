/*
 * Checks the colour value types at their limits: the 16 bit encodings of Lab and XYZ, the
 * conversions between XYZ, Lab, xyY and LCh, daylight whites, the gamut clamp and the colour space
 * numbers. Small helpers turn a colour into an array of three codes, so a whole encoding is
 * compared at once. Most tests walk a table of cases and add the values at hand to the failure
 * message. Conversions are checked against known numbers or by going there and back. Where input
 * is refused, the tests also check the logged message and that the colour was left unchanged.
 */
#include "cmm/ColorTypes.h"

#include "tests/support/CriticalLog.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

using namespace Tavil::CMM;

namespace {
using Encoded = std::array<uint16_t, 3>;

// ToFixed writes three codes through a bare pointer. The array provides the room and can be
// compared and printed as a whole.
Encoded encodeV2(const sCIELab& lab)
{
    Encoded e{};
    lab.ToFixed(e.data());
    return e;
}

// In this version L = 100 takes the full code 0xFFFF and one unit of a or b is 257 steps. In
// version two they are 0xFF00 and 256.
Encoded encodeV4(const sCIELab& lab)
{
    Encoded e{};
    lab.ToFixed_V4(e.data());
    return e;
}

// One sign-free integer bit and 15 fraction bits: 1.0 is 0x8000, and the largest value is just
// below 2.
Encoded encode115(const sCIEXYZ& xyz)
{
    Encoded e{};
    xyz.ToFixed115(e.data());
    return e;
}

// Comparisons with NaN are false, so a clamp made of plain comparisons can let it through. The
// tests below settle what happens instead.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
} // namespace

// Values out of range take the code of the nearest end. For a = 0.5, version two gives 128.5 x 256
// = 32896, which is 0x8080, and version four gives 128.5 x 257 = 33024.5, rounded up to 0x8101.
TEST(LabEncoding, VersionTwoAndFourEncodeTheirEnds)
{
    struct Case {
        sCIELab lab;
        Encoded v2, v4;
    } const cases[] = {
        {{100, 0, 0}, {0xFF00, 0x8000, 0x8000}, {0xFFFF, 0x8080, 0x8080}},
        {{0, -128, -128}, {0, 0, 0}, {0, 0, 0}},
        {{0, 127.9961f, 127.0f}, {0, 0xFFFF, 0xFF00}, {0, 0xFFFF, 0xFFFF}},
        {{150, 300, -300}, {0xFF00, 0xFFFF, 0}, {0xFFFF, 0xFFFF, 0}},
        {{-5, -129, 0}, {0, 0, 0x8000}, {0, 0, 0x8080}},
        // 50 x 655.35 in float falls just short of the half.
        {{50, 0.5f, -0.5f}, {32640, 0x8080, 0x7F80}, {32767, 0x8101, 0x8000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lab.L << " " << c.lab.a << " " << c.lab.b);
        EXPECT_EQ(encodeV2(c.lab), c.v2);
        EXPECT_EQ(encodeV4(c.lab), c.v4);
    }
}

// Zero is compared exactly in version two, because 0x8000 / 256 - 128 has no rounding in float.
// The highest code of a and b stands for 127.99609, as 128 itself has none.
TEST(LabEncoding, DecodesBothVersionsAtTheirEnds)
{
    const uint16_t whiteV2[3] = {0xFF00, 0x8000, 0x8000};
    const uint16_t whiteV4[3] = {0xFFFF, 0x8080, 0x8080};
    const uint16_t maxV2[3] = {0, 0xFFFF, 0};
    sCIELab lab;
    lab.SetFromFixed(whiteV2);
    EXPECT_NEAR(lab.L, 100.0f, 1e-4f);
    EXPECT_EQ(lab.a, 0.0f);
    lab.SetFromFixed_V4(whiteV4);
    EXPECT_NEAR(lab.L, 100.0f, 1e-4f);
    EXPECT_NEAR(lab.a, 0.0f, 1e-4f);
    lab.SetFromFixed(maxV2);
    EXPECT_NEAR(lab.a, 127.99609f, 1e-4f);
    EXPECT_EQ(lab.b, -128.0f);
}

TEST(LabEncoding, EveryVersionTwoCodeSurvivesDecodeAndEncode)
{
    for (int v = 0; v <= 0xFFFF; ++v) {
        // L stops at 0xFF00 because encoding saturates there and higher codes could not come back.
        // The third channel runs downwards, so a and b pass through all codes with different
        // values at the same time.
        const uint16_t in[3] = {uint16_t(std::min(v, 0xFF00)), uint16_t(v), uint16_t(0xFFFF - v)};
        sCIELab lab;
        lab.SetFromFixed(in);
        const Encoded out = encodeV2(lab);
        // ASSERT ends the loop at the first code that fails. EXPECT could report up to 65536 of
        // them.
        ASSERT_EQ(out, (Encoded{in[0], in[1], in[2]})) << v;
    }
}

// Channels are encoded independently in Lab, so a valid a next to a NaN lightness keeps its code.
// In XYZ a NaN in Y clears the whole colour, as a missing luminance does.
TEST(LabEncoding, NotANumberEncodesAsTheLowEnd)
{
    EXPECT_EQ(encodeV2({NaN, NaN, NaN}), (Encoded{0, 0, 0}));
    EXPECT_EQ(encodeV4({NaN, 0, NaN}), (Encoded{0, 0x8080, 0}));
    EXPECT_EQ(encode115({NaN, 1.0f, NaN}), (Encoded{0, 0x8000, 0}));
    EXPECT_EQ(encode115({1.0f, NaN, 1.0f}), (Encoded{0, 0, 0}));
}

// Without a positive Y the whole colour becomes zero, even if X and Z are positive. Otherwise
// values are multiplied by 32768 and held within the code range: 0.25 gives 0x2000, and 2.5 would
// give 81920 and becomes 0xFFFF.
TEST(XYZEncoding, OneFifteenSaturatesAndZeroesWithoutLuminance)
{
    struct Case {
        sCIEXYZ xyz;
        Encoded expected;
    } const cases[] = {
        {{2.5f, 1.0f, 0.0f}, {0xFFFF, 0x8000, 0}},
        {{0.5f, 0.0f, 0.5f}, {0, 0, 0}},
        {{0.5f, -1.0f, 0.5f}, {0, 0, 0}},
        {{-0.1f, 0.25f, 1.99996f}, {0, 0x2000, 65535}},
        {{D50X, D50Y, D50Z}, {31595, 32768, 27030}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.xyz.X << " " << c.xyz.Y << " " << c.xyz.Z);
        EXPECT_EQ(encode115(c.xyz), c.expected);
    }
    // The highest code decodes to 65535 / 32768, about 1.99997, while 0x8000 is exactly 1.
    const uint16_t one[3] = {0x8000, 0x8000, 0xFFFF};
    sCIEXYZ xyz;
    xyz.SetFromFixed115(one);
    EXPECT_EQ(xyz.X, 1.0f);
    EXPECT_NEAR(xyz.Z, 1.99997f, 1e-5f);
}

TEST(ColorConversion, D50WhiteIsLabWhiteAndBlackIsZero)
{
    sCIELab lab;
    lab.Set(D50XYZ());
    EXPECT_NEAR(lab.L, 100.0f, 1e-4f);
    EXPECT_NEAR(lab.a, 0.0f, 1e-4f);
    EXPECT_NEAR(lab.b, 0.0f, 1e-4f);

    lab.Set(sCIEXYZ{0, 0, 0});
    EXPECT_EQ(lab, (sCIELab{0, 0, 0}));
    sCIEXYZ xyz;
    // At L = 0 the usual formula would still give an X above zero for a = 50. Black must be
    // exactly zero whatever a and b say.
    xyz.Set(sCIELab{0, 50, -50});
    EXPECT_EQ(xyz, (sCIEXYZ{0, 0, 0}));
}

TEST(ColorConversion, SRGBPrimariesMatchPublishedLab)
{
    // sRGB primaries adapted to D50 (Bradford) and their CIELAB values.
    struct Case {
        // L depends on Y alone: for red the cube root of 0.2225 is about 0.606, and 116 x 0.606 -
        // 16 is about 54.29.
        sCIEXYZ xyz;
        sCIELab lab;
    } const cases[] = {
        {{0.4360747f, 0.2225045f, 0.0139322f}, {54.2917f, 80.8125f, 69.8851f}},
        {{0.3850649f, 0.7168786f, 0.0971045f}, {87.8181f, -79.2873f, 80.9902f}},
        {{0.1430804f, 0.0606169f, 0.7141733f}, {29.5676f, 68.2986f, -112.0294f}},
    };
    for (const Case& c : cases) {
        sCIELab lab;
        lab.Set(c.xyz);
        SCOPED_TRACE(testing::Message() << lab.L << " " << lab.a << " " << lab.b);
        EXPECT_NEAR(lab.L, c.lab.L, 0.05f);
        EXPECT_NEAR(lab.a, c.lab.a, 0.05f);
        EXPECT_NEAR(lab.b, c.lab.b, 0.05f);
    }
}

TEST(ColorConversion, LabToXYZInvertsXYZToLabAcrossTheLinearKnee)
{
    // Lab turns from a cube root into a straight line below a ratio of about 0.008856 to the
    // white. The second sample lies wholly below it, and the third has a Y just below it with X
    // and Z above.
    const sCIEXYZ samples[] = {{0.9f, 0.8f, 0.7f}, {0.001f, 0.002f, 0.003f}, {0.2f, 0.0088f, 0.5f}, {0.05f, 0.1f, 0.02f}};
    const sCIEXYZ white{0.95047f, 1.0f, 1.08883f};
    for (const sCIEXYZ& in : samples) {
        sCIELab lab;
        sCIEXYZ back;
        // The inner call fills lab and hands it on to the outer one. Both need the same white, or
        // the way back would not end at the input.
        back.Set(lab.Set(in, white), white);
        SCOPED_TRACE(testing::Message() << in.X << " " << in.Y << " " << in.Z);
        EXPECT_NEAR(back.X, in.X, 2e-5f);
        EXPECT_NEAR(back.Y, in.Y, 2e-5f);
        EXPECT_NEAR(back.Z, in.Z, 2e-5f);
    }
}

// X is x / y times Y, here 0.3127 / 0.3290 = 0.9505, and Z uses 1 - x - y = 0.3583 in the same
// way, which gives 1.0891.
TEST(ColorConversion, XYZAndxyYConvertIntoEachOther)
{
    const sCIExyY d65{0.3127f, 0.3290f, 1.0f};
    sCIEXYZ xyz;
    xyz.Set(d65);
    EXPECT_NEAR(xyz.X, 0.95046f, 1e-4f);
    EXPECT_NEAR(xyz.Z, 1.08906f, 1e-4f);
    sCIExyY back;
    back.Set(xyz);
    EXPECT_NEAR(back.x, d65.x, 1e-6f);
    EXPECT_NEAR(back.y, d65.y, 1e-6f);
    EXPECT_EQ(back.Y, 1.0f);
}

TEST(ColorConversion, CubeRootOfKnownValues)
{
    // The tolerance belongs to the case: 0 where the root must be exact, and 1e-16 for the root
    // 1e-10, since a fixed 1e-6 would accept zero there.
    struct Case {
        float x, root, tolerance;
    } const cases[] = {{8.0f, 2.0f, 0.0f}, {27.0f, 3.0f, 1e-6f}, {0.001f, 0.1f, 1e-6f}, {1.0f, 1.0f, 0.0f},
                       {0.5f, 0.7937005f, 1e-6f}, {1e-30f, 1e-10f, 1e-16f}, {0.0f, 0.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_NEAR(CubeRoot(c.x), c.root, c.tolerance);
    }
}

// Both ends of the range belong to it. 7000 and 7001 are tested because the CIE daylight formula
// changes its coefficients at 7000 K.
TEST(WhitePointFromTemperature, AcceptsDaylightRangeOnly)
{
    struct Case {
        int kelvin;
        bool valid;
    } const cases[] = {{3999, false}, {4000, true}, {7000, true}, {7001, true}, {25000, true}, {25001, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kelvin);
        TestSupport::CriticalLog log;
        // Filled with 9 to show that a refused temperature leaves the old value in place.
        sCIExyY white{9, 9, 9};
        EXPECT_EQ(white.SetWhitePointFromTemp(c.kelvin), c.valid);
        if (c.valid) {
            EXPECT_TRUE(log.lines().isEmpty());
            EXPECT_EQ(white.Y, 1.0f);
        } else {
            EXPECT_EQ(log.joined(), "WhitePointFromTemp: invalid temperature\n");
            EXPECT_EQ(white, (sCIExyY{9, 9, 9}));
        }
    }
}

TEST(WhitePointFromTemperature, D65AndXYZForm)
{
    sCIExyY white;
    ASSERT_TRUE(white.SetWhitePointFromTemp(6504));
    EXPECT_NEAR(white.x, 0.3127f, 2e-4f);
    EXPECT_NEAR(white.y, 0.3291f, 2e-4f);

    // The XYZ form has to refuse and report like the xyY form, and keep its old value. The same
    // object then accepts 5000 K, so a refusal has no lasting effect.
    sCIEXYZ xyz{1, 2, 3};
    TestSupport::CriticalLog log;
    EXPECT_FALSE(xyz.SetWhitePointFromTemp(100));
    EXPECT_EQ(log.joined(), "WhitePointFromTemp: invalid temperature\n");
    EXPECT_EQ(xyz, (sCIEXYZ{1, 2, 3}));
    ASSERT_TRUE(xyz.SetWhitePointFromTemp(5000));
    EXPECT_NEAR(xyz.X, 0.9642f, 2e-3f);
    EXPECT_EQ(xyz.Y, 1.0f);
}

// Hue is in degrees from 0 to 360, so b = -10 gives 270 and not -90. L is held within 0..100 and
// chroma at 127.9961. For a = 3 and b = 4 the chroma is 5 and the hue 53.13.
TEST(LCh, PolarFormClampsAndWrapsHue)
{
    struct Case {
        sCIELab lab;
        sCIELCh lch;
    } const cases[] = {
        {{50, 0, 0}, {50, 0, 0}},
        {{50, -10, 0}, {50, 10, 180}},
        {{50, 0, -10}, {50, 10, 270}},
        {{120, 3, 4}, {100, 5, 53.130104f}},
        {{-3, 200, 0}, {0, 127.9961f, 0}},
    };
    for (const Case& c : cases) {
        sCIELCh lch;
        lch.Set(c.lab);
        SCOPED_TRACE(testing::Message() << lch.L << " " << lch.C << " " << lch.h);
        EXPECT_EQ(lch.L, c.lch.L);
        EXPECT_NEAR(lch.C, c.lch.C, 1e-4f);
        EXPECT_NEAR(lch.h, c.lch.h, 1e-3f);
    }
    sCIELab lab;
    // A chroma of 300 at 45 degrees would give about 212 for both a and b, beyond what the
    // encoding can hold, so both stop at its upper end.
    lab.Set(sCIELCh{50, 300, 45});
    EXPECT_EQ(lab.a, 127.9961f);
    EXPECT_EQ(lab.b, 127.9961f);
}

// Outside the box a and b shrink by the same factor, which keeps the hue. With a = 100 and b = 20
// against an edge at 60, the factor is 0.6 and b becomes 12. Below black the whole colour becomes
// zero, while above white L alone is changed.
TEST(LabClamp, BringsColourIntoGamutAlongItsHue)
{
    struct Case {
        sCIELab in, out;
    } const cases[] = {
        {{50, 10, 10}, {50, 10, 10}},      // inside: unchanged
        {{-1, 10, 10}, {0, 0, 0}},         // below black
        {{120, 10, 10}, {100, 10, 10}},    // above white
        {{50, 0, 90}, {50, 0, 50}},        // a = 0: b to the edge
        {{50, 0, -90}, {50, 0, -40}},
        {{50, 100, 20}, {50, 60, 12}},     // hue < 45
        {{50, 20, 100}, {50, 10, 50}},     // 45..135
        {{50, -100, 20}, {50, -30, 6}},    // 135..225
        {{50, 20, -100}, {50, 8, -40}},    // 225..315
    };
    for (const Case& c : cases) {
        sCIELab lab = c.in;
        // The order is highest a, lowest a, highest b, lowest b. The hue decides which of these
        // edges the colour is brought to.
        lab.Clamp(60, -30, 50, -40);
        SCOPED_TRACE(testing::Message() << c.in.L << " " << c.in.a << " " << c.in.b);
        EXPECT_NEAR(lab.L, c.out.L, 1e-5f);
        EXPECT_NEAR(lab.a, c.out.a, 1e-5f);
        EXPECT_NEAR(lab.b, c.out.b, 1e-5f);
    }
}

// With a NaN in a, the hue is NaN and belongs to none of the sectors that select an edge. The call
// logs this and leaves b at 300.
TEST(LabClamp, HueThatIsNotANumberIsReported)
{
    TestSupport::CriticalLog log;
    sCIELab lab{50, NaN, 300};
    lab.Clamp(60, -30, 50, -40);
    EXPECT_EQ(log.joined(), "Invalid angle\n");
    EXPECT_EQ(lab.b, 300.0f);
}

// Some numbers share a signature, such as CS_Gray1 and CS_Gray, so the way back can return just
// one of them, here CS_Gray. Numbers 0 and 25 have no signature and give the unset value.
// Signatures without a number of their own, "5CLR" and "MCH5" here, become CS_Any.
TEST(ColorSpaceNumbers, MapBothWays)
{
    EXPECT_EQ(ColorSpace_CMM2ICC(CS_Gray1), icSigGrayData);
    EXPECT_EQ(ColorSpace_CMM2ICC(CS_Gray), icSigGrayData);
    EXPECT_EQ(ColorSpace_CMM2ICC(CS_RGB1), icSigRgbData);
    EXPECT_EQ(ColorSpace_CMM2ICC(CS_CMYK), icSigCmykData);
    EXPECT_EQ(ColorSpace_CMM2ICC(CS_MCHF), icColorSpaceSignature(icSig("MCHF")));
    EXPECT_EQ(ColorSpace_CMM2ICC(eColorSpace(0)), icSigUnsetColorSpace);
    EXPECT_EQ(ColorSpace_CMM2ICC(eColorSpace(25)), icSigUnsetColorSpace);

    EXPECT_EQ(ColorSpace_ICC2CMM(icSigGrayData), CS_Gray);
    EXPECT_EQ(ColorSpace_ICC2CMM(icSigRgbData), CS_RGB);
    EXPECT_EQ(ColorSpace_ICC2CMM(icSigLabData), CS_Lab);
    EXPECT_EQ(ColorSpace_ICC2CMM(icColorSpaceSignature(icSig("6CLR"))), CS_MCH6);
    EXPECT_EQ(ColorSpace_ICC2CMM(icColorSpaceSignature(icSig("FCLR"))), CS_MCHF);
    EXPECT_EQ(ColorSpace_ICC2CMM(icColorSpaceSignature(icSig("5CLR"))), CS_Any);
    EXPECT_EQ(ColorSpace_ICC2CMM(icColorSpaceSignature(icSig("MCH5"))), CS_Any);
    // Checks the round trip for the numbers 3 to 24 apart from 5 and 6, so a new entry in one
    // direction needs its partner in the other.
    for (int v = 3; v <= 24; ++v) {
        if (v == 5 || v == 6)
            continue;
        EXPECT_EQ(ColorSpace_ICC2CMM(ColorSpace_CMM2ICC(eColorSpace(v))), v) << v;
    }
}

/*
 * Pins the colour-difference formulas of sCIELab in three ways: against results worked out by
 * hand, against published pairs, and by relations between two calls. CIE76 and CIEDE2000 have
 * tables of expected values. CIE94, CMC and BFD are held by their zero cases, their lightness
 * weights and the way they discount chroma. Each test builds its own Lab values and calls the
 * method of one colour with the other as argument, so the tests share no state and can run in any
 * order.
 */
#include "cmm/ColorTypes.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Tavil::CMM;

TEST(DeltaE, CIE76IsEuclideanWithItsGuards)
{
    // The first row is a 3-4-5 triangle. 65536 marks a refused input and is no distance: the third
    // row would otherwise measure 250, and an out-of-range component in either colour triggers it.
    struct Case {
        sCIELab a, b;
        float expected;
    } const cases[] = {
        {{50, 0, 0}, {53, 4, 0}, 5.0f},
        {{0, 100, 100}, {0, -100, -100}, 0.0f}, // both black: no difference
        {{50, 250, 0}, {50, 0, 0}, 65536.0f},   // outside the a/b range
        {{50, 0, 0}, {50, 0, -201}, 65536.0f},
        {{-1, 0, 0}, {50, 0, 0}, 65536.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.expected);
        EXPECT_FLOAT_EQ(c.a.DeltaE(c.b), c.expected);
    }
}

// Pairs from Sharma, Wu and Dalal, "The CIEDE2000 color-difference formula:
// implementation notes, supplementary test data and mathematical observations".
TEST(DeltaE, CIEDE2000MatchesPublishedPairs)
{
    struct Case {
        sCIELab a, b;
        float expected;
    } const cases[] = {
        {{50.0000f, 2.6772f, -79.7751f}, {50.0000f, 0.0000f, -82.7485f}, 2.0425f},
        {{50.0000f, 3.1571f, -77.2803f}, {50.0000f, 0.0000f, -82.7485f}, 2.8615f},
        {{50.0000f, 2.8361f, -74.0200f}, {50.0000f, 0.0000f, -82.7485f}, 3.4412f},
        {{50.0000f, 0.0000f, 0.0000f}, {50.0000f, -1.0000f, 2.0000f}, 2.3669f},
        {{50.0000f, 2.5000f, 0.0000f}, {73.0000f, 25.0000f, -18.0000f}, 27.1492f},
        {{50.0000f, 2.5000f, 0.0000f}, {61.0000f, -5.0000f, 29.0000f}, 22.8977f},
        {{60.2574f, -34.0099f, 36.2677f}, {60.4626f, -34.1751f, 39.4387f}, 1.2644f},
        {{63.0109f, -31.0961f, -5.8663f}, {62.8187f, -29.7946f, -4.0864f}, 1.2630f},
    };
    // The first three pairs lie in the blue region, where the formula's rotation term acts, and
    // the fourth has a neutral colour with no hue of its own. Both call orders must agree, because
    // the formula is symmetric.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.expected);
        EXPECT_NEAR(c.a.CIE2000DeltaE(c.b, 1, 1, 1), c.expected, 1e-3f);
        EXPECT_NEAR(c.b.CIE2000DeltaE(c.a, 1, 1, 1), c.expected, 1e-3f);
    }
}

TEST(DeltaE, ParametricFactorsDivideTheirTerms)
{
    // Two greys differ in lightness alone, so doubling the first factor halves the result, while
    // the chroma and hue factors divide terms that are already zero.
    const sCIELab a{50, 0, 0}, b{60, 0, 0};
    const float unit = a.CIE2000DeltaE(b, 1, 1, 1);
    EXPECT_NEAR(a.CIE2000DeltaE(b, 2, 1, 1), unit / 2.0f, 1e-5f);
    EXPECT_NEAR(a.CIE2000DeltaE(b, 1, 2, 2), unit, 1e-5f);
}

TEST(DeltaE, EveryFormulaIsZeroForIdenticalColoursAndForTwoBlacks)
{
    const sCIELab colour{42, 20, -30};
    // These blacks lie about 10.8 apart in a and b, so a zero result shows that the guard for L 0
    // acts before the formula.
    const sCIELab blackA{0, 5, 5}, blackB{0, -5, 9};
    EXPECT_EQ(colour.CIE94DeltaE(colour), 0.0f);
    EXPECT_EQ(colour.CMCdeltaE(colour), 0.0f);
    EXPECT_NEAR(colour.BFDdeltaE(colour), 0.0f, 1e-6f);
    EXPECT_EQ(colour.CIE2000DeltaE(colour, 1, 1, 1), 0.0f);
    EXPECT_EQ(blackA.CIE94DeltaE(blackB), 0.0f);
    EXPECT_EQ(blackA.CMCdeltaE(blackB), 0.0f);
    EXPECT_EQ(blackA.BFDdeltaE(blackB), 0.0f);
}

TEST(DeltaE, LightnessOnlyDifferencesUseEachFormulasLightnessWeight)
{
    // CMC takes its weight from the colour it is called on. At L 50, SL is about 1.088 and the
    // result about 9.19; the weight for L 60 would give about 8.38 and fail.
    const sCIELab a{50, 0, 0}, b{60, 0, 0};
    // CIE94 weighs lightness by 1.
    EXPECT_NEAR(a.CIE94DeltaE(b), 10.0f, 1e-5f);
    // CMC: SL = 0.040975 L / (1 + 0.01765 L) for L >= 16.
    EXPECT_NEAR(a.CMCdeltaE(b), 10.0f / (0.040975f * 50 / (1 + 0.01765f * 50)), 1e-4f);
    // CMC below L 16 uses SL = 0.511.
    EXPECT_NEAR((sCIELab{10, 0, 0}).CMCdeltaE(sCIELab{11, 0, 0}), 1.0f / 0.511f, 1e-4f);
    // BFD measures lightness on its own scale.
    const auto bfdL = [](float l) { return 54.6f * std::log10(100.0f * std::pow((l + 16) / 116, 3.0f) + 1.5f) - 9.6f; };
    // The offset of 9.6 cancels in the subtraction, which leaves about 9.41 for this step from L
    // 50 to L 60.
    EXPECT_NEAR(a.BFDdeltaE(b), bfdL(60) - bfdL(50), 1e-3f);
}

TEST(DeltaE, ChromaticDifferencesAreWeightedDownByChroma)
{
    // The same Euclidean step counts for less at high chroma in every
    // weighted formula.
    const sCIELab lowA{50, 10, 0}, lowB{50, 12, 0};
    // With b at 0 in all four colours the hue stays fixed and both steps are 2 units of chroma.
    // CIE94's usual divisor 1 + 0.045 C, with C from the first colour, gives about 1.38 at chroma
    // 10 and 0.43 at chroma 80.
    const sCIELab highA{50, 80, 0}, highB{50, 82, 0};
    EXPECT_GT(lowA.CIE94DeltaE(lowB), highA.CIE94DeltaE(highB));
    EXPECT_GT(lowA.CMCdeltaE(lowB), highA.CMCdeltaE(highB));
    EXPECT_GT(lowA.BFDdeltaE(lowB), highA.BFDdeltaE(highB));
    EXPECT_GT(lowA.CIE2000DeltaE(lowB, 1, 1, 1), highA.CIE2000DeltaE(highB, 1, 1, 1));
}

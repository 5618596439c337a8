// The PCS stage: which routine it picks, the colorimetric mappings and
// black point compensation.

#include "cmm/Conversion.h"

#include "cmm/Adaptation.h"

#include <gtest/gtest.h>

#include <array>

using namespace Tavil::CMM;

namespace {

const mat33real_t Identity = mat33real_t::identity();
const sCIEXYZ D50 = D50XYZ();
const sCIEXYZ NoBlack{0, 0, 0};

/// A relative stage between two sides with D50 whites.
cConversion relative(cConversion::eMode in, cConversion::eMode out, bool compensate, const sCIEXYZ& blackIn,
                     const sCIEXYZ& blackOut)
{
    cConversion c;
    // Both media whites are D50 and both matrices are the identity, so only the two modes, the two
    // blacks and the compensation flag can change the resulting stage.
    c.CalcEvaluator(false, in, blackIn, D50, D50, Identity, out, blackOut, D50, D50, Identity, compensate, 0.0f);
    return c;
}

std::array<uint16_t, 3> xyz115(const sCIEXYZ& c)
{
    // Inputs and expectations go through the same encoder, so the tests compare the words that
    // Eval itself reads and writes.
    std::array<uint16_t, 3> v{};
    c.ToFixed115(v.data());
    return v;
}

std::array<uint16_t, 3> run(const cConversion& c, const std::array<uint16_t, 3>& in)
{
    std::array<uint16_t, 3> out{};
    c.Eval(in.data(), out.data());
    return out;
}

} // namespace

TEST(Conversion, SamePCSWithNothingToMapHasNoStage)
{
    // Compensation between equal blacks has nothing to move, so the stage is dropped although the
    // flag is set. Against a zero black the same flag leaves work to do, and the stage must stay.
    const sCIEXYZ black{0.01f, 0.0105f, 0.009f};
    struct Case {
        const char* name;
        cConversion stage;
        bool expectSet;
    } cases[] = {
        {"Lab to Lab, relative", relative(cConversion::Lab, cConversion::Lab, false, NoBlack, NoBlack), false},
        {"XYZ to XYZ, relative", relative(cConversion::XYZ, cConversion::XYZ, false, NoBlack, NoBlack), false},
        {"Lab to Lab, compensating equal blacks", relative(cConversion::Lab, cConversion::Lab, true, black, black),
         false},
        {"Lab to Lab, compensating different blacks",
         relative(cConversion::Lab, cConversion::Lab, true, black, NoBlack), true},
        {"XYZ to Lab always converts", relative(cConversion::XYZ, cConversion::Lab, false, NoBlack, NoBlack), true},
        {"Lab to XYZ always converts", relative(cConversion::Lab, cConversion::XYZ, false, NoBlack, NoBlack), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.stage.IsSet(), c.expectSet);
    }
}

TEST(Conversion, AbsoluteBetweenEqualWhitesIsTheIdentity)
{
    const sCIEXYZ paper{0.86f, 0.90f, 0.66f};
    // With the same paper on both sides the ratio of the whites is 1 in each channel, so neither
    // value of the last argument may change the result.
    for (float state : {0.0f, 1.0f}) {
        SCOPED_TRACE(state);
        cConversion c;
        c.CalcEvaluator(true, cConversion::XYZ, NoBlack, paper, D50, Identity, cConversion::XYZ, NoBlack, paper, D50,
                        Identity, false, state);
        // The matrix is held to the identity only within float rounding. IsSet must still report
        // no stage, so a matrix this close to the identity has to count as one.
        EXPECT_TRUE(c.Matrix().IsIdentity(1e-5f));
        EXPECT_FALSE(c.IsSet());
    }
}

TEST(Conversion, AbsoluteScalesByTheRatioOfTheMediaWhites)
{
    // Only the media whites differ here. In Y the ratio is 0.90 / 1.0, so a relative white of 1.0
    // comes out as 0.90; X and Z scale by their own ratios in the same way.
    const sCIEXYZ paper{0.86f, 0.90f, 0.66f};
    cConversion c;
    c.CalcEvaluator(true, cConversion::XYZ, NoBlack, paper, D50, Identity, cConversion::XYZ, NoBlack, D50, D50,
                    Identity, false, 0.0f);
    ASSERT_TRUE(c.IsSet());
    // The input's media-relative white lands on its media white in the
    // output's terms.
    const auto out = run(c, xyz115(D50));
    const auto expected = xyz115(paper);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(out[i], expected[i], 2) << i;
}

TEST(Conversion, CompensationMapsBlackToBlackAndKeepsTheWhite)
{
    // Two points fix a straight line in each channel. For Y, a scale of 1 / (1 - 0.021), about
    // 1.0215, with an offset of about -0.0215 takes 0.021 to 0 and leaves 1.0 at 1.0.
    const sCIEXYZ inputBlack{0.02f, 0.021f, 0.017f};
    const cConversion c = relative(cConversion::XYZ, cConversion::XYZ, true, inputBlack, NoBlack);
    ASSERT_TRUE(c.IsSet());
    // The words are unsigned, so an upper bound is enough: a result that wrapped below zero would
    // land near 65535 and fail.
    const auto black = run(c, xyz115(inputBlack));
    for (int i = 0; i < 3; ++i)
        EXPECT_LE(black[i], 2) << i;
    const auto white = run(c, xyz115(D50));
    const auto expected = xyz115(D50);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(white[i], expected[i], 2) << i;
}

TEST(Conversion, ConvertsBetweenXYZAndLabRelativeToD50)
{
    const cConversion toLab = relative(cConversion::XYZ, cConversion::Lab, false, NoBlack, NoBlack);
    // Zero a and b sit at 0x8000 in the Lab words, so black is 0 in L with both colour words at
    // the midpoint, not three zeros.
    EXPECT_EQ(run(toLab, {0, 0, 0}), (std::array<uint16_t, 3>{0, 0x8000, 0x8000}));
    const auto white = run(toLab, xyz115(D50));
    // L 100 is 0xFF00 and not 0xFFFF: the encoding has 652.8 steps per unit of L, and 100 * 652.8
    // = 65280.
    EXPECT_NEAR(white[0], 0xFF00, 2);
    EXPECT_NEAR(white[1], 0x8000, 2);
    EXPECT_NEAR(white[2], 0x8000, 2);

    const cConversion toXYZ = relative(cConversion::Lab, cConversion::XYZ, false, NoBlack, NoBlack);
    const auto d50 = run(toXYZ, {0xFF00, 0x8000, 0x8000});
    const auto expected = xyz115(D50);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(d50[i], expected[i], 1) << i;

    // A stage with no routine passes the triple on unchanged.
    EXPECT_EQ(run(cConversion(), {1, 2, 3}), (std::array<uint16_t, 3>{1, 2, 3}));
}

/*
 * Fills cLUT grids and reads them back. Sample3DGrid walks the nodes, hands a callback the input
 * values of each node and stores what the callback writes; PatchLUT overwrites a single node, and
 * EvalReverse searches for the inputs behind a given result. Each test builds its own LUT, so no
 * state passes between tests. Where a message is expected, a CriticalLog is created before the
 * call that reports it.
 */
#include "cmm/ColorTypes.h"
#include "cmm/Lut.h"

#include "tests/support/CriticalLog.h"

#include <gtest/gtest.h>

using namespace Tavil::CMM;

TEST(LutSampling, SamplerStoppingAtFirstNodeLeavesGridUnchanged)
{
    cLUT lut(5, 3, 3, false);
    // A fill of 77 makes a stray write visible, because the sampler below writes 1 before it
    // returns 0. The zero return must end the walk after one call and also keep that 1 out of the
    // grid.
    lut.Grid().assign(lut.Grid().size(), 77);
    int calls = 0;
    EXPECT_FALSE(lut.Sample3DGrid(
        [&](const uint16_t*, uint16_t* out) {
            ++calls;
            out[0] = 1;
            return 0;
        },
        {}));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(lut.Grid(), std::vector<uint16_t>(lut.Grid().size(), 77));
}

TEST(LutSampling, NodesAreVisitedFirstInputSlowest)
{
    // Two inputs cannot be interpolated, but the grid can still be filled.
    TestSupport::CriticalLog log;
    cLUT lut(3, 2, 1, false);
    std::vector<std::pair<uint16_t, uint16_t>> visited;
    lut.Sample3DGrid(
        [&](const uint16_t* in, uint16_t* out) {
            visited.emplace_back(in[0], in[1]);
            out[0] = uint16_t(visited.size());
            return 1;
        },
        {});
    ASSERT_EQ(visited.size(), 9u);
    // Three points per input put the nodes at 0, 0x8000 (32767.5 rounded up) and 0xFFFF. Node (i,
    // k) is visit i * 3 + k counted from 0, so the first input does not move until visit 3.
    EXPECT_EQ(visited[1], std::make_pair(uint16_t(0), uint16_t(0x8000)));
    EXPECT_EQ(visited[3], std::make_pair(uint16_t(0x8000), uint16_t(0)));
    EXPECT_EQ(visited[8], std::make_pair(uint16_t(0xFFFF), uint16_t(0xFFFF)));
    EXPECT_EQ(lut.Grid()[4], 5);
}

TEST(LutSampling, InspectOnlyWalksWithoutWriting)
{
    cLUT lut(2, 3, 3, false);
    int calls = 0;
    EXPECT_TRUE(lut.Sample3DGrid(
        [&](const uint16_t*, uint16_t* out) {
            ++calls;
            out[0] = 5;
            return 1;
        },
        Sampler_InspectOnly));
    // Two points on three inputs make 8 nodes, and three outputs each make the 24 entries, which
    // keep their initial zero although the sampler wrote 5.
    EXPECT_EQ(calls, 8);
    EXPECT_EQ(lut.Grid(), std::vector<uint16_t>(24, 0));
}

TEST(LutSampling, CurveFlagsHandTheSamplerValuesOnTheOtherSideOfTheCurves)
{
    // Input curves square, output curves take the square root: the grid the
    // sampler fills is then linear, and interpolation cannot blur the test.
    const float square = 2.0f, root = 0.5f;
    const cGammaTable squares[3] = {cGammaTable(4096, 1, &square), cGammaTable(4096, 1, &square),
                               cGammaTable(4096, 1, &square)};
    const cGammaTable roots[3] = {cGammaTable(4096, 1, &root), cGammaTable(4096, 1, &root),
                                cGammaTable(4096, 1, &root)};
    cLUT lut(3, 3, 3, false);
    lut.SetLinearTable(CurveSet_Input, squares);
    lut.SetLinearTable(CurveSet_Output, roots);
    // For the node at 0.5 the sampler receives about 0.707, the value that the squaring curve
    // turns into 0.5. It hands 0.707 back, and the grid stores 0.5, the value that the root curve
    // turns into 0.707.
    ASSERT_EQ(lut.SamplerFlags(), eSampler_Flags(Sampler_InputCurves | Sampler_OutputCurves));
    // An identity sampler behind both curve sets makes the whole LUT the identity.
    ASSERT_TRUE(lut.Sample3DGrid(
        [](const uint16_t* in, uint16_t* out) {
            std::copy(in, in + 3, out);
            return 1;
        },
        lut.SamplerFlags()));
    for (uint16_t v : {uint16_t(0), uint16_t(0x4000), uint16_t(0x8000), uint16_t(0xFFFF)}) {
        const uint16_t in[3] = {v, v, v};
        uint16_t result[3];
        lut.Eval(in, result);
        EXPECT_NEAR(result[0], v, 64) << v;
    }
}

TEST(LutPatch, WritesOnlyAtExactNodesWithoutInputCurves)
{
    cLUT lut(33, 3, 3, false);
    const uint16_t values[3] = {1, 2, 3};
    // With 33 points, 0x8000 * 32 / 65535 is about 16.0002, just past node 16, so this is not an
    // exact node.
    const uint16_t between[3] = {0x8000, 0x8000, 0x8000};
    lut.PatchLUT(between, values, 3, 3);
    EXPECT_EQ(lut.Grid(), std::vector<uint16_t>(lut.Grid().size(), 0));

    const uint16_t first[3] = {0, 0, 0};
    lut.PatchLUT(first, values, 3, 3);
    EXPECT_EQ(lut.Grid()[0], 1);
    EXPECT_EQ(lut.Grid()[2], 3);

    const uint16_t last[3] = {0xFFFF, 0xFFFF, 0xFFFF};
    lut.PatchLUT(last, values, 3, 3);
    EXPECT_EQ(lut.Grid().back(), 3);

    // A gamma of 1.0 alters no value, so it is the mere presence of input curves that stops the
    // patch.
    const float g = 1.0f;
    const cGammaTable curves[3] = {cGammaTable(2, 1, &g), cGammaTable(2, 1, &g), cGammaTable(2, 1, &g)};
    cLUT withCurves(33, 3, 3, false);
    withCurves.SetLinearTable(CurveSet_Input, curves);
    withCurves.PatchLUT(first, values, 3, 3);
    EXPECT_EQ(withCurves.Grid()[0], 0);

    TestSupport::CriticalLog log;
    lut.PatchLUT(first, values, 3, 2);
    EXPECT_EQ(log.joined(), "(internal) 2 Channels are not supported on PatchLUT\n");
}

TEST(LutReverse, InvalidLutIsReported)
{
    TestSupport::CriticalLog log;
    const cLUT lut;
    const uint16_t lab[4] = {0x8000, 0x8000, 0x8000, 0};
    uint16_t out[4] = {9, 9, 9, 9};
    EXPECT_EQ(lut.EvalReverse(lab, out, nullptr), 0.0f);
    EXPECT_EQ(log.joined(), "cLUT::EvalReverse, LUT is not valid\n");
    EXPECT_EQ(out[0], 9);
}

TEST(LutReverse, NewtonFindsTheDeviceValueOfALabColour)
{
    // A smooth device-to-Lab table: L from the first input, a and b from the
    // differences of the others.
    cLUT lut(17, 3, 3, true);
    lut.Sample3DGrid(
        [](const uint16_t* in, uint16_t* out) {
            const float x = in[0] / 65535.0f, y = in[1] / 65535.0f, z = in[2] / 65535.0f;
            // L depends on x alone, a adds y and b adds z, so each Lab colour of the table has one
            // device value and the search has a single answer to find.
            sCIELab lab{20 + 70 * x, 60 * (y - 0.5f) + 10 * x, 50 * (z - 0.5f) - 10 * y};
            lab.ToFixed(out);
            return 1;
        },
        {});
    const uint16_t device[3] = {30000, 20000, 45000};
    uint16_t lab[4] = {0, 0, 0, 0};
    lut.Eval(device, lab);
    uint16_t found[3];
    const float error = lut.EvalReverse(lab, found, nullptr);
    EXPECT_LT(error, 0.05f);
    // 150 units of the first input move L by 70 * 150 / 65535, about 0.16.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(found[i], device[i], 150) << i;
}

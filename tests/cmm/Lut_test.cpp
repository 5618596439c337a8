/*
 * Checks cLUT::Eval against results known by other means. Grids hold random values when the right
 * node must be hit, or an affine function when the blend between nodes matters; LUTs with zero
 * grid points isolate the curve, matrix and Lab version stages. Further tests compare Eval word
 * for word with the specialised routines and with EvalRun, which handles many pixels in one call.
 * Sizes and channel counts that must be refused are covered too, as are the colour space helpers.
 */
#include "cmm/Lut.h"

#include "tests/support/CriticalLog.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace Tavil::CMM;

namespace {

/// A grid whose every output is a fixed pseudo-random value.
cLUT randomGrid(int n, int inputs, int outputs, bool tetrahedral, unsigned seed)
{
    cLUT lut(n, inputs, outputs, tetrahedral);
    // The fixed seed gives the same grid on each run. Random neighbours have almost nothing in
    // common, so reading a wrong node shows up as a wrong value.
    std::mt19937 random(seed);
    for (uint16_t& v : lut.Grid())
        v = uint16_t(random());
    return lut;
}

/// A grid sampled from an affine function of its inputs, so that every
/// interpolation must reproduce the function up to rounding.
cLUT affineGrid(int n, int inputs, int outputs, bool tetrahedral)
{
    cLUT lut(n, inputs, outputs, tetrahedral);
    lut.Sample3DGrid(
        [&](const uint16_t* in, uint16_t* out) {
            for (int j = 0; j < outputs; ++j) {
                int64_t sum = 0;
                for (int i = 0; i < inputs; ++i)
                    sum += int64_t(in[i]) * ((i + j) % 3 + 1);
                // The weights are 1 to 3, so the sum never exceeds 3 * inputs * 65535 and the
                // quotient fits 16 bits.
                out[j] = uint16_t(sum / (3 * inputs));
            }
            return 1;
        },
        {});
    return lut;
}

// Computes directly what affineGrid stores at its nodes, for inputs that may lie between them.
// Both formulas must stay the same. For example, inputs {900, 0, 0} and j = 1 give weight 2, so
// 1800 / 9 = 200.
uint16_t affineValue(const uint16_t* in, int inputs, int j)
{
    int64_t sum = 0;
    for (int i = 0; i < inputs; ++i)
        sum += int64_t(in[i]) * ((i + j) % 3 + 1);
    return uint16_t(sum / (3 * inputs));
}

// Builds a curve of n entries from one gamma value. With gamma 1.0 two entries already describe
// the identity, which the Lab version test relies on.
cGammaTable gammaCurve(unsigned long n, float gamma)
{
    return cGammaTable(n, 1, &gamma);
}

} // namespace

// All-zero input must return the first node and all-0xFFFF input the last. The upper end is the
// delicate one: a step to the next node from there would leave the grid.
TEST(LutInterpolation, EndsReturnFirstAndLastNodeForEveryRoutineAndSize)
{
    struct Case {
        int inputs;
        bool tetrahedral;
    } const cases[] = {{1, false}, {3, false}, {3, true}, {4, false}, {5, false}, {6, false}, {7, false}, {8, false}};
    for (const Case& c : cases)
        for (int n : {2, 3, 5, 9, 17, 33}) {
            // GridEntries returns a negative number above the given limit, here 2097152 entries.
            // At 33 points, 3 inputs need 107811 entries and run, while 4 inputs need 3557763 and
            // are skipped.
            if (cIpol3D::GridEntries(n, c.inputs, 3, 1 << 21) < 0)
                continue;
            SCOPED_TRACE(testing::Message() << c.inputs << " inputs, " << n << " points, tetrahedral " << c.tetrahedral);
            const cLUT lut = randomGrid(n, c.inputs, 3, c.tetrahedral, unsigned(n * 31 + c.inputs));
            ASSERT_TRUE(lut.IsPresent());
            uint16_t in[8], out[3];
            std::fill(in, in + 8, 0);
            lut.Eval(in, out);
            for (int j = 0; j < 3; ++j)
                EXPECT_EQ(out[j], lut.Grid()[size_t(j)]);
            std::fill(in, in + 8, 0xFFFF);
            lut.Eval(in, out);
            for (int j = 0; j < 3; ++j)
                EXPECT_EQ(out[j], lut.Grid()[lut.Grid().size() - 3 + size_t(j)]);
        }
}

TEST(LutInterpolation, ExactNodesReturnTheirValues)
{
    // Where n - 1 divides 65535 every node is an exact 16-bit value.
    for (int n : {2, 4, 16, 18}) {
        SCOPED_TRACE(n);
        for (bool tetrahedral : {false, true}) {
            const cLUT lut = randomGrid(n, 3, 2, tetrahedral, unsigned(n));
            // The steps are 65535, 21845, 4369 and 3855 for the four sizes, all whole numbers, so
            // x * step lands on node x with no fraction left to blend.
            const int step = 65535 / (n - 1);
            for (int x = 0; x < n; ++x)
                for (int y = 0; y < n; y += 3)
                    for (int z = n - 1; z >= 0; z -= 2) {
                        const uint16_t in[3] = {uint16_t(x * step), uint16_t(y * step), uint16_t(z * step)};
                        uint16_t out[2];
                        lut.Eval(in, out);
                        // The first input varies slowest and the two outputs lie side by side. For
                        // n = 4 and node (1, 0, 3) this gives ((1 * 4 + 0) * 4 + 3) * 2 = 38.
                        const size_t node = size_t(((x * n + y) * n + z) * 2);
                        ASSERT_EQ(out[0], lut.Grid()[node]) << x << " " << y << " " << z;
                        ASSERT_EQ(out[1], lut.Grid()[node + 1]);
                    }
        }
    }
}

// The grid holds only the corners of the input cube, where each output equals its own input. Both
// interpolation methods must then return the input itself, give or take one unit of rounding.
TEST(LutInterpolation, TwoPointIdentityGridReproducesInputs)
{
    for (bool tetrahedral : {false, true}) {
        SCOPED_TRACE(tetrahedral);
        cLUT lut(2, 3, 3, tetrahedral);
        ASSERT_TRUE(lut.Sample3DGrid(
            [](const uint16_t* in, uint16_t* out) {
                std::copy(in, in + 3, out);
                return 1;
            },
            {}));
        std::mt19937 random(7);
        for (int i = 0; i < 2000; ++i) {
            const uint16_t in[3] = {uint16_t(random()), uint16_t(random()), uint16_t(random())};
            uint16_t out[3];
            lut.Eval(in, out);
            for (int j = 0; j < 3; ++j)
                ASSERT_NEAR(out[j], in[j], 1) << in[0] << " " << in[1] << " " << in[2];
        }
    }
}

TEST(LutInterpolation, EveryInputCountFollowsAnAffineGrid)
{
    for (int inputs : {1, 3, 4, 5, 6, 7, 8}) {
        for (bool tetrahedral : {false, true}) {
            SCOPED_TRACE(testing::Message() << inputs << " inputs, tetrahedral " << tetrahedral);
            // Above five inputs the grid drops to 3 points to stay small: 8 inputs need 19683
            // entries instead of the 1171875 that 5 points would take.
            const cLUT lut = affineGrid(inputs > 5 ? 3 : 5, inputs, 3, tetrahedral);
            std::mt19937 random(static_cast<unsigned>(inputs));
            for (int i = 0; i < 300; ++i) {
                uint16_t in[8];
                for (uint16_t& v : in)
                    v = uint16_t(random());
                uint16_t out[3];
                lut.Eval(in, out);
                // The margin of 4 leaves room for the truncated node values, the truncation in
                // affineValue and the rounding of the interpolation.
                for (int j = 0; j < 3; ++j)
                    ASSERT_NEAR(out[j], affineValue(in, inputs, j), 4) << "output " << j;
            }
        }
    }
}

TEST(LutInterpolation, UnsupportedInputCountsLeaveTheLutInvalid)
{
    for (int inputs : {2, 9}) {
        SCOPED_TRACE(inputs);
        // The constructor itself reports the unsupported count, so the log has to exist before the
        // LUT.
        TestSupport::CriticalLog log;
        const cLUT lut(2, inputs, 3, false);
        EXPECT_FALSE(lut.IsPresent());
        EXPECT_TRUE(log.contains(QStringLiteral("Unsupported restoration (%1 channels)\n").arg(inputs)));
        uint16_t in[9] = {}, out[3] = {1, 2, 3};
        lut.Eval(in, out);
        // Eval on an invalid LUT returns without writing, so the preset 1 survives.
        EXPECT_EQ(out[0], 1);
    }
}

TEST(LutInterpolation, SinglePointGridEvaluatesToItsNode)
{
    // With one point the scale n - 1 is zero, so each input maps to node 0. The grid is then just
    // one value per output, two in total.
    cLUT lut(1, 3, 2, true);
    lut.Grid() = {111, 222};
    for (uint16_t v : {uint16_t(0), uint16_t(0x8000), uint16_t(0xFFFF)}) {
        const uint16_t in[3] = {v, v, v};
        uint16_t out[2];
        lut.Eval(in, out);
        EXPECT_EQ(out[0], 111);
        EXPECT_EQ(out[1], 222);
    }
}

TEST(LutGrid, OversizedGridIsRefusedBeforeAllocating)
{
    cLUT lut;
    EXPECT_FALSE(lut.Set3DGrid(100, 8, 16, false));
    // 255^16 is far beyond 64 bits, so the entry count must be refused rather than wrap round to a
    // small number that passes.
    EXPECT_FALSE(lut.Set3DGrid(255, 16, 16, false));
    // This grid would need only 2^17 * 3 = 393216 entries, so it is the 17 inputs that are refused
    // and not the size.
    EXPECT_FALSE(lut.Set3DGrid(2, 17, 3, false));
    EXPECT_FALSE(lut.Construct3DGrid(2, 3, -1, false));
    EXPECT_TRUE(lut.Grid().empty());
    EXPECT_EQ(cIpol3D::GridEntries(100, 16, 16, cLUT::MaxGridEntries), -1);
    EXPECT_EQ(cIpol3D::GridEntries(33, 3, 3, cLUT::MaxGridEntries), 33 * 33 * 33 * 3);
}

TEST(LutStages, WithoutStagesInputsAreCopiedAndMissingOutputsZeroed)
{
    cLUT threeToFour;
    // Zero grid points set the channel counts without creating a grid. The fourth value, 40, is
    // not an input of this LUT and must not reach the fourth output.
    ASSERT_TRUE(threeToFour.Set3DGrid(0, 3, 4, false));
    const uint16_t in[4] = {10, 20, 30, 40};
    uint16_t out[4] = {9, 9, 9, 9};
    threeToFour.Eval(in, out);
    EXPECT_EQ(out[0], 10);
    EXPECT_EQ(out[2], 30);
    EXPECT_EQ(out[3], 0);

    cLUT fourToOne;
    ASSERT_TRUE(fourToOne.Set3DGrid(0, 4, 1, false));
    uint16_t single[4] = {9, 9, 9, 9};
    fourToOne.Eval(in, single);
    EXPECT_EQ(single[0], 10);
    // Only the declared single output is written; the other three words of the buffer belong to
    // the caller.
    EXPECT_EQ(single[1], 9);
}

TEST(LutStages, IdentityMatrixIsDroppedAndOffsetsStayOnTheirSide)
{
    cLUT lut;
    ASSERT_TRUE(lut.Set3DGrid(0, 3, 3, false));
    lut.SetMatrix(mat33fixed_t::identity());
    EXPECT_FALSE(lut.Flags() & LUT_HasMatrix);
    lut.SetMatrix(mat33real_t::diagonal(0.5f, 1, 1));
    EXPECT_TRUE(lut.Flags() & LUT_HasMatrix);
    // Setting the identity after a real matrix has to remove the stage, otherwise the earlier 0.5
    // would stay in force.
    lut.SetMatrix(mat33real_t::identity());
    EXPECT_FALSE(lut.Flags() & LUT_HasMatrix);

    const vec3fixed_t offset(0x1000, 0x2000, 0);
    // An identity matrix with a non-zero offset still changes values, so the stage is kept. It is
    // dropped further down, once the offset is zero as well.
    lut.SetMatrix(LUT_HasOutputMatrix, mat33fixed_t::identity(), offset);
    EXPECT_TRUE(lut.Flags() & LUT_HasOutputMatrix);
    EXPECT_FALSE(lut.Flags() & LUT_HasInputMatrix);
    EXPECT_EQ(lut.InputOffset(), vec3fixed_t());
    const uint16_t in[3] = {0x1000, 0x1000, 0x1000};
    uint16_t out[3];
    lut.Eval(in, out);
    EXPECT_EQ(out[0], 0x1000 + 0x1000);
    EXPECT_EQ(out[1], 0x1000 + 0x2000);
    EXPECT_EQ(out[2], 0x1000);

    lut.SetMatrix(LUT_HasOutputMatrix, mat33fixed_t::identity(), vec3fixed_t());
    EXPECT_FALSE(lut.Flags() & LUT_HasOutputMatrix);
}

TEST(LutStages, LabVersionConversionsMapWhitesOntoEachOther)
{
    // Identity curves leave the values alone, so the differences seen below come from the version
    // flags.
    const cGammaTable identity[3] = {gammaCurve(2, 1.0f), gammaCurve(2, 1.0f), gammaCurve(2, 1.0f)};
    cLUT toV4;
    ASSERT_TRUE(toV4.Set3DGrid(0, 3, 3, false));
    toV4.SetLinearTable(CurveSet_Input, identity);
    toV4.SetFlags(LUT_LabV2InputToV4);
    const uint16_t whiteV2[3] = {0xFF00, 0x8000, 0x8000};
    uint16_t out[3];
    toV4.Eval(whiteV2, out);
    // The two encodings differ by the factor 257 / 256: 0xFF00 becomes 0xFFFF, and 0x8000, the
    // neutral a and b, becomes 0x8080. The second LUT goes the opposite way.
    EXPECT_EQ(out[0], 0xFFFF);
    EXPECT_EQ(out[1], 0x8080);
    EXPECT_EQ(out[2], 0x8080);

    cLUT toV2;
    ASSERT_TRUE(toV2.Set3DGrid(0, 3, 3, false));
    toV2.SetLinearTable(CurveSet_Output, identity);
    toV2.SetFlags(LUT_LabV4OutputToV2);
    const uint16_t whiteV4[3] = {0xFFFF, 0x8080, 0x8080};
    toV2.Eval(whiteV4, out);
    EXPECT_EQ(out[0], 0xFF00);
    EXPECT_EQ(out[1], 0x8000);
    EXPECT_EQ(out[2], 0x8000);
}

TEST(LutStages, MatrixCanSubtract128FromSecondAndThirdInput)
{
    cLUT lut;
    ASSERT_TRUE(lut.Set3DGrid(0, 3, 3, false));
    // The 0.5 also keeps the matrix stage alive, since a plain identity would be dropped.
    lut.SetMatrix(mat33real_t::diagonal(1.0f, 1.0f, 0.5f));
    lut.SetMatrixSubtracts128(true);
    const uint16_t in[3] = {1000, 1000, 100};
    uint16_t out[3];
    lut.Eval(in, out);
    EXPECT_EQ(out[0], 1000);
    EXPECT_EQ(out[1], 872);
    // 100 lies below 128, so the result is negative and is clamped to 0 instead of wrapping to a
    // large 16-bit value.
    EXPECT_EQ(out[2], 0);
}

TEST(LutStages, SpecialisedRoutinesMatchTheGenericOnes)
{
    cLUT full = randomGrid(9, 3, 4, true, 3);
    const cGammaTable in[3] = {gammaCurve(256, 2.2f), gammaCurve(1024, 0.8f), gammaCurve(4096, 1.2f)};
    const cGammaTable out[4] = {gammaCurve(256, 0.4f), gammaCurve(16, 1.7f), gammaCurve(4096, 1.0f),
                                gammaCurve(4096, 3.0f)};
    // The copy is taken while full is still a bare grid, so it gains input curves and nothing
    // else. Moving it below the next calls would give it their stages too.
    cLUT curvesOnly = full;
    curvesOnly.SetLinearTable(CurveSet_Input, in);
    full.SetLinearTable(CurveSet_Input, in);
    full.SetLinearTable(CurveSet_Input2, in);
    full.SetLinearTable(CurveSet_Output, out);
    full.SetLinearTable(CurveSet_Output2, out);
    full.SetMatrix(mat33real_t{{0.9f, 0.1f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.1f, 0.0f, 0.9f}});
    full.SetMatrix(LUT_HasInputMatrix, mat33real_t::diagonal(0.9f, 0.8f, 0.7f), vec3real_t{0.1f, 0.0f, 0.0f});
    full.SetMatrix(LUT_HasOutputMatrix, mat33real_t::diagonal(0.5f, 1.1f, 0.9f), vec3real_t{0.0f, -0.1f, 0.2f});
    cLUT empty;
    ASSERT_TRUE(empty.Set3DGrid(0, 4, 3, false));

    std::mt19937 random(11);
    for (int i = 0; i < 500; ++i) {
        const uint16_t v[4] = {uint16_t(random()), uint16_t(random()), uint16_t(random()), uint16_t(random())};
        uint16_t a[4], b[4];
        full.Eval(v, a);
        full.EvalLUT_Full(v, b);
        // Equality is exact, with no margin: a specialised routine may be faster but must round in
        // the same places as the one Eval uses.
        ASSERT_TRUE(std::equal(a, a + 4, b));
        curvesOnly.Eval(v, a);
        curvesOnly.EvalLUT_TL1_CLUT(v, b);
        ASSERT_TRUE(std::equal(a, a + 4, b));
        empty.Eval(v, a);
        empty.EvalLUT_Empty(v, b);
        // This LUT has three outputs, so the fourth word of a and b is not compared.
        ASSERT_TRUE(std::equal(a, a + 3, b));
    }
}

TEST(LutRuns, BareTablesAndInputCurvesBeforeOneRunWithTheWordsOfEval)
{
    // The lengths differ on purpose, so each channel needs its own scale. LUTs with three inputs
    // take the first three curves.
    const cGammaTable curves[4] = {gammaCurve(257, 1.0f), gammaCurve(1024, 2.2f), gammaCurve(4096, 0.45f),
                                   gammaCurve(256, 1.7f)};
    struct Case {
        int inputs, outputs;
        bool tetrahedral, inputCurves;
    };
    for (const Case& c : {Case{3, 3, false, true}, Case{3, 3, true, true}, Case{3, 4, true, false},
                          Case{4, 3, true, true}, Case{4, 4, true, false}}) {
        SCOPED_TRACE(std::to_string(c.inputs) + " inputs, " + std::to_string(c.outputs) + " outputs");
        cLUT lut = randomGrid(c.inputs == 4 ? 9 : 17, c.inputs, c.outputs, c.tetrahedral, 5);
        if (c.inputCurves)
            lut.SetLinearTable(CurveSet_Input, curves);
        // A non-zero result says that the LUT has a run form and how many words it writes per
        // pixel; zero means there is none.
        ASSERT_EQ(lut.RunOutputs(), c.outputs);
        // More than one staged block of curved inputs, and a tail.
        constexpr int count = 150, inStride = 5;
        std::mt19937 random(17);
        std::vector<uint16_t> in(size_t(count) * inStride);
        for (uint16_t& v : in)
            v = uint16_t(random());
        std::vector<uint16_t> run(size_t(count) * size_t(c.outputs));
        // Pixels are read 5 words apart, more than the 3 or 4 inputs used, so a run that stepped
        // by the input count would drift off after the first pixel. The output is packed without
        // gaps.
        lut.EvalRun(in.data(), inStride, run.data(), c.outputs, count);
        for (int k = 0; k < count; ++k) {
            uint16_t expected[cLUT::MaxChannels];
            lut.Eval(&in[size_t(k) * inStride], expected);
            for (int j = 0; j < c.outputs; ++j)
                ASSERT_EQ(run[size_t(k) * size_t(c.outputs) + size_t(j)], expected[j]) << "pixel " << k;
        }
    }
}

// Each LUT here departs from a runnable one in a single respect, so a zero points to that stage.
// The last has no grid at all.
TEST(LutRuns, OtherStagesHaveNoRunForm)
{
    const cGammaTable curves[3] = {gammaCurve(256, 2.2f), gammaCurve(256, 2.2f), gammaCurve(256, 2.2f)};
    cLUT outputCurves = randomGrid(9, 3, 3, true, 1);
    outputCurves.SetLinearTable(CurveSet_Output, curves);
    cLUT matrix = randomGrid(9, 3, 3, true, 1);
    matrix.SetMatrix(mat33real_t::diagonal(0.9f, 0.8f, 0.7f));
    cLUT labVersions = randomGrid(9, 3, 3, true, 1);
    labVersions.SetFlags(LUT_LabV2InputToV4);
    EXPECT_EQ(outputCurves.RunOutputs(), 0);
    EXPECT_EQ(matrix.RunOutputs(), 0);
    EXPECT_EQ(labVersions.RunOutputs(), 0);
    EXPECT_EQ(randomGrid(5, 5, 3, true, 1).RunOutputs(), 0) << "five inputs";
    EXPECT_EQ(cLUT().RunOutputs(), 0);
}

TEST(LutStages, CurvesOfDifferentLengthsInOneSetAreEachReadWithinTheirOwnLength)
{
    cLUT lut;
    ASSERT_TRUE(lut.Set3DGrid(0, 3, 3, false));
    const cGammaTable curves[3] = {gammaCurve(4096, 1.0f), gammaCurve(2, 1.0f), gammaCurve(256, 1.0f)};
    lut.SetLinearTable(CurveSet_Input, curves);
    // Just below the top, the lookup uses the last interval of each curve: index 4094 of 4096
    // entries, 0 of 2 and 254 of 256. Applying the first length to the two-entry curve would read
    // far past its end.
    const uint16_t in[3] = {0xFFFE, 0xFFFE, 0xFFFE};
    uint16_t out[3];
    lut.Eval(in, out);
    for (int j = 0; j < 3; ++j)
        EXPECT_NEAR(out[j], 0xFFFE, 1);
}

TEST(ColorSpaceTables, ChannelCountsAndEndPoints)
{
    EXPECT_EQ(ChannelsOf(icSigGrayData), 1);
    EXPECT_EQ(ChannelsOf(icSigCmykData), 4);
    EXPECT_EQ(ChannelsOf(icColorSpaceSignature(icSig("2CLR"))), 2);
    // The last character counts in hexadecimal, so F stands for 15 channels.
    EXPECT_EQ(ChannelsOf(icColorSpaceSignature(icSig("MCHF"))), 15);
    EXPECT_EQ(ChannelsOf(icSigLabData), 3);
    // A signature that names no known space falls back to three channels.
    EXPECT_EQ(ChannelsOf(icColorSpaceSignature(0)), 3);

    const uint16_t* white = nullptr;
    const uint16_t* black = nullptr;
    EXPECT_EQ(EndPointsBySpace(icSigLabData, &white, &black), 3);
    EXPECT_EQ(white[0], 0xFF00);
    EXPECT_EQ(black[1], 0x8000);
    // Either pointer may be null when the caller wants only one end. CMYK white means no ink,
    // hence 0.
    EXPECT_EQ(EndPointsBySpace(icSigCmykData, &white, nullptr), 4);
    EXPECT_EQ(white[3], 0);
    const uint16_t* untouched = nullptr;
    // XYZ has no end points here: the return value is 0 and the caller's pointers are not touched,
    // so the count must be checked before they are used.
    EXPECT_EQ(EndPointsBySpace(icSigXYZData, &untouched, &untouched), 0);
    EXPECT_EQ(untouched, nullptr);
}

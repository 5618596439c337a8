/*
 * Checks tone curves against values worked out from their formulas: building them from parameters,
 * evaluating, inverting, joining, smoothing and checksumming. A curve holds 16-bit samples beside
 * the parameters they came from, and a checksum ties the two together. As long as the samples are
 * untouched the inverse is taken from the formula; once one has changed it is found numerically.
 * Tests of cLinearIpol1D cover the lookup between samples, and one of cSampledCurve the
 * floating-point joining. Numeric results get tolerances that leave room for steep stretches,
 * while exact rules are compared exactly.
 */
#include "cmm/ToneCurve.h"

#include "tests/support/CriticalLog.h"

#include <gtest/gtest.h>

#include <array>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

using namespace Tavil::CMM;

namespace {

// Type 1 is a plain power with one parameter, so the address of gamma serves as the parameter
// array.
cGammaTable gammaCurve(unsigned long n, float gamma)
{
    return cGammaTable(n, 1, &gamma);
}

/// The checksum exactly as the bit-serial CRC describes it.
uint32_t referenceCrc(const cGammaTable& t)
{
    // The message is the type, the stored parameters, the sample count and the samples, with the
    // low byte of each number first. The bytes are assembled by shifts so that the result does not
    // depend on the machine's byte order.
    std::vector<uint8_t> bytes;
    const auto add32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(uint8_t(v >> (8 * i)));
    };
    add32(uint32_t(t.Params().type));
    for (float p : t.Params().params) {
        uint32_t bits;
        // The checksum covers the exact bit patterns of the parameters, not rounded values.
        std::memcpy(&bits, &p, 4);
        add32(bits);
    }
    add32(uint32_t(t.Size()));
    for (uint16_t s : t.Table()) {
        bytes.push_back(uint8_t(s));
        bytes.push_back(uint8_t(s >> 8));
    }
    uint32_t r = 0xFFFFFFFFu;
    for (uint8_t byte : bytes)
        for (int bit = 7; bit >= 0; --bit) {
            // Read before the shift, which pushes this bit out of the register.
            const bool top = r & 0x80000000u;
            // Message bits enter at the low end, highest bit of each byte first, and no zero bits
            // are appended at the end. A routine that mixes the bytes in at the top would give
            // other results.
            r = (r << 1) ^ ((byte >> bit) & 1u);
            if (top)
                r ^= 0x04C11DB7u;
        }
    return ~r;
}

} // namespace

TEST(GammaTable, GammaOneOver256SamplesIsTheIdentityRamp)
{
    const cGammaTable t = gammaCurve(256, 1.0f);
    // 65535 / 255 = 257, so the ramp consists of whole numbers and can be compared exactly.
    ASSERT_EQ(t.Size(), 256);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(t.Table()[i], i * 257) << i;
    EXPECT_TRUE(t.IsLinear());
    EXPECT_TRUE(t.IsParametric());
    EXPECT_TRUE(t.HasProperEndpoints());
}

TEST(GammaTable, SampleCountIsLimitedTo65530)
{
    // A larger request is cut down to the limit, not refused.
    EXPECT_EQ(gammaCurve(70000, 2.2f).Size(), 65530);
}

TEST(GammaTable, ParametricTypesHitPublishedPoints)
{
    // sRGB as ICC type 3 (our type 4): g 2.4, a 1/1.055, b 0.055/1.055, c 1/12.92, d 0.04045.
    const float srgb[] = {2.4f, 1.0f / 1.055f, 0.055f / 1.055f, 1.0f / 12.92f, 0.04045f};
    const cGammaTable t(4096, 4, srgb);
    EXPECT_EQ(t.Eval016(0), 0);
    EXPECT_EQ(t.Eval016(0xFFFF), 0xFFFF);
    // The input 0x8000 lies above the threshold d and takes the power branch.
    EXPECT_NEAR(t.Eval016(0x8000), 0.21404 * 65535, 3); // sRGB 0.5 -> 0.214 linear
    // 0x0800 is about 0.03125, below d = 0.04045, so the straight part applies: 0.03125 / 12.92 *
    // 65535 is about 158.5.
    EXPECT_NEAR(t.Eval016(0x0800), 0.03125 / 12.92 * 65535, 2);

    // Type 5 with offsets e and f.
    const float p5[] = {1.0f, 0.5f, 0.0f, 0.0f, 0.5f, 0.25f, 0.1f};
    // The inputs are 0, 0.5 and 1. Below d = 0.5 the result is c * 0 + f = 0.1, or 6554; from d on
    // it is 0.5 * X + 0.25, giving 0.5 and 0.75, or 32768 and 49151.
    const cGammaTable t5(3, 5, p5);
    EXPECT_EQ(t5.Table(), (std::vector<uint16_t>{6554, 32768, 49151}));
    // Type 3: c below the threshold -b/a.
    const float p3[] = {1.0f, 1.0f, -0.5f, 0.25f};
    // The threshold is -b/a = 0.5. Input 0 gives the constant c = 0.25, or 16384; 0.5 gives 0 +
    // 0.25, the same; 1 gives 0.5 + 0.25, or 49151.
    const cGammaTable t3(3, 3, p3);
    EXPECT_EQ(t3.Table(), (std::vector<uint16_t>{16384, 16384, 49151}));
}

TEST(GammaTable, UnknownTypeReportsFunctionNumberAndGivesZeros)
{
    // The reported number is the type without its sign, less one: 6 gives 5, -7 gives 6 and 0
    // gives -1.
    struct Case {
        int type;
        const char* message;
    } const cases[] = {{6, "Unsupported parametric curve type=5\n"}, {-7, "Unsupported parametric curve type=6\n"},
                       {0, "Unsupported parametric curve type=-1\n"}};
    const float params[7] = {2, 1, 0, 1, 0, 0, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        TestSupport::CriticalLog log;
        const cGammaTable t(16, c.type, params);
        // Comparing the whole log shows that the message comes once per curve and not once for
        // each of the 16 samples.
        EXPECT_EQ(log.joined(), c.message);
        EXPECT_EQ(t.Table(), std::vector<uint16_t>(16, 0));
    }
}

TEST(GammaTable, DegenerateParametersGiveDefiniteSamples)
{
    // a = 0 makes -b/a infinite or NaN, a negative base with a fractional
    // exponent is NaN, g = 0 makes 1/g infinite, a negative g makes 0^g
    // infinite. NaN becomes 0 and infinity 0xFFFF; nothing in between.
    const float max = std::numeric_limits<float>::max();
    struct Case {
        int type;
        std::array<float, 7> params;
        uint16_t first, inner, last; // sample 0, samples 1..n-2, sample n-1
    } const cases[] = {
        {2, {2.2f, 0, 0, 0, 0, 0, 0}, 0, 0, 0},                   // X >= NaN never holds
        {3, {2.2f, 0, 0, 0, 0, 0, 0}, 0, 0, 0},                   // likewise: c
        {-2, {2.2f, 0, 0, 0, 0, 0, 0}, 0, 0xFFFF, 0xFFFF},        // 0/0, then x/0
        {-1, {0, 1, 0, 0, 2, 0, 0}, 0, 0, 0xFFFF},                // X^inf
        {1, {-3, 0, 0, 0, -1, max, 0}, 0xFFFF, 0xFFFF, 0xFFFF},   // X^-3 >= 1
        {2, {0.5f, -1, -0.5f, 0, 0, 0, 0}, 0, 0, 0},              // base below 0
        {3, {0.5f, -1, -0.5f, 0, 0, 0, 0}, 0, 0, 0},              // sqrt of a negative
        {4, {0.5f, -1, -0.5f, 0, 0, 0, 0}, 0, 0, 0},              // base below 0
        {5, {-3, 0, 0, 0, -1, max, 0}, 0xFFFF, 0xFFFF, 0xFFFF},   // 0^-3 + max
        {-5, {-3, 0, 0, 0, -1, max, 0}, 0, 0xFFFF, 0xFFFF},       // X/0 below infinity
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " g " << c.params[0] << " a " << c.params[1]);
        const cGammaTable t(64, c.type, c.params.data());
        ASSERT_EQ(t.Size(), 64);
        // Filled with the inner value first; the two ends are then overwritten, since input 0 and
        // input 1 often behave differently.
        std::vector<uint16_t> expected(64, c.inner);
        expected.front() = c.first;
        expected.back() = c.last;
        EXPECT_EQ(t.Table(), expected);
    }
}

TEST(GammaTable, ReverseOfUnchangedParametricCurveIsAnalytic)
{
    const cGammaTable forward = gammaCurve(1024, 2.2f);
    // Asking for size 0 keeps the 1024 samples of the source.
    const cGammaTable reverse = forward.Reverse(0);
    const float g = 2.2f;
    // A negative type is the inverse of the formula with the same number and takes the same
    // parameters.
    const cGammaTable expected(1024, -1, &g);
    EXPECT_EQ(reverse, expected);
    // The inverse must carry a checksum of its own samples, or it would itself count as changed.
    EXPECT_EQ(reverse.Params().checksum, expected.CalcCrc32());
    EXPECT_EQ(reverse.Type(), -1);
}

TEST(GammaTable, ChangedSampleMakesReverseNumeric)
{
    cGammaTable forward = gammaCurve(1024, 2.2f);
    // The smallest possible change; the checksum notices it and the formula is given up.
    forward.Table()[500] += 1;
    EXPECT_FALSE(forward.IsParametric());
    const cGammaTable reverse = forward.Reverse(1024);
    EXPECT_EQ(reverse.Type(), 0);
    const float g = 2.2f;
    const cGammaTable analytic(1024, -1, &g);
    // Away from the steep start the numeric inverse follows the analytic one.
    for (int i = 64; i < 1024; i += 37)
        EXPECT_NEAR(reverse.Table()[i], analytic.Table()[i], 8) << i;
}

TEST(GammaTable, EveryParametricTypeComposedWithItsInverseIsTheIdentity)
{
    struct Case {
        int type;
        float params[7];
    } const cases[] = {
        {1, {1.8f}},
        {2, {2.2f, 1.1f, -0.1f}},
        {3, {2.2f, 0.9f, 0.0f, 0.05f}},
        {4, {2.4f, 1.0f / 1.055f, 0.055f / 1.055f, 1.0f / 12.92f, 0.04045f}},
        {5, {2.4f, 1.0f / 1.055f, 0.055f / 1.055f, 1.0f / 12.92f, 0.04045f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Parameters not listed in a case are zero.
        const cGammaTable forward(4096, c.type, c.params);
        const cGammaTable inverse = forward.Reverse(4096);
        ASSERT_EQ(inverse.Type(), -c.type);
        // Starts at 0x3000 because the inverse is steep near black, where one step of rounding
        // grows large. The counter is an int: a 16-bit one would wrap and never pass 0xFFFF.
        for (int v = 0x3000; v <= 0xFFFF; v += 0x0FFF)
            EXPECT_NEAR(inverse.Eval016(forward.Eval016(uint16_t(v))), v, 40) << v;
    }
}

TEST(LinearIpol1D, EndsReturnFirstAndLastSampleForEverySize)
{
    for (int n : {2, 3, 17, 256, 4096, 65535}) {
        SCOPED_TRACE(n);
        std::vector<uint16_t> table(static_cast<size_t>(n));
        // Values stay between 1000 and 60999 and jump by thousands from one sample to the next, so
        // reading a neighbour of the end sample would show.
        for (int i = 0; i < n; ++i)
            table[size_t(i)] = uint16_t(1000 + (i * 7919) % 60000);
        const cLinearIpol1D ipol(n);
        EXPECT_EQ(ipol.Eval016(0, table), table.front());
        EXPECT_EQ(ipol.Eval016(0xFFFF, table), table.back());
        // The overloads for a pointer and for a vector must agree just below the top as well.
        EXPECT_EQ(ipol.Eval016(0xFFFE, table.data()), ipol.Eval016(0xFFFE, table));
    }
}

TEST(LinearIpol1D, InterpolatesBetweenNodesRoundingHalvesUp)
{
    const std::vector<uint16_t> table{0, 1};
    const cLinearIpol1D ipol(2);
    // 0x7FFF lies a hair under the middle, at 0.49999, and rounds down; 0x8000 lies a hair over it
    // and rounds up.
    EXPECT_EQ(ipol.Eval016(0x7FFF, table), 0);
    EXPECT_EQ(ipol.Eval016(0x8000, table), 1);
    const std::vector<uint16_t> ramp{0, 0xFFFF};
    for (int v = 0; v <= 0xFFFF; v += 257)
        EXPECT_EQ(ipol.Eval016(uint16_t(v), ramp), v);
    // The top stays at 0xFFFF in this form too and is not stretched to 0x10000.
    EXPECT_EQ(ipol.Eval016To1516(0xFFFF, ramp), 0xFFFF);
}

TEST(LinearIpol1D, TablesTooSmallToInterpolateReadNothingPastTheirEnd)
{
    const std::vector<uint16_t> empty;
    const std::vector<uint16_t> single{1234};
    const cLinearIpol1D ipol(2); // deliberately larger than the tables
    for (uint16_t v : {uint16_t(0), uint16_t(0x8000), uint16_t(0xFFFF)}) {
        // Without samples the value passes through unchanged; a single sample is returned for each
        // input, and its inverse is zero.
        EXPECT_EQ(ipol.Eval016(v, empty), v);
        EXPECT_EQ(ipol.Eval016(v, single), 1234);
        EXPECT_EQ(ipol.EvalReverse016(v, empty), v);
        EXPECT_EQ(ipol.EvalReverse016(v, single), 0);
    }
    const cGammaTable emptyCurve;
    EXPECT_EQ(emptyCurve.Eval016(0x1234), 0x1234);
    // An empty curve has nothing to invert and stays empty.
    EXPECT_EQ(emptyCurve.Reverse(0).Size(), 0);
}

TEST(LinearIpol1D, ReverseOfZeroOverLeadingZerosIsZero)
{
    // The first three samples are zero, so a range of inputs leads to 0; the inverse must choose
    // the lowest. The flat top is ambiguous in the same way.
    const std::vector<uint16_t> table{0, 0, 0, 0x4000, 0x8000, 0xFFFF, 0xFFFF, 0xFFFF};
    const cLinearIpol1D ipol(int(table.size()));
    EXPECT_EQ(ipol.EvalReverse016(0, table), 0);
    // Values on the rising part invert back to their input.
    for (uint16_t x : {uint16_t(0x5000), uint16_t(0x7000), uint16_t(0x9000)}) {
        const uint16_t y = ipol.Eval016(x, table);
        // Compares outputs, not inputs: the inverse may land slightly beside x as long as it leads
        // to the same value within two steps.
        EXPECT_NEAR(ipol.Eval016(ipol.EvalReverse016(y, table), table), y, 2) << x;
    }
}

TEST(GammaTable, ChecksumIsTheBitSerialCrc)
{
    const float sRGB[] = {2.4f, 0.9479f, 0.0521f, 0.0774f, 0.04045f};
    // An empty curve, the shortest useful one and a long one with several parameters.
    for (const cGammaTable& t : {cGammaTable(), gammaCurve(2, 1.0f), cGammaTable(1000, 4, sRGB)}) {
        SCOPED_TRACE(t.Size());
        EXPECT_EQ(t.CalcCrc32(), referenceCrc(t));
    }
}

TEST(GammaTable, SmoothRefusesLinearAndOversizedTables)
{
    cGammaTable linear = gammaCurve(256, 1.0f);
    // A refusal must leave the samples as they were.
    const cGammaTable before = linear;
    EXPECT_FALSE(linear.Smooth(1.0f));
    EXPECT_EQ(linear, before);

    // Set up after the first refusal, so the exact comparison below covers only the oversized
    // table.
    TestSupport::CriticalLog log;
    cGammaTable big = gammaCurve(4097, 2.2f);
    EXPECT_FALSE(big.Smooth(1.0f));
    EXPECT_EQ(log.joined(), "Smooth: too many points.\n");
}

TEST(GammaTable, SmoothRemovesNoiseAndKeepsTheCurveRising)
{
    cGammaTable noisy = gammaCurve(512, 2.2f);
    // Raises the odd samples from 1 to 509 by 40 and leaves both ends alone. The limit keeps the
    // bright end from wrapping round to zero.
    for (int i = 1; i < 511; i += 2)
        noisy.Table()[size_t(i)] = uint16_t(std::min(0xFFFF, noisy.Table()[size_t(i)] + 40));
    ASSERT_TRUE(noisy.Smooth(10.0f));
    EXPECT_TRUE(noisy.IsMonotonic());
    const cGammaTable clean = gammaCurve(512, 2.2f);
    // These indices are even, so the samples had no noise of their own and must not be dragged far
    // by their neighbours.
    for (int i = 100; i < 500; i += 50)
        EXPECT_NEAR(noisy.Table()[size_t(i)], clean.Table()[size_t(i)], 40) << i;
}

TEST(GammaTable, SlopeLimitingStraightensOnlyTheFirstFiftieth)
{
    // A fiftieth of 100 samples is 2, so a straight line from zero to sample 2 replaces what lies
    // before it.
    cGammaTable t = gammaCurve(100, 0.5f);
    const cGammaTable before = t;
    t.SlopeLimiting();
    EXPECT_EQ(t.Table()[0], 0);
    // Halfway between zero and sample 2, with the half rounded up.
    EXPECT_EQ(t.Table()[1], (before.Table()[2] + 1) / 2);
    for (int i = 2; i < 100; ++i)
        EXPECT_EQ(t.Table()[size_t(i)], before.Table()[size_t(i)]) << i;
    cGammaTable empty;
    empty.SlopeLimiting();
    EXPECT_EQ(empty.Size(), 0);
}

TEST(GammaTable, EstimateRecoversGammaOfPowerCurve)
{
    // The argument is the spread tolerated between the gammas found along the curve.
    EXPECT_NEAR(gammaCurve(1024, 2.2f).Estimate(0.1f), 2.2f, 0.01f);
    // An S-curve has no single gamma.
    const float p[] = {3.0f, 1.0f, 0.0f, 1.0f, 0.5f};
    // -1 stands for no single gamma and is returned exactly.
    EXPECT_EQ(cGammaTable(256, 4, p).Estimate(0.01f), -1.0f);
}

TEST(GammaTable, JoinOfCurveWithItselfIsTheIdentity)
{
    const cGammaTable a = gammaCurve(1024, 2.2f);
    cGammaTable joined;
    joined.Join(a, a);
    // Without a size argument the result has 256 samples.
    ASSERT_EQ(joined.Size(), 256);
    // The first 16 samples are left out: the curve is nearly flat near black, and inverting it
    // there is imprecise.
    for (int i = 16; i < 256; ++i)
        EXPECT_NEAR(joined.Table()[size_t(i)], i * 257, 40) << i;

    cGammaTable smooth;
    // The form with a size takes another route, which needs the wider tolerance but is checked
    // from black onward.
    smooth.Join(a, a, 256);
    ASSERT_EQ(smooth.Size(), 256);
    for (int i = 0; i < 256; i += 15)
        EXPECT_NEAR(smooth.Table()[size_t(i)], i * 257, 300) << i;
}

TEST(GammaTable, LabPrelinearizationStretchesVersionTwoLightness)
{
    cGammaTable three[3];
    cGammaTable::CreateLabPrelinearization(three);
    ASSERT_EQ(three[0].Size(), 257);
    // Full scale is already reached at sample 255, so the last interval is flat. An input of
    // 0xFF00, white in the version 2 encoding, therefore becomes 0xFFFF.
    EXPECT_EQ(three[0].Table()[255], 255 * 257);
    EXPECT_EQ(three[0].Table()[256], 0xFFFF);
    EXPECT_EQ(three[0].Eval016(0xFF00), 0xFFFF);
    EXPECT_TRUE(three[1].IsLinear());
    EXPECT_EQ(three[2].Size(), 257);
}

TEST(GammaTable, LstarCurveBecomesXYZTables)
{
    const cGammaTable lstar = gammaCurve(256, 1.0f); // L* proportional to input
    cGammaTable xyz[3];
    // Each sample is read as L* and turned into a share of the white: 0x8000 is L* = 50, and ((50
    // + 16) / 116)^3 = 0.1842. Being relative to the white, all three tables end at full scale.
    lstar.FromLstarToXYZ(xyz);
    for (const cGammaTable& t : xyz) {
        ASSERT_EQ(t.Size(), 4096);
        EXPECT_EQ(t.Table().front(), 0);
        EXPECT_NEAR(t.Table().back(), 0xFFFF, 1);
    }
    // L* = 50 is Y = 0.1842.
    EXPECT_NEAR(xyz[1].Eval016(0x8000), 0.18419 * 65535, 10);
}

TEST(SampledCurve, JoinResamplesOrdinatesAtEquidistantAbscissae)
{
    cSampledCurve x, y;
    // Samples with the same index form a point, x giving its position and y its value.
    x.Samples() = {0, 10000, 30000, 65535};
    y.Samples() = {0, 20000, 40000, 65535};
    cSampledCurve joined;
    // Four equidistant positions are 0, 21845, 43690 and 65535. The second lies between 10000 and
    // 30000, where y climbs by 1 per step: 20000 + 11845 = 31845.
    joined.Join(x, y, 4);
    ASSERT_EQ(joined.Samples().size(), 4u);
    EXPECT_EQ(joined.Samples()[0], 0.0f);
    EXPECT_NEAR(joined.Samples()[1], 20000 + (21845 - 10000) * 1.0f, 1.0f);
    EXPECT_NEAR(joined.Samples()[3], 65535.0f, 0.5f);

    float lo, hi;
    cSampledCurve wild;
    // Samples are floats and may leave the 16-bit range; the reported end points are clipped to 0
    // and 65535.
    wild.Samples() = {-5, 70000};
    wild.Endpoints(lo, hi);
    EXPECT_EQ(lo, 0.0f);
    EXPECT_EQ(hi, 65535.0f);
}

// LUT builders that run transforms: prelinearisation curves and soft-proof
// tables.

#include "XFormProfiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace XFormProfiles;

namespace {

constexpr uint32_t Plain3 = 3 << 3 | 2;

/// A chain of known shape: every channel through one function of 0..1.
/// Holds a real RGB-to-RGB transform, whose colour spaces the builder reads.
class FunctionChain : public cProcessing {
public:
    explicit FunctionChain(std::function<double(double)> f)
        : cProcessing(cXForm::ptr_t(new cXForm(srgbProfile().get(), Plain3, srgbProfile().get(), Plain3,
                                               icPerceptual, XForm_NoPrecalculation))),
          m_f(std::move(f))
    {
    }
    void Do(const void* source, void* destination, int count) const override
    {
        const auto* in = static_cast<const uint16_t*>(source);
        auto* out = static_cast<uint16_t*>(destination);
        for (int i = 0; i < count * 3; ++i)
            out[i] = uint16_t(std::lround(std::clamp(m_f(in[i] / 65535.0), 0.0, 1.0) * 65535.0));
    }

private:
    std::function<double(double)> m_f;
};

cLUT prelinearised(const std::function<double(double)>& f)
{
    const FunctionChain chain(f);
    const cProcessing* links[1] = {&chain};
    cLUT lut(17, 3, 3, false);
    lut.ComputePrelinearizationTables(links, 1);
    return lut;
}

/// Runs the prelinearisation through one per-pixel transform.
cLUT prelinearised(const cProfile* from, const cProfile* to, uint32_t fromCode, uint32_t toCode)
{
    const cXForm::ptr_t xform(new cXForm(from, fromCode, to, toCode, icPerceptual, XForm_NoPrecalculation));
    EXPECT_TRUE(xform->IsValid());
    const cInternalProcessing converter(xform);
    const cProcessing* chain[1] = {&converter};
    cLUT lut(17, 3, 3, false);
    lut.ComputePrelinearizationTables(chain, 1);
    return lut;
}

} // namespace

TEST(LutBuilders, PrelinearisationFollowsTheGrayAxisOfTheChain)
{
    const cLUT lut = prelinearised([](double x) { return std::sqrt(x); });
    ASSERT_TRUE(lut.Flags().testFlag(LUT_HasInputCurves));
    for (int c = 0; c < 3; ++c) {
        SCOPED_TRACE(c);
        const cGammaTable& curve = lut.Curves(CurveSet_Input)[size_t(c)];
        ASSERT_EQ(curve.Size(), 4096);
        EXPECT_TRUE(curve.IsMonotonic());
        EXPECT_TRUE(curve.HasProperEndpoints());
        // Past the straightened start, sample i is the chain's gray output.
        for (int i : {1024, 2048, 4000}) {
            const double input = double(std::lround(i * 65535.0 / 4095.0)) / 65535.0;
            EXPECT_EQ(curve.Table()[size_t(i)], std::lround(std::sqrt(input) * 65535.0)) << i;
        }
    }
}

TEST(LutBuilders, PrelinearisationIsLeftOutWhereItCannotHelp)
{
    const cProfile::ptr_t srgb = srgbProfile();
    const cProfile::ptr_t lab = cProfile::CreateLab();
    struct Case {
        const char* name;
        cLUT lut;
    } cases[] = {
        {"close to the identity", prelinearised([](double x) { return x + 0.01 * x * (1 - x); })},
        {"white misses full scale", prelinearised([](double x) { return 0.999 * std::sqrt(x); })},
        {"falling", prelinearised([](double x) { return 1.0 - x; })},
        // A joined shaper reads its largest input sample as just under 1.0,
        // so white misses full scale.
        {"RGB matrix-shaper chain", prelinearised(srgb.get(), rgbProfile(1.0f).get(), Plain3, Plain3)},
        {"Lab to Lab", prelinearised(lab.get(), lab.get(), Lab16, Lab16)},
        {"RGB to Lab", prelinearised(srgb.get(), lab.get(), Plain3, Lab16)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.lut.Flags().testFlag(LUT_HasInputCurves));
    }

    // Lab input spreads the lightness over the grid.
    const cLUT labInput = prelinearised(lab.get(), srgb.get(), Lab16, Plain3);
    ASSERT_TRUE(labInput.Flags().testFlag(LUT_HasInputCurves));
    EXPECT_EQ(labInput.Curves(CurveSet_Input)[0].Table()[255], 255 * 257);
    EXPECT_EQ(labInput.Curves(CurveSet_Input)[0].Table()[256], 0xFFFF);
}

TEST(LutBuilders, SoftProofTableRoundTripsLabThroughThePress)
{
    const cProfile::ptr_t cmyk = cmykProfile();
    const cProfile::ptr_t lab = cProfile::CreateLab();
    cLUT proof;
    proof.ComputeSoftProof(cmyk.get(), icAbsoluteColorimetric, lab.get());
    ASSERT_TRUE(proof.IsPresent());
    EXPECT_EQ(proof.GridPoints(), 33);
    // A mid gray the press prints well comes back nearly unchanged; a
    // saturated blue it cannot print comes back duller.
    uint16_t gray[3] = {0x8000, 0x8000, 0x8000}, grayOut[3] = {};
    proof.Eval(gray, grayOut);
    EXPECT_LT(labOf(gray).DeltaE(labOf(grayOut)), 2.0f);
    sCIELab blue{30.0f, 60.0f, -100.0f};
    uint16_t blueIn[3] = {}, blueOut[3] = {};
    blue.ToFixed(blueIn);
    proof.Eval(blueIn, blueOut);
    EXPECT_GT(labOf(blueIn).DeltaE(labOf(blueOut)), 20.0f);

    const cProfile::ptr_t named(new cProfile);
    named->SetDeviceClass(icSigNamedColorClass);
    proof.ComputeSoftProof(named.get(), icPerceptual, lab.get());
    EXPECT_FALSE(proof.IsPresent());
}

// The built-in CMYK profile and the press model it was generated from: the
// committed resource is what the generator makes, and its tables separate
// and print plausibly.

#include "PressModel.h"
#include "PressProfile.h"
#include "PressSeparation.h"

#include "cmm/Lut.h"
#include "cmm/Profile.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace Tavil::CMM;
using namespace PressProfile;

namespace {

/// The compiled-in profile, loaded once for all tests.
const cProfile& builtInCmyk()
{
    static const cProfile::ptr_t profile = cProfile::Create_CMYK();
    return *profile;
}

const cLUT& table(icTagSignature sig)
{
    const cLUT* lut = nullptr;
    if (!builtInCmyk().GetTag(sig, lut)) {
        static const cLUT none;
        ADD_FAILURE() << "missing table " << sig;
        return none;
    }
    return *lut;
}

sCIELab print(const cLUT& deviceToPcs, const uint16_t* cmyk)
{
    uint16_t lab[3];
    deviceToPcs.Eval(cmyk, lab);
    sCIELab result;
    result.SetFromFixed(lab);
    return result;
}

} // namespace

TEST(PressProfile, CompiledInTablesAreWhatTheGeneratorBuilds)
{
    const PressModel model;
    const PressSeparation separation(model);
    const Xyz black = PressBlack(separation);

    EXPECT_TRUE(DeviceToPcsTable(model, nullptr) == table(icSigAToB1Tag)) << "regenerate resources/profile/cmyk.icc";
    EXPECT_TRUE(DeviceToPcsTable(model, &black) == table(icSigAToB0Tag)) << "regenerate resources/profile/cmyk.icc";

    // Separating the whole grid takes seconds: a fixed sample of nodes.
    struct Case {
        icTagSignature sig;
        const Xyz* perceptualBlack;
    };
    for (const Case& c : {Case{icSigBToA1Tag, nullptr}, Case{icSigBToA0Tag, &black}}) {
        const cLUT& lut = table(c.sig);
        ASSERT_EQ(lut.GridPoints(), PcsToDeviceGridPoints);
        const uint32_t nodes = uint32_t(lut.Grid().size() / 4);
        uint32_t seed = 12345;
        for (int sample = 0; sample < 40; ++sample) {
            seed = seed * 1664525u + 1013904223u;
            const uint32_t index = seed % nodes;
            const int n = PcsToDeviceGridPoints;
            const int position[3] = {int(index / (n * n)), int(index / n % n), int(index % n)};
            uint16_t lab[3];
            for (int i = 0; i < 3; ++i)
                lab[i] = uint16_t((position[i] * 65535 + (n - 1) / 2) / (n - 1));
            uint16_t cmyk[4];
            SeparateNode(separation, lab, cmyk, c.perceptualBlack);
            for (int ink = 0; ink < 4; ++ink)
                ASSERT_EQ(cmyk[ink], lut.Grid()[size_t(index) * 4 + size_t(ink)])
                    << "table " << c.sig << " node " << index << " ink " << ink
                    << ": regenerate resources/profile/cmyk.icc";
        }
    }
}

TEST(PressProfile, SeparationsStayWithinTheInkLimit)
{
    const double limit = SeparationRules().totalInk * 65535.0;
    for (icTagSignature sig : {icSigBToA0Tag, icSigBToA1Tag}) {
        const std::vector<uint16_t>& grid = table(sig).Grid();
        ASSERT_FALSE(grid.empty());
        double most = 0.0;
        for (size_t node = 0; node < grid.size(); node += 4)
            most = std::max(most, double(grid[node]) + grid[node + 1] + grid[node + 2] + grid[node + 3]);
        // Four roundings of half a step each at most.
        EXPECT_LE(most, limit + 2.0) << "table " << sig;
    }
}

TEST(PressProfile, GraysSeparateWithGrowingBlackAndPrintBack)
{
    const cLUT& separate = table(icSigBToA1Tag);
    const cLUT& printed = table(icSigAToB1Tag);
    uint16_t previousBlack = 0xFFFF;
    for (int L = 15; L <= 100; L += 5) {
        SCOPED_TRACE(L);
        const sCIELab gray{float(L), 0.0f, 0.0f};
        uint16_t lab[3], cmyk[4];
        gray.ToFixed(lab);
        separate.Eval(lab, cmyk);
        EXPECT_LT(gray.DeltaE(print(printed, cmyk)), 1.0f);
        // Black takes over the gray component from the midtones on.
        EXPECT_LE(cmyk[3], previousBlack);
        previousBlack = cmyk[3];
        if (L >= 85) {
            EXPECT_EQ(cmyk[3], 0);
        }
        if (L <= 30) {
            EXPECT_GT(cmyk[3], 0x8000);
        }
    }
}

TEST(PressProfile, PerceptualTablesMapThePressBlackToBlack)
{
    const cLUT& colorimetric = table(icSigAToB1Tag);
    const cLUT& perceptual = table(icSigAToB0Tag);
    const sCIELab black{0.0f, 0.0f, 0.0f};
    uint16_t lab[3], cmyk[4];
    black.ToFixed(lab);
    table(icSigBToA0Tag).Eval(lab, cmyk);
    EXPECT_LT(print(perceptual, cmyk).L, 2.0f);
    // Colorimetrically the same inks are the press's real black.
    EXPECT_GT(print(colorimetric, cmyk).L, 8.0f);
    // Paper is the PCS white in both.
    const uint16_t paper[4] = {0, 0, 0, 0};
    EXPECT_NEAR(print(perceptual, paper).L, 100.0f, 0.01f);
    EXPECT_NEAR(print(colorimetric, paper).L, 100.0f, 0.01f);
}

TEST(PressModel, EveryInkDarkensThePrint)
{
    const PressModel model;
    EXPECT_NEAR(model.RelativeLab({0, 0, 0, 0}).L, 100.0, 1e-9);
    for (int ink = 0; ink < 4; ++ink) {
        SCOPED_TRACE(ink);
        double previous = 101.0;
        for (int step = 0; step <= 10; ++step) {
            Cmyk tones{0, 0, 0, 0};
            tones[size_t(ink)] = step / 10.0;
            const double L = model.RelativeLab(tones).L;
            EXPECT_LT(L, previous);
            previous = L;
        }
        // Dot gain is largest in the midtones and none at the ends.
        EXPECT_EQ(model.EffectiveArea(ink, 0.0), 0.0);
        EXPECT_EQ(model.EffectiveArea(ink, 1.0), 1.0);
        EXPECT_GT(model.EffectiveArea(ink, 0.5) - 0.5, model.EffectiveArea(ink, 0.1) - 0.1);
    }
}

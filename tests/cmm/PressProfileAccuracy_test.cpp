// The built-in CMYK profile measured through the engine against the press
// data it was built from: how well it predicts the print, how well it
// separates what it can print, and its ink limit, white and black.

#include "PressProfileSupport.h"

#include "PressFit.h"
#include "PressProfile.h"

#include "cmm/Lut.h"

using namespace PressProfileSupport;
using PressProfile::Patch;

namespace {

bool isSolidOverprint(const Patch& patch)
{
    for (double tone : patch.tones)
        if (tone != 0.0 && tone != 1.0)
            return false;
    return true;
}

/// Every tenth patch, but never one of the sixteen solid overprints: they
/// are the corners of the press's colour space, which no fit can guess.
std::vector<bool> heldOutTenth(const std::vector<Patch>& patches)
{
    std::vector<bool> out(patches.size(), false);
    for (size_t i = 0; i < patches.size(); ++i)
        out[i] = i % 10 == 5 && !isSolidOverprint(patches[i]);
    return out;
}

/// A profile with only the colorimetric CMYK-to-Lab table of a fit.
cProfile::ptr_t deviceToPcsProfile(const PressProfile::PressTable& table)
{
    cProfile::ptr_t profile(new cProfile);
    profile->SetDeviceClass(icSigOutputClass);
    profile->SetColorSpace(icSigCmykData);
    profile->SetPCS(icSigLabData);
    const PressProfile::Xyz paper = measurements().paper;
    profile->SetTag<sCIEXYZ>(icSigMediaWhitePointTag, sCIEXYZ{float(paper.X), float(paper.Y), float(paper.Z)});
    profile->SetTag<cLUT>(icSigAToB1Tag, PressProfile::DeviceToPcsTable(table, nullptr));
    return profile;
}

/// The darkest measured patch within the ink limit that is nearly neutral.
const Patch& darkestNeutralPatch()
{
    const Patch* darkest = nullptr;
    for (const Patch& p : measurements().patches) {
        const double ink = p.tones[0] + p.tones[1] + p.tones[2] + p.tones[3];
        if (ink <= 3.3 + 1e-9 && std::hypot(p.relative.a, p.relative.b) <= 3.0
            && (!darkest || p.relative.L < darkest->relative.L))
            darkest = &p;
    }
    return *darkest;
}

} // namespace

TEST(PressProfileAccuracy, PrintsEveryMeasuredPatch)
{
    const std::vector<Patch>& patches = measurements().patches;
    ASSERT_EQ(patches.size(), 1617u);
    // Absolute colorimetric: the engine itself brings the table's
    // media-relative colours back to the measured sheet.
    const Printer print(builtInCmyk().get(), icAbsoluteColorimetric);
    std::vector<float> errors;
    for (const Patch& p : patches)
        errors.push_back(deltaE2000(labOf(p.absolute), print(p.tones)));
    const Spread s = spreadOf(errors);
    EXPECT_LE(s.mean, 1.0) << s;
    EXPECT_LE(s.p95, 2.5) << s;
    EXPECT_LE(s.max, 5.0) << s;
}

TEST(PressProfileAccuracy, PatchesLeftOutOfTheFitArePrintedAsWell)
{
    const std::vector<Patch>& patches = measurements().patches;
    PressProfile::FitOptions options = PressProfile::ProfileFitOptions();
    options.leftOut = heldOutTenth(patches);
    PressProfile::PressTable table;
    ASSERT_TRUE(PressProfile::FitPressTable(patches, options, table));
    const cProfile::ptr_t profile = deviceToPcsProfile(table);
    const Printer print(profile.get(), icAbsoluteColorimetric);
    std::vector<float> errors;
    for (size_t i = 0; i < patches.size(); ++i)
        if (options.leftOut[i])
            errors.push_back(deltaE2000(labOf(patches[i].absolute), print(patches[i].tones)));
    ASSERT_GE(errors.size(), 150u);
    const Spread s = spreadOf(errors);
    EXPECT_LE(s.mean, 1.5) << s;
    EXPECT_LE(s.p95, 3.75) << s;
    EXPECT_LE(s.max, 7.5) << s;
}

// Colours the press prints, separated and printed again.
TEST(PressProfileAccuracy, SeparatesPrintableColoursBackToThemselves)
{
    const Printer print;
    const Separator separate(labProfile().get(), Lab16, icRelativeColorimetric);
    std::vector<float> errors;
    constexpr int steps = 7;
    for (int c = 0; c < steps; ++c)
        for (int m = 0; m < steps; ++m)
            for (int y = 0; y < steps; ++y)
                for (int k = 0; k < steps; ++k) {
                    const PressProfile::Cmyk tones{
                        c / (steps - 1.0), m / (steps - 1.0), y / (steps - 1.0), k / (steps - 1.0)};
                    if (tones[0] + tones[1] + tones[2] + tones[3] > 3.3)
                        continue;
                    const sCIELab printable = print(tones);
                    const std::array<uint16_t, 4> cmyk = separate.lab(printable);
                    errors.push_back(deltaE2000(printable, print(cmyk.data())));
                }
    const Spread s = spreadOf(errors);
    EXPECT_LE(s.mean, 0.8) << s;
    EXPECT_LE(s.p95, 2.0) << s;
}

TEST(PressProfileAccuracy, SeparationsStayWithinTheInkLimit)
{
    const double limit = 3.3 * 65535.0;
    for (icTagSignature sig : {icSigBToA0Tag, icSigBToA1Tag}) {
        SCOPED_TRACE(sig);
        const cLUT* table = nullptr;
        ASSERT_TRUE(builtInCmyk()->GetTag(sig, table));
        const std::vector<uint16_t>& grid = table->Grid();
        ASSERT_FALSE(grid.empty());
        double most = 0.0;
        for (size_t node = 0; node < grid.size(); node += 4)
            most = std::max(most, double(grid[node]) + grid[node + 1] + grid[node + 2] + grid[node + 3]);
        // Four roundings of half a step each at most.
        EXPECT_LE(most, limit + 2.0);
    }
}

TEST(PressProfileAccuracy, PaperWhiteTakesNoInkInEveryTableAndIntent)
{
    const sCIELab white{100.0f, 0.0f, 0.0f};
    uint16_t lab[3];
    white.ToFixed(lab);
    for (icTagSignature sig : {icSigBToA0Tag, icSigBToA1Tag}) {
        SCOPED_TRACE(sig);
        const cLUT* table = nullptr;
        ASSERT_TRUE(builtInCmyk()->GetTag(sig, table));
        uint16_t cmyk[4] = {1, 1, 1, 1};
        table->Eval(lab, cmyk);
        EXPECT_EQ(cmyk[0] + cmyk[1] + cmyk[2] + cmyk[3], 0)
            << cmyk[0] << " " << cmyk[1] << " " << cmyk[2] << " " << cmyk[3];
    }
    for (icRenderingIntent intent : {icPerceptual, icRelativeColorimetric}) {
        SCOPED_TRACE(intent);
        const std::array<uint16_t, 4> cmyk = Separator(srgbProfile().get(), RGB8, intent).rgb(255, 255, 255);
        EXPECT_EQ(cmyk, (std::array<uint16_t, 4>{0, 0, 0, 0}));
    }
}

TEST(PressProfileAccuracy, BlackIsTheDarkestNeutralOfTheData)
{
    const Patch& darkest = darkestNeutralPatch();
    const Printer print;
    for (icRenderingIntent intent : {icPerceptual, icRelativeColorimetric}) {
        SCOPED_TRACE(intent);
        const std::array<uint16_t, 4> cmyk = Separator(labProfile().get(), Lab16, intent).lab({0.0f, 0.0f, 0.0f});
        const sCIELab black = print(cmyk.data());
        EXPECT_LE(black.L, darkest.relative.L);
        EXPECT_LE(deltaE2000(labOf(darkest.relative), black), 2.0f)
            << "prints " << black.L << " " << black.a << " " << black.b << ", data " << darkest.relative.L << " "
            << darkest.relative.a << " " << darkest.relative.b;
        EXPECT_LE(std::hypot(black.a, black.b), 1.0f) << "a* " << black.a << " b* " << black.b;
        // Full black with the colours at the limit.
        EXPECT_GT(cmyk[3], 0.95 * 65535);
        EXPECT_GT(double(cmyk[0]) + cmyk[1] + cmyk[2] + cmyk[3], 3.25 * 65535);
    }
}

// Colours survive a trip through the PCS and back.

#include "XFormProfiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using namespace XFormProfiles;

namespace {

struct RoundTripCase {
    const char* name;
    XFormFlags flags;
};

class SRGBLabRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

/// Every 8-bit RGB value on a grid of 18 steps per channel (and the extremes).
std::vector<uint8_t> colourGrid()
{
    std::vector<uint8_t> rgb;
    for (int r = 0; r < 256; r += 15)
        for (int g = 0; g < 256; g += 15)
            for (int b = 0; b < 256; b += 15)
                rgb.insert(rgb.end(), {uint8_t(r), uint8_t(g), uint8_t(b)});
    return rgb;
}

} // namespace

TEST_P(SRGBLabRoundTrip, EveryGridColourComesBackWithinOneStep)
{
    const cProfile::ptr_t srgb = srgbProfile();
    const cProfile::ptr_t lab = LabIdentityProfile();
    const XFormFlags flags = GetParam().flags;
    const cXForm::ptr_t toLab(new cXForm(srgb.get(), RGB8, lab.get(), Lab16, icPerceptual, flags));
    const cXForm::ptr_t fromLab(new cXForm(lab.get(), Lab16, srgb.get(), RGB8, icPerceptual, flags));
    ASSERT_TRUE(toLab->IsValid());
    ASSERT_TRUE(fromLab->IsValid());

    const std::vector<uint8_t> rgb = colourGrid();
    const int pixels = int(rgb.size() / 3);
    std::vector<uint16_t> labPixels(rgb.size());
    std::vector<uint8_t> back(rgb.size());
    cInternalProcessing(toLab).Do(rgb.data(), labPixels.data(), pixels);
    cInternalProcessing(fromLab).Do(labPixels.data(), back.data(), pixels);

    int worst = 0;
    for (size_t i = 0; i < rgb.size(); ++i) {
        const int d = std::abs(int(back[i]) - int(rgb[i]));
        worst = std::max(worst, d);
        if (d > 1)
            ADD_FAILURE() << "pixel " << i / 3 << " channel " << i % 3 << ": " << int(rgb[i]) << " came back as "
                          << int(back[i]);
    }
    EXPECT_LE(worst, 1);
}

INSTANTIATE_TEST_SUITE_P(Transforms, SRGBLabRoundTrip,
                         ::testing::Values(RoundTripCase{"Precalculated", XFormFlags()},
                                           RoundTripCase{"PerPixel", XForm_NoPrecalculation}),
                         [](const auto& info) { return std::string(info.param.name); });

// Colours survive a trip through the PCS and back.

#include "XFormProfiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using namespace XFormProfiles;

namespace {

/// RGB values on a grid of 18 steps per channel, extremes included.
std::vector<uint8_t> colourGrid()
{
    // Steps of 15 land exactly on 255 (17 * 15), so both ends of each channel are in. The 18
    // values per channel give 5832 pixels, or 17496 bytes.
    std::vector<uint8_t> rgb;
    for (int r = 0; r < 256; r += 15)
        for (int g = 0; g < 256; g += 15)
            for (int b = 0; b < 256; b += 15)
                rgb.insert(rgb.end(), {uint8_t(r), uint8_t(g), uint8_t(b)});
    return rgb;
}

class SRGBLab : public ::testing::Test {
protected:
    // Runs the whole grid from sRGB to Lab16 with the given flags. It checks with EXPECT because
    // gtest's ASSERT macros return without a value and so cannot stand in a method that has a
    // result.
    std::vector<uint16_t> toLab(XFormFlags flags) const
    {
        const cXForm::ptr_t xform(new cXForm(m_srgb.get(), RGB8, m_lab.get(), Lab16, icPerceptual, flags));
        EXPECT_TRUE(xform->IsValid());
        std::vector<uint16_t> lab(m_rgb.size());
        cInternalProcessing(xform).Do(m_rgb.data(), lab.data(), pixels());
        return lab;
    }
    int pixels() const { return int(m_rgb.size() / 3); }

    cProfile::ptr_t m_srgb = srgbProfile();
    cProfile::ptr_t m_lab = cProfile::CreateLab();
    std::vector<uint8_t> m_rgb = colourGrid();
};

} // namespace

TEST_F(SRGBLab, EveryGridColourComesBackWithinOneStep)
{
    const std::vector<uint16_t> lab = toLab(XForm_NoPrecalculation);
    const cXForm::ptr_t fromLab(
        new cXForm(m_lab.get(), Lab16, m_srgb.get(), RGB8, icPerceptual, XForm_NoPrecalculation));
    ASSERT_TRUE(fromLab->IsValid());
    std::vector<uint8_t> back(m_rgb.size());
    cInternalProcessing(fromLab).Do(lab.data(), back.data(), pixels());

    // One step of rounding is allowed per channel: 30 may return as 29, 30 or 31. Index i = 7 is
    // reported as pixel 2, channel 1.
    for (size_t i = 0; i < m_rgb.size(); ++i)
        if (std::abs(int(back[i]) - int(m_rgb[i])) > 1)
            ADD_FAILURE() << "pixel " << i / 3 << " channel " << i % 3 << ": " << int(m_rgb[i]) << " came back as "
                          << int(back[i]);
}

TEST_F(SRGBLab, PrecalculatedTableStaysCloseToThePerPixelTransform)
{
    const std::vector<uint16_t> exact = toLab(XForm_NoPrecalculation);
    const std::vector<uint16_t> table = toLab(XFormFlags());
    float worst = 0.0f;
    // Three words form one Lab colour. The largest DeltaE is what counts, so a single bad pixel
    // fails the test where an average would hide it.
    for (size_t i = 0; i < exact.size(); i += 3)
        worst = std::max(worst, labOf(&exact[i]).DeltaE(labOf(&table[i])));
    EXPECT_LT(worst, 1.0f);
}

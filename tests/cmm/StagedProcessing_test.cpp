// The engine's converter stages pixels in blocks through the transform's
// run form; every byte must be the plain form's (one pixel after the
// other through the per-pixel routine), for every layout the adapters
// serve, with extras carried, dropped or added, and for runs that end
// inside, on and just past a block.

#include "XFormProfiles.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace XFormProfiles;

namespace {

/// Code fields: colour space, colours, extras, bytes (0 float), order bits.
constexpr uint32_t code(unsigned space, unsigned colours, unsigned extras, unsigned bytes, unsigned order = 0)
{
    // For example, code(RGB, 3, 1, 1, 0xC00) is 0x60000 | 0xC00 | 0x18 | 0x80 | 1 = 0x60C99.
    // Extras end at bit 9, so the order bits must start at bit 10 to stay clear of them.
    return space << 16 | order | colours << 3 | extras << 7 | bytes;
}
constexpr unsigned RGB = 6, Gray = 5, Lab = 4;

// Bytes per pixel, extras included: RGB with alpha at 16 bits gives 2 * (3 + 1) = 8.
int pixelSize(uint32_t c)
{
    // A byte count of 0 marks float channels, which take four bytes each.
    const int bytes = int(c & 7u) == 0 ? 4 : int(c & 7u);
    return bytes * int(((c >> 3) & 0xFu) + ((c >> 7) & 7u));
}

struct StagedCase {
    // Also becomes the suffix of the test's name, so it must be unique and made of letters, digits
    // and underscores.
    const char* name;
    uint32_t input;
    uint32_t output;
    /// Output profile: 0 LUT-based RGB (tetrahedral), 1 gray, 2 sRGB.
    int target;
};

// The fixed seed makes a failure repeatable: the same arguments give the same pixels.
std::vector<uint8_t> randomBytes(size_t size, unsigned seed, bool floats)
{
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(size);
    if (!floats) {
        for (uint8_t& b : bytes)
            b = uint8_t(random());
        return bytes;
    }
    // Random bit patterns could be NaN or huge, so floats are drawn as values. The range runs a
    // little past 0 to 1 on both sides to reach the clipping as well.
    std::uniform_real_distribution<float> value(-0.1f, 1.1f);
    for (size_t i = 0; i + 4 <= size; i += 4) {
        const float v = value(random);
        // Copied bytewise because a byte buffer may not be accessed as floats.
        std::memcpy(&bytes[i], &v, 4);
    }
    return bytes;
}

class StagedProcessing : public ::testing::TestWithParam<StagedCase> {};

TEST_P(StagedProcessing, GivesThePlainFormsBytes)
{
    const StagedCase c = GetParam();
    const cProfile::ptr_t input = srgbProfile();
    // A target other than 0 or 1 means sRGB.
    const cProfile::ptr_t output = c.target == 0 ? lutRgbProfile() : c.target == 1 ? grayProfile(2.2f) : srgbProfile();
    // Without prelinearisation curves the device link is a bare table, so
    // the transform has a run form.
    const cXForm::ptr_t xform(
        new cXForm(input.get(), c.input, output.get(), c.output, icPerceptual, XForm_NoPrelinearization));
    ASSERT_TRUE(xform->IsValid());
    ASSERT_GT(xform->RunOutputs(), 0) << "the transform has no run form: the test would not reach the staging";

    const tDynamicProcessor<Detail::sInputConv, Detail::sOutputConv> processor(c.input, c.output);
    ASSERT_TRUE(processor.IsUsable());
    // 63, 64 and 65 lie around the block edge, 1 and 2 are runs far shorter than a block, and 1000
    // is fifteen times 64 with 40 left over.
    for (int count : {1, 2, 63, 64, 65, 1000}) {
        SCOPED_TRACE(std::to_string(count) + " pixels");
        // The pixel count doubles as the seed, so each length gets its own data.
        const std::vector<uint8_t> source =
            randomBytes(size_t(pixelSize(c.input)) * size_t(count), unsigned(count), (c.input & 7u) == 0);
        // Eight spare bytes follow the pixels. Both buffers start out as 0xCD throughout, so a
        // byte that only one route writes, whether past the end or in an extra channel, shows up
        // as a difference.
        std::vector<uint8_t> plain(size_t(pixelSize(c.output)) * size_t(count) + 8, 0xCD);
        std::vector<uint8_t> staged = plain;
        // The reference result: the same transform and routine, applied to one pixel at a time.
        processor._DoPixelByPixel(source.data(), plain.data(), count, *xform, xform->GetRoutine());
        processor._Do(source.data(), staged.data(), count, *xform, xform->GetRoutine());
        ASSERT_EQ(staged, plain);
    }
}

// The cases pair 8-bit, 16-bit and float channels with swapped orders and with extras on one side,
// on both or on neither. Bgra8ToArgb16CarriesAlpha, for one, goes from 4 to 8 bytes per pixel and
// moves the alpha.
INSTANTIATE_TEST_SUITE_P(
    Layouts, StagedProcessing,
    ::testing::Values(StagedCase{"Rgb8ToLutRgb8", code(RGB, 3, 0, 1), code(RGB, 3, 0, 1), 0},
                      StagedCase{"Rgb16ToLutRgb16", code(RGB, 3, 0, 2), code(RGB, 3, 0, 2), 0},
                      StagedCase{"Rgba8ToRgb8DropsAlpha", code(RGB, 3, 1, 1), code(RGB, 3, 0, 1), 2},
                      StagedCase{"Rgb8ToRgba8AddsOpaqueAlpha", code(RGB, 3, 0, 1), code(RGB, 3, 1, 1), 2},
                      StagedCase{"Bgra8ToArgb16CarriesAlpha", code(RGB, 3, 1, 1, 0xC00), code(RGB, 3, 1, 2, 0x800), 2},
                      StagedCase{"Bgr16ToRgb8", code(RGB, 3, 0, 2, 0x400), code(RGB, 3, 0, 1), 0},
                      StagedCase{"Rgba8ToGrayAlpha8", code(RGB, 3, 1, 1), code(Gray, 1, 1, 1), 1},
                      StagedCase{"RgbFloatToRgb8", code(RGB, 3, 0, 0), code(RGB, 3, 0, 1), 0},
                      StagedCase{"Rgb8ToRgbFloat", code(RGB, 3, 0, 1), code(RGB, 3, 0, 0), 0}),
    [](const ::testing::TestParamInfo<StagedCase>& info) { return std::string(info.param.name); });

TEST(StagedProcessing, TrilinearTablesStageToo)
{
    // Lab input is not cut into tetrahedra: the table is trilinear.
    const cProfile::ptr_t lab = cProfile::CreateLab();
    const cProfile::ptr_t srgb = srgbProfile();
    // The output has an extra channel that the input lacks, so alpha is added on this path too.
    const uint32_t input = code(Lab, 3, 0, 2), output = code(RGB, 3, 1, 1);
    const cXForm::ptr_t xform(new cXForm(lab.get(), input, srgb.get(), output, icPerceptual, XForm_NoPrelinearization));
    ASSERT_TRUE(xform->IsValid());
    // Pins the routine: with another one the bytes could still agree, but the trilinear table
    // would go untested.
    ASSERT_EQ(xform->GetRoutine(), &cXForm::DoPrecalc3Inputs);

    // Seven times 64 with 52 left over, so the run ends inside a block.
    const int count = 500;
    const std::vector<uint8_t> source = randomBytes(size_t(pixelSize(input)) * count, 3, false);
    std::vector<uint8_t> plain(size_t(pixelSize(output)) * count), staged(plain.size());
    const tDynamicProcessor<Detail::sInputConv, Detail::sOutputConv> processor(input, output);
    processor._DoPixelByPixel(source.data(), plain.data(), count, *xform, xform->GetRoutine());
    // Enters through cInternalProcessing, which is given only the transform, so the layouts have
    // to come from there and not from the processor above.
    cInternalProcessing(xform).Do(source.data(), staged.data(), count);
    EXPECT_EQ(staged, plain);
}

TEST(StagedProcessing, FourInputTablesStageToo)
{
    const cProfile::ptr_t cmyk = cmykProfile();
    const cProfile::ptr_t srgb = srgbProfile();
    const uint32_t input = code(8, 4, 0, 1), output = code(RGB, 3, 0, 2);
    // Prelinearisation is not switched off here, unlike in the other tests, so only the check of
    // RunOutputs below shows that there is a run form to compare.
    const cXForm::ptr_t xform(new cXForm(cmyk.get(), input, srgb.get(), output, icPerceptual, XFormFlags()));
    ASSERT_TRUE(xform->IsValid());
    ASSERT_GT(xform->RunOutputs(), 0);

    // Ten times 64 with 60 left over.
    const int count = 700;
    const std::vector<uint8_t> source = randomBytes(size_t(pixelSize(input)) * count, 4, false);
    std::vector<uint8_t> plain(size_t(pixelSize(output)) * count), staged(plain.size());
    const tDynamicProcessor<Detail::sInputConv, Detail::sOutputConv> processor(input, output);
    processor._DoPixelByPixel(source.data(), plain.data(), count, *xform, xform->GetRoutine());
    cInternalProcessing(xform).Do(source.data(), staged.data(), count);
    EXPECT_EQ(staged, plain);
}

} // namespace

// Transforms turned into device-link profiles.

#include "cmm/Lut.h"
#include "cmm/Profile.h"
#include "cmm/XForm.h"

#include <gtest/gtest.h>

using namespace Tavil;
using namespace Tavil::CMM;

namespace {

// The low bits hold the layout: 0x1A is 3 << 3 | 2, three channels of two bytes, and 0x22 is 4 <<
// 3 | 2. RGB16 and Lab16 share that layout and differ only in the bits above it.
constexpr uint32_t RGB16 = 0x6001A;
constexpr uint32_t CMYK16 = 0x80022;
constexpr uint32_t Lab16 = 0x4001A;
constexpr int GuessDeviceClass = 0x800;

// Gives null when GetTag fails, so a test can assert on the pointer. Callers keep the link in a
// ptr_t for as long as they use the table.
const cLUT* lutTag(const cProfile& profile, icTagSignature sig)
{
    const cLUT* lut = nullptr;
    return profile.GetTag(sig, lut) ? lut : nullptr;
}

} // namespace

TEST(DeviceLinkProfile, PrecalculatedTransformGivesItsOwnTable)
{
    const cProfile::ptr_t srgb = cProfile::Create_sRGB();
    const cProfile::ptr_t cmyk = cProfile::Create_CMYK();
    const cXForm xform(srgb.get(), RGB16, cmyk.get(), CMYK16, icRelativeColorimetric, XFormFlags());
    ASSERT_TRUE(xform.IsValid());
    // The comparison with the link's table below needs this: under the default flags the transform
    // carries a finished table of its own.
    ASSERT_TRUE(xform.GetDeviceLink().IsPresent());

    const cProfile::ptr_t link = cProfile::CreateDeviceLink(xform, 0);
    ASSERT_TRUE(link);
    EXPECT_EQ(link->GetDeviceClass(), icSigLinkClass);
    EXPECT_EQ(link->GetColorSpace(), icSigRgbData);
    // In a device link the header's PCS field holds the colour space of the output side, here CMYK
    // and not a real connection space.
    EXPECT_EQ(link->GetPCS(), icSigCmykData);
    EXPECT_EQ(link->GetRenderingIntent(), icRelativeColorimetric);
    EXPECT_EQ(link->GetMediaWhitePoint(), D50XYZ());
    const QString* text = nullptr;
    ASSERT_TRUE(link->GetTag(icSigProfileDescriptionTag, text));
    EXPECT_EQ(*text, QStringLiteral("Device link"));
    ASSERT_TRUE(link->GetTag(icSigDeviceModelDescTag, text));
    EXPECT_EQ(*text, QStringLiteral("Device link built-in"));
    const cLUT* table = lutTag(*link, icSigAToB0Tag);
    ASSERT_TRUE(table);
    // The table must be taken over word for word. Sampling the transform again could move entries
    // by rounding and break the equality.
    EXPECT_TRUE(*table == xform.GetDeviceLink());
    EXPECT_FALSE(link->ExistTag(icSigBToA0Tag));
}

TEST(DeviceLinkProfile, TransformWithoutTableIsSampled)
{
    const cProfile::ptr_t srgb = cProfile::Create_sRGB();
    const cProfile::ptr_t cmyk = cProfile::Create_CMYK();
    // Without precalculation there is no table to copy, so CreateDeviceLink has to build one by
    // evaluating the transform.
    const cXForm xform(cmyk.get(), CMYK16, srgb.get(), RGB16, icPerceptual, XForm_NoPrecalculation);
    ASSERT_TRUE(xform.IsValid());
    ASSERT_FALSE(xform.GetDeviceLink().IsPresent());

    const cProfile::ptr_t link = cProfile::CreateDeviceLink(xform, 0);
    ASSERT_TRUE(link);
    const cLUT* table = lutTag(*link, icSigAToB0Tag);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->Inputs(), 4);
    EXPECT_EQ(table->Outputs(), 3);
    // The table reproduces the transform on its grid nodes.
    const uint16_t node[16] = {0xFFFF, 0, 0, 0};
    // An input made only of 0 and 0xFFFF is a corner of the grid whatever its size, so
    // interpolation adds no error and a difference of 1 is left for rounding.
    uint16_t direct[16] = {}, sampled[16] = {};
    xform.Eval(node, direct);
    table->Eval(node, sampled);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(sampled[i], direct[i], 1) << "channel " << i;
}

TEST(DeviceLinkProfile, GuessedClassFollowsTheTwoColourSpaces)
{
    const cProfile::ptr_t lab = cProfile::CreateLab();
    const cProfile::ptr_t cmyk = cProfile::Create_CMYK();
    struct Case {
        const char* name;
        const cProfile* input;
        uint32_t inputCode;
        const cProfile* output;
        uint32_t outputCode;
        icProfileClassSignature deviceClass;
        icColorSpaceSignature space, pcs;
        icTagSignature table;
    };
    // The first row is the one that turns round: the input is Lab, yet the header names CMYK as
    // the colour space and Lab as the PCS, and the table moves to BToA0 because it runs from PCS
    // to device.
    const Case cases[] = {
        {"PCS to device is an output profile", lab.get(), Lab16, cmyk.get(), CMYK16, icSigOutputClass,
         icSigCmykData, icSigLabData, icSigBToA0Tag},
        {"device to PCS is an input profile", cmyk.get(), CMYK16, lab.get(), Lab16, icSigInputClass, icSigCmykData,
         icSigLabData, icSigAToB0Tag},
        {"PCS to PCS is abstract", lab.get(), Lab16, lab.get(), Lab16, icSigAbstractClass, icSigLabData,
         icSigLabData, icSigAToB0Tag},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const cXForm xform(c.input, c.inputCode, c.output, c.outputCode, icPerceptual, XFormFlags());
        ASSERT_TRUE(xform.IsValid());
        const cProfile::ptr_t link = cProfile::CreateDeviceLink(xform, GuessDeviceClass);
        ASSERT_TRUE(link);
        EXPECT_EQ(link->GetDeviceClass(), c.deviceClass);
        EXPECT_EQ(link->GetColorSpace(), c.space);
        EXPECT_EQ(link->GetPCS(), c.pcs);
        EXPECT_TRUE(lutTag(*link, c.table));
        // Without the guess every link is a plain device link.
        const cProfile::ptr_t plain = cProfile::CreateDeviceLink(xform, 0);
        // The same transform is used again with flags 0, so the class and the tag can only have
        // changed through the flag. Even Lab to CMYK then keeps its table in AToB0.
        EXPECT_EQ(plain->GetDeviceClass(), icSigLinkClass);
        EXPECT_TRUE(lutTag(*plain, icSigAToB0Tag));
    }
}

TEST(DeviceLinkProfile, InvalidTransformGivesNoProfile)
{
    // A default-constructed transform is not valid, and the caller must get a null pointer for it,
    // not an empty profile.
    const cXForm empty;
    EXPECT_FALSE(cProfile::CreateDeviceLink(empty, 0));
}

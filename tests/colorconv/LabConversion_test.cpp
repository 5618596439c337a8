/*
 * Checks the conversions between CIE Lab, its normalised form and QColor. The two normalising
 * functions are plain arithmetic and are compared with fixed numbers in both directions. The
 * QColor functions go through colour profiles, so most of their results are checked by bounds, by
 * a round trip or against a second call.
 */
#include "colorconv/LabConversion.h"

#include "ConversionTestSupport.h"

#include <QColor>

#include <gtest/gtest.h>

namespace {

using namespace ConversionTest;
using namespace Tavil::DataStorage;
using Tavil::CMM::sCIELab;

TEST(LabConversion, NormalisedFormMapsTheLabRangeOntoZeroToOne)
{
    // L is divided by 100, while a and b are shifted by 128 and divided by 255.99609375. Thus a =
    // 127.99609375 gives 1, and a = 0 gives slightly more than 0.5.
    const struct {
        sCIELab lab;
        sCIELab normalised;
    } cases[] = {
        {{100.0f, 127.99609375f, -128.0f}, {1.0f, 1.0f, 0.0f}},
        {{0.0f, 0.0f, 0.0f}, {0.0f, 128.0f / 255.99609375f, 128.0f / 255.99609375f}},
        {{50.0f, -0.001953125f, -0.001953125f}, {0.5f, 0.5f, 0.5f}},
        // Neither direction clamps.
        {{200.0f, -255.998046875f, 383.9921875f}, {2.0f, -0.5f, 2.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lab.L << " " << c.lab.a << " " << c.lab.b);
        sCIELab normalised;
        CIELabToTavilLab(c.lab, normalised);
        EXPECT_FLOAT_EQ(normalised.L, c.normalised.L);
        EXPECT_FLOAT_EQ(normalised.a, c.normalised.a);
        EXPECT_FLOAT_EQ(normalised.b, c.normalised.b);
        sCIELab back;
        // Starts from the table's normalised value and not from the one just computed, so errors
        // in the two directions cannot cancel out.
        TavilLabToCIELab(c.normalised, back);
        EXPECT_FLOAT_EQ(back.L, c.lab.L);
        EXPECT_FLOAT_EQ(back.a, c.lab.a);
        EXPECT_FLOAT_EQ(back.b, c.lab.b);
    }
    // Exactly as the single-precision arithmetic gives it.
    sCIELab half;
    // 0.5 * 255.99609375 - 128 is exactly -0.001953125 in single precision, so equality needs no
    // tolerance.
    TavilLabToCIELab(sCIELab{0.5f, 0.5f, 0.5f}, half);
    EXPECT_EQ(half.L, 50.0f);
    EXPECT_EQ(half.a, -0.001953125f);
    EXPECT_EQ(half.b, -0.001953125f);
}

TEST(LabConversion, LabWhiteIsOpaqueWhiteInTheDefaultRGBProfile)
{
    // The starting alpha of 40 shows that the conversion sets alpha to opaque itself.
    QColor color(10, 20, 30, 40);
    CIELabToQColor(sCIELab{100.0f, 0.0f, 0.0f}, color);
    EXPECT_GE(color.red(), 250);
    EXPECT_GE(color.green(), 250);
    EXPECT_GE(color.blue(), 250);
    EXPECT_EQ(color.alpha(), 255);
}

TEST(LabConversion, GivenRGBProfileIsUsed)
{
    QColor viaDefault, viaSRGB;
    const sCIELab orange{60.0f, 40.0f, 60.0f};
    CIELabToQColor(orange, viaDefault);
    CIELabToQColor(orange, viaSRGB, builtIn("*sRGB"));
    // Leaving out the profile must give the same colour as passing the built-in sRGB one.
    EXPECT_EQ(viaDefault, viaSRGB);
    EXPECT_GT(viaDefault.red(), viaDefault.blue());
}

TEST(LabConversion, ColourToLabIgnoresAlphaAndComesBack)
{
    // The starting values lie below the bounds tested further down, so outputs left unwritten fail
    // there even though they would equal each other.
    sCIELab opaque{-1.0f, -1.0f, -1.0f}, transparent{-1.0f, -1.0f, -1.0f};
    QColorToCIELab(QColor(200, 100, 50, 255), opaque);
    QColorToCIELab(QColor(200, 100, 50, 0), transparent);
    EXPECT_EQ(opaque.L, transparent.L);
    EXPECT_EQ(opaque.a, transparent.a);
    EXPECT_EQ(opaque.b, transparent.b);
    EXPECT_GT(opaque.L, 40.0f);
    EXPECT_GT(opaque.a, 10.0f) << "reddish";

    QColor back;
    CIELabToQColor(opaque, back);
    // Two steps of slack per channel cover the rounding on the way to Lab and back.
    EXPECT_NEAR(back.red(), 200, 2);
    EXPECT_NEAR(back.green(), 100, 2);
    EXPECT_NEAR(back.blue(), 50, 2);
}

TEST(LabConversion, WithoutAConverterTheOutputsStayAsTheyWere)
{
    // A CMYK profile cannot serve as the RGB side.
    TestSupport::CriticalLog capture;
    QColor color(1, 2, 3);
    CIELabToQColor(sCIELab{50.0f, 0.0f, 0.0f}, color, builtIn("*CMYK"));
    // A caller that passes an unusable profile keeps its old colour, so the colour alone does not
    // tell that the conversion failed.
    EXPECT_EQ(color, QColor(1, 2, 3));
}

} // namespace

// The signature's option record: defaults and the colour text both ways.
#include "app/ArtsignOption.h"

#include <gtest/gtest.h>

namespace {

using Tavil::CMM::sCIELab;

// Checks the signature's default options and the text form of its Lab colours. ColorToStr writes a
// colour with two decimals and StrToColor reads it back, falling back to black; the last test
// joins the two and bounds what the rounding loses.
TEST(SignOption, DefaultsAreBlackTextWithWhiteGlowAtBottomRight)
{
    const ArtsignOption o;
    EXPECT_FALSE(o.apply);
    EXPECT_EQ(o.font.family, QStringLiteral("Arial"));
    EXPECT_FALSE(o.font.bold || o.font.italic || o.font.underline);
    EXPECT_EQ(o.font.size, 32);
    EXPECT_EQ(o.font.stretch, 100);
    EXPECT_EQ(o.side, 20);
    EXPECT_EQ(o.alignment, 2);
    EXPECT_EQ(o.textOption.textColor, (sCIELab{0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(o.textOption.glowColor, (sCIELab{100.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(o.textOption.glow);
    EXPECT_EQ(o.textOption.glowSize, 5);
    EXPECT_TRUE(o.textOption.text.isEmpty());
}

TEST(SignOption, ColourTextHasTwoCorrectlyRoundedDecimals)
{
    // 0.125 lies exactly between 0.12 and 0.13 and becomes 0.12, while 0.375 becomes 0.38: the
    // last digit kept is the even one.
    const struct {
        sCIELab color;
        const char* text;
    } cases[] = {
        {{0.0f, 0.0f, 0.0f}, "Lab(0.00/0.00/0.00)"},
        {{100.0f, 0.0f, 0.0f}, "Lab(100.00/0.00/0.00)"},
        {{53.2f, -12.25f, 7.5f}, "Lab(53.20/-12.25/7.50)"},
        // Exact binary ties go to the even digit, unlike QString::arg.
        {{0.125f, 0.375f, -0.625f}, "Lab(0.12/0.38/-0.62)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ArtsignOption::ColorToStr(c.color), QString::fromLatin1(c.text)) << c.text;
}

TEST(SignOption, ColourTextIsReadOrGivesBlack)
{
    // A wrong frame or a wrong number of parts makes the whole colour black, but an unreadable
    // part only zeroes itself: "Lab(50/x/3)" keeps 50 and 3.
    const struct {
        const char* text;
        sCIELab color;
    } cases[] = {
        {"Lab(0/0/0)", {0.0f, 0.0f, 0.0f}},
        {"Lab(100/0/0)", {100.0f, 0.0f, 0.0f}},
        {"Lab(53.20/-12.25/7.50)", {53.2f, -12.25f, 7.5f}},
        {"Lab(-5.5/20/-30)", {-5.5f, 20.0f, -30.0f}},
        {"Lab(50/x/3)", {50.0f, 0.0f, 3.0f}},
        {"lab(1/2/3)", {}},
        {"LAB(1/2/3)", {}},
        {"Lab(1/2/3", {}},
        {"Lab 1/2/3)", {}},
        {"Lab(1/2)", {}},
        {"Lab(1/2/3/4)", {}},
        {"Lab()", {}},
        {"Lab(//)", {}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ArtsignOption::StrToColor(QString::fromLatin1(c.text)), c.color) << c.text;
}

TEST(SignOption, ColourSurvivesTheRoundTripToTwoDecimals)
{
    const sCIELab colors[] = {{12.345f, -100.0f, 99.99f}, {73.5f, 0.004f, -0.006f}};
    for (const sCIELab& c : colors) {
        const sCIELab back = ArtsignOption::StrToColor(ArtsignOption::ColorToStr(c));
        // Two decimals lose at most 0.005; the rest of the bound is slack for float. So 0.004
        // comes back as 0 and -0.006 as -0.01.
        EXPECT_NEAR(back.L, c.L, 0.0051f);
        EXPECT_NEAR(back.a, c.a, 0.0051f);
        EXPECT_NEAR(back.b, c.b, 0.0051f);
        EXPECT_EQ(ArtsignOption::ColorToStr(back), ArtsignOption::ColorToStr(c));
    }
}

} // namespace

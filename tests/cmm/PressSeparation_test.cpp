// How the built-in CMYK profile separates, seen as a user sees it: sRGB
// colours through the engine to CMYK and printed back. Lightness order of
// ramps, neutral grays with a smooth black, and perceptual compression that
// neither reorders nor merges colours.

#include "PressProfileSupport.h"

#include <set>

using namespace PressProfileSupport;

namespace {

constexpr int GridLevels[9] = {0, 32, 64, 96, 128, 160, 192, 224, 255};
constexpr int RampSteps = 16;

struct IntentCase {
    const char* name;
    icRenderingIntent intent;
};
constexpr IntentCase Intents[] = {{"relative colorimetric", icRelativeColorimetric}, {"perceptual", icPerceptual}};

} // namespace

// Along a ramp from a colour to black, or from white to the colour, the
// print never gets lighter while the input gets darker.
TEST(PressSeparation, RampsToBlackAndToWhiteKeepTheirLightnessOrder)
{
    const Printer print;
    for (const IntentCase& c : Intents) {
        SCOPED_TRACE(c.name);
        const Separator separate(srgbProfile().get(), RGB8, c.intent);
        const auto printedL = [&](int r, int g, int b) { return print(separate.rgb(r, g, b).data()).L; };
        int reversals = 0;
        float worst = 0.0f;
        std::string where;
        for (int r : GridLevels)
            for (int g : GridLevels)
                for (int b : GridLevels)
                    for (const bool toBlack : {true, false}) {
                        // Step 0 is the lightest end of the ramp.
                        const auto at = [&](int step, int v) {
                            const double t = double(step) / RampSteps;
                            return toBlack ? int(std::lround(v * (1.0 - t))) : int(std::lround(255 + (v - 255) * t));
                        };
                        float previous = printedL(at(0, r), at(0, g), at(0, b));
                        for (int step = 1; step <= RampSteps; ++step) {
                            const float L = printedL(at(step, r), at(step, g), at(step, b));
                            if (L > previous + 0.5f) {
                                ++reversals;
                                if (L - previous > worst) {
                                    worst = L - previous;
                                    where = std::to_string(r) + "," + std::to_string(g) + "," + std::to_string(b)
                                        + (toBlack ? " to black" : " from white") + " step " + std::to_string(step);
                                }
                            }
                            previous = L;
                        }
                    }
        EXPECT_EQ(reversals, 0) << "worst: lighter by " << worst << " L* on " << where;
    }
}

TEST(PressSeparation, GraysAreNeutralWithBlackRisingSmoothlyFromItsStart)
{
    const Printer print;
    for (const IntentCase& c : Intents) {
        SCOPED_TRACE(c.name);
        const Separator separate(labProfile().get(), Lab16, c.intent);
        double previousBlack = 0.0;
        double previousStep = 0.0;
        for (int tenths = 1000; tenths >= 0; tenths -= 5) {
            const float L = tenths / 10.0f;
            SCOPED_TRACE(L);
            const std::array<uint16_t, 4> cmyk = separate.lab({L, 0.0f, 0.0f});
            const sCIELab printed = print(cmyk.data());
            EXPECT_LE(std::hypot(printed.a, printed.b), 1.0f) << "a* " << printed.a << " b* " << printed.b;
            const double black = cmyk[3] / 65535.0;
            if (L >= 82.0f) {
                EXPECT_EQ(cmyk[3], 0) << "no black in light grays";
            }
            // Black never falls as grays darken, and its steps change
            // gently: no kink larger than one percent per half L*.
            EXPECT_GE(black, previousBlack - 1e-4);
            const double step = black - previousBlack;
            EXPECT_LE(std::fabs(step - previousStep), 0.01) << "black " << black << " after " << previousBlack;
            previousStep = step;
            previousBlack = black;
        }
        EXPECT_GT(previousBlack, 0.95) << "the darkest gray is printed with full black";
    }
}

TEST(PressSeparation, PerceptualKeepsTheLightnessOrderOfOutOfGamutPrimaries)
{
    const Separator separate(srgbProfile().get(), RGB8, icPerceptual);
    const Printer print;
    struct Primary {
        const char* name;
        int r, g, b;
    };
    // sRGB primaries and secondaries, lightest first; all beyond the press.
    const Primary primaries[] = {{"yellow", 255, 255, 0}, {"cyan", 0, 255, 255}, {"green", 0, 255, 0},
        {"magenta", 255, 0, 255}, {"red", 255, 0, 0}, {"violet", 170, 85, 255}, {"blue", 0, 0, 255}};
    float previous = 101.0f;
    for (const Primary& p : primaries) {
        SCOPED_TRACE(p.name);
        const sCIELab input = srgbLab(p.r, p.g, p.b);
        const sCIELab printed = print(separate.rgb(p.r, p.g, p.b).data());
        EXPECT_LT(printed.L, previous);
        previous = printed.L;
        // Light colours move part of the way toward the lightness of the
        // press's most saturated colour of their hue, never far.
        EXPECT_NEAR(printed.L, input.L, 8.0f) << "input L* " << input.L;
    }
}

TEST(PressSeparation, PerceptualNeverMergesDistinctColours)
{
    const Separator separate(srgbProfile().get(), RGB8, icPerceptual);
    const Printer print;
    struct Colour {
        sCIELab input, printed;
        std::array<uint16_t, 4> cmyk;
        int r, g, b;
    };
    std::vector<Colour> colours;
    for (int r : GridLevels)
        for (int g : GridLevels)
            for (int b : GridLevels) {
                const std::array<uint16_t, 4> cmyk = separate.rgb(r, g, b);
                colours.push_back({srgbLab(r, g, b), print(cmyk.data()), cmyk, r, g, b});
            }
    float closest = 1000.0f;
    std::string pair;
    for (size_t i = 0; i < colours.size(); ++i)
        for (size_t j = i + 1; j < colours.size(); ++j) {
            if (colours[i].input.DeltaE(colours[j].input) <= 10.0f)
                continue;
            EXPECT_NE(colours[i].cmyk, colours[j].cmyk);
            const float printed = colours[i].printed.DeltaE(colours[j].printed);
            if (printed < closest) {
                closest = printed;
                pair = std::to_string(colours[i].r) + "," + std::to_string(colours[i].g) + ","
                    + std::to_string(colours[i].b) + " and " + std::to_string(colours[j].r) + ","
                    + std::to_string(colours[j].g) + "," + std::to_string(colours[j].b);
            }
        }
    EXPECT_GT(closest, 1.0f) << pair;
}

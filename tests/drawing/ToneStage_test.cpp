/*
 * Runs the tone pre-stage on small pictures and checks the tone, edge and activity maps it fills.
 * Maps owns the input and the three output buffers and passes computeToneMaps a view of them. The
 * buffers start at -1, so a test can tell a computed value from one that was never written.
 * Uniform, stepped and one-pixel-wide pictures test the values; a cancelled run and an empty
 * picture test the progress count.
 */
#include "drawing/ToneStage.h"

#include "core/ProgressData.h"
#include "TestPictures.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The pre-stage's buffers for one picture.
struct Maps {
    testpictures::Rgba input;
    std::vector<float> tone, edges, activity;

    // Members are initialised in declaration order, so the sizes are read from input after the
    // picture has been moved into it. Moving input below the vectors would break this.
    explicit Maps(testpictures::Rgba picture)
        : input(std::move(picture)), tone(std::size_t(input.width) * input.height, -1.0f),
          edges(tone.size(), -1.0f), activity(tone.size(), -1.0f)
    {
    }
    // The view points into this object's vectors, so it is valid only while Maps lives and they
    // are not resized.
    ToneMaps view() { return ToneMaps{input.width, input.height, input.pixels.data(), tone.data(), edges.data(),
                                      activity.data()}; }
    void compute(const PreFilterOption& o = PreFilterOption(),
                 Tavil::DataStorage::ProgressDataExt* progress = nullptr)
    {
        computeToneMaps(view(), o, progress);
    }
};

float luminance(int r, int g, int b)
{
    // The weights add up to 1, so a grey keeps its value; (200, 120, 40) gives 59.8 + 70.44 + 4.56
    // = 134.8.
    return 0.299f * float(r) + 0.587f * float(g) + 0.114f * float(b);
}

} // namespace

TEST(ToneStageTest, UniformPictureGivesItsLuminanceAndNoActivity)
{
    struct Case {
        int r, g, b;
    } cases[] = {{0, 0, 0}, {128, 128, 128}, {200, 120, 40}, {255, 255, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.r << "," << c.g << "," << c.b);
        Maps m(testpictures::Rgba(13, 9, c.r, c.g, c.b));
        m.compute();
        for (std::size_t i = 0; i < m.tone.size(); ++i) {
            ASSERT_FLOAT_EQ(m.tone[i], luminance(c.r, c.g, c.b)) << i;
            ASSERT_EQ(m.edges[i], m.edges[0]) << i;
            ASSERT_EQ(m.activity[i], 0.0f) << i;
        }
    }
}

TEST(ToneStageTest, BlackIsDarkestMidGreyLiesInTheSoftWindowWhiteIsPaper)
{
    Maps black(testpictures::Rgba(8, 8, 0, 0, 0));
    black.compute();
    // Index 27 is row 3, column 3, away from the borders.
    EXPECT_EQ(black.edges[27], 0.0f);
    Maps grey(testpictures::Rgba(8, 8, 128, 128, 128));
    grey.compute();
    EXPECT_GT(grey.edges[27], 0.0f);
    EXPECT_LT(grey.edges[27], 255.0f);
    Maps white(testpictures::Rgba(8, 8, 255, 255, 255));
    white.compute();
    EXPECT_EQ(white.edges[27], 255.0f);
}

// In a one-pixel-wide picture the horizontal taps all fall outside (the
// bilateral pass keeps the value) and the clamped Gaussian taps repeat it.
TEST(ToneStageTest, OnePixelWidePictureUsesOnlyTapsInside)
{
    testpictures::Rgba column(1, 12);
    for (int y = 0; y < 12; ++y) {
        const unsigned char v = static_cast<unsigned char>(y < 6 ? 30 : 220);
        column.at(0, y)[0] = column.at(0, y)[1] = column.at(0, y)[2] = v;
    }
    Maps m(column);
    m.compute();
    for (int y = 0; y < 12; ++y) {
        SCOPED_TRACE(y);
        // Smoothing must not leave the range of the input; the margin allows for float rounding.
        EXPECT_GE(m.tone[y], 30.0f - 1e-3f);
        EXPECT_LE(m.tone[y], 220.0f + 1e-3f);
        EXPECT_GE(m.edges[y], 0.0f);
        EXPECT_LE(m.edges[y], 255.0f);
    }
    // The edge between the halves shows in the activity; the far ends do not.
    EXPECT_GT(m.activity[6], 0.0f);
    EXPECT_EQ(m.activity[0], 0.0f);
    Maps row(testpictures::Rgba(12, 1, 90, 90, 90));
    row.compute();
    EXPECT_FLOAT_EQ(row.tone[11], luminance(90, 90, 90));
}

TEST(ToneStageTest, EdgePreservingSmoothingKeepsAStepSharp)
{
    testpictures::Rgba step(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const unsigned char v = static_cast<unsigned char>(x < 8 ? 20 : 230);
            step.at(x, y)[0] = step.at(x, y)[1] = step.at(x, y)[2] = v;
        }
    Maps m(step);
    m.compute();
    // A difference of 210 weighs exp(-210^2 * 0.012): nothing crosses the step.
    EXPECT_NEAR(m.tone[8 * 16 + 7], 20.0f, 1e-3f);
    // Index 8 * 16 + 8 is row 8, column 8, the first bright pixel; the one before it is the last
    // dark one.
    EXPECT_NEAR(m.tone[8 * 16 + 8], 230.0f, 1e-3f);
    EXPECT_LT(m.edges[8 * 16 + 7], m.edges[8 * 16 + 2]);
}

TEST(ToneStageTest, ProgressCountsTwentySixStepsPerRow)
{
    Maps m(testpictures::syntheticPhoto(20, 15));
    Tavil::DataStorage::ProgressDataExt progress;
    progress.from = 0.2f;
    progress.to = 0.6f;
    m.compute(PreFilterOption(), &progress);
    EXPECT_EQ(progress.total.load(), 26 * 15);
    EXPECT_EQ(progress.current.load(), 26 * 15);
    // A full count maps to the end of the range set above, 0.6, and not to 1.
    EXPECT_FLOAT_EQ(progress.fractionValue(), 0.6f);
}

TEST(ToneStageTest, ACancelBeforeTheStageComputesAndCountsNothing)
{
    Maps m(testpictures::syntheticPhoto(20, 15));
    Tavil::DataStorage::ProgressDataExt progress;
    progress.cancel();
    m.compute(PreFilterOption(), &progress);
    EXPECT_EQ(progress.current.load(), 0);
    // The later maps were never written.
    EXPECT_EQ(m.activity[0], -1.0f);
    EXPECT_EQ(m.tone[0], -1.0f);
}

TEST(ToneStageTest, EmptyPictureWritesNothingAndCompletesItsCount)
{
    Maps m(testpictures::Rgba(0, 5));
    Tavil::DataStorage::ProgressDataExt progress;
    m.compute(PreFilterOption(), &progress);
    // Steps are counted per row, so a width of 0 still has to reach 26 * 5 = 130.
    EXPECT_EQ(progress.current.load(), 26 * 5);
}

#include "drawing/StrokeStage.h"

#include "core/ProgressData.h"
#include "drawing/AlgorithmUpdater.h"
#include "TestPictures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Maps for the stroke stage with a given target everywhere and a flat tone.
struct Stage {
    testpictures::Rgba input;
    std::vector<float> tone, edges, activity;
    std::vector<unsigned char> output;

    Stage(int w, int h, float target)
        : input(w, h, 120, 90, 60, 200), tone(std::size_t(w) * h, 100.0f), edges(tone.size(), target),
          activity(tone.size(), 0.0f), output(tone.size() * 4, 7)
    {
    }
    StrokeMaps maps()
    {
        return StrokeMaps{input.width, input.height, input.pixels.data(), tone.data(), edges.data(), activity.data(),
                          output.data()};
    }
    void run(const FilterOption& o = FilterOption(), Tavil::DataStorage::ProgressDataExt* p = nullptr,
             AlgorithmUpdater* u = nullptr)
    {
        placeStrokes(maps(), o, p, u);
    }
    bool allPaper() const
    {
        for (std::size_t i = 0; i < output.size(); i += 4)
            if (output[i] != 255 || output[i + 1] != 255 || output[i + 2] != 255 || output[i + 3] != 200)
                return false;
        return true;
    }
    int darkest() const
    {
        int v = 255;
        for (std::size_t i = 0; i < output.size(); i += 4)
            v = std::min<int>(v, output[i]);
        return v;
    }
};

} // namespace

TEST(StrokeStageTest, PaperTargetDrawsNothingAndKeepsTheAlpha)
{
    for (float target : {252.0f, 255.0f}) {
        SCOPED_TRACE(target);
        Stage s(9, 7, target);
        s.run();
        EXPECT_TRUE(s.allPaper());
    }
}

TEST(StrokeStageTest, BlackTargetDarkensEveryPixelWithinThePicture)
{
    // Small pictures put every stroke at a border: stamps must be clamped.
    // A one-pixel-wide picture takes strokes only along its length.
    struct Case {
        int w, h, angle;
    } cases[] = {{1, 9, 90}, {9, 1, 0}, {2, 2, 45}, {5, 5, 45}, {13, 8, 45}, {13, 8, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " at " << c.angle);
        Stage s(c.w, c.h, 0.0f);
        FilterOption o;
        o.angle = c.angle;
        s.run(o);
        for (std::size_t i = 0; i < s.output.size(); i += 4) {
            ASSERT_LT(s.output[i], 255) << i / 4;
            ASSERT_EQ(s.output[i + 3], 200) << i / 4;
        }
    }
}

TEST(StrokeStageTest, StrokesTooShortForThePictureLeavePaper)
{
    // Across a single pixel no trace gets longer than minLength.
    for (auto [w, h] : {std::pair{1, 1}, std::pair{1, 9}, std::pair{9, 1}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        Stage s(w, h, 0.0f);
        s.run();
        EXPECT_TRUE(s.allPaper());
    }
}

TEST(StrokeStageTest, EmptyWorkingSizeWritesNothing)
{
    for (auto [w, h] : {std::pair{0, 5}, std::pair{5, 0}, std::pair{0, 0}}) {
        SCOPED_TRACE(testing::Message() << w << "x" << h);
        Stage s(w, h, 0.0f);
        AlgorithmUpdater display;
        display.bindResult(Tavil::Detail::SizeT<int>(10, 10));
        s.run(FilterOption(), nullptr, &display);
        EXPECT_FALSE(display.isActive());
    }
}

TEST(StrokeStageTest, StrokesThatCouldNeverEndAreNotDrawn)
{
    const auto setters = {+[](FilterOption& o) { o.traceStep = 0.0f; }, +[](FilterOption& o) { o.traceStep = -1.0f; },
                          +[](FilterOption& o) { o.stampStep = 0.0f; },
                          +[](FilterOption& o) { o.stampStep = std::numeric_limits<float>::quiet_NaN(); },
                          +[](FilterOption& o) { o.traceStep = std::numeric_limits<float>::infinity(); },
                          +[](FilterOption& o) { o.strokeIntensity = 0.0f; }};
    int i = 0;
    for (auto set : setters) {
        SCOPED_TRACE(i++);
        FilterOption o;
        set(o);
        Stage s(12, 12, 0.0f);
        s.run(o);
        EXPECT_TRUE(s.allPaper());
    }
}

TEST(StrokeStageTest, TargetsTheDrawingNeverReachesStopEveryTraceAtItsOrigin)
{
    // Midtones asking for more than paper: every trace ends where it starts,
    // every origin is marked done, and the loop ends without a stroke.
    FilterOption o;
    o.midtonesFactor = 0.0f;
    o.midtonesOffset = 300.0f;
    Stage s(16, 16, 0.0f);
    s.run(o);
    EXPECT_TRUE(s.allPaper());
}

TEST(StrokeStageTest, DarkerTargetsGiveDarkerDrawings)
{
    Stage light(24, 24, 180.0f), dark(24, 24, 40.0f);
    light.run();
    dark.run();
    long sumLight = 0, sumDark = 0;
    for (std::size_t i = 0; i < light.output.size(); i += 4) {
        sumLight += light.output[i];
        sumDark += dark.output[i];
    }
    EXPECT_LT(sumDark, sumLight);
    EXPECT_LT(sumLight, 255L * 24 * 24);
}

TEST(StrokeStageTest, ProgressRisesWithinItsRange)
{
    Stage s(20, 20, 60.0f);
    Tavil::DataStorage::ProgressDataExt progress;
    progress.from = 0.25f;
    progress.to = 0.75f;
    s.run(FilterOption(), &progress);
    EXPECT_GT(progress.fractionValue(), 0.25f);
    EXPECT_LE(progress.fractionValue(), 0.75f);
}

TEST(StrokeStageTest, CancelKeepsTheDrawingMadeSoFarComplete)
{
    Stage s(20, 20, 0.0f);
    Tavil::DataStorage::ProgressDataExt progress;
    progress.cancel();
    s.run(FilterOption(), &progress);
    EXPECT_TRUE(s.allPaper());
    EXPECT_TRUE(progress.isCanceled());
}

// Strokes run side by side on a picture of many blocks: the progress rises,
// and a cancel while they are drawn stops every thread, the drawing made so
// far written out whole.
TEST(StrokeStageTest, CancelWhileStrokesAreDrawnSideBySideKeepsACompleteDrawing)
{
    for (const bool colour : {false, true}) {
        SCOPED_TRACE(colour ? "colour strokes" : "grey strokes");
        FilterOption o;
        o.colorStrokes = colour;
        Stage full(240, 200, 0.0f);
        Tavil::DataStorage::ProgressDataExt fullProgress;
        fullProgress.from = 0.0f;
        fullProgress.to = 1.0f;
        full.run(o, &fullProgress);
        // Reported from the threads now and then, it still rises in its range.
        EXPECT_GT(fullProgress.fractionValue(), 0.25f);
        EXPECT_LE(fullProgress.fractionValue(), 1.0f);
        Stage s(240, 200, 0.0f);
        Tavil::DataStorage::ProgressDataExt progress;
        AlgorithmUpdater display;
        display.bindResult(Tavil::Detail::SizeT<int>(240, 200));
        std::atomic<bool> finished{false};
        // Cancels as soon as the display has a first stroke to show.
        std::thread canceller([&] {
            while (!finished && !display.copyMarkedCells([](const auto&, const unsigned char*, int) {}))
                std::this_thread::yield();
            progress.cancel();
        });
        s.run(o, &progress, &display);
        finished = true;
        canceller.join();
        EXPECT_TRUE(progress.isCanceled());
        EXPECT_FALSE(s.allPaper());
        EXPECT_NE(s.output, full.output);
        for (std::size_t i = 3; i < s.output.size(); i += 4)
            ASSERT_EQ(s.output[i], 200) << "alpha of pixel " << i / 4;
    }
}

TEST(StrokeStageTest, ColourStrokesCarryThePhotosColour)
{
    Stage s(20, 20, 100.0f);
    FilterOption o;
    o.colorStrokes = true;
    s.run(o);
    // The photo is (120, 90, 60): strokes come out warm, red above blue.
    int warm = 0;
    for (std::size_t i = 0; i < s.output.size(); i += 4)
        warm += s.output[i] > s.output[i + 2];
    EXPECT_GT(warm, 200);
}

TEST(StrokeStageTest, ProgressiveDisplayIsBoundForTheRunOnly)
{
    Stage s(40, 30, 50.0f);
    AlgorithmUpdater display;
    display.bindResult(Tavil::Detail::SizeT<int>(80, 60));
    s.run(FilterOption(), nullptr, &display);
    EXPECT_FALSE(display.isActive());
    // Down forgot the marks: nothing left to copy.
    EXPECT_FALSE(display.copyMarkedCells([](const auto&, const unsigned char*, int) {}));
}

/*
 * Exercises calcStrokes, which turns pencil marks and the source photo into the mask. The helpers
 * build a photo with a colour gradient, push one stroke state and draw marks of index 1 and 2; the
 * tests then run the calculation and check the mask and the cached luminance. A run passes through
 * the luminance, the stroke map and the solver, in that order. Some tests stop it by a cancel or
 * an exhausted tile pool and check that the mask stays as it was and that a second run succeeds.
 */
#include "drawing/DataUtils.h"

#include "core/ChannelSet.h"
#include "core/Grid.h"
#include "core/ProgressData.h"
#include "drawing/AnisotropicEquation.h"

#include "PointProcessingTestSupport.h"
#include "StrokesTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <stdexcept>

using namespace Tavil::DataStorage;
using TestSupport::at;
using TestSupport::paint;
using StrokesTest::loadedData;
using StrokesTest::Samples;
using Tavil::Detail::PointT;
using Tavil::Detail::RectT;
using Tavil::Detail::SizeT;

namespace {

// Not a multiple of 64 either way: partial tiles at the right and bottom.
const SizeT<int> kPhotoSize(200, 150);

/// Draws a closed ring of `value` marks around `centre`.
void markRing(DataUtils& data, int value, PointT<float> centre, float radius)
{
    // The value stays set in data after the ring is drawn, so whoever draws next has to set its
    // own.
    data.markValue = value;
    constexpr int kSegments = 24;
    for (int i = 0; i < kSegments; ++i) {
        // Each chord spans 15 degrees and starts at the angle where the one before ended; the last
        // ends after a full turn and closes the ring. With radius 30 the middle of a chord is 30 *
        // cos(7.5 degrees) = 29.7 from the centre, so the ring stays close to a circle.
        const double a0 = 2.0 * M_PI * i / kSegments;
        const double a1 = 2.0 * M_PI * (i + 1) / kSegments;
        data.MarkStroke(PointT<float>(centre.x + radius * static_cast<float>(std::cos(a0)),
                                      centre.y + radius * static_cast<float>(std::sin(a0))),
                        PointT<float>(centre.x + radius * static_cast<float>(std::cos(a1)),
                                      centre.y + radius * static_cast<float>(std::sin(a1))),
                        2.0f);
    }
}

void markDot(DataUtils& data, int value, PointT<float> centre)
{
    data.markValue = value;
    data.MarkCircle(centre, 4.0f);
}

/// A loaded photo with a gradient, and one stroke state pushed.
std::unique_ptr<DataUtils> photoWithStrokeState()
{
    auto data = loadedData(kPhotoSize);
    paint<unsigned char>(data->source.channelWriteOnly(Channel_Red), [](int x, int) { return x; });
    paint<unsigned char>(data->source.channelWriteOnly(Channel_Green), [](int, int y) { return y; });
    // The largest blue value is (199 + 149) / 2 = 174, so it fits into 8 bits, as do red up to 199
    // and green up to 149.
    paint<unsigned char>(data->source.channelWriteOnly(Channel_Blue), [](int x, int y) { return (x + y) / 2; });
    // Without a pushed state calcStrokes returns false and computes nothing. The push comes before
    // the marks, as it does for a brush stroke.
    data->pushState(Change_Strokes);
    return data;
}

/// The ring case: a ring of 2 around (120, 75) and a dot of 1 at (30, 30).
std::unique_ptr<DataUtils> ringInsideField()
{
    auto data = photoWithStrokeState();
    // The ring spans x from 90 to 150 and y from 45 to 105, so it crosses the tile borders at x =
    // 128 and y = 64 and stays clear of the dot.
    markRing(*data, 2, PointT<float>(120.0f, 75.0f), 30.0f);
    markDot(*data, 1, PointT<float>(30.0f, 30.0f));
    return data;
}

/// Cancels once `stopAt` steps have been counted in all, across the
/// restarts of the counter between stages.
class CancelAfterSteps : public ProgressDataExt {
public:
    explicit CancelAfterSteps(int stopAt) : m_stopAt(stopAt) { to = 1.0f; }
    void incStep() override
    {
        ProgressDataExt::incStep();
        // From the step numbered stopAt on, each step cancels again. m_steps keeps counting, so
        // steps() shows whether the calculation went on after the cancel.
        if (++m_steps >= m_stopAt)
            cancel();
    }
    int steps() const { return m_steps; }

private:
    int m_stopAt;
    int m_steps = 0;
};

int tileCount(const SizeT<int>& size)
{
    // Partial tiles count as whole ones: 200 x 150 gives a grid of 4 x 3, so 12 tiles.
    const SizeT<int> grid = tGrid<64u, 64u>::CalcGridSize(size);
    return grid.width * grid.height;
}

TEST(StrokeMasks, NothingHappensBeforeTheFirstStrokeState)
{
    auto data = loadedData(kPhotoSize);
    const DataChannel before(data->mask);
    EXPECT_FALSE(data->calcStrokes(nullptr));
    EXPECT_TRUE(data->mask.fastIsClone(before));
    // An empty luminance shows that not even the first stage ran.
    EXPECT_TRUE(data->luminance.size().isEmpty());
}

TEST(StrokeMasks, WithoutAnyMarkTheMaskIsFull)
{
    auto data = photoWithStrokeState();
    // False does not mean that the mask was left alone: initStroke sets it to 0, and here it ends
    // up at 255 everywhere.
    EXPECT_FALSE(data->calcStrokes(nullptr));
    EXPECT_EQ(Samples(data->mask).count(255), kPhotoSize.width * kPhotoSize.height);
}

TEST(StrokeMasks, MarksOfOneKindCoverTheWholeMask)
{
    struct Case {
        int value;
        unsigned char mask;
    };
    // Index 1 stands for mask value 0 and index 2 for 255. With one kind of mark there is no
    // second value to solve towards, so the whole mask takes that of the marks.
    for (const Case c : {Case{1, 0}, Case{2, 255}}) {
        SCOPED_TRACE(testing::Message() << "marks of index " << c.value);
        auto data = photoWithStrokeState();
        markDot(*data, c.value, PointT<float>(50.0f, 60.0f));
        // This dot is centred in the bottom tile row, which is only 22 pixels high (128 to 149),
        // so the marks do not all lie in one tile.
        markDot(*data, c.value, PointT<float>(190.0f, 140.0f));
        EXPECT_TRUE(data->calcStrokes(nullptr));
        EXPECT_EQ(Samples(data->mask).count(c.mask), kPhotoSize.width * kPhotoSize.height);
    }
}

TEST(StrokeMasks, ARingOfIndexTwoFillsItsInsideAndTheRestIsSolved)
{
    auto data = ringInsideField();
    const Samples marksBefore = StrokesTest::marks(*data);
    ASSERT_TRUE(data->calcStrokes(nullptr));

    const Samples mask(data->mask);
    for (RectT<int>::iterator it(RectT<int>(100, 55, 141, 96)); it; ++it) {
        // Distances are measured from pixel centres, hence the 0.5. Pixel (100, 55) is 19.5 off on
        // both axes, so 27.6 away, and is skipped. The limit of 27 stays 3 short of the ring's
        // radius, so that the drawn line itself is not tested.
        const float dx = static_cast<float>(it.x()) + 0.5f - 120.0f;
        const float dy = static_cast<float>(it.y()) + 0.5f - 75.0f;
        if (dx * dx + dy * dy < 27.0f * 27.0f) {
            ASSERT_EQ(mask.at(it.x(), it.y()), 255) << "inside the ring at " << it.x() << "," << it.y();
        }
    }
    EXPECT_EQ(mask.at(30, 30), 0) << "on the index-1 mark";
    // Between the two kinds the mask is solved: it rises from the 1 towards
    // the ring.
    const int nearDot = mask.at(40, 40);
    // This pixel is about 40 from the ring's centre, so 10 outside the ring, and (40, 40) is 14
    // from the centre of the dot. Neither is marked, so both values come from the solver.
    const int nearRing = mask.at(80, 70);
    EXPECT_GT(nearDot, 0);
    EXPECT_LT(nearRing, 255);
    EXPECT_LT(nearDot, nearRing);
    EXPECT_EQ(StrokesTest::marks(*data), marksBefore) << "the marks themselves are not changed";
    EXPECT_EQ(data->luminance.size(), kPhotoSize);
}

TEST(StrokeMasks, LuminanceIsTheRoundedWeightedSumOfTheColours)
{
    auto data = photoWithStrokeState();
    markDot(*data, 2, PointT<float>(10.0f, 10.0f));
    ASSERT_TRUE(data->calcStrokes(nullptr));
    for (const PointT<int> p : {PointT<int>(0, 0), PointT<int>(199, 0), PointT<int>(77, 149), PointT<int>(130, 65)}) {
        const int r = p.x;
        const int g = p.y;
        const int b = (p.x + p.y) / 2;
        // At (199, 0) the sum is 59.501 + 0 + 11.286 = 70.787, and adding 0.5 before the cut to
        // int gives 71. The integer division for b has to match the one used to paint the blue
        // channel.
        const double exact = 0.299 * r + 0.587 * g + 0.114 * b;
        EXPECT_EQ(at<unsigned char>(data->luminance, p.x, p.y), static_cast<int>(exact + 0.5))
            << p.x << "," << p.y;
    }
}

TEST(StrokeMasks, APhotoOfSixteenBitSamplesGivesTheLuminanceOfItsEightBitValues)
{
    // loadedData makes 8-bit photos only, so its steps are repeated here with 16-bit channels.
    auto data = std::make_unique<DataUtils>();
    data->source = DataPyramid(ChannelSet(3, Channel_Red, Channel_Green, Channel_Blue), Type_16bit, kPhotoSize,
                               DataPyramid::ProfilePtr());
    data->initStroke(false);
    // The factor 257 spreads 8-bit values over the whole 16-bit range: 255 * 257 = 65535, and 199
    // * 257 = 51143 stands for 199.
    paint<std::uint16_t>(data->source.channelWriteOnly(Channel_Red), [](int x, int) { return x * 257; });
    paint<std::uint16_t>(data->source.channelWriteOnly(Channel_Green), [](int, int y) { return y * 257; });
    paint<std::uint16_t>(data->source.channelWriteOnly(Channel_Blue), [](int, int) { return 0; });
    data->pushState(Change_Strokes);
    markDot(*data, 2, PointT<float>(10.0f, 10.0f));
    ASSERT_TRUE(data->calcStrokes(nullptr));
    EXPECT_EQ(at<unsigned char>(data->luminance, 199, 0), static_cast<int>(0.299 * 199 + 0.5));
    EXPECT_EQ(at<unsigned char>(data->luminance, 0, 149), static_cast<int>(0.587 * 149 + 0.5));
}

TEST(StrokeMasks, ACancelDuringTheSolverKeepsThePreviousMaskAndTheLuminance)
{
    auto data = ringInsideField();
    // The same marks solved without a break give the mask that the rerun after the cancel has to
    // match.
    auto fresh = ringInsideField();
    ASSERT_TRUE(fresh->calcStrokes(nullptr));

    const DataChannel previous(data->mask);
    // With 12 tiles the first two stages take 24 steps, so a cancel at step 64 falls on the
    // solver's 40th.
    const int tiles = tileCount(kPhotoSize);
    // Luminance and stroke map take one step per tile each; then the solver.
    CancelAfterSteps progress(2 * tiles + 40);
    EXPECT_FALSE(data->calcStrokes(&progress));
    EXPECT_TRUE(data->mask.fastIsClone(previous));
    EXPECT_EQ(data->luminance.size(), kPhotoSize) << "a completed luminance stays cached";

    ProgressDataExt again;
    again.to = 1.0f;
    ASSERT_TRUE(data->calcStrokes(&again));
    EXPECT_EQ(Samples(data->mask), Samples(fresh->mask));
    // The rerun reported only the stroke map before the solver.
    const float mid = static_cast<float>(tiles) / static_cast<float>(tiles + anisotropicEstimateTiles(kPhotoSize));
    // The range start has moved up to where the solver's share begins. Only the 12 steps of the
    // stroke map lie before it, because the luminance was cached.
    EXPECT_FLOAT_EQ(again.from, mid);
    EXPECT_EQ(again.to, 1.0f);
}

TEST(StrokeMasks, ACancelDuringTheLuminanceLeavesNoCache)
{
    auto data = ringInsideField();
    const DataChannel previous(data->mask);
    // The luminance takes 12 steps, so the second one is still in the middle of it.
    CancelAfterSteps progress(2);
    EXPECT_FALSE(data->calcStrokes(&progress));
    EXPECT_TRUE(data->luminance.size().isEmpty());
    EXPECT_TRUE(data->mask.fastIsClone(previous));
    EXPECT_EQ(progress.steps(), 2);

    EXPECT_TRUE(data->calcStrokes(nullptr));
    EXPECT_EQ(data->luminance.size(), kPhotoSize);
}

TEST(StrokeMasks, AStorageFailureLeavesTheCacheAndTheMaskAsTheyWere)
{
    auto data = ringInsideField();
    const DataChannel previous(data->mask);
    {
        // The pool is exhausted only inside this block, so the run after it can get tiles again.
        const TestSupport::ExhaustedTilePool exhausted;
        EXPECT_THROW(data->calcStrokes(nullptr), std::logic_error);
    }
    EXPECT_TRUE(data->luminance.size().isEmpty()) << "no partial luminance is cached";
    EXPECT_TRUE(data->mask.fastIsClone(previous));
    EXPECT_TRUE(data->calcStrokes(nullptr)) << "no lock was left behind";
}

TEST(StrokeMasks, ProgressSplitsItsRangeBetweenTheStagesAndTheSolver)
{
    auto data = ringInsideField();
    ProgressDataExt progress;
    progress.from = 0.25f;
    progress.to = 0.75f;
    ASSERT_TRUE(data->calcStrokes(&progress));
    // Nothing is cached yet, so both stages before the solver count: 24 steps.
    const int steps = 2 * tileCount(kPhotoSize);
    const float mid = 0.25f + 0.5f * static_cast<float>(steps)
        / static_cast<float>(steps + anisotropicEstimateTiles(kPhotoSize));
    EXPECT_FLOAT_EQ(progress.from, mid);
    EXPECT_EQ(progress.to, 0.75f);
    EXPECT_GT(progress.fractionValue(), mid);
    EXPECT_LE(progress.fractionValue(), 0.75f);
}

} // namespace

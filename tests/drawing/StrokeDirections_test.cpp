/*
 * Tests how a stroke direction is chosen for a pixel: the window around it is compared with the
 * same window shifted along each direction, and the smallest sum of tone differences wins.
 * Hand-made tones pin down the angle, the limits of the count, ties and failure. Random tone is
 * then probed at every pixel and compared with a plain reference search, which takes its
 * directions from the object under test and so checks the choice, not the angles.
 */
#include "drawing/StrokeDirections.h"

#include "drawing/Rounding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

// The direction test written out plainly over every direction. An origin
// takes the unclamped test only where the shifted window stays inside: with
// the largest rounded offset beyond 3 the margin grows with it.
int naiveProbe(const FilterOption& o, const StrokeDirections& d, const std::vector<float>& tone, int w, int h, int sx,
               int sy)
{
    const int r = o.probeRadius;
    // Reads outside the picture repeat the nearest edge pixel.
    auto at = [&](int x, int y) { return tone[std::clamp(y, 0, h - 1) * w + std::clamp(x, 0, w - 1)]; };
    int margin = 3;
    for (int k = 0; k < d.count(); ++k)
        margin = std::max({margin, std::abs(Int(d.cosine(k) * o.probeDistance)),
                           std::abs(Int(d.sine(k) * o.probeDistance))});
    // This is 2 to the power 31, the start a sum must beat; if none does, as with NaN sums, the
    // result stays -1.
    float best = 2147483648.0f;
    int chosen = -1;
    for (int k = 0; k < d.count(); ++k) {
        const float ox = d.cosine(k) * o.probeDistance, oy = d.sine(k) * o.probeDistance;
        float sum = 0.0f;
        // With radius 2, margin 3 and width 23, for example, this admits sx from 5 to 17.
        if (r + margin <= sx && sx < w - r - margin && r + margin <= sy && sy < h - r - margin) {
            for (int y = sy - r; y <= sy + r; ++y)
                for (int x = sx - r; x <= sx + r; ++x)
                    sum += std::fabs(at(x, y) - at(x + Int(ox), y + Int(oy)));
        } else {
            // The cast truncates toward zero: origin 5 with offset 2 gives int(7.49) = 7, but
            // origin 0 with offset -2 gives int(-1.51) = -1. The shift can therefore differ from
            // the one used in the interior, and both branches must be kept apart.
            const int cx = int(float(sx) + ox + 0.49f), cy = int(float(sy) + oy + 0.49f);
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx)
                    sum += std::fabs(at(sx + dx, sy + dy) - at(cx + dx, cy + dy));
        }
        // The strict comparison keeps the earlier direction on a tie.
        if (sum < best) {
            best = sum;
            chosen = k;
        }
    }
    return chosen;
}

} // namespace

TEST(StrokeDirectionsTest, DirectionZeroIsTheHatchingAngle)
{
    FilterOption o;
    o.angle = 90;
    const std::vector<float> tone(16, 0.0f);
    const StrokeDirections d(o, tone.data(), 4, 4);
    EXPECT_NEAR(d.cosine(0), 0.0f, 1e-6f);
    EXPECT_FLOAT_EQ(d.sine(0), 1.0f);
    EXPECT_EQ(d.count(), 48);
}

TEST(StrokeDirectionsTest, CountIsLimitedToTheTable)
{
    const std::vector<float> tone(16, 0.0f);
    struct Case {
        int requested, used;
    } cases[] = {{0, 1}, {-5, 1}, {1, 1}, {99, 99}, {100, 99}, {1000, 99}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requested);
        FilterOption o;
        o.directionCount = c.requested;
        EXPECT_EQ(StrokeDirections(o, tone.data(), 4, 4).count(), c.used);
    }
}

TEST(StrokeDirectionsTest, FlatToneTiesAndTheLowestDirectionWins)
{
    const std::vector<float> tone(30 * 30, 77.0f);
    const StrokeDirections d(FilterOption(), tone.data(), 30, 30);
    EXPECT_EQ(d.probe(15, 15), 0);
    // This corner takes the clamped reads, so the tie rule is checked there too.
    EXPECT_EQ(d.probe(0, 29), 0);
}

TEST(StrokeDirectionsTest, StripesAreFollowed)
{
    // Vertical stripes: moving along y changes nothing, along x a lot.
    const int w = 30, h = 30;
    std::vector<float> tone(w * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            tone[y * w + x] = (x % 4 < 2) ? 0.0f : 200.0f;
    FilterOption o;
    o.angle = 0;
    const StrokeDirections d(o, tone.data(), w, h);
    const int k = d.probe(15, 15);
    ASSERT_GE(k, 0);
    // The tolerance accepts directions within about 11 degrees of vertical, upward or downward.
    EXPECT_NEAR(std::fabs(d.sine(k)), 1.0f, 0.02f);
}

TEST(StrokeDirectionsTest, NoSumBelowTheStartFailsTheTest)
{
    const int w = 20, h = 20;
    // inf - inf is NaN: no sum compares below the start.
    const std::vector<float> tone(w * h, std::numeric_limits<float>::infinity());
    const StrokeDirections d(FilterOption(), tone.data(), w, h);
    EXPECT_EQ(d.probe(10, 10), -1);
    FilterOption o;
    o.probeDistance = std::nanf("");
    EXPECT_EQ(StrokeDirections(o, tone.data(), w, h).probe(10, 10), -1);
}

// Skipping directions whose rounded offset repeats an earlier one, and
// stopping sums that can no longer win, must not change the choice.
TEST(StrokeDirectionsTest, ChoiceEqualsThePlainTestEverywhere)
{
    const int w = 23, h = 17;
    std::mt19937 rng(99);
    std::vector<float> tone(w * h);
    for (float& t : tone)
        t = float(rng() % 8) * 30.0f;
    // A distance of 2 leaves the margin at 3. With 6, direction zero at 30 degrees already shifts
    // by about 5.2 columns, so the margin grows.
    for (float distance : {2.0f, 3.5f, 6.0f}) {
        FilterOption o;
        o.probeDistance = distance;
        o.angle = 30;
        const StrokeDirections d(o, tone.data(), w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                SCOPED_TRACE(testing::Message() << distance << " at " << x << "," << y);
                ASSERT_EQ(d.probe(x, y), naiveProbe(o, d, tone, w, h, x, y));
            }
    }
}

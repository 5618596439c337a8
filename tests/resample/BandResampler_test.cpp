/*
 * Pins how axisPositions maps target samples to source samples: f = (i + 0.5) * source / target -
 * 0.5, raised to 0, then split into the nearest index and a signed remainder. For 3 into 2, target
 * 1 gives f = 1.75, hence index 2 and frac -0.25.
 */
#include "resample/BandResampler.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Tavil::DataStorage::BandResampling::axisPositions;

TEST(AxisPositions, AreCentreAlignedRaisedToZeroAndRoundedToTheNearestSource)
{
    struct Case {
        const char* name;
        int source, target;
        std::vector<int> index;
        std::vector<float> frac;
    };
    const Case cases[] = {
        {"equal sizes", 4, 4, {0, 1, 2, 3}, {0, 0, 0, 0}},
        // f = -0.25 is raised to 0; 0.25 rounds down, 0.75 up.
        {"doubling", 4, 8, {0, 0, 1, 1, 2, 2, 3, 3}, {0, 0.25f, -0.25f, 0.25f, -0.25f, 0.25f, -0.25f, 0.25f}},
        {"3 into 2", 3, 2, {0, 2}, {0.25f, -0.25f}},
        // f = 0.5 rounds up to the next sample: frac = -0.5.
        {"halving", 4, 2, {1, 3}, {-0.5f, -0.5f}},
        {"one source sample", 1, 3, {0, 0, 0}, {0, 0, 2.5f / 3.0f - 0.5f}},
        {"one target sample", 5, 1, {2}, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto positions = axisPositions(c.source, c.target);
        // Stops the case on a wrong length, since the loop indexes the expected vectors by the
        // result's size.
        ASSERT_EQ(positions.size(), c.index.size());
        for (std::size_t i = 0; i < positions.size(); ++i) {
            EXPECT_EQ(positions[i].index, c.index[i]) << "target " << i;
            EXPECT_EQ(positions[i].frac, c.frac[i]) << "target " << i;
        }
    }
}

} // namespace

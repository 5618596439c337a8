#include "core/ByteInterleave.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Tavil::DataStorage::Interleaved::deinterleave4;
using Tavil::DataStorage::Interleaved::interleave4;

// Counts around the 16-pixel vector step, so both the vector loop and the
// scalar tail are covered.
const int kCounts[] = {0, 1, 15, 16, 17, 37, 64};

TEST(ByteInterleave, PlanesBecomePixelsAndBackForEveryCount)
{
    for (const int count : kCounts) {
        SCOPED_TRACE(count);
        std::vector<unsigned char> planes[4];
        for (int k = 0; k < 4; ++k)
            for (int i = 0; i < count; ++i)
                planes[k].push_back(static_cast<unsigned char>(i * 4 + k));
        std::vector<unsigned char> pixels(4 * count + 4, 0xEE);
        for (auto& plane : planes)
            plane.push_back(0); // keeps data() valid for count 0
        interleave4(pixels.data(), planes[0].data(), planes[1].data(), planes[2].data(), planes[3].data(), count);
        for (int i = 0; i < 4 * count; ++i)
            ASSERT_EQ(pixels[i], static_cast<unsigned char>(i)) << i;
        EXPECT_EQ(pixels[4 * count], 0xEE);

        std::vector<unsigned char> back[4];
        for (auto& plane : back)
            plane.assign(count + 1, 0xEE);
        deinterleave4(back[0].data(), back[1].data(), back[2].data(), back[3].data(), pixels.data(), count);
        for (int k = 0; k < 4; ++k) {
            std::vector<unsigned char> expected(planes[k].begin(), planes[k].begin() + count);
            expected.push_back(0xEE); // one past the plane stays untouched
            EXPECT_EQ(back[k], expected);
        }
    }
}

} // namespace

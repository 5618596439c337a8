#include "drawing/HugePages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Sizes on both sides of the threshold and of a 2 MB page: every byte must
// be usable and keep its value while other blocks come and go (a mapping
// cut too short or unmapped past its end shows here).
TEST(HugePages, BlocksOfEverySizeHoldTheirBytes)
{
    const std::size_t page = std::size_t(2) << 20;
    const std::size_t sizes[] = {1,
                                 hugepages::threshold - 1,
                                 hugepages::threshold,
                                 page - 1,
                                 page,
                                 page + 1,
                                 3 * page + 4096 + 7};
    std::vector<std::pair<unsigned char*, std::size_t>> blocks;
    for (std::size_t i = 0; i < std::size(sizes); ++i) {
        auto* p = static_cast<unsigned char*>(hugepages::allocate(sizes[i]));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % alignof(std::max_align_t), 0u) << "size " << sizes[i];
        std::memset(p, int(i + 1), sizes[i]);
        blocks.push_back({p, sizes[i]});
    }
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const auto [p, n] = blocks[i];
        EXPECT_EQ(p[0], i + 1) << "size " << n;
        EXPECT_EQ(p[n / 2], i + 1) << "size " << n;
        EXPECT_EQ(p[n - 1], i + 1) << "size " << n;
    }
    for (const auto& [p, n] : blocks)
        hugepages::release(p, n);
    hugepages::release(nullptr, 0);
}

TEST(HugePages, ContainersOnThemBehaveAsUsual)
{
    HugePageVector<float> values(std::size_t(1) << 20, 255.0f);
    values[12345] = 1.5f;
    HugePageVector<float> copy = values;
    EXPECT_EQ(copy.size(), values.size());
    EXPECT_EQ(copy[12345], 1.5f);
    EXPECT_EQ(copy.back(), 255.0f);
    values.assign(10, 0.0f);  // from a mapped block to a heap block
    EXPECT_EQ(values.size(), 10u);
    copy.swap(values);
    EXPECT_EQ(values[0], 255.0f);

    HugePageArray<float> empty;
    EXPECT_EQ(empty.get(), nullptr);
    EXPECT_EQ(HugePageArray<float>(0).get(), nullptr);
    HugePageArray<float> array(std::size_t(3) << 20);
    array.get()[array.size() - 1] = 7.0f;
    HugePageArray<float> moved(std::move(array));
    EXPECT_EQ(array.get(), nullptr);
    EXPECT_EQ(moved.get()[moved.size() - 1], 7.0f);
    moved = HugePageArray<float>(4);
    EXPECT_EQ(moved.size(), 4u);
    EXPECT_THROW(HugePageArray<double>(std::size_t(-1) / 4), std::bad_array_new_length);
}

} // namespace

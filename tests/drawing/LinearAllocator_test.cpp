/*
 * Checks a memory pool that hands out fixed-size slots from blocks, and a list type filled past
 * one default block. The pool tests take slots with Alloc, check their addresses, size or the
 * block count, and give the slots back with Free before the pool goes out of scope.
 */
#include "drawing/LinearAllocator.h"

#include "core/Point.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

namespace {

struct alignas(16) Wide {
    double values[3];
};

TEST(LinearMemoryPool, SlotsAcrossBlocksAreAlignedAndDisjoint)
{
    // Three taken per block, so that the taken come from several blocks.
    xf_icLinearEMemoryMgr pool(sizeof(Wide), alignof(Wide), 3);
    ASSERT_GE(pool.elementSize(), sizeof(Wide));
    std::vector<Wide*> taken;
    for (int i = 0; i < 10; ++i) {
        auto* slot = static_cast<Wide*>(pool.Alloc());
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(slot) % alignof(Wide), 0u) << "slot " << i;
        // Each slot gets its own number in all three doubles, so if two slots shared bytes, the
        // later write would show in the check loop below.
        slot->values[0] = slot->values[1] = slot->values[2] = i;
        taken.push_back(slot);
    }
    // Ten slots at three per block fill three blocks and take one slot from a fourth.
    EXPECT_EQ(pool.blockCount(), 4u);
    for (int i = 0; i < 10; ++i)
        for (double v : taken[static_cast<std::size_t>(i)]->values)
            EXPECT_EQ(v, i) << "slot " << i << " was overwritten";
    for (Wide* slot : taken)
        pool.Free(slot);
}

TEST(LinearMemoryPool, FreedSlotsAreReusedBeforeANewBlock)
{
    xf_icLinearEMemoryMgr pool(sizeof(void*), alignof(void*), 2);
    void* a = pool.Alloc();
    void* b = pool.Alloc();
    pool.Free(a);
    EXPECT_EQ(pool.Alloc(), a);
    EXPECT_EQ(pool.blockCount(), 1u);
    pool.Free(a);
    pool.Free(b);
}

TEST(LinearMemoryPool, TinyElementsStillHoldTheFreeListLink)
{
    xf_icLinearEMemoryMgr pool(1, 1, 4);
    EXPECT_GE(pool.elementSize(), sizeof(void*));
    std::set<void*> distinct;
    for (int i = 0; i < 9; ++i)
        distinct.insert(pool.Alloc());
    EXPECT_EQ(distinct.size(), 9u);
    for (void* p : distinct)
        pool.Free(p);
}

TEST(FastAllocList, HoldsMoreNodesThanOneBlockIntact)
{
    using Point = Tavil::Detail::PointT<int>;
    fast_alloc::list<Point> queue;
    // Three default blocks' worth of nodes and 17 more, so one block cannot hold them.
    const int count = 3 * static_cast<int>(xf_icLinearEMemoryMgr::kDefaultElementsPerBlock) + 17;
    for (int i = 0; i < count; ++i)
        queue.push_back(Point(i, -i));
    fast_alloc::list<Point> other;
    other.splice(other.end(), queue);
    EXPECT_TRUE(queue.empty());
    int i = 0;
    for (const Point& p : other) {
        ASSERT_EQ(p, Point(i, -i));
        ++i;
    }
    EXPECT_EQ(i, count);
}

} // namespace

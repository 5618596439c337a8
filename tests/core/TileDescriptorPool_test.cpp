/*
 * Checks how the pool hands out and takes back slots, opens and releases chunks, reports its limit
 * and finds the chunk of an address. The tests build their own pools, usually with tiny chunks, so
 * a few requests reach a chunk boundary and the counts start from zero. Slots are treated as raw
 * memory: no TileDescriptor is constructed in them, so a test may overwrite their bytes. Whatever
 * a test takes it also returns before its pool goes out of scope.
 */
#include "core/TileDescriptorPool.h"

#include "TileStorageTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <random>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using Tavil::DataStorage::TileDescriptor;
using Tavil::DataStorage::TileDescriptorPool;
using Tavil::DataStorage::TileDescriptorPoolLimits;
using TileTest::runOnOtherThread;

std::vector<void*> takeSlots(TileDescriptorPool& pool, int count)
{
    std::vector<void*> taken;
    for (int i = 0; i < count; ++i)
        taken.push_back(pool.newTileDescriptor());
    return taken;
}

// Needs a pool whose slots are all taken, because a successful request counts as the failure. Only
// std::logic_error is caught, so an exception of an unrelated type escapes and fails the test as
// well.
void expectLimitReached(TileDescriptorPool& pool)
{
    try {
        pool.newTileDescriptor();
        ADD_FAILURE() << "allocation beyond the last chunk succeeded";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "TileDescriptor limit reached");
    }
}

TEST(TileDescriptorPool, OpensASecondChunkWhenTheFirstIsFullAndReleasesAChunkOnceEntirelyFree)
{
    TileDescriptorPool pool({.slotsPerChunk = 4, .maxChunks = 32});
    std::vector<void*> first = takeSlots(pool, 4);
    EXPECT_EQ(pool.chunkCount(), 1);
    void* fifth = pool.newTileDescriptor();
    EXPECT_EQ(pool.chunkCount(), 2);
    ASSERT_NE(pool.findChunk(fifth), nullptr);
    EXPECT_NE(pool.findChunk(fifth), pool.findChunk(first[0]));

    // Returning these four empties the first chunk while the fifth slot keeps the second one open:
    // 5 - 4 leaves 1 slot in 1 chunk. The old address is afterwards used only as a lookup key, not
    // read through.
    for (void* slot : first)
        pool.deleteTileDescriptor(slot);
    EXPECT_EQ(pool.chunkCount(), 1);
    EXPECT_EQ(pool.findChunk(first[0]), nullptr);
    EXPECT_EQ(pool.slotsInUse(), 1);
    // The remaining chunk moved to the front and serves the next request.
    void* next = pool.newTileDescriptor();
    EXPECT_EQ(pool.findChunk(next), pool.findChunk(fifth));
    pool.deleteTileDescriptor(next);
    pool.deleteTileDescriptor(fifth);
    EXPECT_EQ(pool.chunkCount(), 0);
}

TEST(TileDescriptorPool, DefaultChunkHolds149796Records)
{
    TileDescriptorPool pool;
    EXPECT_EQ(pool.limits().slotsPerChunk, 149'796);
    EXPECT_EQ(pool.limits().maxChunks, 32);
    std::vector<void*> taken = takeSlots(pool, 149'796);
    EXPECT_EQ(pool.chunkCount(), 1);
    // Request 149,797 is the first that does not fit, so the count going from 1 to 2 here pins the
    // capacity exactly.
    taken.push_back(pool.newTileDescriptor());
    EXPECT_EQ(pool.chunkCount(), 2);
    // Slots are handed out in address order and never overlap.
    EXPECT_GE(static_cast<char*>(taken[1]) - static_cast<char*>(taken[0]),
              static_cast<std::ptrdiff_t>(sizeof(TileDescriptor)));
    for (void* slot : taken)
        pool.deleteTileDescriptor(slot);
    EXPECT_EQ(pool.chunkCount(), 0);
}

TEST(TileDescriptorPool, ExhaustionThrowsLeavesThePoolUnchangedAndHoldsNoLock)
{
    TileDescriptorPool pool({.slotsPerChunk = 3, .maxChunks = 2});
    // Two chunks of three slots make 6, so the pool is now full.
    std::vector<void*> taken = takeSlots(pool, 6);
    expectLimitReached(pool);
    EXPECT_EQ(pool.chunkCount(), 2);
    EXPECT_EQ(pool.slotsInUse(), 6);

    // A returned slot is usable again, from this thread and from another.
    pool.deleteTileDescriptor(taken.back());
    taken.pop_back();
    // A lock that its owner may take again would go unnoticed on the thread that got the
    // exception, so a second thread tries too. Exactly one slot is free: its first request
    // succeeds and the next one throws.
    runOnOtherThread([&] {
        void* slot = pool.newTileDescriptor();
        expectLimitReached(pool);
        pool.deleteTileDescriptor(slot);
    });
    // Succeeds only because the other thread gave its slot back.
    taken.push_back(pool.newTileDescriptor());
    expectLimitReached(pool);

    for (void* slot : taken)
        pool.deleteTileDescriptor(slot);
    EXPECT_EQ(pool.chunkCount(), 0);
    EXPECT_EQ(pool.slotsInUse(), 0);
}

TEST(TileDescriptorPool, ReturnedSlotIsZeroedAndTakenFirst)
{
    TileDescriptorPool pool({.slotsPerChunk = 8, .maxChunks = 1});
    std::vector<void*> taken = takeSlots(pool, 3);
    // Non-zero filler, so that zeros found later must come from the return of the slot and not
    // from fresh memory.
    std::memset(taken[1], 0xAB, sizeof(TileDescriptor));
    pool.deleteTileDescriptor(taken[1]);
    void* again = pool.newTileDescriptor();
    // Five of the eight slots were never used, so getting this address back shows that returned
    // slots are preferred to untouched ones.
    EXPECT_EQ(again, taken[1]);
    // Beyond the free link, a free slot is all zeros: element size 0 marks it free.
    const auto* bytes = static_cast<const unsigned char*>(again);
    for (std::size_t i = sizeof(std::int32_t); i < sizeof(TileDescriptor); ++i)
        ASSERT_EQ(bytes[i], 0) << "byte " << i;
    pool.deleteTileDescriptor(again);
    pool.deleteTileDescriptor(taken[0]);
    pool.deleteTileDescriptor(taken[2]);
}

TEST(TileDescriptorPool, FindsNoChunkForForeignAddresses)
{
    TileDescriptorPool pool({.slotsPerChunk = 2, .maxChunks = 1});
    void* slot = pool.newTileDescriptor();
    int local = 0;
    EXPECT_EQ(pool.findChunk(&local), nullptr);
    // The first slot starts the chunk, so two records further is one past its end and foreign. One
    // record further is the second slot, which is found although it was never handed out.
    EXPECT_EQ(pool.findChunk(static_cast<char*>(slot) + 2 * sizeof(TileDescriptor)), nullptr);
    EXPECT_NE(pool.findChunk(static_cast<char*>(slot) + sizeof(TileDescriptor)), nullptr);
    pool.deleteTileDescriptor(slot);
}

TEST(TileDescriptorPool, LimitsAreClampedToTheChunkArray)
{
    TileDescriptorPool pool({.slotsPerChunk = 0, .maxChunks = 100});
    EXPECT_EQ(pool.limits().slotsPerChunk, 1);
    EXPECT_EQ(pool.limits().maxChunks, 32);
    // The returned limits are those in force before the call, already clamped: 32, not the 100
    // asked for.
    const TileDescriptorPoolLimits previous = pool.setLimits({.slotsPerChunk = 5, .maxChunks = 0});
    EXPECT_EQ(previous.maxChunks, 32);
    EXPECT_EQ(pool.limits().maxChunks, 1);
}

// Each thread stamps its slots with its own byte, 1 to 4, and checks the stamp before returning
// them. A slot given to two threads, or zeroed while held, shows as a changed byte.
TEST(TileDescriptorPool, ConcurrentUsersNeverShareASlot)
{
    // Small chunks, so that chunks open and close all the time.
    TileDescriptorPool pool({.slotsPerChunk = 16, .maxChunks = 32});
    constexpr int kThreads = 4;
    constexpr int kRounds = 20'000;
    std::atomic<int> clobbered{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            std::mt19937 random(77u + static_cast<unsigned>(t));
            std::vector<void*> held;
            for (int round = 0; round < kRounds; ++round) {
                // Four threads with at most 100 slots each need 400 of the 512 available, so the
                // limit is not reached. An empty list must take a slot, since the other branch
                // computes a remainder by the list's size.
                if (held.size() < 100 && (held.empty() || random() % 2 == 0)) {
                    void* slot = pool.newTileDescriptor();
                    std::memset(slot, t + 1, sizeof(TileDescriptor));
                    held.push_back(slot);
                } else {
                    const std::size_t i = random() % held.size();
                    const auto* bytes = static_cast<const unsigned char*>(held[i]);
                    for (std::size_t b = 0; b < sizeof(TileDescriptor); ++b)
                        if (bytes[b] != t + 1)
                            ++clobbered;
                    pool.deleteTileDescriptor(held[i]);
                    held.erase(held.begin() + static_cast<std::ptrdiff_t>(i));
                }
            }
            for (void* slot : held)
                pool.deleteTileDescriptor(slot);
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(clobbered.load(), 0);
    EXPECT_EQ(pool.slotsInUse(), 0);
    EXPECT_EQ(pool.chunkCount(), 0);
}

} // namespace

/*
 * Tests the shared cache that holds one tile for each pair of single-coloured value and element
 * size. getMonotone finds or creates such a tile, cacheMonotone offers an existing uniform tile
 * and may redirect the caller's pointer to the cached one, and dropUnused removes tiles that
 * nobody but the cache holds. The cache outlives the single tests, so entry counts are compared
 * with one taken at the start, after unused entries are dropped.
 */
#include "core/MonotoneCache.h"

#include "TileStorageTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using Tavil::SmartPtr;
using Tavil::DataStorage::MonotoneCache;
using Tavil::DataStorage::TileDescriptor;
using TileTest::TileLockGuard;

SmartPtr<TileDescriptor> monotone(int elementSize, const void* value)
{
    SmartPtr<TileDescriptor> tile;
    MonotoneCache::getMonotone(tile, elementSize, value);
    return tile;
}

// The type sets the element size and is therefore part of the request: a 7 of one byte and a 7 of
// two bytes give different tiles.
template <class T>
SmartPtr<TileDescriptor> monotoneOf(T value)
{
    return monotone(sizeof(T), &value);
}

// Compares raw bytes element by element, holding the read lock for as long as the data pointer is
// in use.
bool payloadRepeats(const TileDescriptor& tile, const void* value, int elementSize)
{
    TileLockGuard read(tile, TileDescriptor::ReadLock);
    const auto* p = static_cast<const unsigned char*>(tile.data());
    for (int i = 0; i < TileDescriptor::kElementsPerTile; ++i)
        if (std::memcmp(p + i * elementSize, value, static_cast<std::size_t>(elementSize)) != 0)
            return false;
    return true;
}

TEST(MonotoneCache, SameValueGivesOneSharedTileCountingEveryHolder)
{
    const std::uint8_t zero = 0;
    const SmartPtr<TileDescriptor> a = monotone(1, &zero);
    // Holders are counted relative to this value because the cache has a reference of its own
    // besides the caller's.
    const int holders = a->refCount();
    const SmartPtr<TileDescriptor> b = monotone(1, &zero);
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(a->refCount(), holders + 1);
    EXPECT_TRUE(MonotoneCache::isExist(a.get()));
}

TEST(MonotoneCache, NullValueMeansZeroOfEveryElementSize)
{
    const std::uint64_t zero = 0;
    for (int size : {1, 2, 4, 8}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(monotone(size, nullptr).get(), monotone(size, &zero).get());
    }
}

TEST(MonotoneCache, NewTilesAreFlaggedAndHoldTheirValueEverywhere)
{
    // No two bytes are alike, so a fill with the wrong width or offset shows. Smaller sizes use
    // the first bytes in memory, which on a little-endian machine gives 0xCDEF for size 2.
    const std::uint64_t value = 0x0123456789ABCDEFull;
    for (int size : {1, 2, 4, 8}) {
        SCOPED_TRACE(size);
        const SmartPtr<TileDescriptor> tile = monotone(size, &value);
        EXPECT_TRUE(tile->isMonotone());
        EXPECT_EQ(tile->elementSize(), size);
        EXPECT_TRUE(payloadRepeats(*tile, &value, size));
        unsigned char stored[8] = {};
        tile->getMonotoneValue(stored);
        EXPECT_EQ(std::memcmp(stored, &value, static_cast<std::size_t>(size)), 0);
    }
}

TEST(MonotoneCache, ValuesSharingAKeyStayApart)
{
    // 4-byte values lose their top byte in the key; 8-byte values keep only
    // their first four bytes there.
    const SmartPtr<TileDescriptor> low = monotoneOf<std::uint32_t>(1u << 24);
    // The two values differ only in their top byte, so they have the same key and only a
    // comparison of the full values separates them.
    const SmartPtr<TileDescriptor> high = monotoneOf<std::uint32_t>(1u << 25);
    EXPECT_NE(low.get(), high.get());
    EXPECT_EQ(monotoneOf<std::uint32_t>(1u << 25).get(), high.get());

    const SmartPtr<TileDescriptor> first = monotoneOf<std::uint64_t>(0x1111111100000005ull);
    const SmartPtr<TileDescriptor> second = monotoneOf<std::uint64_t>(0x2222222200000005ull);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(monotoneOf<std::uint64_t>(0x1111111100000005ull).get(), first.get());
    EXPECT_EQ(monotoneOf<std::uint64_t>(0x2222222200000005ull).get(), second.get());
}

TEST(MonotoneCache, ElementSizesNeverShareATile)
{
    EXPECT_NE(monotoneOf<std::uint8_t>(7).get(), monotoneOf<std::uint16_t>(7).get());
    EXPECT_NE(monotoneOf<std::uint32_t>(0).get(), monotoneOf<std::uint64_t>(0).get());
}

// Builds a uniform tile that the cache does not know. The samples are written under the write lock
// and the tile is marked as changed before checkMonotone confirms that it is uniform, as it must
// be before it is offered.
SmartPtr<TileDescriptor> uniformPrivateTile(int elementSize, const void* value)
{
    SmartPtr<TileDescriptor> tile(new TileDescriptor(elementSize));
    TileLockGuard write(*tile, TileDescriptor::WriteLock);
    auto* p = static_cast<unsigned char*>(tile->data());
    for (int i = 0; i < TileDescriptor::kElementsPerTile; ++i)
        std::memcpy(p + i * elementSize, value, static_cast<std::size_t>(elementSize));
    tile->markAsChanged();
    EXPECT_TRUE(tile->checkMonotone(elementSize));
    return tile;
}

TEST(MonotoneCache, OfferedTileOfACachedValueIsReplacedByTheCachedOne)
{
    const std::uint16_t value = 4242;
    const SmartPtr<TileDescriptor> cached = monotone(2, &value);
    SmartPtr<TileDescriptor> offered = uniformPrivateTile(2, &value);
    // This second reference keeps the offered tile alive after the pointer is redirected, so its
    // count can still be examined.
    const SmartPtr<TileDescriptor> original = offered;
    MonotoneCache::cacheMonotone(offered, 2);
    EXPECT_EQ(offered.get(), cached.get());
    EXPECT_EQ(original->refCount(), 1); // the cache took no reference to it
    EXPECT_FALSE(MonotoneCache::isExist(original.get()));
}

TEST(MonotoneCache, OfferedTileOfANewValueEntersTheCache)
{
    const std::uint32_t value = 0xC0FFEE11u;
    SmartPtr<TileDescriptor> offered = uniformPrivateTile(4, &value);
    const TileDescriptor* record = offered.get();
    MonotoneCache::cacheMonotone(offered, 4);
    EXPECT_EQ(offered.get(), record);
    EXPECT_TRUE(MonotoneCache::isExist(record));
    EXPECT_EQ(monotone(4, &value).get(), record);
}

TEST(MonotoneCache, OfferingBeyondAHundredEntriesDropsTilesOnlyTheCacheHolds)
{
    // Unused tiles left by other tests go first; otherwise the trim below would remove them too
    // and the final count would come out too low.
    MonotoneCache::dropUnused();
    const std::size_t before = MonotoneCache::entryCount();
    std::vector<SmartPtr<TileDescriptor>> held;
    for (std::uint32_t v = 0; v < 101; ++v)
        held.push_back(monotoneOf<std::uint32_t>(0x5A000000u + v));
    held.resize(61); // 40 are now held only by the cache
    ASSERT_EQ(MonotoneCache::entryCount(), before + 101);

    const std::uint32_t fresh = 0x5B000000u;
    SmartPtr<TileDescriptor> offered = uniformPrivateTile(4, &fresh);
    // The cache is past 100 entries, so this offer trims it: the 40 unused tiles go, the 61 held
    // ones stay and the offered one is added.
    MonotoneCache::cacheMonotone(offered, 4);
    EXPECT_EQ(MonotoneCache::entryCount(), before + 61 + 1);
    for (const auto& tile : held)
        EXPECT_TRUE(MonotoneCache::isExist(tile.get()));
}

TEST(MonotoneCache, GetMonotoneNeverTrims)
{
    MonotoneCache::dropUnused();
    const std::size_t before = MonotoneCache::entryCount();
    for (std::uint32_t v = 0; v < 120; ++v)
        monotoneOf<std::uint32_t>(0x6A000000u + v); // dropped at once by the caller
    EXPECT_EQ(MonotoneCache::entryCount(), before + 120);
    MonotoneCache::dropUnused();
    EXPECT_EQ(MonotoneCache::entryCount(), before);
}

TEST(MonotoneCache, ConcurrentRequestsOfOneValueGetOneTile)
{
    constexpr int kThreads = 8;
    // Each thread writes its own slot, so the vector needs no lock. The slots end with the tile of
    // the last round, value 199.125, and that is the one compared.
    std::vector<SmartPtr<TileDescriptor>> results(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&results, t] {
            for (int round = 0; round < 200; ++round)
                results[static_cast<std::size_t>(t)] = monotoneOf<double>(0.125 + round);
        });
    for (auto& thread : threads)
        thread.join();
    for (const auto& tile : results)
        EXPECT_EQ(tile.get(), results.front().get());
}

} // namespace

/*
 * Hands out one shared tile per element size and value, so that equal single-value tiles share
 * memory. The static MonotoneCache functions take cacheMutex, fetch the instance through
 * monotoneCacheInstance and forward to it; the instance does no locking itself. Both ways in, by
 * value and by finished tile, go through Find, which computes the key and on a miss leaves it for
 * the insertion. Once the holder is destroyed at exit, a request by value still gets a tile, but
 * an uncached one.
 */
#include "core/MonotoneCache.h"

#include "core/FillBySample.h"
#include "core/ScopedTileLock.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>

namespace Tavil::DataStorage {

namespace {

// Stands in for a missing value: zeros of any element size.
constexpr unsigned char kZeros[256] = {};

std::uint32_t readWord(const void* value, int elementSize)
{
    const auto* bytes = static_cast<const unsigned char*>(value);
    switch (elementSize) {
    case 1:
        return bytes[0];
    case 2: {
        std::uint16_t w;
        std::memcpy(&w, bytes, sizeof w);
        return w;
    }
    default: {
        std::uint32_t w = 0;
        // For size 3 only three bytes are copied and the fourth stays zero from the initialiser;
        // sizes above 4 contribute just their first four bytes.
        std::memcpy(&w, bytes, static_cast<std::size_t>(std::min(elementSize, 4)));
        return w;
    }
    }
}

unsigned keyOf(const void* value, int elementSize)
{
    // The shift drops the top byte of a 32-bit word, so values that differ only there collide:
    // 0x3F800000 and 0xBF800000 with size 4 both give 0x80000004. Find tells such entries apart.
    return (readWord(value, elementSize) << 8) | static_cast<unsigned>(elementSize);
}

SmartPtr<TileDescriptor> newMonotoneTile(int elementSize, const void* value)
{
    SmartPtr<TileDescriptor> tile(new TileDescriptor(elementSize));
    ScopedTileLock writing(tile.get(), TileDescriptor::WriteLock);
    fillBySample(tile->data(), value, elementSize, TileDescriptor::kElementsPerTile);
    tile->markAsChanged();
    tile->markMonotone();
    return tile;
}

// The mutex lives from static initialisation to exit; the instance is made
// on first use and released at exit, after which the accessor gives null.
// The standard library's, whose locking ThreadSanitizer sees.
std::recursive_mutex cacheMutex;

// Defined after cacheMutex and therefore destroyed before it, so the destructor can still lock.
struct CacheHolder {
    std::atomic<cMonotoneCache*> instance{nullptr};
    std::atomic<bool> destroyed{false};
    ~CacheHolder()
    {
        std::lock_guard guard(cacheMutex);
        // Set before the pointer goes null, so a call made while the tiles are being released gets
        // null instead of creating a second cache.
        destroyed.store(true);
        delete instance.exchange(nullptr);
    }
} cacheHolder;

} // namespace

bool cMonotoneCache::CacheElement::IsEqual(int size, const void* value) const
{
    if (size != elementSize)
        return false;
    // `size` must not exceed these 256 bytes, since memcmp reads that many from the buffer.
    unsigned char stored[256];
    tile->getMonotoneValue(stored);
    return std::memcmp(stored, value, static_cast<std::size_t>(size)) == 0;
}

bool cMonotoneCache::Find(SmartPtr<TileDescriptor>& out, unsigned& key, int elementSize,
                          const void* value) const
{
    key = keyOf(value, elementSize);
    const auto [first, last] = m_entries.equal_range(key);
    for (auto it = first; it != last; ++it) {
        const CacheElement& e = it->second;
        // Sizes 1 and 2: the key is the value. Size 4: the key lost the top
        // byte, the stored 32-bit value has it. Larger: compare in full.
        const bool equal = elementSize <= 2   ? true
                           : elementSize == 4 ? e.IsEqual(readWord(value, 4))
                                              : e.IsEqual(elementSize, value);
        if (equal) {
            out = e.tile;
            return true;
        }
    }
    return false;
}

void cMonotoneCache::getMonotone(SmartPtr<TileDescriptor>& out, int elementSize, const void* value)
{
    if (!value)
        value = kZeros;
    unsigned key = 0;
    if (Find(out, key, elementSize, value))
        return;
    out = newMonotoneTile(elementSize, value);
    m_entries.emplace(key, CacheElement{elementSize, out});
}

void cMonotoneCache::cacheMonotone(SmartPtr<TileDescriptor>& tile, int elementSize)
{
    unsigned char value[256] = {};
    tile->getMonotoneValue(value);
    unsigned key = 0;
    if (Find(tile, key, elementSize, value))
        return;
    // Trimming happens only on a miss, before the insertion: with 101 entries it runs, with 100 it
    // does not. When every tile is in use nothing is removed and the cache grows past the
    // threshold.
    if (m_entries.size() > MonotoneCache::kTrimThreshold)
        dropUnused();
    m_entries.emplace(key, CacheElement{elementSize, tile});
}

bool cMonotoneCache::isExist(const TileDescriptor* tile) const
{
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [tile](const auto& entry) { return entry.second.tile.get() == tile; });
}

int cMonotoneCache::dropUnused()
{
    // Erasing one entry releases only that entry's tile, so one pass finds
    // everything a repeated scan would.
    int removed = 0;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        // A count of 1 is the cache's own reference. The mutex held by the caller keeps other
        // threads from fetching the tile here between this test and the erase.
        if (it->second.tile->refCount() == 1) {
            it = m_entries.erase(it);
            ++removed;
        } else {
            ++it;
        }
    }
    return removed;
}

// The unlocked load is enough once the instance exists; the second look under the mutex keeps two
// threads from each creating one. The MonotoneCache functions already hold cacheMutex when they
// call this, so the mutex has to be recursive.
cMonotoneCache* monotoneCacheInstance()
{
    cMonotoneCache* cache = cacheHolder.instance.load(std::memory_order_acquire);
    if (cache || cacheHolder.destroyed.load())
        return cache;
    std::lock_guard guard(cacheMutex);
    cache = cacheHolder.instance.load();
    if (!cache && !cacheHolder.destroyed.load()) {
        cache = new cMonotoneCache();
        cacheHolder.instance.store(cache, std::memory_order_release);
    }
    return cache;
}

void MonotoneCache::getMonotone(SmartPtr<TileDescriptor>& out, int elementSize, const void* value)
{
    // Lookup and insertion run under one lock, so two threads asking for the same new value end up
    // with the same tile.
    std::lock_guard guard(cacheMutex);
    if (cMonotoneCache* cache = monotoneCacheInstance()) {
        cache->getMonotone(out, elementSize, value);
        return;
    }
    // Only exit handlers get here: a private tile of the value will do.
    out = newMonotoneTile(elementSize, value ? value : kZeros);
}

void MonotoneCache::cacheMonotone(SmartPtr<TileDescriptor>& tile, int elementSize)
{
    std::lock_guard guard(cacheMutex);
    if (cMonotoneCache* cache = monotoneCacheInstance())
        cache->cacheMonotone(tile, elementSize);
}

bool MonotoneCache::isExist(const TileDescriptor* tile)
{
    std::lock_guard guard(cacheMutex);
    cMonotoneCache* cache = monotoneCacheInstance();
    return cache && cache->isExist(tile);
}

void MonotoneCache::dropUnused()
{
    std::lock_guard guard(cacheMutex);
    if (cMonotoneCache* cache = monotoneCacheInstance())
        cache->dropUnused();
}

std::size_t MonotoneCache::entryCount()
{
    std::lock_guard guard(cacheMutex);
    cMonotoneCache* cache = monotoneCacheInstance();
    return cache ? cache->size() : 0;
}

} // namespace Tavil::DataStorage

#pragma once
// The process-wide cache of single-colour ("monotone") tiles: one shared,
// read-only tile per (element size, value), pointed at by every channel tile
// that holds that value everywhere.

#include "core/SmartPtr.h"
#include "core/TileDescriptor.h"

#include <cstddef>
#include <map>

namespace Tavil::DataStorage {

/// The cache itself. Not locked: MonotoneCache serialises every call.
///
/// Entries are keyed by (w << 8) | elementSize, where w is the value's byte
/// (size 1), 16-bit word (size 2), 32-bit word (size 4) or first 32-bit word
/// (larger sizes). For sizes 1 and 2 the key determines the value; for larger
/// sizes entries of equal key are compared in full.
///
/// Cached tiles are never written in place: the cache keeps a reference of
/// its own, so every writer sees them shared and copies first.
class cMonotoneCache {
public:
    struct CacheElement {
        int elementSize;
        SmartPtr<TileDescriptor> tile;

        /// Equal element sizes and the tile's single value equal to `value`
        /// byte for byte.
        bool IsEqual(int size, const void* value) const;
        /// The tile's 32-bit monotone value equals `value`.
        template <class T>
        bool IsEqual(T value) const
        {
            return tile->monotoneValue() == static_cast<std::uint32_t>(value);
        }
    };

    /// `out` receives the shared tile of `value` (null = zeros), created
    /// when missing. Never trims the cache.
    void getMonotone(SmartPtr<TileDescriptor>& out, int elementSize, const void* value);
    /// Offers a monotone tile: replaced by the cached tile of its value when
    /// there is one, else it enters the cache (after dropUnused when the
    /// cache holds more than 100 entries).
    void cacheMonotone(SmartPtr<TileDescriptor>& tile, int elementSize);
    /// True when `tile` is one of the cached tiles.
    bool isExist(const TileDescriptor* tile) const;
    /// Removes the entries whose tile only the cache holds; returns how many.
    int dropUnused();
    /// Looks the value up. `key` always receives the value's key; on success
    /// `out` receives the cached tile.
    bool Find(SmartPtr<TileDescriptor>& out, unsigned& key, int elementSize, const void* value) const;

    std::size_t size() const { return m_entries.size(); }

private:
    std::multimap<unsigned, CacheElement> m_entries;
};

/// Static front of the one process-wide cache. Every operation holds the
/// cache's recursive mutex for its whole run; the mutex is taken before any
/// lock of the tile storage. Safe to call from any thread.
class MonotoneCache {
public:
    /// Most entries cacheMonotone keeps before it drops unused ones.
    static constexpr std::size_t kTrimThreshold = 100;

    static void getMonotone(SmartPtr<TileDescriptor>& out, int elementSize, const void* value);
    static void cacheMonotone(SmartPtr<TileDescriptor>& tile, int elementSize);
    static bool isExist(const TileDescriptor* tile);
    static void dropUnused();
    /// Number of cached tiles (0 after the cache was destroyed at exit).
    static std::size_t entryCount();
};

/// The process-wide cache, created on first use; null after it was
/// destroyed at exit. Callers must hold the cache's mutex (use MonotoneCache).
cMonotoneCache* monotoneCacheInstance();

} // namespace Tavil::DataStorage

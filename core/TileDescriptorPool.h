#pragma once
// Where tile records live: images hold millions of them, so they come from
// large chunks with free lists instead of the general heap.

#include "core/TileDescriptorChunk.h"

#include <array>
#include <cstdint>
#include <memory>
#include <shared_mutex>

namespace Tavil::DataStorage {

/// Capacity of a pool. The defaults hold 32 × 149,796 = 4,793,472 records.
struct TileDescriptorPoolLimits {
    int slotsPerChunk = 149'796; ///< slots of every chunk opened from now on (at least 1)
    int maxChunks = 32;          ///< chunks the pool may hold (1 … 32)
};

/// A pool of tile-record slots: up to 32 chunks, each with its own free
/// list. Slots are raw storage of `sizeof(TileDescriptor)` bytes; the
/// record's allocation operators use the process-wide instance.
///
/// Errors: when every slot of the largest allowed number of chunks is in
/// use, newTileDescriptor throws std::logic_error("TileDescriptor limit
/// reached"); the pool is then unchanged and holds no lock.
///
/// Thread safety: every operation may be called from any thread. Lock order:
/// the pool's read/write lock, then a chunk's lock; neither is taken twice.
class TileDescriptorPool {
public:
    static constexpr int kChunkCapacity = 32;

    explicit TileDescriptorPool(TileDescriptorPoolLimits limits = {});
    ~TileDescriptorPool();

    TileDescriptorPool(const TileDescriptorPool&) = delete;
    TileDescriptorPool& operator=(const TileDescriptorPool&) = delete;

    /// The process-wide pool, created on first use. It is never destroyed:
    /// records released by other exit handlers must still find it.
    static TileDescriptorPool& instance();

    /// A free slot: from the first chunk, in chunk order, that has one, else
    /// from a newly opened chunk. Throws std::logic_error("TileDescriptor
    /// limit reached") when no chunk may be opened.
    void* newTileDescriptor();
    /// Returns a slot taken from this pool; a chunk that becomes entirely
    /// free is released.
    void deleteTileDescriptor(void* slot);
    /// The chunk whose slots contain `address`, or null.
    TileDescriptorChunk* findChunk(const void* address) const;

    /// Replaces the limits (values outside the ranges above are clamped) and
    /// returns the previous ones. Chunks already open keep their size; a
    /// lower chunk limit only stops growth. Tests use this on the process
    /// pool to reach exhaustion with a few slots, and restore it afterwards.
    TileDescriptorPoolLimits setLimits(TileDescriptorPoolLimits limits);
    TileDescriptorPoolLimits limits() const;

    int chunkCount() const;
    /// Slots handed out and not yet returned.
    std::int64_t slotsInUse() const;

private:
    TileDescriptorChunk* findChunkLocked(const void* address) const;
    void* takeFromOpenChunks();
    void releaseIfEntirelyFree(TileDescriptorChunk* chunk);

    mutable std::shared_mutex m_lock;
    std::array<std::unique_ptr<TileDescriptorChunk>, kChunkCapacity> m_chunks;
    int m_chunkCount = 0;
    TileDescriptorPoolLimits m_limits;
};

} // namespace Tavil::DataStorage

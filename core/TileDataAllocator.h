#pragma once
// All memory that holds tile payloads: 1 MiB chunks under a limit, with
// eviction of whole chunks to the swap file when the limit is reached.

#include "core/TileDescriptor.h"

namespace Tavil::DataStorage {

class SwapFile;
class TileDataChunk;

/// The process-wide tile allocator (static operations only). Tile records
/// call it from their constructor, destructor, lock, unlock and
/// markAsChanged.
///
/// Chunks serve one element size each and sit in that size's bin, chunks
/// with free blocks before full ones. At the limit, a clock with second
/// chance picks an unlocked chunk that was not used since the hand last
/// passed; its dirty tiles are written to the swap file, all its tiles
/// become non-resident and the chunk is reused (possibly for another size):
///
///     chunk:  in use --(limit reached, unlocked, not recently used)--> evicted
///     tile:   resident, dirty --evict--> swapped --lock--> resident, clean
///                                                  --markAsChanged--> dirty
///
/// Errors: when no chunk can be emptied within 4,608 scan steps (all locked,
/// or their dirty tiles cannot be written), the critical line
/// "findPrey() failed\n" is logged and std::logic_error("findPrey() failed")
/// is thrown with no lock held and nothing bound.
///
/// Thread safety: every operation may be called from any thread. Lock order:
/// the list lock (shared for the fast path, exclusive for any change of the
/// chunk table, the bins and the clock hand), then a chunk's mutex, then the
/// swap file's mutex. A per-tile restore lock, taken before all of these,
/// makes sure a swapped tile is read back once.
class TileDataAllocator {
public:
    static constexpr unsigned kMinChunkLimit = 32;
    static constexpr unsigned kMaxChunkLimit = 1536; // 1.5 GiB of payload
    static constexpr int kScanBudget = 4608;         // three turns of a full table

    // The tile operations below are called by TileDescriptor.

    /// Gives a new tile a block of its element size, evicting if needed.
    static void allocateTileData(const TileDescriptor* tile);
    /// Frees the tile's block, if resident; an emptied chunk is released.
    static void deallocateTileData(const TileDescriptor* tile);
    /// Reads a non-resident tile back from its swap chain into a new block.
    static void restoreTileData(const TileDescriptor* tile);
    /// Makes the tile resident and pins it with one lock of `kind`.
    static void tileLocked(const TileDescriptor* tile, TileDescriptor::TileLock kind);
    /// Drops one lock of `kind` (but not the record's holder count, which
    /// the record drops last); true while locks of that kind remain.
    static bool tileUnlocked(const TileDescriptor* tile, TileDescriptor::TileLock kind);
    /// Marks the locked tile's block dirty, so eviction writes it first.
    static void tileChanged(const TileDescriptor* tile);
    /// Called by the record's destructor: frees the block and the swap chain.
    static void tileDropped(const TileDescriptor* tile);

    /// Sets the most chunks allowed, clamped to 32 … 1536, and evicts chunks
    /// beyond it (never below 32).
    static void setLimit(unsigned chunkLimit);
    /// Evicts and releases one chunk when more than 32 exist.
    static bool shrinkTileData();

    static unsigned chunkLimit();
    static unsigned chunkCount();
    /// The swap file evictions go to: the process swap file unless a
    /// ScopedOverride names another.
    static SwapFile& swapFile();

    /// For tests and tools that must reach eviction with a few MiB: for its
    /// lifetime the allocator allows `chunkLimit` chunks (1 … 1536, without
    /// setLimit's lower clamp) and, when given, swaps to `swapFile`; both are
    /// restored on destruction. Scopes nest strictly. Every tile that got a
    /// swap chain in an overriding file must be gone before its scope ends.
    class ScopedOverride {
    public:
        explicit ScopedOverride(unsigned chunkLimit, SwapFile* swapFile = nullptr);
        ~ScopedOverride();
        ScopedOverride(const ScopedOverride&) = delete;
        ScopedOverride& operator=(const ScopedOverride&) = delete;

    private:
        unsigned m_previousLimit;
        SwapFile* m_previousSwapFile;
    };

private:
    struct State;
    enum class Binding {
        Publish,      // the tile is resident at once
        PinForRestore // block reserved and chunk pinned; the restorer publishes it
    };
    static constexpr unsigned kNoChunk = 0xFFFF'FFFFu;

    static State& state();

    static TileDataChunk* allocate(const TileDescriptor* tile, Binding binding);
    static TileDataChunk* allocateFromFirstInBin(const TileDescriptor* tile, Binding binding);
    static TileDataChunk* allocateInNewChunk(const TileDescriptor* tile, Binding binding);
    static TileDataChunk* allocateByEviction(const TileDescriptor* tile, Binding binding);
    static bool bindTileToChunk(const TileDescriptor* tile, TileDataChunk& chunk, Binding binding);
    static void attachChunk(TileDataChunk& chunk);
    static void detachChunk(TileDataChunk& chunk);
    static void moveFullChunkToTail(TileDataChunk& chunk);
    static void moveToFrontIfBehindFullChunk(TileDataChunk& chunk);
    static unsigned chunkNo(const TileDataChunk* chunk);
    static bool dropChunk(unsigned index);
    static void addLock(const TileDescriptor* tile, TileDescriptor::TileLock kind);
    static bool restore(const TileDescriptor* tile, const TileDescriptor::TileLock* lockKind);

    static int preparePrey();
    static bool makeChunkFree(unsigned index);
    static bool saveDirties(TileDataChunk& chunk);
    static bool dumpToSwap(const TileDescriptor* tile);
};

} // namespace Tavil::DataStorage

#pragma once
// The record of one 64 × 64-element tile: owns the payload (in a memory
// chunk of the tile allocator, in the swap file, or both), counts its
// holders and the locks that pin the payload in memory.

#include "core/Rect.h"
#include "core/SmartPtr.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace Tavil::DataStorage {

class TileDataChunk;
class TileDataAllocator;

/// One tile: 64 rows of 64 elements, row-major; element (x, y) lies at byte
/// (y × 64 + x) × elementSize() of the payload.
///
/// Lifetime: held through SmartPtr<TileDescriptor>. The record is deleted
/// when its reference count is 0 and neither lock count is above 0,
/// whichever reaches 0 last (tile cursors hold a lock but no reference).
/// A new record has no holder: put it into a SmartPtr before locking it, or
/// the first unlock deletes it.
/// Records come from TileDescriptorPool::instance(), so `new` throws
/// std::logic_error("TileDescriptor limit reached") when the pool is full,
/// and std::logic_error("findPrey() failed") when no tile memory can be
/// freed for the payload.
///
/// Locks are not exclusive: they count users that need the payload
/// resident. Writers are kept apart by copy-on-write: a writer makes the
/// tile its own first.
///
/// Thread safety: counts change atomically; lock, unlock, incRef and decRef
/// may be called from any thread. The payload may be read only while a lock
/// is held and written only while a write lock is held.
class TileDescriptor {
public:
    enum TileLock { ReadLock = 0, WriteLock = 1 };

    static constexpr int kTileSide = 64;
    static constexpr int kElementsPerTile = kTileSide * kTileSide;
    /// Element sizes the allocator serves: 1 … 127 bytes (1, 2, 4 and 8 in use).
    static constexpr int kMaxElementSize = 127;

    /// A tile with payload memory of elementSize × 4096 bytes whose contents
    /// are undefined until the creator writes them. Throws
    /// std::invalid_argument for an element size outside 1 … 127.
    explicit TileDescriptor(int elementSize);
    /// Frees the payload's memory block and its swap chain.
    ~TileDescriptor();

    TileDescriptor(const TileDescriptor&) = delete;
    TileDescriptor& operator=(const TileDescriptor&) = delete;

    static void* operator new(std::size_t size);
    static void operator delete(void* slot) noexcept;

    void incRef() const noexcept { m_holders.fetch_add(1, std::memory_order_relaxed); }
    /// Drops one reference; deletes the record when none is left and no lock
    /// is held.
    void decRef() const noexcept;

    /// Brings the payload into memory if needed and pins it there. Throws
    /// std::logic_error("findPrey() failed") when no memory can be freed; no
    /// count has changed then.
    void lock(TileLock kind) const;
    /// Releases one lock; deletes the record when it was the last thing
    /// keeping it alive.
    void unlock(TileLock kind) const;
    /// Records that the payload differs from its swap copy; needs a write lock.
    void markAsChanged();

    /// Address of the payload; valid only while a lock is held.
    void* data() const;

    /// True when every element equals element 0 (or the monotone flag is
    /// already set); a yes sets the flag and, for element sizes up to 4,
    /// the monotone value. Needs a lock. `elementSize` must be elementSize().
    bool checkMonotone(int elementSize) const;
    /// The same test over part of the tile: `rect` is in channel element
    /// coordinates and only its position inside the tile counts (x and y
    /// modulo 64). Callers pass the in-channel part of an edge tile, which
    /// always holds element 0.
    bool checkMonotone(int elementSize, const Detail::RectT<int>& rect) const;
    /// Writes the single value (elementSize() bytes) to `destination`; for
    /// larger elements it takes a read lock to read element 0.
    void getMonotoneValue(void* destination) const;

    /// Sets the monotone flag and value from the payload, which the caller
    /// (holding a lock) knows to be uniform.
    void markMonotone() const;
    /// Clears the monotone flag; done by every writer.
    void clearMonotone() const { m_monotone.store(0, std::memory_order_release); }
    bool isMonotone() const { return m_monotone.load(std::memory_order_acquire) != 0; }
    std::uint32_t monotoneValue() const { return m_monotoneValue.load(std::memory_order_relaxed); }

    int elementSize() const { return m_elementSize; }
    int payloadSize() const { return m_elementSize * kElementsPerTile; }
    int refCount() const noexcept { return static_cast<std::int32_t>(m_holders.load() & kReferenceMask); }
    int lockCount(TileLock kind) const noexcept { return m_lockCount[kind].load(); }
    /// First block of the payload's copy in the swap file; 0 when none.
    int swapChain() const { return m_swapChain; }
    /// Whether the payload is in memory now (it may be evicted at any time
    /// while no lock is held).
    bool isResident() const { return m_chunk.load(std::memory_order_acquire) != nullptr; }

private:
    friend class TileDataAllocator;

    static constexpr std::uint64_t kReferenceMask = 0xFFFF'FFFFu;
    static constexpr std::uint64_t kOneLock = std::uint64_t{1} << 32;
    static constexpr std::uint16_t kNoBlock = 0xFFFF;

    // References in the low half, locks of both kinds in the high half: one
    // word, so that exactly one release (of a reference or of a lock) sees it
    // drop to zero and deletes the record, and nobody touches it afterwards.
    // While the slot is free, its first four bytes hold the pool's free link.
    mutable std::atomic<std::uint64_t> m_holders{0};
    // Counts per lock kind. Residency fields are mutable: moving the payload
    // between memory and the swap file is bookkeeping that a read may cause.
    mutable std::atomic<std::int32_t> m_lockCount[2]{0, 0};
    mutable std::int32_t m_swapChain = 0;
    mutable std::atomic<TileDataChunk*> m_chunk{nullptr};
    mutable std::atomic<std::uint32_t> m_monotoneValue{0};
    mutable std::uint16_t m_blockIndex = kNoBlock;
    mutable std::atomic<std::uint8_t> m_monotone{0};
    std::uint8_t m_elementSize;
};

} // namespace Tavil::DataStorage

namespace Tavil {

/// Tile records keep a count of their own: a new holder increments it,
/// a dropped holder goes through TileDescriptor::decRef, which also
/// respects the lock counts.
template <>
struct RefTraits<DataStorage::TileDescriptor> {
    static void addRef(const DataStorage::TileDescriptor* p) noexcept { p->incRef(); }
    static void release(const DataStorage::TileDescriptor* p) noexcept { p->decRef(); }
};

} // namespace Tavil

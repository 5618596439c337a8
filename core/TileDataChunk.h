#pragma once
// One 1 MiB block of tile-payload memory, cut into equal blocks for tiles of
// one element size.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace Tavil::DataStorage {

class TileDescriptor;

/// Link of the circular per-size bin lists of the allocator. A bin head is a
/// bare link whose free count stays 0, so it looks like a full chunk to the
/// bin's ordering rule (chunks with free blocks first).
struct TileDataBinLink {
    TileDataBinLink() = default;
    TileDataBinLink(const TileDataBinLink&) = delete;
    TileDataBinLink& operator=(const TileDataBinLink&) = delete;

    bool isLinked() const { return next != this; }
    /// Takes this link out of its list and links it to itself.
    void unlink();
    /// Puts this (unlinked) link right after `position`.
    void insertAfter(TileDataBinLink& position);

    TileDataBinLink* next = this;
    TileDataBinLink* previous = this;
    /// Free blocks; changed under the chunk's mutex, read anywhere.
    std::atomic<unsigned> freeCount{0};
};

/// A chunk of the tile allocator: 1,048,576 bytes holding
/// 1 MiB / (size × 4096) payload blocks (256 for 1-byte elements down to 32
/// for 8-byte ones), a free list of 16-bit links, a dirty flag and an owner
/// per block.
///
/// The header outlives its memory: the allocator parks the headers of
/// dropped chunks for reuse instead of deleting them, so a thread holding a
/// stale chunk pointer from a tile can still lock the mutex and find out
/// that the tile has moved.
///
/// Thread safety: mutex() guards the blocks, owners and dirty flags and is
/// held while lockedCount is raised; lockedCount, dirtyCount, recentlyUsed
/// and freeCount are atomic. Everything else belongs to the allocator's list
/// lock.
class TileDataChunk : public TileDataBinLink {
public:
    static constexpr std::size_t kBytes = std::size_t{1} << 20;
    static constexpr unsigned kMaxBlocks = 256;
    static constexpr std::uint16_t kNoBlock = 0xFFFF;

    struct FreeMemory {
        void operator()(std::byte* memory) const noexcept { std::free(memory); }
    };
    using Memory = std::unique_ptr<std::byte[], FreeMemory>;

    /// Page-aligned chunk memory; null when the system has none to give.
    static Memory allocateMemory();

    TileDataChunk() = default;

    /// Gives the header its memory and element size and initialises it.
    void open(Memory memory, unsigned size);
    /// Takes the memory back (the header is then parked by the allocator).
    Memory close();

    /// Serves `size`-byte elements from now on and empties the chunk: counts
    /// and flags 0, unlinked, every block free (0 → 1 → … → last) without an
    /// owner. The caller holds mutex() or is the only one who can reach it.
    void init(unsigned size);

    /// Pops the free head; −1 when the chunk is full. Mutex held.
    int getBlock();
    /// Pushes a block, clears its owner and its dirty flag. Mutex held.
    void freeTileData(int block);
    std::byte* noToPtr(int block) const { return m_memory.get() + static_cast<std::size_t>(block) * blockBytes(); }

    unsigned size() const { return m_size; }
    unsigned blockCount() const { return m_blockCount; }
    std::size_t blockBytes() const { return std::size_t{m_size} * 4096; }
    bool isFull() const { return freeCount.load(std::memory_order_acquire) == 0; }
    bool isEmpty() const { return freeCount.load(std::memory_order_acquire) == m_blockCount; }

    const TileDescriptor* owner(int block) const { return m_owners[static_cast<std::size_t>(block)]; }
    void setOwner(int block, const TileDescriptor* tile) { m_owners[static_cast<std::size_t>(block)] = tile; }
    bool isDirty(int block) const { return m_dirty[static_cast<std::size_t>(block)] != 0; }
    /// Sets the block's dirty flag once, counting it. Mutex held.
    void setDirty(int block);
    /// Clears the block's dirty flag, counting it. Mutex held.
    void clearDirty(int block);

    std::mutex& mutex() { return m_mutex; }

    std::atomic<int> lockedCount{0};
    std::atomic<int> dirtyCount{0};
    std::atomic<bool> recentlyUsed{false};

private:
    std::mutex m_mutex;
    Memory m_memory;
    unsigned m_size = 0;
    unsigned m_blockCount = 0;
    std::uint16_t m_freeHead = kNoBlock;
    std::array<std::uint16_t, kMaxBlocks> m_nextFree{};
    std::array<std::uint8_t, kMaxBlocks> m_dirty{};
    std::array<const TileDescriptor*, kMaxBlocks> m_owners{};
};

} // namespace Tavil::DataStorage

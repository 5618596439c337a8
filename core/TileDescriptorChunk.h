#pragma once
// One large block of tile-record slots with its own free list.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

namespace Tavil::DataStorage {

/// Storage for `slotCount` tile records in one allocation. Slots start
/// zero-filled and linked in address order. A free slot keeps the index of
/// the next free slot in its first four bytes (where a live record keeps its
/// reference count); −1 ends the list.
///
/// Thread safety: allocateElement and freeElement need lock() held;
/// freeCount may be read at any time.
class TileDescriptorChunk {
public:
    explicit TileDescriptorChunk(int slotCount);
    ~TileDescriptorChunk();

    TileDescriptorChunk(const TileDescriptorChunk&) = delete;
    TileDescriptorChunk& operator=(const TileDescriptorChunk&) = delete;

    /// Pops the free head; null when the chunk is full.
    void* allocateElement();
    /// Zero-fills the slot (element size 0 marks it free) and pushes it.
    void freeElement(void* slot);

    bool contains(const void* address) const;
    int slotCount() const { return m_slotCount; }
    int freeCount() const { return m_freeCount.load(std::memory_order_acquire); }
    bool isEntirelyFree() const { return freeCount() == m_slotCount; }
    std::mutex& lock() { return m_lock; }

private:
    struct Slot;
    Slot* slot(std::int32_t index) const;

    std::unique_ptr<Slot[]> m_slots;
    int m_slotCount;
    std::atomic<int> m_freeCount;
    std::int32_t m_freeHead;
    std::mutex m_lock;
};

} // namespace Tavil::DataStorage

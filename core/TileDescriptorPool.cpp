/*
 * Spreads slot requests over a growing and shrinking array of chunks. Taking or returning a slot
 * normally needs the pool lock only in shared mode plus one chunk's lock, so threads can work in
 * different chunks at once. Opening or releasing a chunk changes the array and needs the exclusive
 * lock, and both paths check the state again after getting it.
 */
#include "core/TileDescriptorPool.h"

#include <algorithm>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace Tavil::DataStorage {

namespace {

TileDescriptorPoolLimits clamped(TileDescriptorPoolLimits limits)
{
    limits.slotsPerChunk = std::max(limits.slotsPerChunk, 1);
    // Keeps m_chunkCount from passing the end of the fixed m_chunks array.
    limits.maxChunks = std::clamp(limits.maxChunks, 1, TileDescriptorPool::kChunkCapacity);
    return limits;
}

} // namespace

TileDescriptorPool::TileDescriptorPool(TileDescriptorPoolLimits limits) : m_limits(clamped(limits)) {}

TileDescriptorPool::~TileDescriptorPool() = default;

TileDescriptorPool& TileDescriptorPool::instance()
{
    static TileDescriptorPool* const pool = new TileDescriptorPool();
    return *pool;
}

void* TileDescriptorPool::newTileDescriptor()
{
    {
        // The read lock keeps every chunk we look at in the array: removal
        // needs the write lock.
        std::shared_lock readers(m_lock);
        if (void* slot = takeFromOpenChunks())
            return slot;
    }
    std::unique_lock writer(m_lock);
    // Another thread may have returned a slot while no lock was held.
    if (void* slot = takeFromOpenChunks())
        return slot;
    // Tests with >= because setLimits may have put the maximum below the current count, say 2 with
    // 5 chunks open.
    if (m_chunkCount >= m_limits.maxChunks)
        throw std::logic_error("TileDescriptor limit reached");
    // If this allocation throws, the array and count are still untouched.
    auto chunk = std::make_unique<TileDescriptorChunk>(m_limits.slotsPerChunk);
    void* slot = chunk->allocateElement(); // nobody else can see the chunk yet
    m_chunks[static_cast<std::size_t>(m_chunkCount++)] = std::move(chunk);
    return slot;
}

// The caller holds m_lock, shared or exclusive. The free count is only a hint to skip full chunks
// without locking them; the pop under the chunk's lock decides.
void* TileDescriptorPool::takeFromOpenChunks()
{
    for (int i = 0; i < m_chunkCount; ++i) {
        TileDescriptorChunk& chunk = *m_chunks[static_cast<std::size_t>(i)];
        if (chunk.freeCount() == 0)
            continue;
        std::lock_guard guard(chunk.lock());
        if (void* slot = chunk.allocateElement())
            return slot;
        // Filled up meanwhile: try the next chunk.
    }
    return nullptr;
}

void TileDescriptorPool::deleteTileDescriptor(void* slot)
{
    TileDescriptorChunk* chunk = nullptr;
    {
        std::shared_lock readers(m_lock);
        chunk = findChunkLocked(slot);
        // An address outside every chunk, null included, is ignored.
        if (!chunk)
            return;
        std::lock_guard guard(chunk->lock());
        chunk->freeElement(slot);
        if (!chunk->isEntirelyFree())
            return;
    }
    // Called after the shared lock is gone, since a shared_mutex cannot be upgraded and asking for
    // exclusive access here would deadlock.
    releaseIfEntirelyFree(chunk);
}

void TileDescriptorPool::releaseIfEntirelyFree(TileDescriptorChunk* chunk)
{
    std::unique_lock writer(m_lock);
    const auto begin = m_chunks.begin();
    const auto end = begin + m_chunkCount;
    // Another thread may have destroyed the chunk by now, so the pointer is only compared until it
    // is found in the array.
    const auto found = std::find_if(begin, end, [chunk](const auto& c) { return c.get() == chunk; });
    // Gone already, or a slot was taken again before we got the write lock.
    if (found == end || !chunk->isEntirelyFree())
        return;
    // Closes the gap and keeps chunk order: removing B from A, B, C moves C to index 1, which
    // destroys B. If the chunk is last, nothing moves and the reset below destroys it.
    std::move(found + 1, end, found);
    m_chunks[static_cast<std::size_t>(--m_chunkCount)].reset();
}

TileDescriptorChunk* TileDescriptorPool::findChunk(const void* address) const
{
    std::shared_lock readers(m_lock);
    // The lock ends on return, so the pointer stays good only while a slot of that chunk remains
    // in use.
    return findChunkLocked(address);
}

TileDescriptorChunk* TileDescriptorPool::findChunkLocked(const void* address) const
{
    for (int i = 0; i < m_chunkCount; ++i) {
        TileDescriptorChunk* chunk = m_chunks[static_cast<std::size_t>(i)].get();
        if (chunk->contains(address))
            return chunk;
    }
    return nullptr;
}

TileDescriptorPoolLimits TileDescriptorPool::setLimits(TileDescriptorPoolLimits limits)
{
    std::unique_lock writer(m_lock);
    return std::exchange(m_limits, clamped(limits));
}

TileDescriptorPoolLimits TileDescriptorPool::limits() const
{
    std::shared_lock readers(m_lock);
    return m_limits;
}

int TileDescriptorPool::chunkCount() const
{
    std::shared_lock readers(m_lock);
    return m_chunkCount;
}

std::int64_t TileDescriptorPool::slotsInUse() const
{
    std::shared_lock readers(m_lock);
    std::int64_t used = 0;
    for (int i = 0; i < m_chunkCount; ++i) {
        const TileDescriptorChunk& chunk = *m_chunks[static_cast<std::size_t>(i)];
        // The shared lock does not stop other threads from taking or returning slots, so the sum
        // is exact only when the pool is quiet.
        used += chunk.slotCount() - chunk.freeCount();
    }
    return used;
}

} // namespace Tavil::DataStorage

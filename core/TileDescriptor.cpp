#include "core/TileDescriptor.h"

#include "core/TileDataAllocator.h"
#include "core/TileDataChunk.h"
#include "core/TileDescriptorPool.h"

#include <QtGlobal>

#include <cstring>
#include <stdexcept>

namespace Tavil::DataStorage {

namespace {

std::uint8_t checkedElementSize(int elementSize)
{
    // Chunks are binned by element size and must hold at least one block.
    if (elementSize < 1 || elementSize > TileDescriptor::kMaxElementSize)
        throw std::invalid_argument("TileDescriptor: element size out of range");
    return static_cast<std::uint8_t>(elementSize);
}

} // namespace

TileDescriptor::TileDescriptor(int elementSize) : m_elementSize(checkedElementSize(elementSize))
{
    // On failure the slot goes back to the pool through operator delete.
    TileDataAllocator::allocateTileData(this);
}

TileDescriptor::~TileDescriptor()
{
    TileDataAllocator::tileDropped(this);
}

void* TileDescriptor::operator new(std::size_t size)
{
    Q_ASSERT(size == sizeof(TileDescriptor));
    return TileDescriptorPool::instance().newTileDescriptor();
}

void TileDescriptor::operator delete(void* slot) noexcept
{
    if (slot)
        TileDescriptorPool::instance().deleteTileDescriptor(slot);
}

void TileDescriptor::decRef() const noexcept
{
    if (m_holders.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

void TileDescriptor::lock(TileLock kind) const
{
    TileDataAllocator::tileLocked(this, kind);
}

void TileDescriptor::unlock(TileLock kind) const
{
    TileDataAllocator::tileUnlocked(this, kind);
    // The last touch of the record: if this was all that kept it alive, it
    // goes; otherwise another holder may delete it the moment we are done.
    if (m_holders.fetch_sub(kOneLock, std::memory_order_acq_rel) == kOneLock)
        delete this;
}

void TileDescriptor::markAsChanged()
{
    TileDataAllocator::tileChanged(this);
}

void* TileDescriptor::data() const
{
    return m_chunk.load(std::memory_order_acquire)->noToPtr(m_blockIndex);
}

void TileDescriptor::markMonotone() const
{
    if (m_elementSize <= 4) {
        std::uint32_t word;
        std::memcpy(&word, data(), sizeof word);
        m_monotoneValue.store(word, std::memory_order_relaxed);
    }
    m_monotone.store(1, std::memory_order_release);
}

void TileDescriptor::getMonotoneValue(void* destination) const
{
    if (m_elementSize <= 4) {
        const std::uint32_t word = m_monotoneValue.load(std::memory_order_relaxed);
        std::memcpy(destination, &word, m_elementSize);
        return;
    }
    lock(ReadLock);
    std::memcpy(destination, data(), m_elementSize);
    unlock(ReadLock);
}

} // namespace Tavil::DataStorage

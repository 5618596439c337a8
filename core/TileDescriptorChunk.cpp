/*
 * Hands out fixed-size raw slots from one array, threading the free list through the unused slots
 * themselves, so it needs no extra memory. allocateElement and freeElement work at the head of
 * that list and so take constant time. No record is constructed or destroyed here.
 */
#include "core/TileDescriptorChunk.h"

#include "core/TileDescriptor.h"

#include <cstddef>
#include <cstring>
#include <functional>

namespace Tavil::DataStorage {

struct TileDescriptorChunk::Slot {
    alignas(TileDescriptor) std::byte bytes[sizeof(TileDescriptor)];
};

namespace {

std::int32_t readLink(const void* slot)
{
    std::int32_t link;
    // A slot is raw bytes, so memcpy reads the index without treating it as an int object.
    std::memcpy(&link, slot, sizeof link);
    return link;
}

void writeLink(void* slot, std::int32_t link)
{
    std::memcpy(slot, &link, sizeof link);
}

} // namespace

TileDescriptorChunk::TileDescriptorChunk(int slotCount)
    : m_slots(std::make_unique<Slot[]>(static_cast<std::size_t>(slotCount))) // zero-filled
    , m_slotCount(slotCount)
    , m_freeCount(slotCount)
    , m_freeHead(0)
{
    for (int i = 0; i + 1 < slotCount; ++i)
        writeLink(slot(i), i + 1);
    // Needs slotCount of at least 1, which the pool's clamping ensures. With 3 slots the links
    // read 1, 2, -1.
    writeLink(slot(slotCount - 1), -1);
}

TileDescriptorChunk::~TileDescriptorChunk() = default;

TileDescriptorChunk::Slot* TileDescriptorChunk::slot(std::int32_t index) const
{
    return &m_slots[static_cast<std::size_t>(index)];
}

void* TileDescriptorChunk::allocateElement()
{
    if (m_freeHead < 0)
        return nullptr;
    Slot* taken = slot(m_freeHead);
    m_freeHead = readLink(taken);
    m_freeCount.fetch_sub(1, std::memory_order_release);
    return taken;
}

void TileDescriptorChunk::freeElement(void* address)
{
    auto* freed = static_cast<Slot*>(address);
    // Zeroing comes before writeLink because the link occupies the slot's first bytes.
    std::memset(freed, 0, sizeof(Slot));
    writeLink(freed, m_freeHead);
    // Pointer subtraction counts in slots, giving the index; the address must therefore be a
    // slot's start.
    m_freeHead = static_cast<std::int32_t>(freed - m_slots.get());
    m_freeCount.fetch_add(1, std::memory_order_release);
}

bool TileDescriptorChunk::contains(const void* address) const
{
    // std::less gives a total order even for pointers into different arrays.
    const std::less<const void*> before;
    const void* first = m_slots.get();
    const void* end = m_slots.get() + m_slotCount;
    return !before(address, first) && before(address, end);
}

} // namespace Tavil::DataStorage

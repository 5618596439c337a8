#include "drawing/LinearAllocator.h"

#include <cstdint>

xf_icLinearEMemoryMgr::~xf_icLinearEMemoryMgr()
{
    m_free = nullptr;
    while (m_blocks) {
        Block* next = m_blocks->next;
        ::operator delete(m_blocks, std::align_val_t(m_align));
        m_blocks = next;
    }
}

void* xf_icLinearEMemoryMgr::Alloc()
{
    if (!m_free) {
        // The block link takes one aligned slot's worth of room, so that the
        // slots after it keep the element's alignment.
        const std::size_t header = roundUp(sizeof(Block), m_align);
        if (m_elementsPerBlock > (SIZE_MAX - header) / m_elementSize)
            throw std::bad_alloc();
        void* memory = ::operator new(header + m_elementSize * m_elementsPerBlock, std::align_val_t(m_align));
        auto* block = static_cast<Block*>(memory);
        block->next = m_blocks;
        m_blocks = block;
        auto* slotArea = static_cast<unsigned char*>(memory) + header;
        // Thread the slots front to back, so that they are handed out in
        // address order.
        for (std::size_t i = m_elementsPerBlock; i-- > 0;) {
            m_free = new (slotArea + i * m_elementSize) FreeSlot{m_free};
        }
    }
    FreeSlot* slot = m_free;
    m_free = slot->next;
    return slot;
}

void xf_icLinearEMemoryMgr::Free(void* slot) noexcept
{
    m_free = new (slot) FreeSlot{m_free};
}

std::size_t xf_icLinearEMemoryMgr::blockCount() const
{
    std::size_t n = 0;
    for (const Block* b = m_blocks; b; b = b->next)
        ++n;
    return n;
}

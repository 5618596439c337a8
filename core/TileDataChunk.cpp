/*
 * Runs the life of a payload chunk: open attaches memory and hands over to init, blocks are then
 * popped and pushed through index links, and close gives the memory back. The link functions at
 * the top place the same object in a circular list. Block changes rely on the caller's lock, since
 * nothing here takes one.
 */
#include "core/TileDataChunk.h"

#include <new>
#include <utility>

namespace Tavil::DataStorage {

void TileDataBinLink::unlink()
{
    // On a self-linked node these writes change nothing, so init can unlink a fresh header.
    previous->next = next;
    next->previous = previous;
    next = previous = this;
}

void TileDataBinLink::insertAfter(TileDataBinLink& position)
{
    previous = &position;
    next = position.next;
    // Must run before position.next is overwritten, or the old successor is lost.
    position.next->previous = this;
    position.next = this;
}

TileDataChunk::Memory TileDataChunk::allocateMemory()
{
    constexpr std::size_t kPage = 4096;
    return Memory(static_cast<std::byte*>(std::aligned_alloc(kPage, kBytes)));
}

void TileDataChunk::open(Memory memory, unsigned size)
{
    m_memory = std::move(memory);
    init(size);
}

TileDataChunk::Memory TileDataChunk::close()
{
    return std::move(m_memory);
}

void TileDataChunk::init(unsigned size)
{
    m_size = size;
    // Needs m_size set first. The division rounds down: size 3 gives 1,048,576 / 12,288 = 85
    // blocks and an unused tail.
    m_blockCount = static_cast<unsigned>(kBytes / blockBytes());
    lockedCount.store(0);
    dirtyCount.store(0);
    recentlyUsed.store(false);
    unlink();
    for (unsigned b = 0; b < m_blockCount; ++b)
        m_nextFree[b] = static_cast<std::uint16_t>(b + 1 < m_blockCount ? b + 1 : kNoBlock);
    m_freeHead = 0;
    freeCount.store(m_blockCount, std::memory_order_release);
    m_dirty.fill(0);
    m_owners.fill(nullptr);
}

int TileDataChunk::getBlock()
{
    if (m_freeHead == kNoBlock)
        return -1;
    const int block = m_freeHead;
    m_freeHead = m_nextFree[static_cast<std::size_t>(block)];
    freeCount.fetch_sub(1, std::memory_order_release);
    return block;
}

void TileDataChunk::freeTileData(int block)
{
    const auto b = static_cast<std::size_t>(block);
    // Last in, first out: the block freed here is the next one getBlock returns.
    m_nextFree[b] = m_freeHead;
    m_freeHead = static_cast<std::uint16_t>(block);
    m_owners[b] = nullptr;
    clearDirty(block);
    freeCount.fetch_add(1, std::memory_order_release);
}

void TileDataChunk::setDirty(int block)
{
    auto& flag = m_dirty[static_cast<std::size_t>(block)];
    // A repeated call must not count twice, because saveDirties skips its scan when dirtyCount is
    // 0.
    if (flag)
        return;
    flag = 1;
    dirtyCount.fetch_add(1);
}

void TileDataChunk::clearDirty(int block)
{
    auto& flag = m_dirty[static_cast<std::size_t>(block)];
    if (!flag)
        return;
    flag = 0;
    dirtyCount.fetch_sub(1);
}

} // namespace Tavil::DataStorage

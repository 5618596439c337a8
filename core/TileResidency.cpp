// Locking tiles into memory, reading them back from the swap file, marking
// them changed and releasing them.

#include "core/SwapFile.h"
#include "core/TileDataAllocator.h"
#include "core/TileDataAllocatorState.h"

#include <QtGlobal>

namespace Tavil::DataStorage {

void TileDataAllocator::tileLocked(const TileDescriptor* tile, TileDescriptor::TileLock kind)
{
    for (;;) {
        TileDataChunk* chunk = tile->m_chunk.load(std::memory_order_acquire);
        if (!chunk) {
            if (restore(tile, &kind))
                return;
            continue; // another thread restored it first
        }
        // Chunk headers are never freed, so a stale pointer is still safe
        // to lock; the check below tells whether the tile is still there.
        std::lock_guard guard(chunk->mutex());
        if (tile->m_chunk.load(std::memory_order_relaxed) == chunk) {
            chunk->lockedCount.fetch_add(1);
            addLock(tile, kind);
            return;
        }
    }
}

void TileDataAllocator::addLock(const TileDescriptor* tile, TileDescriptor::TileLock kind)
{
    tile->m_holders.fetch_add(TileDescriptor::kOneLock);
    tile->m_lockCount[kind].fetch_add(1);
}

bool TileDataAllocator::tileUnlocked(const TileDescriptor* tile, TileDescriptor::TileLock kind)
{
    // Still locked, hence resident: the chunk cannot change under us.
    TileDataChunk* chunk = tile->m_chunk.load(std::memory_order_acquire);
    chunk->recentlyUsed.store(true, std::memory_order_relaxed);
    const bool stillLocked = tile->m_lockCount[kind].fetch_sub(1) > 1;
    // Release: payload writes made under this lock reach whoever evicts next.
    chunk->lockedCount.fetch_sub(1, std::memory_order_release);
    return stillLocked;
}

void TileDataAllocator::restoreTileData(const TileDescriptor* tile)
{
    restore(tile, nullptr);
}

bool TileDataAllocator::restore(const TileDescriptor* tile, const TileDescriptor::TileLock* lockKind)
{
    std::lock_guard restoring(state().restoreLockFor(tile));
    if (tile->m_chunk.load(std::memory_order_acquire))
        return false;

    // The block is reserved and its chunk pinned, but the tile stays
    // non-resident until its data is back: nobody may read it half-filled,
    // and nobody may evict it while we fill it.
    TileDataChunk* chunk = allocate(tile, Binding::PinForRestore);
    const int chain = tile->m_swapChain;
    // A tile evicted before its first change has no copy; its contents were
    // undefined and stay so.
    if (chain > 0
        && !swapFile().restoreFromSwap(chain, chunk->noToPtr(tile->m_blockIndex),
                                       static_cast<unsigned>(tile->payloadSize())))
        qCritical("%s", "TileDataAllocator::restoreTileData() failed\n");

    std::lock_guard guard(chunk->mutex());
    tile->m_chunk.store(chunk, std::memory_order_release);
    if (lockKind)
        addLock(tile, *lockKind); // the pin becomes the caller's lock
    else
        chunk->lockedCount.fetch_sub(1, std::memory_order_release);
    return true;
}

void TileDataAllocator::tileChanged(const TileDescriptor* tile)
{
    TileDataChunk* chunk = tile->m_chunk.load(std::memory_order_acquire);
    std::lock_guard guard(chunk->mutex());
    chunk->setDirty(tile->m_blockIndex);
}

void TileDataAllocator::tileDropped(const TileDescriptor* tile)
{
    // The chain is read after the block is gone: an eviction racing with us
    // may have just given the tile its chain.
    deallocateTileData(tile);
    if (tile->m_swapChain != 0) {
        swapFile().dropFromSwap(tile->m_swapChain, static_cast<unsigned>(tile->payloadSize()));
        tile->m_swapChain = 0;
    }
}

} // namespace Tavil::DataStorage

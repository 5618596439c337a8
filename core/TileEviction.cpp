// Choosing a chunk to reuse, writing its dirty tiles to the swap file and
// emptying it; changing the chunk limit.

#include "core/SwapFile.h"
#include "core/TileDataAllocator.h"
#include "core/TileDataAllocatorState.h"

#include <algorithm>

namespace Tavil::DataStorage {

int TileDataAllocator::preparePrey()
{
    State& s = state();
    const unsigned count = s.chunkCount.load();
    if (count == 0)
        return -1;
    unsigned hand = s.clockHand;
    for (int step = 0; step < kScanBudget; ++step) {
        hand = (hand + 1) % count;
        TileDataChunk& chunk = *s.chunks[hand];
        if (chunk.lockedCount.load() > 0)
            continue;
        if (chunk.recentlyUsed.exchange(false))
            continue; // second chance
        s.clockHand = hand;
        if (makeChunkFree(hand)) {
            detachChunk(chunk);
            return static_cast<int>(hand);
        }
    }
    s.clockHand = hand;
    return -1;
}

bool TileDataAllocator::makeChunkFree(unsigned index)
{
    TileDataChunk& chunk = *state().chunks[index];
    if (chunk.lockedCount.load() > 0)
        return false;
    if (chunk.isEmpty())
        return true;
    // Locks are raised under this mutex, so no tile can be pinned from here on.
    std::lock_guard guard(chunk.mutex());
    if (chunk.lockedCount.load() > 0 || !saveDirties(chunk))
        return false;
    for (unsigned b = 0; b < chunk.blockCount(); ++b) {
        const TileDescriptor* tile = chunk.owner(static_cast<int>(b));
        if (!tile)
            continue;
        chunk.freeTileData(static_cast<int>(b));
        tile->m_blockIndex = TileDescriptor::kNoBlock;
        tile->m_chunk.store(nullptr, std::memory_order_release);
    }
    return true;
}

bool TileDataAllocator::saveDirties(TileDataChunk& chunk)
{
    if (chunk.lockedCount.load() > 0)
        return false;
    if (chunk.dirtyCount.load() == 0)
        return true;
    for (unsigned b = 0; b < chunk.blockCount(); ++b) {
        if (!chunk.isDirty(static_cast<int>(b)))
            continue;
        if (!dumpToSwap(chunk.owner(static_cast<int>(b))))
            return false; // the chunk keeps its tiles, resident and dirty
        chunk.clearDirty(static_cast<int>(b));
    }
    return true;
}

bool TileDataAllocator::dumpToSwap(const TileDescriptor* tile)
{
    const TileDataChunk* chunk = tile->m_chunk.load(std::memory_order_relaxed);
    const void* data = chunk->noToPtr(tile->m_blockIndex);
    const auto size = static_cast<unsigned>(tile->payloadSize());
    SwapFile& swap = swapFile();
    // A tile keeps its chain for life; a changed tile is written over it.
    if (tile->m_swapChain != 0)
        return swap.saveToSwap(tile->m_swapChain, data, size);
    const int chain = swap.saveToSwap(data, size);
    if (chain <= 0)
        return false;
    tile->m_swapChain = chain;
    return true;
}

void TileDataAllocator::setLimit(unsigned chunkLimit)
{
    const unsigned limit = std::clamp(chunkLimit, kMinChunkLimit, kMaxChunkLimit);
    // Lowered first, so that no allocation grows the table while it shrinks.
    state().chunkLimit.store(limit);
    while (chunkCount() > limit) {
        if (!shrinkTileData())
            break;
    }
}

bool TileDataAllocator::shrinkTileData()
{
    State& s = state();
    std::unique_lock writer(s.listLock);
    if (s.chunkCount.load() <= kMinChunkLimit)
        return false;
    // preparePrey leaves the chosen chunk empty and, under this same lock,
    // nobody can bind a tile to it before it is dropped.
    const int prey = preparePrey();
    return prey >= 0 && dropChunk(static_cast<unsigned>(prey));
}

} // namespace Tavil::DataStorage

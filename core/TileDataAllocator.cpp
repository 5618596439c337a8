// Allocation and release of payload blocks, and the chunk table and bins.

#include "core/TileDataAllocator.h"

#include "core/SwapFile.h"
#include "core/TileDataAllocatorState.h"

#include <QtGlobal>

#include <algorithm>
#include <new>
#include <stdexcept>

namespace Tavil::DataStorage {

TileDataAllocator::State& TileDataAllocator::state()
{
    // Never destroyed: tiles released by other exit handlers still come here.
    static State* const s = new State();
    return *s;
}

void TileDataAllocator::allocateTileData(const TileDescriptor* tile)
{
    allocate(tile, Binding::Publish);
}

TileDataChunk* TileDataAllocator::allocate(const TileDescriptor* tile, Binding binding)
{
    if (TileDataChunk* chunk = allocateFromFirstInBin(tile, binding))
        return chunk;
    if (chunkCount() < chunkLimit()) {
        if (TileDataChunk* chunk = allocateInNewChunk(tile, binding))
            return chunk;
    }
    if (TileDataChunk* chunk = allocateByEviction(tile, binding))
        return chunk;
    qCritical("%s", "findPrey() failed\n");
    throw std::logic_error("findPrey() failed");
}

TileDataChunk* TileDataAllocator::allocateFromFirstInBin(const TileDescriptor* tile, Binding binding)
{
    State& s = state();
    TileDataBinLink& bin = s.bins[tile->m_elementSize];
    // The first chunk of a bin has a free block whenever any chunk of the
    // bin has one; only the shared lock and that chunk's mutex are needed.
    constexpr int kAttempts = 5;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        TileDataChunk* chunk = nullptr;
        bool becameFull = false;
        {
            std::shared_lock readers(s.listLock);
            if (bin.next->freeCount.load(std::memory_order_acquire) == 0)
                return nullptr; // empty bin (the head has no free blocks) or only full chunks
            chunk = static_cast<TileDataChunk*>(bin.next);
            std::lock_guard guard(chunk->mutex());
            if (chunk->isFull())
                continue; // filled up meanwhile
            becameFull = bindTileToChunk(tile, *chunk, binding);
        }
        if (becameFull) {
            // Bins are reordered only under the exclusive lock.
            std::unique_lock writer(s.listLock);
            moveFullChunkToTail(*chunk);
        }
        return chunk;
    }
    return nullptr;
}

TileDataChunk* TileDataAllocator::allocateByEviction(const TileDescriptor* tile, Binding binding)
{
    State& s = state();
    TileDataBinLink& bin = s.bins[tile->m_elementSize];
    // Scan, emptying, re-initialisation and binding all happen under one
    // exclusive section, so no other allocation can take the chosen chunk.
    std::unique_lock writer(s.listLock);
    // Under races the bin's order may lag behind; a free block anywhere in it
    // beats evicting, and must not end in a failure.
    for (TileDataBinLink* link = bin.next; link != &bin; link = link->next) {
        if (link->freeCount.load() == 0)
            continue;
        auto& chunk = static_cast<TileDataChunk&>(*link);
        std::lock_guard guard(chunk.mutex());
        if (chunk.isFull())
            continue;
        if (bindTileToChunk(tile, chunk, binding))
            moveFullChunkToTail(chunk);
        return &chunk;
    }
    const int prey = preparePrey();
    if (prey < 0)
        return nullptr;
    TileDataChunk& chunk = *s.chunks[static_cast<std::size_t>(prey)];
    std::lock_guard guard(chunk.mutex());
    chunk.init(tile->m_elementSize);
    attachChunk(chunk);
    if (bindTileToChunk(tile, chunk, binding))
        moveFullChunkToTail(chunk);
    return &chunk;
}

TileDataChunk* TileDataAllocator::allocateInNewChunk(const TileDescriptor* tile, Binding binding)
{
    State& s = state();
    // Lack of memory is not an error here: eviction takes over.
    TileDataChunk::Memory memory = TileDataChunk::allocateMemory();
    if (!memory)
        return nullptr;
    std::unique_lock writer(s.listLock);
    if (s.chunkCount.load() >= s.chunkLimit.load())
        return nullptr; // the limit was reached meanwhile; the memory goes back
    TileDataChunk* chunk = nullptr;
    if (!s.parked.empty()) {
        chunk = s.parked.back();
        s.parked.pop_back();
    } else {
        chunk = new (std::nothrow) TileDataChunk();
        if (!chunk)
            return nullptr;
    }
    std::lock_guard guard(chunk->mutex());
    chunk->open(std::move(memory), tile->m_elementSize);
    const unsigned index = s.chunkCount.load();
    s.chunks[index] = chunk;
    s.chunkCount.store(index + 1);
    attachChunk(*chunk);
    if (bindTileToChunk(tile, *chunk, binding))
        moveFullChunkToTail(*chunk);
    return chunk;
}

bool TileDataAllocator::bindTileToChunk(const TileDescriptor* tile, TileDataChunk& chunk, Binding binding)
{
    const int block = chunk.getBlock();
    Q_ASSERT(block >= 0);
    chunk.setOwner(block, tile);
    tile->m_blockIndex = static_cast<std::uint16_t>(block);
    if (binding == Binding::PinForRestore)
        chunk.lockedCount.fetch_add(1);
    else
        tile->m_chunk.store(&chunk, std::memory_order_release);
    return chunk.isFull();
}

void TileDataAllocator::attachChunk(TileDataChunk& chunk)
{
    // A chunk joins its bin with free blocks, so it goes to the front.
    chunk.insertAfter(state().bins[chunk.size()]);
}

void TileDataAllocator::detachChunk(TileDataChunk& chunk)
{
    chunk.unlink();
}

void TileDataAllocator::moveFullChunkToTail(TileDataChunk& chunk)
{
    TileDataBinLink& bin = state().bins[chunk.size()];
    // The chunk may have changed since it filled up: check it all again.
    if (chunkNo(&chunk) == kNoChunk || !chunk.isLinked() || !chunk.isFull())
        return;
    if (chunk.next == &bin || chunk.next->freeCount.load() == 0)
        return;
    chunk.unlink();
    chunk.insertAfter(*bin.previous);
}

void TileDataAllocator::moveToFrontIfBehindFullChunk(TileDataChunk& chunk)
{
    TileDataBinLink& bin = state().bins[chunk.size()];
    if (!chunk.isLinked() || chunk.isFull())
        return;
    if (chunk.previous == &bin || chunk.previous->freeCount.load() != 0)
        return;
    chunk.unlink();
    chunk.insertAfter(bin);
}

unsigned TileDataAllocator::chunkNo(const TileDataChunk* chunk)
{
    const State& s = state();
    const auto begin = s.chunks.begin();
    const auto end = begin + s.chunkCount.load();
    const auto found = std::find(begin, end, chunk);
    return found == end ? kNoChunk : static_cast<unsigned>(found - begin);
}

void TileDataAllocator::deallocateTileData(const TileDescriptor* tile)
{
    TileDataChunk* chunk = nullptr;
    bool wasFull = false;
    bool isEmpty = false;
    for (;;) {
        chunk = tile->m_chunk.load(std::memory_order_acquire);
        if (!chunk)
            return;
        std::lock_guard guard(chunk->mutex());
        if (tile->m_chunk.load(std::memory_order_relaxed) != chunk)
            continue; // evicted while we waited
        wasFull = chunk->isFull();
        tile->m_chunk.store(nullptr, std::memory_order_release);
        chunk->freeTileData(tile->m_blockIndex);
        tile->m_blockIndex = TileDescriptor::kNoBlock;
        isEmpty = chunk->isEmpty();
        break;
    }
    if (!wasFull && !isEmpty)
        return;

    std::unique_lock writer(state().listLock);
    const unsigned index = chunkNo(chunk);
    if (index == kNoChunk)
        return; // released by another thread meanwhile
    if (chunk->isEmpty()) {
        dropChunk(index); // empty chunks go back to the system at once
        return;
    }
    std::lock_guard guard(chunk->mutex());
    moveToFrontIfBehindFullChunk(*chunk);
}

bool TileDataAllocator::dropChunk(unsigned index)
{
    State& s = state();
    const unsigned count = s.chunkCount.load();
    if (index >= count)
        return false;
    TileDataChunk* chunk = s.chunks[index];
    TileDataChunk::Memory memory;
    {
        std::lock_guard guard(chunk->mutex());
        if (!chunk->isEmpty())
            return false;
        detachChunk(*chunk);
        memory = chunk->close();
    }
    std::copy(s.chunks.begin() + index + 1, s.chunks.begin() + count, s.chunks.begin() + index);
    s.chunks[count - 1] = nullptr;
    s.chunkCount.store(count - 1);
    // The header stays: a thread may still hold its address from a tile.
    s.parked.push_back(chunk);
    return true;
}

unsigned TileDataAllocator::chunkLimit()
{
    return state().chunkLimit.load();
}

unsigned TileDataAllocator::chunkCount()
{
    return state().chunkCount.load();
}

SwapFile& TileDataAllocator::swapFile()
{
    SwapFile* chosen = state().swapOverride.load(std::memory_order_acquire);
    return chosen ? *chosen : SwapFile::process();
}

TileDataAllocator::ScopedOverride::ScopedOverride(unsigned chunkLimit, SwapFile* swapFile)
    : m_previousLimit(state().chunkLimit.exchange(std::clamp(chunkLimit, 1u, kMaxChunkLimit)))
    , m_previousSwapFile(swapFile ? state().swapOverride.exchange(swapFile) : state().swapOverride.load())
{
}

TileDataAllocator::ScopedOverride::~ScopedOverride()
{
    state().chunkLimit.store(m_previousLimit);
    state().swapOverride.store(m_previousSwapFile);
}

} // namespace Tavil::DataStorage

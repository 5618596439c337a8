#pragma once
// The allocator's process-wide bookkeeping; shared by its source files only.

#include "core/TileDataAllocator.h"
#include "core/TileDataChunk.h"

#include <array>
#include <atomic>
#include <mutex>
#include <shared_mutex>
#include <vector>

namespace Tavil::DataStorage {

struct TileDataAllocator::State {
    static constexpr unsigned kBinCount = 128; // bin e serves element size e
    static constexpr std::size_t kRestoreLockCount = 64;

    State() { parked.reserve(kMaxChunkLimit); }

    std::mutex& restoreLockFor(const TileDescriptor* tile)
    {
        // Records are 40 bytes apart; dropping the low bits spreads
        // neighbours over different locks.
        const auto address = reinterpret_cast<std::uintptr_t>(tile);
        return restoreLocks[(address >> 6) % kRestoreLockCount];
    }

    std::shared_mutex listLock;
    // Under listLock (exclusive to change). The counts are atomic because the
    // allocation path compares them before it takes the lock.
    std::array<TileDataChunk*, kMaxChunkLimit> chunks{};
    std::atomic<unsigned> chunkCount{0};
    std::atomic<unsigned> chunkLimit{kMaxChunkLimit};
    std::array<TileDataBinLink, kBinCount> bins;
    unsigned clockHand = 0;
    // Headers of released chunks; never more than the chunk limit, so the
    // reserved capacity means pushing never allocates.
    std::vector<TileDataChunk*> parked;

    std::atomic<SwapFile*> swapOverride{nullptr};
    std::array<std::mutex, kRestoreLockCount> restoreLocks;
};

} // namespace Tavil::DataStorage

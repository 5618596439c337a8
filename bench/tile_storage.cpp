// Costs of the tile storage's hot paths, each as a ratio to the bare call it
// stands in for, measured in the same run:
//   record create + destroy   vs  malloc + free of a record and its payload
//   lock + unlock             vs  lock + unlock of an uncontended std::mutex
//   evict + read back         vs  pwrite + pread of the same bytes
//   single-value test         vs  memcpy of the payload

#include "core/SmartPtr.h"
#include "core/SwapFile.h"
#include "core/TileDataAllocator.h"
#include "core/TileDescriptor.h"

#include <QTemporaryDir>
#include <QTemporaryFile>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

using Tavil::SmartPtr;
using Tavil::DataStorage::SwapFile;
using Tavil::DataStorage::TileDataAllocator;
using Tavil::DataStorage::TileDescriptor;

// Being volatile, each write to it must really happen, so the compiler cannot drop the work whose
// result is added here.
volatile std::uintptr_t g_sink = 0; // keeps results alive

/// Best of five runs of `body`, in nanoseconds per operation.
template <typename Body>
double nanosecondsPerOp(long operations, Body body)
{
    // Starts above any real time, so the first run replaces it. Keeping the minimum discards runs
    // slowed by other load or by cold caches.
    double best = 1e300;
    for (int run = 0; run < 5; ++run) {
        const auto start = std::chrono::steady_clock::now();
        body();
        const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
        best = std::min(best, elapsed.count() / static_cast<double>(operations));
    }
    return best;
}

void report(const char* what, double measured, const char* baseline, double reference)
{
    std::printf("%-28s %9.1f ns   %6.2f x %s (%.1f ns)\n", what, measured, measured / reference, baseline, reference);
}

// All 20,000 records are alive before the first is released, so the allocators cannot just hand
// the same block back and forth. The vectors are sized beforehand, which keeps their growth out of
// the timing.
void createAndDestroy()
{
    constexpr long kCount = 20'000;
    std::vector<SmartPtr<TileDescriptor>> tiles(kCount);
    const double tile = nanosecondsPerOp(kCount, [&] {
        for (auto& t : tiles)
            t.reset(new TileDescriptor(1));
        for (auto& t : tiles)
            t.reset();
    });
    std::vector<void*> blocks(2 * kCount);
    const double heap = nanosecondsPerOp(kCount, [&] {
        for (long i = 0; i < kCount; ++i) {
            // Mirrors one record as two blocks, the descriptor itself and its 4096-byte payload.
            // Nothing is constructed or written, so this is the bare heap cost.
            blocks[2 * i] = std::malloc(sizeof(TileDescriptor));
            blocks[2 * i + 1] = std::malloc(4096);
        }
        for (void* block : blocks)
            std::free(block);
    });
    report("record create + destroy", tile, "malloc + free", heap);
}

void lockAndUnlock()
{
    constexpr long kCount = 1'000'000;
    SmartPtr<TileDescriptor> tile(new TileDescriptor(1));
    const double locks = nanosecondsPerOp(kCount, [&] {
        for (long i = 0; i < kCount; ++i) {
            tile->lock(TileDescriptor::ReadLock);
            tile->unlock(TileDescriptor::ReadLock);
        }
    });
    std::mutex mutex;
    const double mutexes = nanosecondsPerOp(kCount, [&] {
        for (long i = 0; i < kCount; ++i) {
            mutex.lock();
            // Gives the critical section a visible effect; it adds a small cost to the mutex side
            // only.
            g_sink = g_sink + 1;
            mutex.unlock();
        }
    });
    report("lock + unlock", locks, "std::mutex", mutexes);
}

void swapRoundTrip()
{
    // Two chunks of memory for 1024 tiles of 4 KiB: every read evicts.
    constexpr long kTiles = 1024;
    // Declaration order matters: the tiles are destroyed first, then the override is lifted, then
    // the swap file goes, and its folder last. Moving `tiles` above `limit` would leave tiles
    // alive after their swap file is gone.
    QTemporaryDir folder;
    SwapFile swap(folder.path());
    TileDataAllocator::ScopedOverride limit(2, &swap);
    std::vector<SmartPtr<TileDescriptor>> tiles;
    for (long i = 0; i < kTiles; ++i) {
        tiles.emplace_back(new TileDescriptor(1));
        // The data pointer is used only between lock and unlock, and the change is marked before
        // the lock is released. The fill is the low byte of i, so tile 300 holds 44.
        tiles.back()->lock(TileDescriptor::WriteLock);
        std::memset(tiles.back()->data(), static_cast<int>(i), 4096);
        tiles.back()->markAsChanged();
        tiles.back()->unlock(TileDescriptor::WriteLock);
    }
    const double swapped = nanosecondsPerOp(kTiles, [&] {
        for (auto& tile : tiles) {
            tile->lock(TileDescriptor::WriteLock);
            // Altering a byte and marking the change means the copy in the swap file is out of
            // date, so eviction has to write the tile as well as read another.
            static_cast<unsigned char*>(tile->data())[0] ^= 1;
            tile->markAsChanged();
            tile->unlock(TileDescriptor::WriteLock);
        }
    });

    // Placed in the swap file's folder so that both sides use the same file system. The descriptor
    // is valid only while `file` lives.
    QTemporaryFile file(folder.path() + QStringLiteral("/raw-XXXXXX"));
    file.open();
    const int fd = file.handle();
    std::vector<unsigned char> buffer(4096, 1);
    const double raw = nanosecondsPerOp(kTiles, [&] {
        for (long i = 0; i < kTiles; ++i) {
            // Because 7 and 1024 share no factor, each run visits every one of the 1024 slots
            // once, out of order: i = 1 goes to offset 32768, i = 147 to 24576. The read follows a
            // write at the same place, so it never meets the end of the file.
            const off_t at = static_cast<off_t>(((i * 7) % kTiles + 1) * 4096);
            g_sink = g_sink + static_cast<std::uintptr_t>(::pwrite(fd, buffer.data(), 4096, at));
            g_sink = g_sink + static_cast<std::uintptr_t>(::pread(fd, buffer.data(), 4096, at));
        }
    });
    report("evict + read back (4 KiB)", swapped, "pwrite + pread", raw);
}

void singleValueTest()
{
    constexpr long kCount = 200'000;
    SmartPtr<TileDescriptor> tile(new TileDescriptor(4));
    // The write lock is held across both measurements, so neither includes locking and the payload
    // stays accessible to the memcpy loop.
    tile->lock(TileDescriptor::WriteLock);
    // With all bytes equal, no mismatch can end the test early, so it has to look through the
    // whole payload.
    std::memset(tile->data(), 0x3C, 16384);
    const double test = nanosecondsPerOp(kCount, [&] {
        for (long i = 0; i < kCount; ++i) {
            // Cleared before each check so that no pass can lean on the outcome of the one before.
            tile->clearMonotone();
            g_sink = g_sink + tile->checkMonotone(4);
        }
    });
    std::vector<unsigned char> target(16384);
    const double copy = nanosecondsPerOp(kCount, [&] {
        for (long i = 0; i < kCount; ++i) {
            std::memcpy(target.data(), tile->data(), 16384);
            g_sink = g_sink + target[i % 16384];
        }
    });
    tile->unlock(TileDescriptor::WriteLock);
    report("single-value test (16 KiB)", test, "memcpy", copy);
}

} // namespace

int main()
{
    createAndDestroy();
    lockAndUnlock();
    swapRoundTrip();
    singleValueTest();
    return 0;
}

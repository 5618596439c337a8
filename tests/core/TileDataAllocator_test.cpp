/*
 * Exercises tile memory that is handed out in 1 MiB chunks, each cut into blocks for one element
 * size, under a limit on the number of chunks. When the limit is reached, a chunk is emptied:
 * changed tiles are written to their swap chains, clean ones that have a chain are just dropped,
 * and the chunk is used again. Locking a swapped tile reads it back, which may push others out. A
 * locked tile keeps its whole chunk in memory. The fixture sets small limits with a private swap
 * file and checks afterwards that chunks, records and swap blocks have all been given back.
 */
#include "core/TileDataAllocator.h"

#include "core/SwapFile.h"
#include "core/TileDescriptorPool.h"

#include "TileStorageTestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using Tavil::SmartPtr;
using Tavil::DataStorage::SwapFile;
using Tavil::DataStorage::TileDataAllocator;
using Tavil::DataStorage::TileDescriptor;
using Tavil::DataStorage::TileDescriptorPool;
using TestSupport::CriticalLog;
using TileTest::holdsPattern;
using TileTest::makePatternTile;
using TileTest::runOnOtherThread;
using TileTest::TileLockGuard;

using Tiles = std::vector<SmartPtr<TileDescriptor>>;

std::int64_t recordsAlive()
{
    return TileDescriptorPool::instance().slotsInUse();
}

int blocksPerChunk(int elementSize)
{
    // A tile has 4096 elements, so a chunk holds 256 tiles of size 1 and 32 of size 8. The
    // division rounds down: size 3 gives 85 tiles and leaves 4096 bytes of the chunk unused.
    return static_cast<int>((1u << 20) / (static_cast<unsigned>(elementSize) * 4096u));
}

Tiles makePatternTiles(int count, int elementSize, std::uint32_t firstId)
{
    Tiles tiles;
    for (int i = 0; i < count; ++i)
        tiles.push_back(makePatternTile(elementSize, firstId + static_cast<std::uint32_t>(i)));
    return tiles;
}

/// Index of the first tile that does not hold its pattern, or −1.
int firstMismatch(const Tiles& tiles, std::uint32_t firstId)
{
    // Checking a tile locks it and so reads it back if it was swapped, which can evict others.
    // Tests that look at residency must do so before calling this. Each entry must hold a tile, as
    // the pointers are dereferenced without a null check.
    for (std::size_t i = 0; i < tiles.size(); ++i)
        if (!holdsPattern(*tiles[i], firstId + static_cast<std::uint32_t>(i)))
            return static_cast<int>(i);
    return -1;
}

/// Allocates clean filler tiles of another element size until none of
/// `tiles` is resident any more, then drops the fillers again.
void evictAll(const Tiles& tiles)
{
    constexpr int kFillerSize = 64; // four blocks per chunk
    const auto anyResident = [&] {
        for (const auto& tile : tiles)
            if (tile->isResident())
                return true;
        return false;
    };
    // The fillers stay alive during the loop so that the pressure builds up; a filler freed at
    // once would give the same block to the next. Their element size keeps them out of free blocks
    // in the chunks of the tiles under test.
    Tiles fillers;
    // The bound turns an eviction that never comes into a failed assertion instead of an endless
    // loop.
    for (int i = 0; i < 100'000 && anyResident(); ++i)
        fillers.emplace_back(new TileDescriptor(kFillerSize));
    ASSERT_FALSE(anyResident()) << "tiles stayed resident under pressure";
}

/// Tile memory limited to a few chunks, swapping to a file of its own. The
/// tests reason about every chunk in existence, so they need an allocator
/// that no other test's tiles still occupy (always so under ctest, which
/// runs each test in a process of its own). Every test must release all it
/// made: chunks, records and swap blocks.
class TileMemoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (TileDataAllocator::chunkCount() != 0)
            GTEST_SKIP() << "tiles of an earlier test are still alive; run this test on its own";
        // Records are compared with this starting count, so records that exist before the test do
        // not matter.
        m_recordsBefore = recordsAlive();
    }
    void TearDown() override
    {
        // TearDown runs even when SetUp or the test body skipped, and then there is nothing to
        // check.
        if (IsSkipped())
            return;
        // The locals of the test body are gone by now, so their tiles should have returned
        // everything. The override and the swap file are fixture members and still exist.
        EXPECT_EQ(TileDataAllocator::chunkCount(), 0u);
        EXPECT_EQ(recordsAlive(), m_recordsBefore);
        EXPECT_EQ(swap.chainLength(swap.freeHead()), swap.tableSize() - 1) << "swap blocks were not released";
    }
    void limitChunks(unsigned chunks, SwapFile* file = nullptr)
    {
        // The previous override ends before the next begins, so the two never overlap.
        m_override.reset();
        m_override.emplace(chunks, file ? file : &swap);
    }

    // Members are destroyed in reverse order: the override goes first, then the swap file it may
    // point to, then the folder that holds the file.
    QTemporaryDir folder;
    SwapFile swap{folder.path()};

private:
    std::int64_t m_recordsBefore = 0;
    std::optional<TileDataAllocator::ScopedOverride> m_override;
};

TEST_F(TileMemoryTest, ChunkServesOneMebibyteOfBlocksOfItsElementSize)
{
    limitChunks(8);
    for (int elementSize : {1, 2, 4, 8, 3}) {
        SCOPED_TRACE(testing::Message() << "element size " << elementSize);
        Tiles tiles;
        // Fills one chunk to its last block, so that a single further tile must open a second one.
        for (int i = 0; i < blocksPerChunk(elementSize); ++i)
            tiles.emplace_back(new TileDescriptor(elementSize));
        EXPECT_EQ(TileDataAllocator::chunkCount(), 1u);
        tiles.emplace_back(new TileDescriptor(elementSize));
        EXPECT_EQ(TileDataAllocator::chunkCount(), 2u);
        // Freeing the last tile of a chunk releases the chunk.
        tiles.pop_back();
        EXPECT_EQ(TileDataAllocator::chunkCount(), 1u);
    }
}

TEST_F(TileMemoryTest, FreedBlockOfAFullChunkIsUsedBeforeANewChunkOpens)
{
    limitChunks(8);
    Tiles tiles = makePatternTiles(512, 1, 0); // two full chunks
    ASSERT_EQ(TileDataAllocator::chunkCount(), 2u);
    // Free a block in the older chunk, which sits behind the newer full one.
    tiles[3].reset();
    tiles[3] = makePatternTile(1, 3);
    EXPECT_EQ(TileDataAllocator::chunkCount(), 2u);
    tiles[300].reset();
    // Tile 300 lies in the second chunk, since the first holds tiles 0 to 255. With the step
    // above, this covers a hole in either chunk.
    tiles[300] = makePatternTile(1, 300);
    EXPECT_EQ(TileDataAllocator::chunkCount(), 2u);
    EXPECT_EQ(firstMismatch(tiles, 0), -1);
}

TEST_F(TileMemoryTest, ReleasingAChunkInTheMiddleClosesTheGap)
{
    limitChunks(3);
    Tiles tiles = makePatternTiles(3 * 256, 1, 0);
    ASSERT_EQ(TileDataAllocator::chunkCount(), 3u);
    // Tiles 256 to 511 are the whole middle chunk, so freeing the last of them releases it between
    // two chunks still in use.
    for (int i = 256; i < 512; ++i)
        tiles[static_cast<std::size_t>(i)].reset();
    EXPECT_EQ(TileDataAllocator::chunkCount(), 2u);

    // Eviction now walks the two remaining chunks, and only those.
    limitChunks(2);
    // These 256 tiles need a full chunk while both permitted ones are occupied, so one of the
    // remaining chunks has to be evicted.
    Tiles more = makePatternTiles(256, 1, 10'000);
    EXPECT_EQ(TileDataAllocator::chunkCount(), 2u);
    // The two ranges are checked separately because the entries between them are null.
    for (int i = 0; i < 256; ++i)
        EXPECT_TRUE(holdsPattern(*tiles[static_cast<std::size_t>(i)], static_cast<std::uint32_t>(i)));
    for (int i = 512; i < 768; ++i)
        EXPECT_TRUE(holdsPattern(*tiles[static_cast<std::size_t>(i)], static_cast<std::uint32_t>(i)));
    EXPECT_EQ(firstMismatch(more, 10'000), -1);
}

TEST_F(TileMemoryTest, EvictedTilesOfEveryElementSizeReadBackByteIdentical)
{
    limitChunks(4);
    Tiles tiles;
    const int sizes[] = {1, 2, 4, 8};
    // There are 300 tiles of each size, which need 2, 3, 5 and 10 chunks, twenty in all against a
    // limit of four.
    for (int i = 0; i < 1200; ++i)
        tiles.push_back(makePatternTile(sizes[i % 4], static_cast<std::uint32_t>(i)));
    EXPECT_LE(TileDataAllocator::chunkCount(), 4u);
    int swapped = 0;
    for (const auto& tile : tiles)
        swapped += tile->isResident() ? 0 : 1;
    // Four chunks, one for each size, would hold 256 + 128 + 64 + 32 = 480 tiles, so far more than
    // 600 of the 1200 are swapped out. The count is taken before the patterns are checked, since
    // that check moves tiles in and out.
    EXPECT_GT(swapped, 600);
    EXPECT_EQ(firstMismatch(tiles, 0), -1);
    EXPECT_LE(TileDataAllocator::chunkCount(), 4u);
}

TEST_F(TileMemoryTest, CleanTileIsDroppedWithoutWritingAndKeepsItsChain)
{
    limitChunks(2);
    Tiles tile = makePatternTiles(1, 8, 1);
    evictAll(tile);
    const int chain = tile[0]->swapChain();
    ASSERT_GT(chain, 0);
    ASSERT_TRUE(holdsPattern(*tile[0], 1)); // read back: resident and clean

    // Change the swap copy behind the allocator's back: evicting the clean
    // tile must not write it again, so the change shows when it comes back.
    std::vector<std::uint8_t> other(8 * 4096);
    TileTest::fillPattern(other.data(), other.size(), 2);
    // The new content has the full 32768 bytes of the tile, so it replaces all eight blocks of the
    // chain.
    ASSERT_TRUE(swap.saveToSwap(chain, other.data(), static_cast<unsigned>(other.size())));
    evictAll(tile);
    EXPECT_EQ(tile[0]->swapChain(), chain);
    EXPECT_TRUE(holdsPattern(*tile[0], 2));
}

TEST_F(TileMemoryTest, ChangedTileIsWrittenOverItsChainWhenEvictedAgain)
{
    limitChunks(2);
    Tiles tile = makePatternTiles(1, 4, 1);
    evictAll(tile);
    const int chain = tile[0]->swapChain();
    ASSERT_GT(chain, 0);
    {
        // The lock is confined to this scope because a locked tile cannot be evicted; held any
        // longer, it would make evictAll() fail.
        TileLockGuard write(*tile[0], TileDescriptor::WriteLock);
        TileTest::fillPattern(tile[0]->data(), static_cast<std::size_t>(tile[0]->payloadSize()), 7);
        // Eviction relies on this mark. Without it the tile would count as clean, its memory would
        // be dropped unwritten, and pattern 1 would come back from the chain.
        tile[0]->markAsChanged();
    }
    evictAll(tile);
    EXPECT_EQ(tile[0]->swapChain(), chain);
    EXPECT_TRUE(holdsPattern(*tile[0], 7));
}

TEST_F(TileMemoryTest, EvictedChunkIsReusedForAnotherElementSize)
{
    limitChunks(1);
    Tiles small = makePatternTiles(blocksPerChunk(2), 2, 0);
    ASSERT_EQ(TileDataAllocator::chunkCount(), 1u);
    // The 128 small tiles fill the one permitted chunk, and a block of another element size cannot
    // be cut from it. The chunk has to be emptied completely before it can serve size 8.
    Tiles large = makePatternTiles(1, 8, 5000);
    EXPECT_EQ(TileDataAllocator::chunkCount(), 1u);
    for (const auto& tile : small)
        EXPECT_FALSE(tile->isResident());
    EXPECT_EQ(firstMismatch(small, 0), -1);
    EXPECT_EQ(firstMismatch(large, 5000), -1);
    EXPECT_EQ(TileDataAllocator::chunkCount(), 1u);
}

TEST_F(TileMemoryTest, SwappedTileLockedByManyThreadsAtOnceIsReadBackOnce)
{
    limitChunks(2);
    Tiles tile = makePatternTiles(1, 2, 42);
    evictAll(tile);
    constexpr int kThreads = 8;
    // Each thread keeps its read lock until all eight have one, so the locks are sure to overlap
    // and the tile cannot be swapped out between them.
    std::barrier allLocked(kThreads);
    std::vector<const void*> seen(kThreads);
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            TileLockGuard read(*tile[0], TileDescriptor::ReadLock);
            // Each thread writes to its own slot. A second read-back into another block would show
            // up as differing addresses.
            seen[static_cast<std::size_t>(t)] = tile[0]->data();
            if (!TileTest::hasPattern(tile[0]->data(), 2 * 4096, 42))
                ++wrong;
            allLocked.arrive_and_wait();
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(wrong.load(), 0);
    for (const void* data : seen)
        EXPECT_EQ(data, seen[0]);
    EXPECT_EQ(tile[0]->lockCount(TileDescriptor::ReadLock), 0);
}

TEST_F(TileMemoryTest, TilesSwappedFromSeveralThreadsAtOnceReadBackIntact)
{
    // Each thread pins at most one chunk at a time; the others stay evictable.
    limitChunks(6);
    constexpr int kThreads = 4;
    constexpr int kTilesPerThread = 150;
    constexpr int kRounds = 3;
    // The 40 shared tiles fit in one chunk of 64, and all the threads read them while evicting
    // each other's memory.
    const Tiles shared = makePatternTiles(40, 4, 900'000);
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            const int elementSize = 1 << t; // 1, 2, 4, 8
            const auto idOf = [t](int round, int i) {
                // Thread, round and index occupy separate bits: thread 2, round 1, tile 5 gives
                // 0x02010005. The shared tiles start at 900,000, which would be round 13 of thread
                // 0, so they cannot clash with the rounds 0 to 3 used here.
                return static_cast<std::uint32_t>((t << 24) | (round << 16) | i);
            };
            Tiles own;
            for (int i = 0; i < kTilesPerThread; ++i)
                own.push_back(makePatternTile(elementSize, idOf(0, i)));
            for (int round = 1; round <= kRounds; ++round) {
                // Rewrite every other tile, then check all of them and the shared ones.
                for (int i = round % 2; i < kTilesPerThread; i += 2) {
                    const TileDescriptor& tile = *own[static_cast<std::size_t>(i)];
                    TileLockGuard write(tile, TileDescriptor::WriteLock);
                    TileTest::fillPattern(tile.data(), static_cast<std::size_t>(tile.payloadSize()), idOf(round, i));
                    own[static_cast<std::size_t>(i)]->markAsChanged();
                }
                for (int i = 0; i < kTilesPerThread; ++i) {
                    // Odd rounds rewrite the odd tiles and even rounds the even ones; the others
                    // keep the pattern of the round before. In round 2, tile 4 holds round 2 and
                    // tile 3 still holds round 1. In round 1, tile 4 has its initial pattern from
                    // round 0.
                    const int written = (i % 2 == round % 2) ? round : round - 1;
                    if (!holdsPattern(*own[static_cast<std::size_t>(i)], idOf(written, i)))
                        ++mismatches;
                }
                if (firstMismatch(shared, 900'000) != -1)
                    ++mismatches;
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches.load(), 0);
    EXPECT_LE(TileDataAllocator::chunkCount(), 6u);
    EXPECT_EQ(firstMismatch(shared, 900'000), -1);
}

TEST_F(TileMemoryTest, EveryChunkLockedFailsWithFindPreyAndLeavesStorageUsable)
{
    limitChunks(2);
    Tiles swapped = makePatternTiles(1, 4, 777);
    evictAll(swapped);
    // Exactly fills both chunks with 64 tiles each, while the tile evicted just before stays in
    // the swap file.
    Tiles tiles = makePatternTiles(2 * blocksPerChunk(4), 4, 0);
    ASSERT_EQ(TileDataAllocator::chunkCount(), 2u);
    const std::int64_t records = recordsAlive();
    {
        // The first and the last tile lie in different chunks, so these two locks are enough to
        // leave no chunk that can be evicted.
        TileLockGuard pinFirst(*tiles.front(), TileDescriptor::ReadLock);
        TileLockGuard pinSecond(*tiles.back(), TileDescriptor::ReadLock);
        CriticalLog log;
        try {
            SmartPtr<TileDescriptor> tile(new TileDescriptor(4));
            ADD_FAILURE() << "a tile got memory although every chunk is locked";
        } catch (const std::logic_error& error) {
            EXPECT_STREQ(error.what(), "findPrey() failed");
        }
        EXPECT_EQ(log.count(QStringLiteral("findPrey() failed\n")), 1);
        EXPECT_EQ(recordsAlive(), records); // the record's slot went back
        EXPECT_EQ(TileDataAllocator::chunkCount(), 2u);

        // Locking a swapped tile fails the same way, before any count changed.
        EXPECT_THROW(swapped[0]->lock(TileDescriptor::ReadLock), std::logic_error);
        // The failed lock must leave neither a lock nor a reference behind; otherwise the tile
        // could later not be evicted or freed.
        EXPECT_EQ(swapped[0]->lockCount(TileDescriptor::ReadLock), 0);
        EXPECT_EQ(swapped[0]->refCount(), 1);
        EXPECT_FALSE(swapped[0]->isResident());
    }
    // With the pins gone, storage works from any thread: no lock was left taken.
    runOnOtherThread([&] {
        // A mutex left locked by the failures above would block here. The same thread might get
        // past it if the mutex were recursive.
        Tiles more = makePatternTiles(3, 4, 5000);
        EXPECT_EQ(firstMismatch(more, 5000), -1);
        EXPECT_TRUE(holdsPattern(*swapped[0], 777));
    });
    Tiles more = makePatternTiles(3, 4, 6000);
    EXPECT_EQ(firstMismatch(more, 6000), -1);
    EXPECT_EQ(firstMismatch(tiles, 0), -1);
}

TEST_F(TileMemoryTest, FullDiskWhileEvictingFailsWithCriticalLinesAndKeepsEveryTile)
{
    auto device = std::make_unique<QFile>(QStringLiteral("/dev/full"));
    if (!device->open(QIODevice::ReadWrite | QIODevice::Unbuffered))
        GTEST_SKIP() << "/dev/full is not available";
    SwapFile fullDisk(std::move(device));
    limitChunks(1, &fullDisk);
    // The 256 tiles fill the one permitted chunk. They are declared after the swap file, so they
    // are released before it is destroyed.
    Tiles tiles = makePatternTiles(blocksPerChunk(1), 1, 0);
    {
        CriticalLog log;
        // The new tile needs the chunk emptied, but the changed tiles in it cannot be written, so
        // no memory can be found and the constructor throws.
        EXPECT_THROW(SmartPtr<TileDescriptor>(new TileDescriptor(1)), std::logic_error);
        // At least one line, because the test does not fix how many tiles are tried. A failed save
        // returns its block, so a later attempt can get offset 4096 again.
        EXPECT_GE(log.count(QStringLiteral("SwapFile::saveBlock, error saving 4096 bytes at offset 4096: "
                                           "error = No space left on device\n")),
                  1);
        EXPECT_EQ(log.count(QStringLiteral("findPrey() failed\n")), 1);
    }
    for (const auto& tile : tiles)
        EXPECT_TRUE(tile->isResident());
    EXPECT_EQ(firstMismatch(tiles, 0), -1);
    // The fixture checks its own swap file at the end, so this one needs a check here that the
    // failed saves kept no block.
    EXPECT_EQ(fullDisk.chainLength(fullDisk.freeHead()), fullDisk.tableSize() - 1);
}

TEST_F(TileMemoryTest, UnreadableSwapCopyIsReportedAndTheLockGoesAhead)
{
    limitChunks(1);
    Tiles tile = makePatternTiles(1, 1, 3);
    evictAll(tile);
    // Cuts the file to nothing while the table in memory still lists the chain, so the next read
    // meets the end of the file.
    ASSERT_TRUE(QFile::resize(swap.fileName(), 0));
    CriticalLog log;
    {
        // Unlike a lack of memory, a failed read does not throw: the tile gets a block and its
        // lock, and the log is what tells of the lost content.
        TileLockGuard read(*tile[0], TileDescriptor::ReadLock);
        EXPECT_TRUE(tile[0]->isResident());
        EXPECT_EQ(tile[0]->lockCount(TileDescriptor::ReadLock), 1);
    }
    EXPECT_EQ(log.count(QStringLiteral("TileDataAllocator::restoreTileData() failed\n")), 1);
    EXPECT_TRUE(log.containsPrefix(QStringLiteral("SwapFile::loadBlock, error loading 4096 bytes")));
}

TEST_F(TileMemoryTest, LoweringTheLimitEvictsTheChunksBeyondIt)
{
    limitChunks(TileDataAllocator::kMaxChunkLimit);
    Tiles tiles = makePatternTiles(40 * blocksPerChunk(8), 8, 0);
    ASSERT_EQ(TileDataAllocator::chunkCount(), 40u);
    // The eviction happens within this call: 8 chunks of 32 tiles, 256 tiles in all, go to the
    // swap file before the new limit is reported as met.
    TileDataAllocator::setLimit(32);
    EXPECT_EQ(TileDataAllocator::chunkLimit(), 32u);
    EXPECT_EQ(TileDataAllocator::chunkCount(), 32u);
    EXPECT_EQ(firstMismatch(tiles, 0), -1);
    EXPECT_LE(TileDataAllocator::chunkCount(), 32u);
}

TEST(TileDataAllocatorLimit, SetLimitClampsToThirtyTwoToFifteenHundredThirtySix)
{
    // The limit is shared by the whole process, so it is put back at the end for tests that run
    // later.
    const unsigned previous = TileDataAllocator::chunkLimit();
    TileDataAllocator::setLimit(10);
    EXPECT_EQ(TileDataAllocator::chunkLimit(), 32u);
    TileDataAllocator::setLimit(5000);
    EXPECT_EQ(TileDataAllocator::chunkLimit(), 1536u);
    TileDataAllocator::setLimit(100);
    EXPECT_EQ(TileDataAllocator::chunkLimit(), 100u);
    TileDataAllocator::setLimit(previous);
}

} // namespace

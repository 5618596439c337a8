/*
 * Exercises tile records: detecting a payload of one repeated value, deleting a record when its
 * last reference or lock goes, refusing bad element sizes, and coping with a full pool. Records
 * take their slots from the process-wide pool, so the lifetime tests compare its count of slots in
 * use with a count taken beforehand. Tests that touch a payload do so under a TileLockGuard
 * declared after the smart pointer, so the lock is released before the reference.
 */
#include "core/TileDescriptor.h"

#include "core/TileDataAllocator.h"
#include "core/TileDescriptorPool.h"

#include "TileStorageTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <barrier>
#include <chrono>
#include <cstring>
#include <ostream>
#include <sstream>
#include <string>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using Tavil::SmartPtr;
using Tavil::Detail::RectT;
using Tavil::DataStorage::TileDataAllocator;
using Tavil::DataStorage::TileDescriptor;
using Tavil::DataStorage::TileDescriptorPool;
using Tavil::DataStorage::TileDescriptorPoolLimits;
using TileTest::runOnOtherThread;
using TileTest::TileLockGuard;

// Counts slots, so raw slots taken without constructing a record are included. Other code may hold
// some too; only differences between two calls mean anything.
std::int64_t recordsAlive()
{
    return TileDescriptorPool::instance().slotsInUse();
}

/// Fills a tile's payload with one element value repeated.
void fillElements(const TileDescriptor& tile, const void* value)
{
    // Repeats the first elementSize() bytes found at the value, which must be at least that long.
    // From a 64-bit integer these are the low bytes on a little-endian machine.
    auto* bytes = static_cast<unsigned char*>(tile.data());
    const int n = tile.elementSize();
    for (int i = 0; i < TileDescriptor::kElementsPerTile; ++i)
        std::memcpy(bytes + i * n, value, static_cast<std::size_t>(n));
}

// Takes positions inside the tile, not in the channel, and changes only the first byte of the
// element, which is enough to make it differ. With a side of 64 and 2-byte elements, (31, 17)
// starts at byte (17 * 64 + 31) * 2 = 2238.
void setElement(const TileDescriptor& tile, int x, int y, unsigned char firstByte)
{
    auto* bytes = static_cast<unsigned char*>(tile.data());
    bytes[(y * TileDescriptor::kTileSide + x) * tile.elementSize()] = firstByte;
}

struct MonotoneCase {
    int elementSize;
    std::uint64_t value;
    std::uint32_t expectedWord; // stored monotone value for sizes up to 4
};

// GoogleTest uses this to print the parameter of a failing case. The stream is set back to decimal
// because the caller goes on writing to it.
std::ostream& operator<<(std::ostream& out, const MonotoneCase& c)
{
    return out << "size " << c.elementSize << ", value 0x" << std::hex << c.value << std::dec;
}

class WholeTileMonotoneTest : public ::testing::TestWithParam<MonotoneCase> {};

TEST_P(WholeTileMonotoneTest, UniformTileSetsFlagAndValue)
{
    const MonotoneCase c = GetParam();
    SmartPtr<TileDescriptor> tile(new TileDescriptor(c.elementSize));
    TileLockGuard write(*tile, TileDescriptor::WriteLock);
    fillElements(*tile, &c.value);
    // Writing through the data pointer does not set the flag; the check below does.
    EXPECT_FALSE(tile->isMonotone());
    EXPECT_TRUE(tile->checkMonotone(c.elementSize));
    EXPECT_TRUE(tile->isMonotone());
    if (c.elementSize <= 4) {
        EXPECT_EQ(tile->monotoneValue(), c.expectedWord);
    }
    std::uint64_t value = 0;
    tile->getMonotoneValue(&value);
    // Only the element's own bytes are compared, so a 3-byte element says nothing about the other
    // five bytes of the integer.
    EXPECT_EQ(std::memcmp(&value, &c.value, static_cast<std::size_t>(c.elementSize)), 0);
}

TEST_P(WholeTileMonotoneTest, AnyDifferentElementAnswersNoAndLeavesFlagClear)
{
    const MonotoneCase c = GetParam();
    // Positions inside and across the 32-bit words the test compares.
    const int positions[][2] = {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {0, 1}, {31, 17}, {63, 63}};
    for (const auto& position : positions) {
        SCOPED_TRACE(testing::Message() << "element (" << position[0] << ", " << position[1] << ")");
        SmartPtr<TileDescriptor> tile(new TileDescriptor(c.elementSize));
        TileLockGuard write(*tile, TileDescriptor::WriteLock);
        fillElements(*tile, &c.value);
        // Adding one changes the low byte, for example 0xAB to 0xAC or 0x1234 to 0x1235, and only
        // that byte is stored. A comparison that skipped part of an element or one of the listed
        // positions would answer yes.
        setElement(*tile, position[0], position[1], static_cast<unsigned char>(c.value + 1));
        EXPECT_FALSE(tile->checkMonotone(c.elementSize));
        EXPECT_FALSE(tile->isMonotone());
    }
}

// Three-byte elements do not line up with 32-bit words, so that case uses three equal bytes and
// any word reads 0x5A5A5A5A. An 8-byte element does not fit in the word, so its expected 0 is not
// compared. The sizes must stay distinct because they form the test names, which GoogleTest
// requires to be unique.
INSTANTIATE_TEST_SUITE_P(ElementSizes, WholeTileMonotoneTest,
                         ::testing::Values(MonotoneCase{1, 0xAB, 0xABABABABu}, MonotoneCase{2, 0x1234, 0x12341234u},
                                           MonotoneCase{3, 0x5A5A5A, 0x5A5A5A5Au},
                                           MonotoneCase{4, 0xDEADBEEF, 0xDEADBEEFu},
                                           MonotoneCase{8, 0x0102030405060708ull, 0}),
                         [](const auto& info) { return "Size" + std::to_string(info.param.elementSize); });

TEST(TileDescriptorMonotone, PartTestOfAnEdgeTileIgnoresElementsOutsideTheChannel)
{
    // The tile at (1, 2) of a 100 × 164 channel: only its 36 × 36 corner is inside.
    const RectT<int> inside(64, 128, 100, 164);
    for (int elementSize : {1, 2, 4, 8}) {
        SCOPED_TRACE(testing::Message() << "element size " << elementSize);
        SmartPtr<TileDescriptor> tile(new TileDescriptor(elementSize));
        TileLockGuard write(*tile, TileDescriptor::WriteLock);
        const std::uint64_t value = 0x77;
        fillElements(*tile, &value);
        // In-tile columns and rows 0 to 35 count, since 100 - 64 and 164 - 128 are both 36. These
        // elements lie just past that range or far from it, so a part taken one element too large
        // would answer no.
        setElement(*tile, 36, 0, 1);  // right of the corner
        setElement(*tile, 0, 36, 2);  // below it
        setElement(*tile, 63, 63, 3); // far corner
        EXPECT_TRUE(tile->checkMonotone(elementSize, inside));
        EXPECT_TRUE(tile->isMonotone());
    }
}

TEST(TileDescriptorMonotone, PartTestFindsADifferenceInsideThePart)
{
    const RectT<int> inside(64, 128, 100, 164);
    // Index 35 is the last column and row inside the part, so a part taken one element too small
    // would miss the first three positions. The fourth lies well within it.
    for (const auto& [x, y] : {std::pair{35, 0}, std::pair{0, 35}, std::pair{35, 35}, std::pair{17, 20}}) {
        SCOPED_TRACE(testing::Message() << "element (" << x << ", " << y << ")");
        SmartPtr<TileDescriptor> tile(new TileDescriptor(2));
        TileLockGuard write(*tile, TileDescriptor::WriteLock);
        const std::uint16_t value = 0x4242;
        fillElements(*tile, &value);
        setElement(*tile, x, y, 0);
        EXPECT_FALSE(tile->checkMonotone(2, inside));
        EXPECT_FALSE(tile->isMonotone());
    }
}

TEST(TileDescriptorMonotone, ClearedFlagMakesTheTestLookAgain)
{
    SmartPtr<TileDescriptor> tile(new TileDescriptor(1));
    TileLockGuard write(*tile, TileDescriptor::WriteLock);
    const unsigned char zero = 0;
    fillElements(*tile, &zero);
    ASSERT_TRUE(tile->checkMonotone(1));
    setElement(*tile, 10, 10, 9);
    EXPECT_TRUE(tile->checkMonotone(1)); // the flag answers until a writer clears it
    // A writer that changes a uniform tile must do this; otherwise the 9 at (10, 10) stays hidden
    // behind the earlier answer.
    tile->clearMonotone();
    EXPECT_FALSE(tile->checkMonotone(1));
}

TEST(TileDescriptorLifetime, RecordsHeldBySmartPointersCountTheirHolders)
{
    const std::int64_t before = recordsAlive();
    {
        SmartPtr<TileDescriptor> a(new TileDescriptor(1));
        EXPECT_EQ(a->refCount(), 1);
        // The copy shares the record instead of duplicating it: the count goes from 1 to 2 and
        // back, while just one slot is in use.
        SmartPtr<TileDescriptor> b = a;
        EXPECT_EQ(a->refCount(), 2);
        b.reset();
        EXPECT_EQ(a->refCount(), 1);
        EXPECT_EQ(recordsAlive(), before + 1);
    }
    EXPECT_EQ(recordsAlive(), before);
}

/// The record must outlive every holder, whichever is released last.
enum class Release { Reference, ReadLock, WriteLock };

std::ostream& operator<<(std::ostream& out, Release release)
{
    // Indexed by the enumerator's value, so the names must keep the order of the enum.
    const char* names[] = {"Reference", "ReadLock", "WriteLock"};
    return out << names[static_cast<int>(release)];
}

// Joins the steps without separators, as in ReferenceReadLockWriteLock, because GoogleTest does
// not accept spaces or punctuation such as commas in parameter names.
std::string orderName(const ::testing::TestParamInfo<std::vector<Release>>& info)
{
    std::ostringstream name;
    for (Release release : info.param)
        name << release;
    return name.str();
}

class TileDescriptorReleaseOrder : public ::testing::TestWithParam<std::vector<Release>> {};

TEST_P(TileDescriptorReleaseOrder, RecordIsDeletedOnlyWhenTheLastHolderGoes)
{
    const std::int64_t before = recordsAlive();
    // The raw pointer is kept because the locks must still be released after the smart pointer is
    // reset. Once the last holder goes it dangles, so the final check asks the pool and not the
    // record.
    auto* tile = new TileDescriptor(4);
    SmartPtr<TileDescriptor> holder(tile);
    tile->lock(TileDescriptor::ReadLock);
    tile->lock(TileDescriptor::WriteLock);
    const std::vector<Release> order = GetParam();
    for (std::size_t i = 0; i < order.size(); ++i) {
        // Runs before the last release too, when a single holder is left to keep the record alive.
        EXPECT_EQ(recordsAlive(), before + 1) << "before release " << i;
        switch (order[i]) {
        case Release::Reference:
            holder.reset();
            break;
        case Release::ReadLock:
            tile->unlock(TileDescriptor::ReadLock);
            break;
        case Release::WriteLock:
            tile->unlock(TileDescriptor::WriteLock);
            break;
        }
    }
    EXPECT_EQ(recordsAlive(), before);
}

// Each order names all three holders once; leaving one out would keep the record alive past the
// final check. Every kind of holder comes last in at least one order.
INSTANTIATE_TEST_SUITE_P(
    Orders, TileDescriptorReleaseOrder,
    ::testing::Values(std::vector{Release::Reference, Release::ReadLock, Release::WriteLock},
                      std::vector{Release::ReadLock, Release::Reference, Release::WriteLock},
                      std::vector{Release::ReadLock, Release::WriteLock, Release::Reference},
                      std::vector{Release::WriteLock, Release::Reference, Release::ReadLock}),
    orderName);

TEST(TileDescriptorLifetime, LockCountsFollowLocksOfEachKind)
{
    SmartPtr<TileDescriptor> tile(new TileDescriptor(1));
    tile->lock(TileDescriptor::ReadLock);
    tile->lock(TileDescriptor::ReadLock);
    // Taken on the same thread while two read locks are held, so a write lock must not wait for
    // readers to leave. The two kinds are counted apart, and releasing one leaves the other's
    // count alone.
    tile->lock(TileDescriptor::WriteLock);
    EXPECT_EQ(tile->lockCount(TileDescriptor::ReadLock), 2);
    EXPECT_EQ(tile->lockCount(TileDescriptor::WriteLock), 1);
    tile->unlock(TileDescriptor::ReadLock);
    EXPECT_EQ(tile->lockCount(TileDescriptor::ReadLock), 1);
    EXPECT_EQ(tile->lockCount(TileDescriptor::WriteLock), 1);
    tile->unlock(TileDescriptor::WriteLock);
    tile->unlock(TileDescriptor::ReadLock);
    EXPECT_EQ(tile->lockCount(TileDescriptor::ReadLock), 0);
    EXPECT_EQ(tile->lockCount(TileDescriptor::WriteLock), 0);
    EXPECT_EQ(tile->refCount(), 1);
}

TEST(TileDescriptorLifetime, RacingLastReleaseAndLastUnlockDeleteTheRecordOnce)
{
    // Whichever of the two threads goes last deletes the record; a double
    // delete or a leak shows in the pool's count (and to the sanitizers).
    // Each round is two meetings of the threads, which a loaded machine or
    // a sanitizer build makes slow: the rounds stop at a time budget once a
    // minimum has run.
    constexpr int kMinRounds = 100, kMaxRounds = 2000;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    const std::int64_t before = recordsAlive();
    // Each round passes the barrier twice, once to start the two releases together and once when
    // both are done. It also orders the accesses to the plain pointer below, which is written
    // before the first meeting and read after it.
    std::barrier sync(2);
    std::atomic<bool> another{true};
    const TileDescriptor* tile = nullptr;
    std::thread unlocker([&] {
        for (;;) {
            sync.arrive_and_wait(); // start together
            if (!another.load())
                return;
            tile->unlock(TileDescriptor::ReadLock);
            sync.arrive_and_wait(); // both released
        }
    });
    int rounds = 0, wrongCounts = 0;
    for (;; ++rounds) {
        // Below 100 rounds the clock is ignored; from 100 to 1999 the deadline decides, and at
        // 2000 the loop stops in any case.
        const bool more = rounds < kMaxRounds
                          && (rounds < kMinRounds || std::chrono::steady_clock::now() < deadline);
        SmartPtr<TileDescriptor> holder;
        if (more) {
            holder = SmartPtr<TileDescriptor>(new TileDescriptor(1));
            tile = holder.get();
            tile->lock(TileDescriptor::ReadLock);
        }
        another.store(more);
        // Also reached when no round follows: the other thread is waiting here and must wake to
        // see that it should return, or the join would hang.
        sync.arrive_and_wait();
        if (!more)
            break;
        // Races with the unlock on the other thread, so either of the two may turn out to be the
        // last holder.
        holder.reset();
        sync.arrive_and_wait();
        // Both releases are over, so the count must be back at its start. Mismatches are tallied
        // because leaving the loop early would strand the other thread at the barrier.
        wrongCounts += recordsAlive() == before ? 0 : 1;
    }
    unlocker.join();
    EXPECT_GE(rounds, kMinRounds);
    EXPECT_EQ(wrongCounts, 0);
    EXPECT_EQ(recordsAlive(), before);
}

TEST(TileDescriptorLifetime, ElementSizeOutsideTheServedRangeIsRefusedWithoutLosingTheSlot)
{
    const std::int64_t before = recordsAlive();
    for (int size : {0, -1, 128, 256}) {
        SCOPED_TRACE(testing::Message() << "element size " << size);
        // When a constructor throws inside a new expression, C++ calls the matching operator
        // delete, and that has to give the slot back to the pool.
        EXPECT_THROW(new TileDescriptor(size), std::invalid_argument);
        EXPECT_EQ(recordsAlive(), before);
    }
}

/// Runs the process pool with room for a handful of records, restoring its
/// limits afterwards; `fillPool` takes every slot that is left.
class ExhaustedDescriptorPool : public ::testing::Test {
protected:
    void SetUp() override
    {
        TileDescriptorPool& pool = TileDescriptorPool::instance();
        // Allows one chunk more than is open now, so fillPool() ends after a few requests. With no
        // chunk open, the limit is one chunk of 8 slots.
        m_previous = pool.setLimits({.slotsPerChunk = 8, .maxChunks = pool.chunkCount() + 1});
    }
    void TearDown() override
    {
        // GoogleTest runs this after a failed test as well, so the raw slots and the changed
        // limits do not leak into later tests in the same process.
        for (void* slot : m_taken)
            TileDescriptorPool::instance().deleteTileDescriptor(slot);
        TileDescriptorPool::instance().setLimits(m_previous);
    }
    void fillPool()
    {
        // The exception of the full pool is the only way out. Each slot is remembered so that it
        // can be returned later.
        for (;;) {
            try {
                m_taken.push_back(TileDescriptorPool::instance().newTileDescriptor());
            } catch (const std::logic_error&) {
                return;
            }
        }
    }
    // Needs fillPool() first, since the list must not be empty. Dropping the slot from the list
    // keeps TearDown() from returning it a second time.
    void returnOneSlot()
    {
        TileDescriptorPool::instance().deleteTileDescriptor(m_taken.back());
        m_taken.pop_back();
    }

private:
    TileDescriptorPoolLimits m_previous;
    std::vector<void*> m_taken;
};

TEST_F(ExhaustedDescriptorPool, NewRecordThrowsLimitReachedAndStorageStaysUsable)
{
    fillPool();
    const unsigned chunksBefore = TileDataAllocator::chunkCount();
    const std::int64_t inUse = recordsAlive();
    try {
        SmartPtr<TileDescriptor> tile(new TileDescriptor(1));
        ADD_FAILURE() << "a record was created in a full pool";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "TileDescriptor limit reached");
    }
    // Nothing was taken: no slot, no payload memory.
    EXPECT_EQ(recordsAlive(), inUse);
    EXPECT_EQ(TileDataAllocator::chunkCount(), chunksBefore);

    // With one slot back, records can be made and dropped from any thread:
    // no lock of the pool or the allocator was left taken.
    returnOneSlot();
    // The tile is dropped before the helper returns, so the single free slot is available again
    // for the tile below.
    runOnOtherThread([] {
        SmartPtr<TileDescriptor> tile = TileTest::makePatternTile(2, 5);
        EXPECT_TRUE(TileTest::holdsPattern(*tile, 5));
    });
    SmartPtr<TileDescriptor> tile = TileTest::makePatternTile(4, 6);
    EXPECT_TRUE(TileTest::holdsPattern(*tile, 6));
    // The tile above still occupies the one returned slot, so the pool is full once more.
    EXPECT_THROW(new TileDescriptor(1), std::logic_error);
}

} // namespace

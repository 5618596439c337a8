/*
 * Checks a tiled image channel whose 64 × 64 tiles are shared records, copied only when someone
 * writes to them. Most tests compare record pointers as well as samples, because sharing is part
 * of the contract and equal pixels alone would not show a needless copy. Writes go through
 * cursors, single-element sets, fills and copies; uniform tiles can then be swapped for the
 * records that MonotoneCache hands out per value. That cache is common to the tests, so they ask
 * it for the record of a value instead of assuming which record it holds. Cursor scopes matter
 * too, since a cursor holds its lock until it is switched or destroyed.
 */
#include "core/DataChannel.h"

#include "core/MonotoneCache.h"

#include "tests/support/ChannelFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using namespace TestSupport;
using Tavil::DataStorage::MonotoneCache;
using Tavil::Detail::tRegion;

// A 100 × 70 8-bit channel: a 2 × 2 grid whose right column and bottom row
// reach beyond the channel.
DataChannel smallChannel()
{
    // Tiles are numbered row by row: tile 1 holds columns 64 to 99, tile 2 rows 64 to 69, and tile
    // 3 the 36 × 6 corner. Many tests below rely on these indices.
    return DataChannel(SizeT<int>(100, 70), -1);
}

TEST(DataChannel, NewChannelSharesTheCachedZeroTileEverywhere)
{
    const DataChannel channel = smallChannel();
    EXPECT_EQ(channel.gridSize(), SizeT<int>(2, 2));
    ASSERT_EQ(channel.tileCount(), 4);
    // These are pointer comparisons, so four separate tiles that merely all contain zeros would
    // fail.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(channel.tile(i), channel.tile(0));
    EXPECT_TRUE(MonotoneCache::isExist(channel.tile(0)));
    EXPECT_TRUE(channel.isMonotone());
    EXPECT_EQ(channel.getMonotoneT<unsigned char>(), 0);
}

TEST(DataChannel, ElementSizeFollowsTheType)
{
    const struct {
        int type;
        int elementSize;
    } cases[] = {{-1, 1}, {-2, 2}, {-3, 4}, {-4, 8}, {3, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // A width of 65 is one sample more than a tile holds, so the grid needs a second tile for
        // every type.
        const DataChannel channel(SizeT<int>(65, 1), c.type);
        EXPECT_EQ(channel.elementSize(), c.elementSize);
        EXPECT_EQ(channel.tile(0)->elementSize(), c.elementSize);
        EXPECT_EQ(channel.tileCount(), 2);
    }
}

TEST(DataChannel, SizesThatCannotBeStoredAreRefusedBeforeAllocating)
{
    EXPECT_THROW(DataChannel(SizeT<int>(-1, 10), -1), std::length_error);
    // A single row of this width is already refused, so the limit is not just about the product of
    // both sides. The next case has a product far outside int as well.
    EXPECT_THROW(DataChannel(SizeT<int>(std::numeric_limits<int>::max(), 1), -1), std::length_error);
    EXPECT_THROW(DataChannel(SizeT<int>(std::numeric_limits<int>::max(), std::numeric_limits<int>::max()), -1),
                 std::length_error);
    // An empty side is legal and gives a channel without tiles; only sizes that cannot be
    // represented throw.
    EXPECT_EQ(DataChannel(SizeT<int>(0, 10), -1).tileCount(), 0);
}

TEST(DataChannel, WriteCursorCopiesOnlyTheSharedTileItWrites)
{
    DataChannel channel = smallChannel();
    const TileDescriptor* zero = channel.tile(0);
    {
        DataChannel::TileReadWrite cursor(&channel, 0);
        // Checked while the cursor is alive: the private copy is made when the cursor is
        // constructed, not at the first store through data().
        EXPECT_NE(channel.tile(0), zero);
        // Index 4095 is the last byte of a 64 × 64 8-bit tile, so the copy has to cover the whole
        // tile.
        EXPECT_EQ(static_cast<const unsigned char*>(cursor.data())[4095], 0); // contents came along
        static_cast<unsigned char*>(cursor.data())[0] = 9;
    }
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(channel.tile(i), zero);
    EXPECT_FALSE(channel.tile(0)->isMonotone());
    EXPECT_FALSE(channel.isMonotone());
    EXPECT_EQ(at<unsigned char>(channel, 0, 0), 9);

    // Once private, writing again keeps the same record.
    const TileDescriptor* own = channel.tile(0);
    // Sample (1, 0) is in tile 0, which this channel already owns alone, so no second copy may be
    // made.
    channel.setElementT<unsigned char>(PointT<int>(1, 0), 3);
    EXPECT_EQ(channel.tile(0), own);
}

TEST(DataChannel, WritingACopyLeavesTheSourceAlone)
{
    DataChannel source = smallChannel();
    paint<unsigned char>(source, source.rect(), pattern);
    DataChannel copy(source);
    EXPECT_TRUE(copy.fastIsClone(source));
    // Column 70 and row 65 both fall in the second tile of their axis, so this write separates
    // tile 3 and no other.
    copy.setElementT<unsigned char>(PointT<int>(70, 65), 200);
    EXPECT_FALSE(copy.fastIsClone(source));
    EXPECT_EQ(at<unsigned char>(source, 70, 65), pattern(70, 65));
    EXPECT_EQ(at<unsigned char>(copy, 70, 65), 200);
    EXPECT_EQ(copy.tile(0), source.tile(0)); // untouched tiles stay shared
}

TEST(DataChannel, CursorsLockOneTileAndFollowSwitches)
{
    DataChannel channel = smallChannel();
    // Painting first gives each tile a record of its own. On the shared zero tile, the exact lock
    // counts below would add up over several grid positions.
    paint<unsigned char>(channel, channel.rect(), pattern);
    DataChannel::TileReadOnly cursor(&channel, 1);
    ASSERT_TRUE(cursor.valid());
    EXPECT_EQ(channel.tile(1)->lockCount(TileDescriptor::ReadLock), 1);
    {
        // Copying a cursor takes a second lock on the same record, and the end of this scope must
        // give back just that one.
        const DataChannel::TileReadOnly copy = cursor;
        EXPECT_EQ(channel.tile(1)->lockCount(TileDescriptor::ReadLock), 2);
    }
    cursor.switchTo(2);
    EXPECT_EQ(channel.tile(1)->lockCount(TileDescriptor::ReadLock), 0);
    EXPECT_EQ(channel.tile(2)->lockCount(TileDescriptor::ReadLock), 1);
    // Tile 2 starts at column 0, row 64, so the first element of its data is that sample of the
    // channel.
    EXPECT_EQ(*static_cast<const unsigned char*>(cursor.data()), pattern(0, 64));
    // One below the range, one past the last tile, and far beyond. Each gives an invalid cursor
    // with null data instead of an exception, and the lock on tile 2 must be released on the way.
    for (int outside : {-1, 4, 100}) {
        cursor.switchTo(outside);
        EXPECT_FALSE(cursor.valid());
        EXPECT_EQ(cursor.data(), nullptr);
    }
    EXPECT_EQ(channel.tile(2)->lockCount(TileDescriptor::ReadLock), 0);
}

TEST(DataChannel, ReadCursorKeepsTheRecordItLockedWhenTheChannelMovesOn)
{
    DataChannel channel = smallChannel();
    paint<unsigned char>(channel, RectT<int>(0, 0, 64, 64), [](int, int) { return 5; });
    // The cursor has to keep the record itself alive, not just remember its index: after the fill
    // below the channel points elsewhere, yet the old value 5 must still be readable.
    const DataChannel::TileReadOnly cursor(&channel, 0);
    channel.tileFill(0, nullptr); // the only holder lets go of the record
    EXPECT_EQ(*static_cast<const unsigned char*>(cursor.data()), 5);
}

TEST(DataChannel, FailedCopyOnWriteLeavesTheChannelAndNoLock)
{
    DataChannel channel = smallChannel();
    const TileDescriptor* zero = channel.tile(0);
    // The zero record is shared, so its read locks are compared with a count taken beforehand
    // instead of with zero.
    const int readLocks = zero->lockCount(TileDescriptor::ReadLock);
    {
        // While this object lives, the private copy that a write cursor needs cannot be obtained.
        // The scope must end before the write further down, which expects copying to work again.
        const ExhaustedTilePool exhausted;
        // The constructor throws, so no cursor destructor will run. Any lock taken before the
        // failure has to be undone by the constructor's own unwinding.
        EXPECT_THROW(DataChannel::TileReadWrite(&channel, 0), std::logic_error);
    }
    EXPECT_EQ(channel.tile(0), zero);
    EXPECT_EQ(zero->lockCount(TileDescriptor::WriteLock), 0);
    EXPECT_EQ(zero->lockCount(TileDescriptor::ReadLock), readLocks);
    channel.setElementT<unsigned char>(PointT<int>(0, 0), 1); // works again afterwards
    EXPECT_EQ(at<unsigned char>(channel, 0, 0), 1);
}

TEST(DataChannel, FillOverWholeTilesSharesTheCachedTileOfTheValue)
{
    DataChannel channel = smallChannel();
    const unsigned char value = 77;
    channel.fillRect(channel.rect(), &value);
    // Holding the cached record in a smart pointer keeps it alive for the pointer comparisons that
    // follow.
    SmartPtr<TileDescriptor> cached;
    MonotoneCache::getMonotone(cached, 1, &value);
    for (int i = 0; i < channel.tileCount(); ++i)
        EXPECT_EQ(channel.tile(i), cached.get());
    EXPECT_TRUE(channel.isMonotone());
    EXPECT_EQ(channel.getMonotoneT<unsigned char>(), 77);
}

TEST(DataChannel, FillInsideOneTileWritesOnlyThatTile)
{
    DataChannel channel = smallChannel();
    const TileDescriptor* zero = channel.tile(0);
    const unsigned char value = 5;
    // Right and bottom edges are exclusive: the last sample written is (79, 19), while (80, 19)
    // and (79, 20) keep their zero. Columns 70 to 79 all lie in tile 1.
    channel.fillRect(RectT<int>(70, 10, 80, 20), &value);
    EXPECT_EQ(channel.tile(0), zero);
    EXPECT_NE(channel.tile(1), zero);
    EXPECT_EQ(channel.tile(2), zero);
    EXPECT_EQ(channel.tile(3), zero);
    EXPECT_EQ(at<unsigned char>(channel, 70, 10), 5);
    EXPECT_EQ(at<unsigned char>(channel, 79, 19), 5);
    EXPECT_EQ(at<unsigned char>(channel, 80, 19), 0);
    EXPECT_EQ(at<unsigned char>(channel, 79, 20), 0);
}

TEST(DataChannel, FillReachingTheBorderTreatsEdgeTilesAsCovered)
{
    const std::uint16_t value = 3;
    DataChannel wide(SizeT<int>(100, 70), -2);
    // The right edge 500 is clipped to 100, which leaves columns 64 to 99 of rows 0 to 63. That is
    // all of tile 1 that lies in the channel, so the tile is replaced by the cached one instead of
    // being written sample by sample.
    wide.fillRect(RectT<int>(64, 0, 500, 64), &value);
    EXPECT_TRUE(wide.isTileMonotone(1));
    EXPECT_TRUE(MonotoneCache::isExist(wide.tile(1)));
    EXPECT_EQ(at<std::uint16_t>(wide, 99, 63), 3);
    // Not reaching the border: the last column is written in place.
    wide.fillRect(RectT<int>(64, 64, 99, 70), &value);
    EXPECT_FALSE(MonotoneCache::isExist(wide.tile(3)));
    EXPECT_EQ(at<std::uint16_t>(wide, 98, 69), 3);
    EXPECT_EQ(at<std::uint16_t>(wide, 99, 69), 0);
}

TEST(DataChannel, FillWithTheValueATileHoldsKeepsIt)
{
    DataChannel channel = smallChannel();
    const TileDescriptor* zero = channel.tile(0);
    // A null value means zero. The tile already holds zero everywhere, so even this partial fill
    // must not trigger a private copy.
    channel.fillRect(RectT<int>(3, 3, 9, 9), nullptr);
    EXPECT_EQ(channel.tile(0), zero);
}

TEST(DataChannel, MarkingReplacesUniformTilesByCachedOnes)
{
    DataChannel channel(SizeT<int>(100, 100), -1);
    paint<unsigned char>(channel, channel.rect(), [](int, int) { return 42; });
    paint<unsigned char>(channel, RectT<int>(64, 64, 65, 65), [](int, int) { return 1; });
    const TileDescriptor* written = channel.tile(0);
    // Painting stores samples and does not consult the cache, so a tile can be uniform without
    // being the cached record. Without this starting point the checks after marking would prove
    // nothing.
    ASSERT_FALSE(MonotoneCache::isExist(written));
    channel.markMonotones(channel.rect());

    // Tile 0 is inner and whole: offered to the cache; 42 may have been cached
    // before, so the entry is the cached tile of 42, possibly this very one.
    SmartPtr<TileDescriptor> cached;
    const unsigned char fortyTwo = 42;
    MonotoneCache::getMonotone(cached, 1, &fortyTwo);
    EXPECT_EQ(channel.tile(0), cached.get());
    // Edge tiles whose in-channel part is uniform get the cached tile too.
    EXPECT_EQ(channel.tile(1), cached.get());
    EXPECT_EQ(channel.tile(2), cached.get());
    // One differing sample keeps its tile.
    EXPECT_FALSE(MonotoneCache::isExist(channel.tile(3)));
    EXPECT_EQ(at<unsigned char>(channel, 64, 64), 1);
    EXPECT_EQ(at<unsigned char>(channel, 99, 99), 42);
}

TEST(DataChannel, MarkingIgnoresWhatLiesOutsideAnEdgeTile)
{
    DataChannel channel(SizeT<int>(36, 36), -4);
    paint<double>(channel, RectT<int>(0, 0, 36, 36), [](int, int) { return 0.25; });
    {
        // Garbage beyond the channel, where no image data lives.
        DataChannel::TileReadWrite cursor(&channel, 0);
        // Element 63 is the last column of the tile's first row, while the channel ends at column
        // 35. The cursor's scope closes before marking, because a tile with a live writer would be
        // skipped.
        static_cast<double*>(cursor.data())[63] = 9.0;
    }
    const TileDescriptor* written = channel.tile(0);
    channel.markMonotones(channel.rect());
    // The old record is not uniform as a whole because of the stray 9.0, so it cannot itself
    // become the cached tile. The channel has to switch to a different record that is 0.25
    // throughout.
    EXPECT_NE(channel.tile(0), written);
    EXPECT_TRUE(MonotoneCache::isExist(channel.tile(0)));
    EXPECT_EQ(channel.getMonotoneT<double>(), 0.25);
}

TEST(DataChannel, MarkingSkipsTilesBeingWritten)
{
    DataChannel channel = smallChannel();
    paint<unsigned char>(channel, channel.rect(), [](int, int) { return 8; });
    const TileDescriptor* written = channel.tile(0);
    // Tile 0 is already private after painting, so this cursor does not change its record. It
    // stays alive to the end of the test; replacing the record under it would send later writes to
    // a tile the channel no longer uses.
    const DataChannel::TileReadWrite writer(&channel, 0);
    channel.markMonotones(RectT<int>(0, 0, 64, 64));
    EXPECT_EQ(channel.tile(0), written);
}

TEST(DataChannel, MarkingByRegionMarksEachRect)
{
    DataChannel channel(SizeT<int>(256, 64), -1);
    paint<unsigned char>(channel, channel.rect(), [](int, int) { return 6; });
    tRegion<int> region;
    // Each rect covers only a corner of its tile, and touching a tile is enough to have it
    // examined. The second one lies in tile 3, columns 192 to 255. Tiles 1 and 2 are just as
    // uniform but must stay unmarked, which rules out marking the bounding box of the region.
    region.Include(RectT<int>(0, 0, 10, 10));
    region.Include(RectT<int>(200, 0, 210, 10));
    channel.markMonotones(region);
    EXPECT_TRUE(MonotoneCache::isExist(channel.tile(0)));
    EXPECT_FALSE(MonotoneCache::isExist(channel.tile(1)));
    EXPECT_FALSE(MonotoneCache::isExist(channel.tile(2)));
    EXPECT_TRUE(MonotoneCache::isExist(channel.tile(3)));
}

TEST(DataChannel, UniformityComparesFloatsAsNumbers)
{
    const float zero = 0.0f;
    const float minusZero = -0.0f;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* name;
        float left;
        float right;
        bool uniform;
    } cases[] = {{"+0 and -0", zero, minusZero, true}, {"NaN and NaN", nan, nan, false}, {"0 and 1", 0, 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DataChannel channel(SizeT<int>(128, 64), -3);
        channel.tileFill(0, &c.left);
        channel.tileFill(1, &c.right);
        EXPECT_EQ(channel.isMonotone(), c.uniform);
    }
    DataChannel one(SizeT<int>(64, 64), -3);
    one.tileFill(0, &nan);
    EXPECT_TRUE(one.isMonotone()); // nothing to compare with
    DataChannel shared(SizeT<int>(128, 64), -3);
    // Both tiles receive the same NaN from one fill, and the answer is still no. A shortcut that
    // accepts equal bytes or equal records would break this.
    shared.fillRect(shared.rect(), &nan);
    EXPECT_FALSE(shared.isMonotone());
}

TEST(DataChannel, ResizeKeepsTheCommonTileGrid)
{
    DataChannel channel(SizeT<int>(100, 100), -1);
    paint<unsigned char>(channel, channel.rect(), pattern);
    const TileDescriptor* topLeft = channel.tile(0);
    const TileDescriptor* topRight = channel.tile(1);
    // The grid changes from 2 × 2 to 4 × 1. Tiles 0 and 1 exist in both and keep their records,
    // the old bottom row is dropped, and the new tiles 2 and 3 start as zero.
    channel.resize(SizeT<int>(200, 50), true);
    EXPECT_EQ(channel.size(), SizeT<int>(200, 50));
    ASSERT_EQ(channel.tileCount(), 4);
    EXPECT_EQ(channel.tile(0), topLeft);
    EXPECT_EQ(channel.tile(1), topRight);
    EXPECT_TRUE(channel.isTileMonotone(2));
    EXPECT_EQ(at<unsigned char>(channel, 150, 10), 0);
    EXPECT_EQ(at<unsigned char>(channel, 99, 49), pattern(99, 49));

    // Without the keep flag, the old contents are discarded even where the grids overlap, but the
    // sample type survives.
    channel.resize(SizeT<int>(70, 70), false);
    EXPECT_TRUE(channel.isMonotone());
    EXPECT_EQ(channel.type(), -1);
}

TEST(DataChannel, ConvertingCopyConvertsSamplesAndKeepsUniformTilesShared)
{
    DataChannel source(SizeT<int>(128, 64), -1);
    const unsigned char uniform = 255;
    source.tileFill(0, &uniform);
    paint<unsigned char>(source, RectT<int>(64, 0, 128, 64), [](int x, int) { return x; });

    const DataChannel asFloat(source, -3);
    EXPECT_EQ(asFloat.type(), -3);
    EXPECT_EQ(asFloat.size(), source.size());
    EXPECT_TRUE(asFloat.isTileMonotone(0));
    EXPECT_TRUE(MonotoneCache::isExist(asFloat.tile(0)));
    EXPECT_EQ(at<float>(asFloat, 5, 5), 1.0f);
    // Eight-bit values are scaled by about 1/255, so 255 becomes exactly 1.0. The expected value
    // is written as the same float product, which makes an exact comparison possible.
    EXPECT_EQ(at<float>(asFloat, 100, 3), 100 * 0.003921569f);

    const DataChannel back(asFloat, -2);
    // Full range maps to full range: 65535 / 255 = 257, so 100 becomes 25700 and 255 becomes
    // 65535. The trip through float must not lose a step.
    EXPECT_EQ(at<std::uint16_t>(back, 100, 3), 100 * 257);
    EXPECT_EQ(at<std::uint16_t>(back, 0, 0), 65535);

    // With the type unchanged there is nothing to convert, so the copy shares all records with the
    // source.
    const DataChannel same(source, -1);
    EXPECT_TRUE(same.fastIsClone(source));
}

TEST(DataChannel, CopySharesWholeAlignedTilesAndConvertsTheRest)
{
    DataChannel source(SizeT<int>(200, 150), -1);
    paint<unsigned char>(source, source.rect(), pattern);
    const struct {
        const char* name;
        PointT<int> point;
        bool sharesTile;
    } cases[] = {{"same place", {0, 0}, true}, {"one tile right", {64, 0}, true}, {"ten right", {10, 0}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DataChannel target(SizeT<int>(300, 150), -1);
        target.copy(source, source.rect(), c.point);
        const int moved = tileAt(target, c.point.x, c.point.y);
        EXPECT_EQ(target.tile(moved) == source.tile(0), c.sharesTile);
        // The points are the first and last sample of tile 0, one on the left edge of tile 1, and
        // the last sample of the source, so errors at tile seams and at the far corner show up.
        for (const PointT<int> p : {PointT<int>(0, 0), PointT<int>(63, 63), PointT<int>(64, 10), PointT<int>(199, 149)})
            EXPECT_EQ(at<unsigned char>(target, p.x + c.point.x, p.y + c.point.y), pattern(p.x, p.y));
        // The column just left of the landing place must keep its zero. At x = 0 there is no such
        // column.
        if (c.point.x > 0) {
            EXPECT_EQ(at<unsigned char>(target, c.point.x - 1, 0), 0);
        }
    }
}

TEST(DataChannel, AlignedCopyKeepsSingleColourTilesShared)
{
    DataChannel source(SizeT<int>(128, 64), -2);
    const std::uint16_t value = 999;
    source.fillRect(source.rect(), &value);
    DataChannel target(SizeT<int>(256, 64), -2);
    // Column 128 is the start of target tile 2, so the two source tiles land on tiles 2 and 3 and
    // stay the cached records.
    target.copy(source, source.rect(), PointT<int>(128, 0));
    EXPECT_EQ(target.tile(2), source.tile(0));
    EXPECT_EQ(target.tile(3), source.tile(1));
    EXPECT_TRUE(MonotoneCache::isExist(target.tile(2)));
    EXPECT_TRUE(target.isTileMonotone(3));
}

TEST(DataChannel, CopiesWrittenFromSeveralThreadsKeepTheirOwnValues)
{
    DataChannel source(SizeT<int>(256, 256), -1);
    paint<unsigned char>(source, source.rect(), pattern);
    constexpr int kThreads = 6;
    // All copies begin with the same tile records. Each thread writes only its own channel, so the
    // threads meet solely in the shared records: their reference counts, locks and copy-on-write.
    // The vector has its final size before any thread starts, so the elements do not move.
    std::vector<DataChannel> copies(kThreads, source);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&copies, t] {
            const unsigned char value = static_cast<unsigned char>(t + 1);
            // The strips overlap and together cover columns 0 to 209, ending at 19 * 10 + 20 =
            // 210.
            for (int round = 0; round < 20; ++round)
                paint<unsigned char>(copies[static_cast<std::size_t>(t)], RectT<int>(round * 10, 0, round * 10 + 20, 256),
                                     [value](int, int) { return value; });
        });
    for (auto& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t) {
        SCOPED_TRACE(t);
        EXPECT_EQ(at<unsigned char>(copies[static_cast<std::size_t>(t)], 100, 100), t + 1);
        // Column 220 was never painted but shares tile 3 with columns 192 to 209, which were. Its
        // old value therefore shows that the private copy brought the contents along.
        EXPECT_EQ(at<unsigned char>(copies[static_cast<std::size_t>(t)], 220, 255), pattern(220, 255));
    }
    // The source must be untouched by all the writers. The steps 17 and 13 do not divide 64, so
    // the samples fall at varying positions within the tiles.
    for (int y = 0; y < 256; y += 17)
        for (int x = 0; x < 256; x += 13)
            ASSERT_EQ(at<unsigned char>(source, x, y), pattern(x, y));
}

TEST(DataChannel, CopyClipsToBothChannelsAndConvertsTypes)
{
    DataChannel source(SizeT<int>(100, 100), -1);
    paint<unsigned char>(source, source.rect(), pattern);
    DataChannel target(SizeT<int>(80, 80), -2);
    // Source rect half outside; moved part half outside the target.
    target.copy(source, RectT<int>(50, 50, 150, 150), PointT<int>(40, 40));
    EXPECT_EQ(at<std::uint16_t>(target, 40, 40), pattern(50, 50) * 257);
    EXPECT_EQ(at<std::uint16_t>(target, 79, 79), pattern(89, 89) * 257);
    EXPECT_EQ(at<std::uint16_t>(target, 39, 40), 0);
    EXPECT_EQ(at<std::uint16_t>(target, 40, 39), 0);

    const DataChannel before(target);
    // Adding the width of 100 to this position exceeds the range of int, so clipping must cope
    // with that and not wrap round into the channel.
    target.copy(source, source.rect(), PointT<int>(std::numeric_limits<int>::max() - 5, 0));
    EXPECT_TRUE(target.fastIsClone(before)); // lands wholly outside
}

TEST(DataChannel, CopyOfAUniformTileFillsTheConvertedValue)
{
    DataChannel source(SizeT<int>(64, 64), -2);
    // 514 is 2 * 257, so it becomes 2 in eight bits. The 10 × 10 part lands on columns and rows 5
    // to 14, leaving (15, 14) at zero.
    const std::uint16_t value = 514;
    source.tileFill(0, &value);
    DataChannel target(SizeT<int>(64, 64), -1);
    target.copy(source, RectT<int>(0, 0, 10, 10), PointT<int>(5, 5));
    EXPECT_EQ(at<unsigned char>(target, 5, 5), 2);
    EXPECT_EQ(at<unsigned char>(target, 14, 14), 2);
    EXPECT_EQ(at<unsigned char>(target, 15, 14), 0);
}

TEST(DataChannel, MergingEqualContentsSharesRecords)
{
    DataChannel a(SizeT<int>(130, 64), -1);
    DataChannel b(SizeT<int>(130, 64), -1);
    paint<unsigned char>(a, a.rect(), pattern);
    paint<unsigned char>(b, b.rect(), pattern);
    const unsigned char seven = 7;
    // Tile 2 has only columns 128 and 129 inside the channel, so this fill covers it and both
    // channels get the cached tile of 7 even before merging.
    a.fillRect(RectT<int>(128, 0, 130, 64), &seven);
    b.fillRect(RectT<int>(128, 0, 130, 64), &seven);
    // One sample of tile 1 now differs, which must keep that tile apart while its neighbours are
    // merged. Restoring the sample below lets the second merge join it too.
    b.setElementT<unsigned char>(PointT<int>(70, 0), 0);
    EXPECT_FALSE(a.fastIsClone(b));
    a.mergeDuplicates(b);
    EXPECT_EQ(a.tile(0), b.tile(0));
    EXPECT_NE(a.tile(1), b.tile(1));
    EXPECT_EQ(a.tile(2), b.tile(2));
    b.setElementT<unsigned char>(PointT<int>(70, 0), static_cast<unsigned char>(pattern(70, 0)));
    a.mergeDuplicates(b);
    EXPECT_TRUE(a.fastIsClone(b));
}

TEST(DataChannel, DifferencesAreTheTilesWhoseRecordsDiffer)
{
    DataChannel a(SizeT<int>(100, 70), -1);
    DataChannel b(a);
    tRegion<int> region;
    a.fastAddDifferences(b, region);
    EXPECT_TRUE(region.isEmpty());
    b.setElementT<unsigned char>(PointT<int>(90, 66), 1);
    a.fastAddDifferences(b, region);
    ASSERT_EQ(region.size(), 1u);
    // Sample (90, 66) lies in tile 3. The reported rect is the whole tile, cut to the channel: it
    // ends at (100, 70), not (128, 128).
    EXPECT_EQ(region[0], RectT<int>(64, 64, 100, 70));

    tRegion<int> other;
    const DataChannel bigger(SizeT<int>(101, 70), -1);
    // Both channels have a 2 × 2 grid of zeros, yet a difference in size alone makes the whole of
    // the first channel count as different.
    a.fastAddDifferences(bigger, other);
    ASSERT_EQ(other.size(), 1u);
    EXPECT_EQ(other[0], a.rect());
}

TEST(DataChannel, AssignmentAndSwapShareTilesWithoutTouchingCounts)
{
    DataChannel a(SizeT<int>(64, 64), -1);
    paint<unsigned char>(a, a.rect(), pattern);
    SmartPtr<DataChannel> held(new DataChannel(SizeT<int>(10, 10), -3));
    *held = a;
    // The count belongs to the object and its holders, not to its contents. Assignment takes over
    // type, size and tiles, but must leave the one reference that the smart pointer owns.
    EXPECT_EQ(held->refCount(), 1);
    EXPECT_EQ(held->type(), -1);
    EXPECT_TRUE(held->fastIsClone(a));
    DataChannel c(SizeT<int>(5, 5), -4);
    // Swapping a local channel with a heap-held one exchanges contents only; the smart pointer
    // still holds the same object, now with type -4.
    c.swap(*held);
    EXPECT_EQ(held->type(), -4);
    EXPECT_TRUE(c.fastIsClone(a));
}

} // namespace

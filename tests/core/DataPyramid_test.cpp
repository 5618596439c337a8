/*
 * Drives an image pyramid through its life: level layout, rejected formats, change reporting, lazy
 * rebuilding of coarser levels, and copying, swapping and resizing. A write to level 0 clears the
 * valid bits of the covering tiles above it, and reading a coarser level rebuilds what it needs
 * from the finer ones. Writes to areas read before also collect in the changed region, which
 * NotifyChanges reports and empties. Tests about later writes therefore first read, then notify,
 * and only then attach a SignalLog. Signal numbers come from one counter shared by the pyramids.
 */
#include "core/DataPyramid.h"

#include "core/PixelPlane.h"

#include "ImageTestSupport.h"
#include "TileStorageTestSupport.h"

#include <gtest/gtest.h>

#include <QMetaMethod>

#include <climits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace ImageTest;
using Tavil::CMM::cProfile;

// User channels are left out, so a comparison with rgb() also holds for a pyramid made from an
// image that has one.
const ChannelFilter kColorAndExtra = Filter_Color | Filter_Extra;

TEST(DataPyramid, LevelCountsFollowTheTileGrid)
{
    const struct {
        SizeT<int> size;
        // Sizes are counted in 64-pixel tiles, rounded up, and halved, again rounding up, until
        // one tile is left. 1000 x 700 gives 16 x 11, 8 x 6, 4 x 3, 2 x 2 and 1 x 1 tiles, so 5
        // levels. INT_MAX gives 2^25 tiles in a row, so 25 halvings and 26 levels. Sizes with no
        // pixels give 0.
        int levels;
    } cases[] = {{{64, 64}, 1}, {{65, 10}, 2}, {{1000, 700}, 5}, {{0, 0}, 0}, {{-5, -5}, 0}, {{INT_MAX, 1}, 26}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.width << " x " << c.size.height);
        EXPECT_EQ(CalcPyramidLevels(c.size), c.levels);
    }
}

TEST(DataPyramid, LevelsHalveUpwardDownToOneTile)
{
    const DataPyramid pyramid(rgb(), Type_8bit, SizeT<int>(1000, 700), nullptr);
    // Odd sides round up when halved: 175 becomes 88 and 125 becomes 63, so no source row or
    // column is dropped.
    const SizeT<int> expected[] = {{1000, 700}, {500, 350}, {250, 175}, {125, 88}, {63, 44}};
    ASSERT_EQ(pyramid.levelCount(), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pyramid.Level(i).size(), expected[i]);
        EXPECT_EQ(pyramid.Level(i).levelIndex(), i);
        EXPECT_EQ(pyramid.Level(i).owner(), &pyramid);
        EXPECT_EQ(pyramid.Level(i).channelSet(kColorAndExtra), rgb());
    }
    // Level 0 holds the source pixels and has no valid bits to keep. Level 1 starts with its bits
    // clear, because nothing has been read from it yet.
    EXPECT_TRUE(pyramid.Level(0).validTiles().empty());
    EXPECT_EQ(validBits(pyramid.Level(1), Channel_Red), 0);

    // The level count of this size can be computed (26 above), but building the pyramid is refused
    // with an exception, not with a logged message.
    EXPECT_THROW(DataPyramid(Type_8bit, SizeT<int>(INT_MAX, 1)), std::length_error);

    // This constructor turns a size with an empty side into one full 64 x 64 tile, so there is
    // still a level to work with. The height of 5 is replaced as well.
    const DataPyramid degenerate(Type_16bit, SizeT<int>(0, 5));
    ASSERT_EQ(degenerate.levelCount(), 1);
    EXPECT_EQ(degenerate.size(), SizeT<int>(64, 64));
    EXPECT_TRUE(degenerate.hasChannel(Channel_Alpha));
    EXPECT_EQ(degenerate.channelType(), Type_16bit);
}

TEST(DataPyramid, RejectedFormatsLeaveAnEmptyPyramidAndSayWhy)
{
    const DataPalettePtr palette(new DataPalette());
    const auto type = [](int t) { return static_cast<ChannelType>(t); };
    const struct {
        const char* message;
        std::vector<ChannelDescriptor> entries;
        bool withPalette;
    } cases[] = {
        {"Expected ChannelType: -1\n", {{Channel_Red, Type_8bit}, {Channel_Alpha, Type_16bit}}, false},
        {"Unsupported ChannelId: 16\n", {{Channel_Red, Type_8bit}, {Channel_UserType0, Type_8bit}}, false},
        {"For indexed mode, palette must be defined\n", {{Channel_Indexed, Type_8bit}}, false},
        {"Unsupported ChannelId: 13 with palette\n", {{Channel_Indexed, Type_8bit}, {Channel_Alpha, Type_8bit}}, true},
        {"Palette supported only 8bit channel type\n", {{Channel_Indexed, Type_16bit}}, true},
        {"Unsupported ChannelType: 2\n", {{Channel_Gray, type(2)}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        std::vector<ChannelDescriptor> list = c.entries;
        // The format is read up to this end mark, so it has to be added before data() is passed
        // on.
        list.push_back({kChannelListEnd, type(0)});
        // The log must exist before Init runs, or the message would be missed. A new one for each
        // case keeps the messages apart.
        const TestSupport::CriticalLog log;
        DataPyramid pyramid;
        EXPECT_FALSE(pyramid.Init(SizeT<int>(100, 100), PixelFormat(list.data()), c.withPalette ? palette : nullptr,
                                  nullptr, false));
        // A failed Init reports no levels, a zero size and channel type 0, so callers can tell an
        // empty pyramid from a usable one.
        EXPECT_EQ(pyramid.levelCount(), 0);
        EXPECT_EQ(pyramid.size(), SizeT<int>(0, 0));
        EXPECT_EQ(pyramid.channelType(), 0);
        EXPECT_EQ(log.lines(), QStringList{QString::fromLatin1(c.message)});
    }
    const TestSupport::CriticalLog log;
    const DataPyramid mixed(rgb(), Type_8bit, SizeT<int>(10, 10), nullptr);
    EXPECT_TRUE(log.lines().isEmpty());
    // An entry with Channel_None is passed over together with its type. Its type 3 therefore
    // neither clashes with Type_float nor is rejected as unsupported.
    const ChannelDescriptor skipFirst[] = {{Channel_None, type(3)}, {Channel_Gray, Type_float}, {kChannelListEnd, type(0)}};
    const DataPyramid skipped(PixelFormat(skipFirst), SizeT<int>(10, 10), nullptr);
    EXPECT_EQ(skipped.channelSet(kColorAndExtra), ChannelSet(1, Channel_Gray));
}

TEST(DataPyramid, MetaObjectNamesTheClassAndItsFourSignalsInOrder)
{
    const QMetaObject& meta = DataPyramid::staticMetaObject;
    EXPECT_STREQ(meta.className(), "Tavil::DataStorage::DataPyramid");
    const char* expected[] = {"Recreated", "Updated", "PaletteChanged", "ProfileChanged"};
    // methodOffset() skips the methods inherited from the base class, so a signal, slot or
    // invokable method added to the class changes this count.
    ASSERT_EQ(meta.methodCount() - meta.methodOffset(), 4);
    for (int i = 0; i < 4; ++i) {
        const QMetaMethod method = meta.method(meta.methodOffset() + i);
        EXPECT_EQ(method.methodType(), QMetaMethod::Signal);
        EXPECT_EQ(method.name().toStdString(), expected[i]);
        ASSERT_EQ(method.parameterNames().size(), 1);
        EXPECT_EQ(method.parameterNames()[0].toStdString(), "transaction");
    }
}

TEST(DataPyramid, TransactionNumbersWrapPastZero)
{
    // Zero is never handed out: the number after -1 is 1. After INT_MAX the count goes on at
    // INT_MIN.
    EXPECT_EQ(pyramidIdAfter(-1), 1);
    EXPECT_EQ(pyramidIdAfter(0), 1);
    EXPECT_EQ(pyramidIdAfter(41), 42);
    EXPECT_EQ(pyramidIdAfter(INT_MAX), INT_MIN);
    // Each call to nextPyramidId advances the shared counter, so the two calls must follow each
    // other with no pyramid signal in between.
    const int first = nextPyramidId();
    EXPECT_EQ(nextPyramidId(), pyramidIdAfter(first));
}

TEST(DataPyramid, NewPyramidIsPendingEverywhereUntilNotified)
{
    DataPyramid pyramid(rgb(), Type_8bit, SizeT<int>(100, 70), nullptr);
    ASSERT_EQ(pyramid.changedRegion().size(), 1u);
    // The changed region is kept in whole tiles: 100 x 70 needs 2 x 2 tiles, so 128 x 128 is
    // pending, beyond the image edge.
    EXPECT_EQ(pyramid.changedRegion()[0], RectT<int>(0, 0, 128, 128));
    SignalLog log(pyramid);
    // A write before any read changes nothing: everything is pending.
    pyramid.channelWriteOnly(RectT<int>(0, 0, 1, 1), Channel_Red).setElementT<unsigned char>(PointT<int>(0, 0), 1);
    EXPECT_EQ(pyramid.changedRegion()[0], RectT<int>(0, 0, 128, 128));
    pyramid.NotifyChanges();
    EXPECT_TRUE(pyramid.changedRegion().isEmpty());
    // With nothing pending, a second call sends no signal, so the log holds a single "Updated".
    pyramid.NotifyChanges();
    EXPECT_EQ(log.names(), std::vector<std::string>{"Updated"});
}

TEST(DataPyramid, WriteAfterAReadIsReportedOnceWithTheNextNumber)
{
    DataPyramid pyramid(rgb(), Type_8bit, SizeT<int>(200, 150), nullptr);
    // Without this read the write below would not be reported, as the next test shows.
    pyramid.channelReadOnly(Channel_Red);
    pyramid.NotifyChanges();
    SignalLog log(pyramid);
    // Draws a number just to learn where the counter stands. The signal must then carry the one
    // after it.
    const int before = nextPyramidId();
    pyramid.channelWriteOnly(RectT<int>(70, 70, 71, 71), Channel_Red).setElementT<unsigned char>(PointT<int>(70, 70), 9);
    ASSERT_EQ(pyramid.changedRegion().size(), 1u);
    // Pixel 70 lies in the second tile of each direction, 64 up to 128, and that whole tile is
    // reported.
    EXPECT_EQ(pyramid.changedRegion()[0], RectT<int>(64, 64, 128, 128));
    pyramid.NotifyChanges();
    pyramid.NotifyChanges();
    ASSERT_EQ(log.events.size(), 1u);
    EXPECT_EQ(log.events[0].name, "Updated");
    EXPECT_EQ(log.events[0].transaction, pyramidIdAfter(before));
    EXPECT_TRUE(pyramid.changedRegion().isEmpty());
}

TEST(DataPyramid, WritesIntoNeverReadAreasAreNotReportedAgain)
{
    DataPyramid pyramid(rgb(), Type_8bit, SizeT<int>(200, 150), nullptr);
    pyramid.NotifyChanges();
    // Nobody has read this tile since the last report, so no reader can hold outdated pixels and
    // nothing is recorded.
    pyramid.channelWriteOnly(RectT<int>(10, 10, 11, 11), Channel_Red);
    EXPECT_TRUE(pyramid.changedRegion().isEmpty());
    EXPECT_EQ(validBits(pyramid.Level(1), Channel_Red), 0);
    // Read-write reads the area first, so the write is pending afterwards.
    pyramid.channelReadWrite(RectT<int>(10, 10, 11, 11), Channel_Green);
    ASSERT_EQ(pyramid.changedRegion().size(), 1u);
    EXPECT_EQ(pyramid.changedRegion()[0], RectT<int>(0, 0, 64, 64));
}

TEST(DataPyramid, CoarserLevelsRebuildOnlyTheInvalidatedTilesOfTheChannelRead)
{
    DataPyramid pyramid(rgb(), Type_8bit, SizeT<int>(1000, 700), nullptr);
    paint<unsigned char>(pyramid.channelWriteOnly(Channel_Red), pyramid.rect(), pattern);
    const PyramidLevel& coarsest = pyramid.Level(4);
    // Reading the coarsest level pulls the channel up through levels 1 to 3, so every tile of Red
    // and Green becomes valid. Blue is not read and keeps its bits clear.
    coarsest.channelReadOnly(Channel_Red);
    coarsest.channelReadOnly(Channel_Green);
    for (int i = 1; i < 5; ++i) {
        SCOPED_TRACE(i);
        const int tiles = static_cast<int>(pyramid.Level(i).validTiles().size());
        EXPECT_EQ(validBits(pyramid.Level(i), Channel_Red), tiles);
        EXPECT_EQ(validBits(pyramid.Level(i), Channel_Blue), 0);
    }

    // One pixel touches one tile per level. At level 1 it is pixel 150 in tile 2, at level 2 pixel
    // 75 in tile 1, and from level 3 on it falls into tile 0 in both directions.
    pyramid.channelWriteOnly(RectT<int>(300, 300, 301, 301), Channel_Red).setElementT<unsigned char>(
        PointT<int>(300, 300), 0);
    for (int i = 1; i < 5; ++i) {
        SCOPED_TRACE(i);
        const int tiles = static_cast<int>(pyramid.Level(i).validTiles().size());
        // Every channel's bit of the covering tile is cleared.
        EXPECT_EQ(validBits(pyramid.Level(i), Channel_Red), tiles - 1);
        EXPECT_EQ(validBits(pyramid.Level(i), Channel_Green), tiles - 1);
    }
    coarsest.channelReadOnly(Channel_Red);
    for (int i = 1; i < 5; ++i) {
        SCOPED_TRACE(i);
        const int tiles = static_cast<int>(pyramid.Level(i).validTiles().size());
        EXPECT_EQ(validBits(pyramid.Level(i), Channel_Red), tiles);
        // The read above asked for Red only, so Green still lacks its one tile on each level.
        EXPECT_EQ(validBits(pyramid.Level(i), Channel_Green), tiles - 1);
    }
    // Level 1 was rebuilt from the new sample: pick keeps (301, 300), the box
    // average sees the 0 at (300, 300).
    const int expected = (0 + pattern(301, 300) + pattern(300, 301) + pattern(301, 301)) >> 2;
    EXPECT_EQ(at<unsigned char>(pyramid.Level(1).channelReadOnly(Channel_Red), 150, 150), expected);
    coarsest.channelReadOnly(Channel_Green);
    // Level 4 is 63 x 44 pixels and so a single tile. One valid bit is all it can have.
    EXPECT_EQ(validBits(pyramid.Level(4), Channel_Green), 1);
}

TEST(DataPyramid, ReadingACoarseLevelValidatesTheFinerLevelsFirst)
{
    DataPyramid pyramid(ChannelSet(1, Channel_Gray), Type_8bit, SizeT<int>(512, 512), nullptr);
    // Both pixels averaged for level-1 column x, 2x and 2x + 1, hold x. The largest value is 511 /
    // 2 = 255, which still fits 8 bits.
    paint<unsigned char>(pyramid.channelWriteOnly(Channel_Gray), pyramid.rect(), [](int x, int) { return x / 2; });
    const DataChannel& level2 = pyramid.Level(2).channelReadOnly(RectT<int>(0, 0, 10, 10), Channel_Gray);
    EXPECT_EQ(validBits(pyramid.Level(1), Channel_Gray), 4); // the 2 × 2 level-1 tiles under one level-2 tile
    EXPECT_EQ(validBits(pyramid.Level(2), Channel_Gray), 1);
    // Level 0 holds x / 2 in column x, so level 1 holds x; level 2 averages
    // level-1 columns 10 and 11.
    EXPECT_EQ(at<unsigned char>(level2, 5, 5), (10 + 11 + 10 + 11) >> 2);
}

TEST(DataPyramid, HalvingRuleFollowsPaletteAndSmoothness)
{
    // The four values tell the two rules apart: the average is (10 + 20 + 30 + 40) >> 2 = 25,
    // while picking keeps the top right pixel, 20.
    const auto level1Sample = [](DataPyramid& pyramid, Channel id) {
        paint<unsigned char>(pyramid.channelWriteOnly(id), RectT<int>(0, 0, 2, 2),
                             [](int x, int y) { return 10 + 10 * (x + 2 * y); }); // 10 20 / 30 40
        return at<unsigned char>(pyramid.Level(1).channelReadOnly(id), 0, 0);
    };
    DataPyramid smooth(ChannelSet(1, Channel_Gray), Type_8bit, SizeT<int>(128, 128), nullptr);
    EXPECT_EQ(level1Sample(smooth, Channel_Gray), 25);
    DataPyramid rough(ChannelSet(1, Channel_Gray), Type_8bit, SizeT<int>(128, 128), nullptr);
    rough.setSmooth(false);
    EXPECT_EQ(level1Sample(rough, Channel_Gray), 20);
    DataPyramid indexed(DataPalettePtr(new DataPalette()), SizeT<int>(128, 128), nullptr);
    // Indexed pixels are picked even with smoothing on, since the average of two palette indices
    // is just some unrelated entry.
    indexed.setSmooth(true);
    EXPECT_EQ(level1Sample(indexed, Channel_Indexed), 20);
}

TEST(DataPyramid, SwapRecreatesBothWithOneNumber)
{
    DataPyramid a(rgb(), Type_8bit, SizeT<int>(100, 100), nullptr);
    DataPyramid b(Type_16bit, SizeT<int>(300, 20));
    // Clears the pending state of both new pyramids first, so the logs hold only what swap sends.
    a.NotifyChanges();
    b.NotifyChanges();
    SignalLog logA(a);
    SignalLog logB(b);
    a.swap(b);
    ASSERT_EQ(logA.names(), std::vector<std::string>{"Recreated"});
    ASSERT_EQ(logB.names(), std::vector<std::string>{"Recreated"});
    EXPECT_EQ(logA.events[0].transaction, logB.events[0].transaction);
    ASSERT_EQ(logA.events[0].pending.size(), 1u);
    // Pyramid a now has the 300 x 20 content, which needs 5 x 1 tiles, or 320 x 64. The area is
    // still pending while the signal is delivered and is gone once swap returns.
    EXPECT_EQ(logA.events[0].pending[0], RectT<int>(0, 0, 320, 64));
    EXPECT_TRUE(a.changedRegion().isEmpty());
    EXPECT_TRUE(b.changedRegion().isEmpty());
    EXPECT_EQ(a.size(), SizeT<int>(300, 20));
    // The levels change hands with the content, so each must point back to the pyramid that now
    // holds it.
    for (int i = 0; i < a.levelCount(); ++i)
        EXPECT_EQ(a.Level(i).owner(), &a);
    for (int i = 0; i < b.levelCount(); ++i)
        EXPECT_EQ(b.Level(i).owner(), &b);
}

TEST(DataPyramid, PaletteAndProfileSignalOnlyRealChanges)
{
    DataPalettePtr palette(new DataPalette());
    palette.rw()->setRgbCount(2);
    DataPyramid pyramid(palette, SizeT<int>(64, 64), nullptr);
    EXPECT_FALSE(pyramid.isSmooth());
    // Switched on so that removing the palette below can be seen to switch it off again.
    pyramid.setSmooth(true);
    SignalLog log(pyramid);
    // A palette with equal content counts as no change: no signal is sent, and the pyramid keeps
    // the pointer it had.
    pyramid.setPalette(DataPalettePtr(new DataPalette(*palette)));
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(pyramid.palette().get(), palette.get());
    pyramid.setPalette(nullptr);
    EXPECT_FALSE(pyramid.isSmooth());
    EXPECT_FALSE(pyramid.palette());

    DataPalettePtr smoothPalette(new DataPalette());
    smoothPalette.rw()->setSmooth(true);
    // The pyramid takes its smooth setting from the new palette.
    pyramid.setPalette(smoothPalette);
    EXPECT_TRUE(pyramid.isSmooth());

    const DataPyramid::ProfilePtr profile(new cProfile());
    pyramid.setProfile(profile);
    // Setting the same profile again sends nothing, so only one "ProfileChanged" is logged.
    pyramid.setProfile(profile);
    EXPECT_EQ(log.names(), (std::vector<std::string>{"PaletteChanged", "PaletteChanged", "ProfileChanged"}));
    EXPECT_EQ(log.events[1].transaction, pyramidIdAfter(log.events[0].transaction));
    // No test line called NotifyChanges, yet the area pending since construction is gone after
    // these signals.
    EXPECT_TRUE(pyramid.changedRegion().isEmpty());
}

TEST(DataPyramid, LevelForScale)
{
    const DataPyramid pyramid(ChannelSet(1, Channel_Gray), Type_8bit, SizeT<int>(256, 256), nullptr);
    ASSERT_EQ(pyramid.levelCount(), 3);
    const struct {
        double scale;
        bool finer;
        int level;
        // The scale that is left to apply on the chosen level. For 0.3, level 2 has scale 0.25 and
        // leaves 0.3 / 0.25 = 1.2; with finer set, level 1 leaves 0.3 / 0.5 = 0.6. Beyond the last
        // level the choice stops at level 2, so 0.001 leaves 0.004, and enlarging stays on level
        // 0.
        double relative;
    } cases[] = {{0.5, false, 1, 1.0},  {0.3, false, 2, 1.2},   {0.3, true, 1, 0.6}, {0.001, false, 2, 0.004},
                 {1.0, false, 0, 1.0},  {2.0, true, 0, 2.0},    {0.5 - 5e-7, true, 1, (0.5 - 5e-7) / 0.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale << (c.finer ? " finer" : ""));
        // The call overwrites its argument with the remaining scale, so it works on a copy of the
        // table value.
        double scale = c.scale;
        EXPECT_EQ(pyramid.GetLevelForScale(scale, c.finer), c.level);
        EXPECT_DOUBLE_EQ(scale, c.relative);
    }
}

TEST(DataPyramid, CopySharesTilesInNewChannelObjectsSilently)
{
    DataPyramid source(rgb(), Type_8bit, SizeT<int>(130, 70), nullptr);
    paint<unsigned char>(source.channelWriteOnly(Channel_Red), source.rect(), pattern);
    source.NotifyChanges();
    const DataPyramid copy(source);
    ASSERT_EQ(copy.levelCount(), source.levelCount());
    for (int i = 0; i < copy.levelCount(); ++i) {
        EXPECT_EQ(copy.Level(i).owner(), &copy);
        // The channel objects differ, so a later write to one pyramid goes through its own object
        // even while the tiles are shared.
        EXPECT_NE(&copy.Level(i).channelReadOnly(Channel_Red), &source.Level(i).channelReadOnly(Channel_Red));
    }
    EXPECT_TRUE(copy.Level(0).fastIsClone(source.Level(0)));
    ASSERT_EQ(copy.changedRegion().size(), 1u);
    // The copy starts fully pending, 3 x 2 tiles for 130 x 70 pixels, although the source was
    // notified before it was copied.
    EXPECT_EQ(copy.changedRegion()[0], RectT<int>(0, 0, 192, 128));
}

TEST(DataPyramid, PlanesAndLevelsBecomePyramidsSharingChannelObjects)
{
    const DataPyramid::ProfilePtr profile(new cProfile());
    PixelPlane plane(rgb(), Type_16bit, SizeT<int>(90, 90), profile);
    plane.addChannel(Channel_UserType1, Type_16bit);
    const DataPyramid fromPlane(plane);
    EXPECT_EQ(fromPlane.channelSet(kColorAndExtra), rgb());
    // Unlike a pyramid copy, a pyramid made from a plane uses the plane's own channel objects, so
    // pointers are compared here.
    EXPECT_EQ(fromPlane.Level(0).channelObject(Channel_Red).get(), plane.channel(Channel_Red));
    EXPECT_EQ(fromPlane.profile().get(), profile.get());
    EXPECT_EQ(fromPlane.Level(1).channelType(), Type_16bit);

    // A level can be the base of a new pyramid: level 1 of 90 x 90 becomes a 45 x 45 level 0.
    const DataPyramid fromLevel(fromPlane.Level(1));
    EXPECT_EQ(fromLevel.size(), SizeT<int>(45, 45));
    EXPECT_EQ(fromLevel.Level(0).channelObject(Channel_Blue).get(),
              fromPlane.Level(1).channelObject(Channel_Blue).get());

    const DataChannel alone(SizeT<int>(20, 20), Type_float);
    const DataPyramid fromChannel(alone, Channel_Mask);
    EXPECT_EQ(fromChannel.channelSet(kColorAndExtra), ChannelSet(1, Channel_Mask));
    // A single channel passed by reference gives a pyramid that shares its tiles, which is what
    // fastIsClone compares.
    EXPECT_TRUE(fromChannel.channelReadOnly(Channel_Mask).fastIsClone(alone));
}

TEST(DataPyramid, ResizeReplacesTheContentWithZeros)
{
    const DataPyramid::ProfilePtr profile(new cProfile());
    DataPyramid empty;
    empty.setProfile(profile);
    SignalLog log(empty);
    // An empty pyramid has no channels to carry over, so with true as the second argument it gets
    // an alpha channel. The profile set earlier survives.
    empty.resize(SizeT<int>(40, 30), true);
    EXPECT_EQ(empty.channelSet(kColorAndExtra), ChannelSet(1, Channel_Alpha));
    EXPECT_EQ(empty.profile().get(), profile.get());
    EXPECT_EQ(log.names(), std::vector<std::string>{"Recreated"});

    DataPyramid pyramid(rgb(), Type_float, SizeT<int>(40, 30), profile);
    paint<float>(pyramid.channelWriteOnly(Channel_Red), pyramid.rect(), [](int, int) { return 0.5f; });
    SignalLog sized(pyramid);
    // The size is already right, so the call neither touches the content nor sends a signal.
    pyramid.resize(SizeT<int>(40, 30), false);
    EXPECT_TRUE(sized.events.empty());
    pyramid.resize(SizeT<int>(80, 30), false);
    EXPECT_EQ(pyramid.size(), SizeT<int>(80, 30));
    EXPECT_EQ(pyramid.channelType(), Type_float);
    // The channels and their type are carried over but the painted pixels are not.
    EXPECT_TRUE(pyramid.channelReadOnly(Channel_Red).isMonotone());
    EXPECT_EQ(sized.names(), std::vector<std::string>{"Recreated"});
}

TEST(DataPyramid, LevelsCompareByTileRecords)
{
    DataPyramid a(rgb(), Type_8bit, SizeT<int>(200, 200), nullptr);
    a.channelReadOnly(Channel_Green); // later writes are then reported up the levels
    const DataPyramid b(a);
    tRegion<int> region;
    EXPECT_TRUE(a.Level(1).fastIsClone(b.Level(1)));
    a.Level(1).fastDifferent(b.Level(1), region);
    EXPECT_TRUE(region.isEmpty());
    a.channelWriteOnly(RectT<int>(0, 0, 200, 200), Channel_Green).setElementT<unsigned char>(PointT<int>(199, 199), 1);
    EXPECT_FALSE(a.Level(1).fastIsClone(b.Level(1)));
    a.Level(1).fastDifferent(b.Level(1), region);
    ASSERT_EQ(region.size(), 1u);
    // A large area was requested, but the one pixel written lies in level-0 tile (3, 3). That is
    // level-1 tile (1, 1), starting at 64 and cut at the level's 100 pixels.
    EXPECT_EQ(region[0], RectT<int>(64, 64, 100, 100));
    a.Level(0).fastDifferent(b.Level(1), region);
    ASSERT_EQ(region.size(), 1u);
    // Levels of different size cannot be matched tile by tile, so the whole of level 0 is
    // reported, with 200 rounded up to 256.
    EXPECT_EQ(region[0], RectT<int>(0, 0, 256, 256));
}

} // namespace

/*
 * Checks what an image pyramid does when a plane, another pyramid or a single channel is assigned
 * to it, and which signals it sends. A different size, sample type or channel set rebuilds it and
 * sends Recreated; otherwise the levels stay and the differences are reported as Updated,
 * ProfileChanged or PaletteChanged. Level 0 shares channel objects with the source until one side
 * writes. Coarser levels are filled when they are read, so the fixture reads everything and calls
 * NotifyChanges before a test starts logging.
 */
#include "core/DataPyramid.h"
#include "core/PixelPlane.h"
#include "core/WholeImageCopy.h"

#include "ImageTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace ImageTest;
using Tavil::CMM::cProfile;
using Pairs = std::set<std::pair<int, int>>;

const ChannelFilter kColorAndExtra = Filter_Color | Filter_Extra;

PixelPlane::ProfilePtr newProfile()
{
    return PixelPlane::ProfilePtr(new cProfile());
}

/// A 200 × 150 RGB pyramid sharing level 0 with `plane`, every level read
/// once and nothing pending: the state of a pyramid that a view shows.
struct ShownPyramid : testing::Test {
    // Members are initialised in declaration order: plane needs profile and pyramid needs plane,
    // so this order has to stay.
    PixelPlane::ProfilePtr profile = newProfile();
    PixelPlane plane = patternPlane(rgb(), SizeT<int>(200, 150), profile);
    DataPyramid pyramid{plane};

    void SetUp() override { readEverything(); }
    void readEverything()
    {
        // An assignment also reports areas that were never read, so skipping this loop would add
        // tiles to the logs of the tests below.
        for (int i = 0; i < pyramid.levelCount(); ++i)
            for (const Channel id : rgb())
                pyramid.Level(i).channelReadOnly(id);
        // Settles what the reads and the construction left pending, so that a log created later
        // shows the effect of the assignment alone.
        pyramid.NotifyChanges();
    }
};

TEST_F(ShownPyramid, AssigningTheSameTilesReportsNothing)
{
    SignalLog log(pyramid);
    pyramid = plane;
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(pyramid.levelCount(), 3);
}

TEST_F(ShownPyramid, AssigningReportsOnlyTheTilesWhoseRecordsDiffer)
{
    PixelPlane edited(plane);
    // The copy shares its tiles with plane, and this write gives it a record of its own for one of
    // them: 130 / 64 = 2 and 70 / 64 = 1, hence tile (2, 1) below.
    edited.channelWriteOnly(Channel_Green).setElementT<unsigned char>(PointT<int>(130, 70), 7);
    SignalLog log(pyramid);
    const PyramidLevel* levelOne = &pyramid.Level(1);

    pyramid = edited;

    // An assertion rather than an expectation, because the next line indexes events[0].
    ASSERT_EQ(log.names(), std::vector<std::string>{"Updated"});
    EXPECT_EQ(tilesOf(log.events[0].pending), (Pairs{{2, 1}}));
    EXPECT_EQ(&pyramid.Level(1), levelOne) << "the levels are kept";
    EXPECT_EQ(pyramid.Level(0).channelObject(Channel_Green).get(), edited.channelObject(Channel_Green).get());
    // Only the coarser tiles over the edited one were invalidated, and they
    // rebuild to the new pixel.
    EXPECT_EQ(pyramid.Level(1).validTiles()[1] & (1u << Channel_Green), 0u);
    // Pixel (130, 70) halves to (65, 35), which lies in column 1 of level 1. Tile 0 does not cover
    // it and must keep its valid bit.
    EXPECT_NE(pyramid.Level(1).validTiles()[0] & (1u << Channel_Green), 0u);
    // The block is x 130..131, y 70..71, with the edited sample 7 in its top-left corner. Adding 2
    // before dividing by 4 rounds, and the tolerance of 1 also admits a truncated mean.
    const unsigned expected = (7u + sampleAt(Channel_Green, 131, 70) + sampleAt(Channel_Green, 130, 71) +
                               sampleAt(Channel_Green, 131, 71) + 2u) / 4u;
    EXPECT_NEAR(sample(pyramid.Level(1), Channel_Green, 65, 35), expected, 1);
}

TEST_F(ShownPyramid, UnreadAreaIsReportedWithTheDifferences)
{
    // A new tile row was never read: assignment reports it as well.
    DataPyramid fresh(plane);
    // These 64 rows are exactly tile row 0. Reading Red alone is enough for the row to count as
    // read, so tile rows 1 and 2 are what the assignment reports.
    fresh.channelReadOnly(RectT<int>(0, 0, 200, 64), Channel_Red);
    fresh.NotifyChanges();
    SignalLog log(fresh);
    fresh = plane;
    ASSERT_EQ(log.names(), std::vector<std::string>{"Updated"});
    EXPECT_EQ(tilesOf(log.events[0].pending), tilesOf(RectT<int>(0, 64, 200, 150)));
}

TEST_F(ShownPyramid, ShapeChangesRebuildAndEmitRecreated)
{
    // Each source differs from plane in one aspect of its shape and keeps the profile, so one
    // Recreated is the whole log.
    PixelPlane otherSize = patternPlane(rgb(), SizeT<int>(201, 150), profile);
    PixelPlane otherType(plane);
    otherType.setDataType(Type_16bit, true);
    PixelPlane otherChannels = patternPlane(ChannelSet(2, Channel_Gray, Channel_Alpha), SizeT<int>(200, 150), profile);
    const struct {
        const char* name;
        const PixelPlane* source;
    } cases[] = {{"size", &otherSize}, {"type", &otherType}, {"channels", &otherChannels}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DataPyramid target(plane);
        // Switched off so that isSmooth() below shows that the rebuild resets the flag instead of
        // keeping it.
        target.setSmooth(false);
        SignalLog log(target);
        target = *c.source;
        EXPECT_EQ(log.names(), std::vector<std::string>{"Recreated"});
        EXPECT_TRUE(target.isSmooth());
        EXPECT_EQ(target.size(), c.source->size());
        EXPECT_EQ(target.channelType(), c.source->type());
        EXPECT_EQ(target.channelSet(kColorAndExtra), c.source->channelSet(kColorAndExtra));
    }
}

TEST_F(ShownPyramid, AnotherSmoothFlagReportsTheWholeImageAndIsTaken)
{
    DataPyramid sharp(plane);
    sharp.setSmooth(false);
    SignalLog log(pyramid);
    // Both pyramids hold the same samples; the flag alone makes the whole image pending.
    pyramid = sharp;
    ASSERT_EQ(log.names(), std::vector<std::string>{"Updated"});
    EXPECT_EQ(tilesOf(log.events[0].pending), tilesOf(plane.rect()));
    EXPECT_FALSE(pyramid.isSmooth());
}

TEST_F(ShownPyramid, AnotherProfileIsTakenWithProfileChangedOnly)
{
    PixelPlane reprofiled(plane);
    // Both profiles are default-constructed, so it is the different object that counts as a
    // change, not different content.
    reprofiled.setProfile(newProfile());
    SignalLog log(pyramid);
    pyramid = reprofiled;
    EXPECT_EQ(log.names(), std::vector<std::string>{"ProfileChanged"});
    EXPECT_EQ(pyramid.profile().get(), reprofiled.profile().get());
    EXPECT_TRUE(pyramid.changedRegion().isEmpty());
}

TEST(PyramidAssign, PaletteOfOtherContentIsTakenWithPaletteChanged)
{
    DataPalettePtr greys(new DataPalette());
    greys.rw()->setRgbCount(2);
    greys.rw()->setRgb(1, 0xFFFFFFFFu);
    // Built from *greys as a separate palette, so that recolouring it leaves the one used by
    // indexed as it was.
    DataPalettePtr reds(new DataPalette(*greys));
    reds.rw()->setRgb(1, 0xFFFF0000u);
    const PixelPlane::ProfilePtr profile = newProfile();
    PixelPlane indexed(greys, SizeT<int>(100, 100), profile);
    DataPyramid pyramid(indexed);
    // The copy keeps the pixels of indexed, which makes the palette the sole difference and
    // explains why no Updated follows.
    PixelPlane recoloured(indexed);
    recoloured.setPalette(reds);
    SignalLog log(pyramid);
    pyramid = recoloured;
    EXPECT_EQ(log.names(), std::vector<std::string>{"PaletteChanged"});
    EXPECT_EQ(pyramid.palette()->rgb(1), 0xFFFF0000u);
}

TEST(PyramidAssign, LoneChannelReplacesTheOnlyChannelOrRebuilds)
{
    DataPalettePtr palette(new DataPalette());
    palette.rw()->setRgbCount(4);
    const PixelPlane::ProfilePtr profile = newProfile();
    DataChannel indices(SizeT<int>(100, 100), Type_8bit);
    indices.setElementT<unsigned char>(PointT<int>(5, 5), 3);

    DataPyramid indexed(palette, SizeT<int>(100, 100), profile);
    SignalLog indexedLog(indexed);
    // A lone channel brings neither palette nor profile. It replaces the samples of the only
    // channel, and the pyramid keeps its own two objects.
    indexed = indices;
    EXPECT_EQ(indexed.palette().get(), palette.get());
    EXPECT_EQ(indexed.profile().get(), profile.get());
    EXPECT_EQ(sample(indexed, Channel_Indexed, 5, 5), 3);
    EXPECT_EQ(indexedLog.names(), std::vector<std::string>{"Updated"});

    DataPyramid twoChannels(ChannelSet(2, Channel_Gray, Channel_Alpha), Type_8bit, SizeT<int>(100, 100), profile);
    SignalLog rebuiltLog(twoChannels);
    // With two channels there is no single one to replace, so the pyramid is rebuilt with Alpha
    // alone and loses its profile.
    twoChannels = indices;
    EXPECT_EQ(rebuiltLog.names(), std::vector<std::string>{"Recreated"});
    EXPECT_EQ(twoChannels.channelSet(kColorAndExtra), ChannelSet(1, Channel_Alpha));
    EXPECT_FALSE(twoChannels.profile());
    EXPECT_EQ(sample(twoChannels, Channel_Alpha, 5, 5), 3);
}

TEST(PyramidAssign, FastUpdateSharesChannelObjectsUntilEitherWrites)
{
    const PixelPlane::ProfilePtr profile = newProfile();
    PixelPlane plane = patternPlane(rgb(), SizeT<int>(100, 100), profile);
    DataPyramid pyramid(rgb(), Type_8bit, SizeT<int>(100, 100), profile);
    pyramid.FastUpdate(plane, tRegion<int>(RectT<int>(0, 0, 100, 100)));
    for (const Channel id : rgb())
        EXPECT_EQ(pyramid.Level(0).channelObject(id).get(), plane.channelObject(id).get());

    // After the sharing was established, a write to the plane must not show in the pyramid, and
    // the write to Blue below must not show in the plane.
    plane.channelWriteOnly(Channel_Red).setElementT<unsigned char>(PointT<int>(1, 1), 0);
    EXPECT_EQ(sample(pyramid, Channel_Red, 1, 1), sampleAt(Channel_Red, 1, 1));
    pyramid.channelWriteOnly(RectT<int>(2, 2, 3, 3), Channel_Blue).setElementT<unsigned char>(PointT<int>(2, 2), 0);
    EXPECT_EQ(sample(plane, Channel_Blue, 2, 2), sampleAt(Channel_Blue, 2, 2));
    EXPECT_NE(pyramid.Level(0).channelObject(Channel_Blue).get(), plane.channelObject(Channel_Blue).get());
}

TEST(PyramidAssign, ShortcutRefusesOffsetsAndOtherSizesWithoutChanging)
{
    const PixelPlane::ProfilePtr profile = newProfile();
    const PixelPlane plane = patternPlane(rgb(), SizeT<int>(100, 100), profile);
    const PixelPlane larger = patternPlane(rgb(), SizeT<int>(101, 100), profile);
    DataPyramid pyramid(rgb(), Type_8bit, SizeT<int>(100, 100), profile);
    // Settles the changes pending from construction, so that an empty log proves the refusals sent
    // nothing.
    pyramid.NotifyChanges();
    SignalLog log(pyramid);
    const tRegion<int> region(RectT<int>(0, 0, 10, 10));
    // The shortcut shares whole channels, so it needs a zero offset, equal sizes and the full
    // channel set. Each of these three calls breaks one condition.
    EXPECT_FALSE(fastUpdateFromPlane(pyramid, plane, rgb(), region, PointT<int>(1, 0)));
    EXPECT_FALSE(fastUpdateFromPlane(pyramid, larger, rgb(), region, PointT<int>(0, 0)));
    EXPECT_FALSE(fastUpdateFromPlane(pyramid, plane, ChannelSet(1, Channel_Red), region, PointT<int>(0, 0)));
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(sample(pyramid, Channel_Red, 3, 3), 0);

    EXPECT_TRUE(fastUpdateFromPlane(pyramid, plane, rgb(), region, PointT<int>(0, 0)));
    // (50, 50) lies outside the 10 × 10 region and is updated all the same, because whole channels
    // are taken over.
    EXPECT_EQ(sample(pyramid, Channel_Red, 50, 50), sampleAt(Channel_Red, 50, 50));
}

TEST(PlaneFromPyramid, CoarserLevelIsBuiltThenShared)
{
    const PixelPlane::ProfilePtr profile = newProfile();
    const PixelPlane source = patternPlane(rgb(), SizeT<int>(130, 70), profile);
    const DataPyramid pyramid(source);
    // Nothing has read level 1 yet, so making a plane from it has to fill its tiles first.
    const PixelPlane levelOne(pyramid.Level(1));
    EXPECT_EQ(levelOne.size(), SizeT<int>(65, 35));
    EXPECT_EQ(levelOne.type(), Type_8bit);
    EXPECT_EQ(levelOne.channelCount(), 3);
    EXPECT_EQ(levelOne.profile().get(), profile.get());
    for (const Channel id : rgb()) {
        SCOPED_TRACE(id);
        EXPECT_EQ(levelOne.channelObject(id).get(), pyramid.Level(1).channelObject(id).get());
        // 65 columns at 64 per tile need two tiles and 35 rows need one, so both tiles of the
        // level must be valid.
        EXPECT_EQ(validBits(pyramid.Level(1), id), 2);
        const unsigned sum = sampleAt(id, 20, 10) + sampleAt(id, 21, 10) + sampleAt(id, 20, 11) + sampleAt(id, 21, 11);
        EXPECT_NEAR(sample(levelOne, id, 10, 5), (sum + 2) / 4, 1);
    }

    PixelPlane levelZero;
    // Assigning the pyramid itself takes level 0, which still shares its data with source.
    levelZero = pyramid;
    EXPECT_TRUE(levelZero.fastIsClone(source));
    EXPECT_EQ(PixelPlane(DataPyramid()).channelCount(), 0);
}

} // namespace

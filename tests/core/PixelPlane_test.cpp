/*
 * Checks an image plane that holds one tiled data channel per channel id, together with a size, a
 * profile and a palette. Copies of a plane share channel objects by reference count, and asking
 * for write access splits off just the channel concerned. Tiles are shared in the same spirit,
 * which lets clone tests, difference regions and whole-plane copies work on identity without
 * reading pixels. The tests change one property at a time and check both the values and which
 * objects or tiles remain shared.
 */
#include "core/PixelPlane.h"

#include "tests/support/ChannelFixtures.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using namespace TestSupport;
using namespace Tavil::DataStorage;
using Tavil::CMM::cProfile;
using Tavil::Detail::tRegion;

// Covers the three channel groups used here, so queries with it do not leave out user channels.
const ChannelFilter kAll = Filter_Color | Filter_Extra | Filter_User;

ChannelSet rgb()
{
    return ChannelSet(3, Channel_Red, Channel_Green, Channel_Blue);
}

// Each call makes a separate object. Two default-built profiles count as different planes'
// profiles in the tests below, so a test that needs a match must pass the same pointer around.
PixelPlane::ProfilePtr newProfile()
{
    return PixelPlane::ProfilePtr(new cProfile());
}

TEST(PixelPlane, TypeFollowsTheChannelsAddedAndDropped)
{
    PixelPlane plane(rgb(), Type_8bit, SizeT<int>(100, 80), nullptr);
    EXPECT_EQ(plane.channelCount(), 3);
    EXPECT_EQ(plane.type(), Type_8bit);
    EXPECT_TRUE(plane.check());
    plane.addChannel(Channel_Alpha, Type_16bit);
    EXPECT_EQ(plane.channelCount(), 4);
    // Type 0 means that the channels disagree. The colour channels still share one type, which is
    // why it is asked for separately.
    EXPECT_EQ(plane.type(), 0);
    EXPECT_EQ(plane.colorChannelType(), Type_8bit);
    plane.dropChannel(Channel_Alpha);
    EXPECT_EQ(plane.channelCount(), 3);
    EXPECT_EQ(plane.type(), Type_8bit);
    plane.dropChannel(Channel_Alpha); // absent: nothing
    EXPECT_EQ(plane.channelCount(), 3);
    for (const Channel id : {Channel_Red, Channel_Green, Channel_Blue})
        plane.dropChannel(id);
    // Dropping the last channel resets the type to 0, unlike a plane constructed without channels,
    // which keeps the type it was given.
    EXPECT_EQ(plane.type(), 0);
}

TEST(PixelPlane, AddingAnExistingChannelConvertsIt)
{
    PixelPlane plane(ChannelSet(1, Channel_Gray), Type_8bit, SizeT<int>(10, 10), nullptr);
    const unsigned char value = 128;
    plane.channelWriteOnly(Channel_Gray).fillRect(plane.rect(), &value);
    // The address is kept to show that adding a channel again with the same type leaves the object
    // in place.
    const DataChannel* before = plane.channel(Channel_Gray);
    plane.addChannel(Channel_Gray, Type_8bit);
    EXPECT_EQ(plane.channel(Channel_Gray), before);
    plane.addChannel(Channel_Gray, Type_16bit);
    EXPECT_EQ(plane.type(), Type_16bit);
    EXPECT_EQ(plane.channelCount(), 1);
    // Widening from 8 to 16 bits multiplies by 257, so that 255 reaches 65535; 128 becomes 32896.
    EXPECT_EQ(at<std::uint16_t>(*plane.channel(Channel_Gray), 3, 3), 128 * 257);
}

TEST(PixelPlane, ConstructorsGiveTheirChannelsAndTypes)
{
    const DataPalettePtr palette(new DataPalette());
    const PixelPlane indexed(palette, SizeT<int>(30, 20), nullptr);
    EXPECT_EQ(indexed.channelSet(kAll), ChannelSet(1, Channel_Indexed));
    EXPECT_EQ(indexed.type(), Type_8bit);
    EXPECT_EQ(indexed.palette().get(), palette.get());

    // The entry with id 0 and type 2 stands for two skip bytes. It has no samples to store, so the
    // plane gets neither a channel nor a mixed type from it.
    const ChannelDescriptor descriptors[] = {{Channel_Red, Type_float}, {Channel_None, static_cast<ChannelType>(2)},
                                             {Channel_Alpha, Type_float}, {kChannelListEnd, static_cast<ChannelType>(0)}};
    const PixelPlane fromFormat(PixelFormat(descriptors), SizeT<int>(30, 20), nullptr);
    EXPECT_EQ(fromFormat.channelSet(kAll), ChannelSet(2, Channel_Red, Channel_Alpha));
    EXPECT_EQ(fromFormat.type(), Type_float);

    const PixelPlane empty(ChannelSet(), Type_double, SizeT<int>(30, 20), nullptr);
    EXPECT_EQ(empty.channelCount(), 0);
    EXPECT_EQ(empty.type(), Type_double);

    const DataChannel mask(SizeT<int>(70, 5), Type_16bit);
    const PixelPlane single(mask, Channel_Mask);
    EXPECT_EQ(single.channelCount(), 1);
    EXPECT_EQ(single.size(), mask.size());
    EXPECT_EQ(single.type(), Type_16bit);
    EXPECT_TRUE(single.check());
    // The plane wraps the given channel in an object of its own that shares the tiles, so the
    // contents match while the addresses differ.
    EXPECT_TRUE(single.channel(Channel_Mask)->fastIsClone(mask));
    EXPECT_NE(single.channel(Channel_Mask), &mask);
}

TEST(PixelPlane, CopiesShareChannelObjectsUntilOneWrites)
{
    PixelPlane original(rgb(), Type_8bit, SizeT<int>(100, 80), nullptr);
    paint<unsigned char>(original.channelWriteOnly(Channel_Green), original.rect(), pattern);
    PixelPlane copy(original);
    for (const Channel id : {Channel_Red, Channel_Green, Channel_Blue})
        EXPECT_EQ(original.channelObject(id)->refCount(), 2);
    // Write access replaces green in the copy alone: the original's green falls back to one holder
    // while red stays at two. The reference has to be taken from this call, as the object read
    // before it still belongs to the original.
    DataChannel& green = copy.channelWriteOnly(Channel_Green);
    EXPECT_NE(&green, original.channel(Channel_Green));
    EXPECT_EQ(original.channelObject(Channel_Green)->refCount(), 1);
    EXPECT_EQ(copy.channelObject(Channel_Red)->refCount(), 2);
    green.setElementT<unsigned char>(PointT<int>(5, 5), 0);
    EXPECT_EQ(at<unsigned char>(*original.channel(Channel_Green), 5, 5), pattern(5, 5));
    EXPECT_FALSE(copy.fastIsClone(original));

    PixelPlane assigned;
    assigned = original;
    EXPECT_TRUE(assigned.fastIsClone(original));
}

TEST(PixelPlane, EqualPaletteContentKeepsTheHeldObject)
{
    PixelPlane plane(DataPalettePtr(new DataPalette()), SizeT<int>(8, 8), nullptr);
    const DataPalette* held = plane.palette().get();
    // Palettes are compared by content, so an equal one is discarded and the held pointer
    // survives. Profiles behave differently in the tests below.
    plane.setPalette(DataPalettePtr(new DataPalette()));
    EXPECT_EQ(plane.palette().get(), held);
    DataPalettePtr other(new DataPalette());
    // Changes the content so that this palette no longer equals the held one and has to replace
    // it.
    other.rw()->setRgbCount(2);
    plane.setPalette(other);
    EXPECT_EQ(plane.palette().get(), other.get());
    plane.setPalette(nullptr);
    EXPECT_FALSE(plane.palette());
}

TEST(PixelPlane, ResizeKeepsTheOverlappingTileGridOnlyWhenAsked)
{
    PixelPlane plane(ChannelSet(1, Channel_Gray), Type_8bit, SizeT<int>(100, 100), newProfile());
    paint<unsigned char>(plane.channelWriteOnly(Channel_Gray), plane.rect(), pattern);
    const DataChannel& before = *plane.channel(Channel_Gray);
    // Tiles are 64 pixels wide and high, so a 100 x 100 channel has a 2 x 2 grid numbered by rows:
    // tile 0 is top left and tile 2 bottom left.
    const TileDescriptor* topLeft = before.tile(0);
    const TileDescriptor* bottomLeft = before.tile(2);
    const PixelPlane::ProfilePtr profile = plane.profile();

    PixelPlane kept(plane);
    kept.resize(SizeT<int>(50, 200), true);
    EXPECT_EQ(kept.size(), SizeT<int>(50, 200));
    EXPECT_EQ(kept.profile().get(), profile.get());
    const DataChannel& resized = *kept.channel(Channel_Gray);
    // 50 pixels need one column and 200 need four rows (200 / 64, rounded up). Old tile 2
    // therefore becomes tile 1, and the two added rows start as single-value tiles.
    ASSERT_EQ(resized.gridSize(), SizeT<int>(1, 4));
    EXPECT_EQ(resized.tile(0), topLeft);
    EXPECT_EQ(resized.tile(1), bottomLeft);
    EXPECT_TRUE(resized.isTileMonotone(2));
    EXPECT_TRUE(resized.isTileMonotone(3));
    EXPECT_TRUE(kept.check());
    EXPECT_TRUE(plane.channel(Channel_Gray)->fastIsClone(before)); // the source plane is untouched

    plane.resize(SizeT<int>(50, 200), false);
    EXPECT_TRUE(plane.channel(Channel_Gray)->isMonotone());
    EXPECT_EQ(plane.channelCount(), 1);
}

TEST(PixelPlane, SetDataTypeConvertsSampleTypesOnly)
{
    PixelPlane plane(rgb(), Type_8bit, SizeT<int>(20, 20), nullptr);
    const unsigned char value = 2;
    plane.channelWriteOnly(Channel_Red).fillRect(plane.rect(), &value);
    EXPECT_TRUE(plane.setDataType(Type_16bit, true));
    EXPECT_EQ(plane.type(), Type_16bit);
    // With the flag set, samples are converted: 2 * 257 = 514.
    EXPECT_EQ(at<std::uint16_t>(*plane.channel(Channel_Red), 1, 1), 514);

    // 4 is not a sample type. The result depends on the flag, but the plane keeps its 16-bit type
    // in both cases, so a true return does not prove that the type changed.
    EXPECT_FALSE(plane.setDataType(4, true));
    EXPECT_TRUE(plane.setDataType(4, false));
    EXPECT_EQ(plane.type(), Type_16bit);

    EXPECT_TRUE(plane.setDataType(Type_float, false));
    EXPECT_EQ(plane.type(), Type_float);
    // Without conversion the channel starts again from zero, and the earlier 514 is gone.
    EXPECT_EQ(at<float>(*plane.channel(Channel_Red), 1, 1), 0.0f);
}

TEST(PixelPlane, PixelFormatListsChannelsAscendingWithTheirTypes)
{
    // Blue is named before red on purpose: the resulting format goes by ascending id, not by the
    // order of adding.
    PixelPlane plane(ChannelSet(2, Channel_Blue, Channel_Red), Type_8bit, SizeT<int>(4, 4), nullptr);
    plane.addChannel(Channel_Alpha, Type_16bit);
    plane.addChannel(Channel_UserType0, Type_float);
    const PixelFormat colorAndExtra = plane.pixelFormat(Filter_Color | Filter_Extra);
    ASSERT_EQ(colorAndExtra.count(), 3);
    EXPECT_EQ(colorAndExtra.id(0), Channel_Red);
    EXPECT_EQ(colorAndExtra.id(2), Channel_Alpha);
    EXPECT_EQ(colorAndExtra.type(2), Type_16bit);
    EXPECT_EQ(plane.pixelFormat(kAll).count(), 4);
    EXPECT_EQ(plane.channelSet(Filter_User), ChannelSet(1, Channel_UserType0));
}

TEST(PixelPlane, DifferencesNameTheTilesToRedraw)
{
    const PixelPlane::ProfilePtr profile = newProfile();
    PixelPlane plane(rgb(), Type_8bit, SizeT<int>(100, 70), profile);
    PixelPlane copy(plane);
    // Starts with a rectangle in it, so the first call must also clear what the caller passed in.
    tRegion<int> region(RectT<int>(0, 0, 1, 1));
    plane.fastDifferent(copy, region);
    EXPECT_TRUE(region.isEmpty());

    copy.channelWriteOnly(Channel_Blue).setElementT<unsigned char>(PointT<int>(80, 66), 1);
    plane.fastDifferent(copy, region);
    ASSERT_EQ(region.size(), 1u);
    // Pixel (80, 66) lies in the second column and second row of tiles. That tile spans 64 to 128
    // both ways and is cut to the plane's 100 x 70.
    EXPECT_EQ(region[0], RectT<int>(64, 64, 100, 70));

    // A different profile or channel set affects the whole plane. The result is then the full tile
    // grid, 100 and 70 each rounded up to 128, and is not cut to the plane.
    const RectT<int> aligned(0, 0, 128, 128);
    PixelPlane otherProfile(plane);
    otherProfile.setProfile(newProfile());
    plane.fastDifferent(otherProfile, region);
    ASSERT_EQ(region.size(), 1u);
    EXPECT_EQ(region[0], aligned);

    PixelPlane fewer(plane);
    fewer.dropChannel(Channel_Red);
    plane.fastDifferent(fewer, region);
    ASSERT_EQ(region.size(), 1u);
    EXPECT_EQ(region[0], aligned);
    EXPECT_FALSE(plane.fastIsClone(fewer));
}

TEST(PixelPlane, WholePlaneCopyIsSharingWhenEverythingMatches)
{
    // Source and matching destinations must hold this very object, since the "other profile" row
    // shows that a separate one prevents sharing.
    const PixelPlane::ProfilePtr profile = newProfile();
    const SizeT<int> size(200, 150);
    PixelPlane source(rgb(), Type_8bit, size, profile);
    paint<unsigned char>(source.channelWriteOnly(Channel_Red), source.rect(), pattern);
    const ChannelSet all = source.channelSet(kAll);
    // Each row after the first breaks a single condition. The shift by 64 is a whole tile and
    // still does not qualify, and asking for red alone does not share even red: the fast path
    // takes the complete plane or nothing.
    const struct {
        const char* name;
        PixelPlane destination;
        ChannelSet set;
        RectT<int> rect;
        PointT<int> point;
        bool shares;
    } cases[] = {
        {"everything matches", PixelPlane(rgb(), Type_8bit, size, profile), all, source.rect(), {0, 0}, true},
        {"sub-rect", PixelPlane(rgb(), Type_8bit, size, profile), all, RectT<int>(0, 0, 100, 150), {0, 0}, false},
        {"moved", PixelPlane(rgb(), Type_8bit, size, profile), all, source.rect(), {64, 0}, false},
        {"other type", PixelPlane(rgb(), Type_16bit, size, profile), all, source.rect(), {0, 0}, false},
        {"other profile", PixelPlane(rgb(), Type_8bit, size, newProfile()), all, source.rect(), {0, 0}, false},
        {"other size", PixelPlane(rgb(), Type_8bit, SizeT<int>(200, 151), profile), all, source.rect(), {0, 0}, false},
        {"fewer channels", PixelPlane(rgb(), Type_8bit, size, profile), ChannelSet(1, Channel_Red), source.rect(),
         {0, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows are const, so the call works on a copy of the row's plane.
        PixelPlane destination(c.destination);
        EXPECT_EQ(copyPlaneToPlaneFast(destination, source, c.set, c.rect, c.point), c.shares);
        EXPECT_EQ(destination.fastIsClone(source), c.shares);
        // Compares addresses: success means that the destination holds the source's channel
        // object, not equal pixels in its own.
        EXPECT_EQ(destination.channel(Channel_Red) == source.channel(Channel_Red), c.shares);
    }
    PixelPlane destination(rgb(), Type_8bit, size, profile);
    // The second rectangle is shorter than the first, so the region cannot merge into one
    // rectangle and the copy is refused.
    tRegion<int> twoRects(RectT<int>(0, 0, 100, 150));
    twoRects.Include(RectT<int>(100, 0, 200, 10));
    EXPECT_FALSE(copyPlaneToPlaneFast(destination, source, all, twoRects, PointT<int>(0, 0)));
    EXPECT_FALSE(copyPlaneToPlaneFast(destination, source, all, tRegion<int>(source.rect()), PointT<int>(1, 0)));
    // The same destination is used for all three calls. It still qualifies here, after the two
    // refusals.
    EXPECT_TRUE(copyPlaneToPlaneFast(destination, source, all, tRegion<int>(source.rect()), PointT<int>(0, 0)));
}

} // namespace

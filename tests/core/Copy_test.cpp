/*
 * Checks the plain copy between planes, pyramids, pyramid levels and single channels. One group of
 * tests runs the areas of kAreas through checkAgainstPixelModel, which works out the destination
 * pixel by pixel and compares. The others look at what pixels do not show: which channel objects
 * and tiles are shared after a copy, that a later write detaches them, and what a pyramid reports
 * as pending or signals. Tests of pending changes read a channel and call NotifyChanges before the
 * copy, so that what they see afterwards is the copy's doing.
 */
#include "core/Copy.h"

#include "ImageTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace ImageTest;
using Tavil::CMM::cProfile;
using Pairs = std::set<std::pair<int, int>>;

// All three filter groups, so that a channel added by mistake to any of them would show.
const ChannelFilter kEvery = Filter_Color | Filter_Extra | Filter_User;
const ChannelSet kGray(1, Channel_Gray);

PixelPlane::ProfilePtr newProfile()
{
    return PixelPlane::ProfilePtr(new cProfile());
}

tRegion<int> regionOf(std::initializer_list<RectT<int>> rects)
{
    tRegion<int> region;
    for (const RectT<int>& r : rects)
        region.Include(r);
    return region;
}

/// One way to name a copy's area, with the rule that says which
/// destination pixels it covers.
struct AreaCase {
    const char* name;
    // Decides whose coordinates rects are in: the source's for Rect and SourceRegion, the
    // destination's for DestinationRegion.
    enum Form { Rect, SourceRegion, DestinationRegion } form;
    std::vector<RectT<int>> rects;
    PointT<int> point; ///< the destination point (rect form) or the offset

    // Added to a source position it gives the destination position. For the rect with the negative
    // corner that is (20, 10) - (-10, -5) = (30, 15). The Rect form needs at least one entry in
    // rects.
    PointT<int> translation() const { return form == Rect ? point - rects[0].topLeft() : point; }
    tRegion<int> region() const
    {
        tRegion<int> r;
        for (const RectT<int>& rect : rects)
            r.Include(rect);
        return r;
    }
    /// Whether destination pixel (x, y) takes the source pixel moved to it.
    bool covers(int x, int y, const RectT<int>& sourceImage) const
    {
        const PointT<int> s = PointT<int>(x, y) - translation();
        // Holds for all three forms: destination pixel (0, 0) lies in the first destination
        // region, but with the offset (5, 5) its source would be (-5, -5), so it keeps its value.
        if (!sourceImage.contains(s.x, s.y))
            return false;
        for (const RectT<int>& r : rects)
            if (form == DestinationRegion ? r.contains(x, y) : r.contains(s.x, s.y))
                return true;
        return false;
    }
};

// Areas straddling both images, with negative corners, wholly outside.
const AreaCase kAreas[] = {
    {"rect with negative corner", AreaCase::Rect, {{-10, -5, 40, 30}}, {20, 10}},
    {"rect straddling both far edges", AreaCase::Rect, {{100, 60, 170, 120}}, {90, 70}},
    {"rect to a negative point", AreaCase::Rect, {{10, 10, 60, 60}}, {-20, -30}},
    {"rect outside the source", AreaCase::Rect, {{200, 0, 250, 50}}, {0, 0}},
    {"rect across tiles, odd shift", AreaCase::Rect, {{5, 3, 140, 97}}, {17, 9}},
    {"source region", AreaCase::SourceRegion, {{-10, -10, 20, 20}, {50, 50, 70, 70}}, {5, -5}},
    {"source region beyond the source", AreaCase::SourceRegion, {{140, 90, 200, 130}}, {-100, -80}},
    {"destination region", AreaCase::DestinationRegion, {{-10, -10, 20, 20}, {100, 80, 130, 100}}, {5, 5}},
    {"destination region outside", AreaCase::DestinationRegion, {{0, 0, 10, 10}}, {300, 0}},
};

constexpr unsigned char kUntouched = 0;

/// Runs `run` for each area into a fresh zero destination of 120 × 90 from
/// a patterned 150 × 100 source, and checks every destination pixel.
void checkAgainstPixelModel(const std::function<DataChannel(const AreaCase&, const PixelPlane& source)>& run)
{
    const PixelPlane source = patternPlane(kGray, SizeT<int>(150, 100), nullptr);
    for (const AreaCase& area : kAreas) {
        SCOPED_TRACE(area.name);
        const DataChannel result = run(area, source);
        // The loop below takes its range from the result, so a wrong size would otherwise go
        // unnoticed.
        ASSERT_EQ(result.size(), SizeT<int>(120, 90));
        int wrong = 0;
        // Includes the pixels outside the area, so a stray write counts as wrong too.
        for (RectT<int>::iterator it(result.rect()); it; ++it) {
            const PointT<int> s = *it - area.translation();
            // sampleAt takes a position and no image, so the expected value does not depend on
            // what the source holds after the copy.
            const unsigned char expected =
                area.covers(it.x(), it.y(), source.rect()) ? sampleAt(Channel_Gray, s.x, s.y) : kUntouched;
            if (at<unsigned char>(result, it.x(), it.y()) != expected && wrong++ < 3)
                ADD_FAILURE() << "pixel (" << it.x() << ", " << it.y() << ") expected " << int(expected) << " got "
                              << int(at<unsigned char>(result, it.x(), it.y()));
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(Copy, PlaneToPlaneMovesExactlyThePixelsInsideBothImages)
{
    // The overloads differ in argument order: a destination region stands before the source, a
    // source region behind it.
    checkAgainstPixelModel([](const AreaCase& area, const PixelPlane& source) {
        PixelPlane dst(kGray, Type_8bit, SizeT<int>(120, 90), nullptr);
        if (area.form == AreaCase::Rect)
            copy(dst, source, kGray, area.rects[0], area.point);
        else if (area.form == AreaCase::SourceRegion)
            copy(dst, source, kGray, area.region(), area.point);
        else
            copy(dst, area.region(), source, kGray, area.point);
        // Returned by value, so the result outlives the plane it came from.
        return *dst.channel(Channel_Gray);
    });
}

TEST(Copy, ChannelOfAnImageIntoAChannelMovesTheSamePixels)
{
    checkAgainstPixelModel([](const AreaCase& area, const PixelPlane& source) {
        // A lone channel has no id; Channel_Gray picks the channel of the source.
        DataChannel dst(SizeT<int>(120, 90), Type_8bit);
        if (area.form == AreaCase::Rect)
            copy(dst, source, Channel_Gray, area.rects[0], area.point);
        else if (area.form == AreaCase::SourceRegion)
            copy(dst, source, Channel_Gray, area.region(), area.point);
        else
            copy(dst, area.region(), source, Channel_Gray, area.point);
        return dst;
    });
}

TEST(Copy, ChannelIntoAnImageAndBetweenChannelsMoveTheSamePixels)
{
    checkAgainstPixelModel([](const AreaCase& area, const PixelPlane& source) {
        const DataChannel& from = *source.channel(Channel_Gray);
        // The rect form copies a channel into an image, where the id names the destination
        // channel. The two region forms copy channel to channel and need no id.
        if (area.form == AreaCase::Rect) {
            PixelPlane dst(kGray, Type_8bit, SizeT<int>(120, 90), nullptr);
            copy(dst, from, Channel_Gray, area.rects[0], area.point);
            return *dst.channel(Channel_Gray);
        }
        DataChannel dst(SizeT<int>(120, 90), Type_8bit);
        if (area.form == AreaCase::SourceRegion)
            copy(dst, from, area.region(), area.point);
        else
            copy(dst, area.region(), from, area.point);
        return dst;
    });
}

TEST(Copy, LevelToPyramidMovesTheSamePixelsAndMarksThemChanged)
{
    checkAgainstPixelModel([](const AreaCase& area, const PixelPlane& source) {
        const DataPyramid from(source);
        DataPyramid dst(kGray, Type_8bit, SizeT<int>(120, 90), nullptr);
        dst.channelReadOnly(Channel_Gray);
        // Clears the pending region left by the setup, which would otherwise mix with the tiles of
        // the copy.
        dst.NotifyChanges();
        if (area.form == AreaCase::Rect)
            copy(dst, from.Level(0), kGray, area.rects[0], area.point);
        else if (area.form == AreaCase::SourceRegion)
            copy(dst, from.Level(0), kGray, area.region(), area.point);
        else
            copy(dst, area.region(), from.Level(0), kGray, area.point);
        // Exactly the tiles written are pending.
        Pairs written;
        // Tiles are 64 by 64, so dividing a covered pixel's position gives its tile: (119, 89) is
        // in tile (1, 1). An area that covers nothing must leave nothing pending.
        for (RectT<int>::iterator it(dst.rect()); it; ++it)
            if (area.covers(it.x(), it.y(), source.rect()))
                written.insert({it.x() / 64, it.y() / 64});
        EXPECT_EQ(tilesOf(dst.changedRegion()), written);
        return dst.channelReadOnly(Channel_Gray);
    });
}

TEST(Copy, WholePlaneToTheSamePlaceSharesEveryChannelObject)
{
    const PixelPlane::ProfilePtr profile = newProfile();
    const PixelPlane source = patternPlane(rgb(), SizeT<int>(200, 150), profile);
    // Same size, type, channels and profile as the source, and copied in full without a shift, so
    // whole channels can be shared instead of tiles.
    PixelPlane dst(rgb(), Type_8bit, SizeT<int>(200, 150), profile);
    copy(dst, source, rgb(), source.rect(), PointT<int>(0, 0));
    for (const Channel id : rgb())
        EXPECT_EQ(dst.channel(id), source.channel(id));

    // The write detaches the red channel alone: the source keeps its pixel and green stays shared.
    dst.channelWriteOnly(Channel_Red).setElementT<unsigned char>(PointT<int>(3, 4), 0);
    EXPECT_EQ(sample(source, Channel_Red, 3, 4), sampleAt(Channel_Red, 3, 4));
    EXPECT_NE(dst.channel(Channel_Red), source.channel(Channel_Red));
    EXPECT_EQ(dst.channel(Channel_Green), source.channel(Channel_Green));
}

TEST(Copy, WholeTilesAreSharedOnlyAtTileAlignedTranslations)
{
    // 200 by 150 makes 4 by 3 tiles, with a last column 8 pixels wide and a last row 22 high.
    // Moved one tile right, source column 2 lands in that narrow column and is cut, so columns 0
    // and 1 of the two full rows are left to share.
    const PixelPlane source = patternPlane(rgb(), SizeT<int>(200, 150), nullptr);
    const struct {
        const char* name;
        RectT<int> rect;
        PointT<int> point;
        Pairs sharedSourceTiles; ///< whole source tiles now also in the destination
    } cases[] = {
        {"sub-rect in place", {0, 0, 150, 150}, {0, 0}, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
        {"moved one tile right", {0, 0, 200, 150}, {64, 0}, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
        {"moved ten pixels", {0, 0, 200, 150}, {10, 0}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PixelPlane dst(rgb(), Type_8bit, source.size(), nullptr);
        copy(dst, source, rgb(), c.rect, c.point);
        const DataChannel& from = *source.channel(Channel_Blue);
        const DataChannel& to = *dst.channel(Channel_Blue);
        EXPECT_NE(&from, &to) << "no channel object is shared";
        Pairs shared;
        // Compares the tiles of both channels by address, in all combinations. Single-colour tiles
        // are left out, since they come from a common cache and can match without any sharing by
        // the copy.
        for (int i = 0; i < to.tileCount(); ++i)
            for (int j = 0; j < from.tileCount(); ++j)
                if (to.tile(i) == from.tile(j) && !from.tile(j)->isMonotone())
                    shared.insert({j % from.gridSize().width, j / from.gridSize().width});
        EXPECT_EQ(shared, c.sharedSourceTiles);
        const PointT<int> shift = c.point - c.rect.topLeft();
        // Source pixel (130, 20) lies in tile column 2, which none of the cases shares, so this
        // checks copied pixels. No case shifts vertically, hence the plain 20.
        EXPECT_EQ(sample(dst, Channel_Blue, 140 + shift.x - 10, 20), sampleAt(Channel_Blue, 140 - 10, 20));
    }
}

TEST(Copy, WritingASharedTileLeavesTheSourceTileAlone)
{
    const PixelPlane source = patternPlane(kGray, SizeT<int>(128, 64), nullptr);
    PixelPlane dst(kGray, Type_8bit, SizeT<int>(256, 64), nullptr);
    copy(dst, source, kGray, source.rect(), PointT<int>(128, 0));
    const DataChannel& from = *source.channel(Channel_Gray);
    // A shift of 128 is two tiles, so source tiles 0 and 1 become destination tiles 2 and 3.
    ASSERT_EQ(dst.channel(Channel_Gray)->tile(2), from.tile(0));
    // This is source pixel (2, 1). The write has to give tile 2 its own copy and leave tile 3
    // shared.
    dst.channelWriteOnly(Channel_Gray).setElementT<unsigned char>(PointT<int>(130, 1), 0);
    EXPECT_NE(dst.channel(Channel_Gray)->tile(2), from.tile(0));
    EXPECT_EQ(dst.channel(Channel_Gray)->tile(3), from.tile(1));
    EXPECT_EQ(sample(source, Channel_Gray, 2, 1), sampleAt(Channel_Gray, 2, 1));
    EXPECT_EQ(sample(dst, Channel_Gray, 130, 1), 0);
}

TEST(Copy, WritingThroughOnePlaneLeavesAPlaneSharingItsChannelAlone)
{
    const PixelPlane source = patternPlane(kGray, SizeT<int>(100, 100), nullptr);
    PixelPlane dst(kGray, Type_8bit, SizeT<int>(100, 100), nullptr);
    // Shares dst's channel from here on; the copy has to detach dst before it writes, or this
    // plane would change too.
    const PixelPlane sharing(dst);
    copy(dst, source, kGray, RectT<int>(0, 0, 10, 10), PointT<int>(5, 5));
    EXPECT_NE(dst.channel(Channel_Gray), sharing.channel(Channel_Gray));
    EXPECT_EQ(sample(sharing, Channel_Gray, 5, 5), 0);
    EXPECT_EQ(sample(dst, Channel_Gray, 5, 5), sampleAt(Channel_Gray, 0, 0));
}

TEST(Copy, ChannelsEitherSideLacksAreSkippedAndNeverAdded)
{
    const PixelPlane source = patternPlane(ChannelSet(2, Channel_Red, Channel_Alpha), SizeT<int>(80, 80), nullptr);
    PixelPlane dst(rgb(), Type_8bit, SizeT<int>(80, 80), nullptr);
    // Green is missing in the source and alpha in the destination, which leaves red to copy.
    copy(dst, source, ChannelSet(3, Channel_Red, Channel_Green, Channel_Alpha), RectT<int>(0, 0, 80, 80),
         PointT<int>(0, 0));
    EXPECT_EQ(dst.channelSet(kEvery), rgb());
    EXPECT_EQ(sample(dst, Channel_Red, 7, 7), sampleAt(Channel_Red, 7, 7));
    EXPECT_EQ(sample(dst, Channel_Green, 7, 7), 0);

    DataChannel lone(SizeT<int>(80, 80), Type_8bit);
    copy(lone, source, Channel_Blue, RectT<int>(0, 0, 80, 80), PointT<int>(0, 0));
    EXPECT_TRUE(lone.isMonotone());
    DataPyramid pyramid(ChannelSet(1, Channel_Red), Type_8bit, SizeT<int>(80, 80), nullptr);
    copy(pyramid, lone, Channel_Alpha, RectT<int>(0, 0, 80, 80), PointT<int>(0, 0));
    EXPECT_FALSE(pyramid.hasChannel(Channel_Alpha));
}

TEST(Copy, SingleColourTilesStayCachedAtEqualSizeAndConvertOtherwise)
{
    PixelPlane source(kGray, Type_8bit, SizeT<int>(128, 64), nullptr);
    const unsigned char grey = 0x40;
    source.channelWriteOnly(Channel_Gray).fillRect(source.rect(), &grey);
    // Finding this address again in a destination means that the tile was reused instead of filled
    // pixel by pixel.
    const TileDescriptor* cached = source.channel(Channel_Gray)->tile(0);
    ASSERT_TRUE(cached->isMonotone());

    PixelPlane same(kGray, Type_8bit, SizeT<int>(192, 64), nullptr);
    copy(same, source, kGray, source.rect(), PointT<int>(64, 0));
    EXPECT_EQ(same.channel(Channel_Gray)->tile(1), cached);
    EXPECT_EQ(same.channel(Channel_Gray)->tile(2), cached);

    PixelPlane wide(kGray, Type_16bit, SizeT<int>(128, 64), nullptr);
    copy(wide, source, kGray, source.rect(), PointT<int>(0, 0));
    const DataChannel& converted = *wide.channel(Channel_Gray);
    EXPECT_FALSE(converted.isTileMonotone(0)) << "another element size takes an ordinary tile";
    // Widening multiplies by 257, which puts the byte in both halves: 0x40 becomes 0x4040, and
    // 0xFF would become 0xFFFF.
    EXPECT_EQ(at<unsigned short>(converted, 63, 63), grey * 257);
    // The pixels were uniform all along, but the tile counts as single-colour only after this
    // call. No pixel value changes.
    converted.markMonotones(converted.rect());
    EXPECT_TRUE(converted.isTileMonotone(0));
}

TEST(Copy, PartialCopyIntoAPyramidIsPendingWithoutASignal)
{
    const PixelPlane source = patternPlane(rgb(), SizeT<int>(200, 150), nullptr);
    DataPyramid pyramid(rgb(), Type_8bit, SizeT<int>(200, 150), nullptr);
    // Reads red at all levels first. Otherwise the valid bit checked below could be clear from the
    // start and prove nothing.
    for (int i = 0; i < pyramid.levelCount(); ++i)
        pyramid.Level(i).channelReadOnly(Channel_Red);
    pyramid.NotifyChanges();
    SignalLog log(pyramid);
    copy(pyramid, source, rgb(), RectT<int>(0, 0, 10, 10), PointT<int>(70, 70));
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(tilesOf(pyramid.changedRegion()), (Pairs{{1, 1}}));
    // Level 1 halves positions: (70, 70) becomes (35, 35), which is in tile 0.
    EXPECT_EQ(pyramid.Level(1).validTiles()[0] & (1u << Channel_Red), 0u) << "level 1 tile over (70, 70)";
    EXPECT_EQ(sample(pyramid, Channel_Green, 75, 75), sampleAt(Channel_Green, 5, 5));
}

TEST(Copy, WholeImageIntoAPyramidSharesEverythingButReportsOnlyTheArea)
{
    const PixelPlane::ProfilePtr profile = newProfile();
    const PixelPlane source = patternPlane(rgb(), SizeT<int>(200, 150), profile);
    DataPyramid pyramid(rgb(), Type_8bit, SizeT<int>(200, 150), profile);
    pyramid.channelReadOnly(Channel_Red);
    pyramid.NotifyChanges();
    SignalLog log(pyramid);
    // The area is 10 by 10 pixels, but both images match in size, channels and profile, so whole
    // channels are shared and pixels far outside the area, such as (150, 120), take the source's
    // values. The signal names just the area's tile.
    copy(pyramid, regionOf({{0, 0, 10, 10}}), source, rgb(), PointT<int>(0, 0));
    ASSERT_EQ(log.names(), std::vector<std::string>{"Updated"});
    EXPECT_EQ(tilesOf(log.events[0].pending), (Pairs{{0, 0}}));
    for (const Channel id : rgb())
        EXPECT_EQ(pyramid.Level(0).channelObject(id).get(), source.channelObject(id).get());
    EXPECT_EQ(sample(pyramid, Channel_Blue, 150, 120), sampleAt(Channel_Blue, 150, 120));
}

TEST(Copy, LevelDestinationIsAlwaysCopiedPieceByPiece)
{
    const PixelPlane::ProfilePtr profile = newProfile();
    const PixelPlane source = patternPlane(rgb(), SizeT<int>(200, 150), profile);
    DataPyramid pyramid(rgb(), Type_8bit, SizeT<int>(200, 150), profile);
    pyramid.channelReadOnly(Channel_Red);
    pyramid.NotifyChanges();
    SignalLog log(pyramid);
    // Into the pyramid itself this copy would share channel objects and signal. Into a level it
    // shares tiles, keeps the channel objects apart, sends no signal and leaves all tiles pending.
    copy(pyramid.Level(0), source, rgb(), source.rect(), PointT<int>(0, 0));
    EXPECT_TRUE(log.events.empty());
    EXPECT_NE(pyramid.Level(0).channelObject(Channel_Red).get(), source.channelObject(Channel_Red).get());
    EXPECT_EQ(pyramid.Level(0).channelObject(Channel_Red)->tile(0), source.channel(Channel_Red)->tile(0));
    EXPECT_EQ(tilesOf(pyramid.changedRegion()), tilesOf(source.rect()));
    EXPECT_EQ(sample(pyramid, Channel_Green, 199, 149), sampleAt(Channel_Green, 199, 149));
}

TEST(Copy, SameSizeChannelIntoAPyramidReplacesLevelZerosChannel)
{
    DataChannel mask(SizeT<int>(100, 100), Type_8bit);
    paint<unsigned char>(mask, mask.rect(), pattern);
    DataPyramid pyramid(Type_8bit, SizeT<int>(100, 100));
    pyramid.channelReadOnly(Channel_Alpha);
    pyramid.NotifyChanges();
    SignalLog log(pyramid);
    // The 6 by 5 area lies in tile (1, 0), and just that tile is reported. The channel is replaced
    // as a whole, since mask has the size and type of level 0.
    copy(pyramid, mask, Channel_Alpha, RectT<int>(64, 0, 70, 5), PointT<int>(64, 0));
    ASSERT_EQ(log.names(), std::vector<std::string>{"Updated"});
    EXPECT_EQ(tilesOf(log.events[0].pending), (Pairs{{1, 0}}));
    EXPECT_TRUE(pyramid.channelReadOnly(Channel_Alpha).fastIsClone(mask));
}

TEST(Copy, CoarserLevelSourceIsBuiltBeforeItIsRead)
{
    const PixelPlane source = patternPlane(kGray, SizeT<int>(256, 256), nullptr);
    const DataPyramid pyramid(source);
    DataChannel half(SizeT<int>(128, 128), Type_8bit);
    copy(half, pyramid.Level(1), Channel_Gray, RectT<int>(0, 0, 128, 128), PointT<int>(0, 0));
    // Level 1 is 128 by 128, which makes 4 tiles, and the copy needed all of them.
    EXPECT_EQ(validBits(pyramid.Level(1), Channel_Gray), 4);
    // Level 1 pixel (50, 30) stands for the 2 by 2 source pixels starting at (100, 60). Adding 2
    // before dividing by 4 rounds to nearest, and the tolerance of 1 leaves the exact rounding
    // open.
    const unsigned sum = sampleAt(Channel_Gray, 100, 60) + sampleAt(Channel_Gray, 101, 60) +
                         sampleAt(Channel_Gray, 100, 61) + sampleAt(Channel_Gray, 101, 61);
    EXPECT_NEAR(at<unsigned char>(half, 50, 30), (sum + 2) / 4, 1);
}

} // namespace

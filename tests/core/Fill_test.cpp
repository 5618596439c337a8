/*
 * Tests filling image areas with one pixel, marking uniform tiles as single-colour, and matching a
 * profile to an image. A fill clips its area to the image, converts the pixel to the image's
 * channel type, and puts a shared tile wherever a tile is fully covered; other tiles are written
 * pixel by pixel. Marking goes the other way and finds uniform tiles after painting. On a pyramid
 * a fill leaves its area pending without a signal, while marking leaves nothing pending.
 */
#include "core/Fill.h"
#include "core/MarkMonotones.h"
#include "core/ProfileCompatibility.h"

#include "ImageTestSupport.h"
#include "TestConverter.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using namespace ImageTest;
using Tavil::CMM::cProfile;
using Pairs = std::set<std::pair<int, int>>;

const ChannelFilter kEvery = Filter_Color | Filter_Extra | Filter_User;

/// A 16-bit R, G, B pixel.
struct Rgb16 {
    // Three 16-bit members lie next to each other without padding, so a pointer to the struct can
    // be read as packed R, G, B samples.
    std::uint16_t r, g, b;
};

TEST(Fill, WholeTilesBecomeSharedSingleColourTilesAndEdgesAreWritten)
{
    const PixelFormat rgb16(rgb(), Type_16bit);
    const Rgb16 pixel{0x1234, 0xFFFF, 0x0101};
    PixelPlane plane(rgb(), Type_8bit, SizeT<int>(100, 100), nullptr);
    PixelPlane other(rgb(), Type_8bit, SizeT<int>(100, 100), nullptr);
    fill(plane, RectT<int>(0, 0, 64, 64), &pixel, rgb16);
    // Covers tile 0 fully but reaches only 6 pixels into tiles 1, 2 and 3, which must then be
    // written as ordinary tiles.
    fill(other, RectT<int>(0, 0, 70, 70), &pixel, rgb16);

    const DataChannel& red = *plane.channel(Channel_Red);
    EXPECT_TRUE(red.isTileMonotone(0));
    // The 16-bit samples are reduced to 8 bits: 0x1234 becomes 0x12, 0xFFFF becomes 0xFF and
    // 0x0101 becomes 0x01.
    EXPECT_EQ(at<unsigned char>(red, 10, 10), 0x12);
    EXPECT_EQ(at<unsigned char>(*plane.channel(Channel_Green), 63, 63), 0xFF);
    EXPECT_EQ(at<unsigned char>(*plane.channel(Channel_Blue), 0, 0), 0x01);
    EXPECT_EQ(other.channel(Channel_Red)->tile(0), red.tile(0)) << "one cached tile per value";
    EXPECT_TRUE(red.isTileMonotone(1)) << "untouched tiles keep the zero tile";

    const DataChannel& wider = *other.channel(Channel_Red);
    for (const int tile : {1, 2, 3})
        EXPECT_FALSE(wider.isTileMonotone(tile)) << tile;
    EXPECT_EQ(at<unsigned char>(wider, 69, 69), 0x12);
    EXPECT_EQ(at<unsigned char>(wider, 70, 5), 0);
    EXPECT_EQ(at<unsigned char>(wider, 5, 70), 0);
}

TEST(Fill, EntriesForChannelsTheImageLacksAreSkipped)
{
    PixelFormat rgba(rgb(), Type_8bit);
    rgba.addChannel(Channel_Alpha, Type_8bit);
    const unsigned char pixel[4] = {1, 2, 3, 4};
    PixelPlane plane(rgb(), Type_8bit, SizeT<int>(30, 30), nullptr);
    // The area is cut to the 30 x 30 image, and the alpha entry is skipped without adding a
    // channel.
    fill(plane, RectT<int>(-10, -10, 100, 100), pixel, rgba);
    EXPECT_EQ(plane.channelSet(kEvery), rgb());
    EXPECT_EQ(sample(plane, Channel_Blue, 29, 29), 3);

    const PixelPlane untouched(plane);
    // Starts at x = 30, the first column past the image, so nothing is left after clipping.
    fill(plane, RectT<int>(30, 0, 40, 10), pixel, rgba);
    EXPECT_TRUE(plane.fastIsClone(untouched)) << "an area outside the image changes nothing";
}

TEST(Fill, PyramidRecordsTheFilledAreaWithoutASignal)
{
    DataPyramid pyramid(rgb(), Type_8bit, SizeT<int>(200, 150), nullptr);
    // Only areas that were read before are recorded as changed, so the channel is read and the
    // initial pending state cleared first.
    pyramid.channelReadOnly(Channel_Red);
    pyramid.NotifyChanges();
    SignalLog log(pyramid);
    const unsigned char pixel[3] = {9, 8, 7};
    tRegion<int> region(RectT<int>(10, 10, 20, 20));
    region.Include(RectT<int>(150, 100, 300, 300));
    fill(pyramid, region, pixel, PixelFormat(rgb(), Type_8bit));
    EXPECT_TRUE(log.events.empty());
    // The first rectangle lies in tile (0, 0). The second is cut to x 150 to 200 and y 100 to 150,
    // which touches columns 2 and 3 and rows 1 and 2.
    EXPECT_EQ(tilesOf(pyramid.changedRegion()), (Pairs{{0, 0}, {2, 1}, {3, 1}, {2, 2}, {3, 2}}));
    EXPECT_EQ(sample(pyramid, Channel_Green, 199, 149), 8);
    EXPECT_EQ(sample(pyramid, Channel_Green, 21, 21), 0);
}

TEST(Fill, ConverterFillsWithItsOutputPixel)
{
    const MeanGrayConverter toGray;
    PixelPlane gray(ChannelSet(1, Channel_Gray), Type_16bit, SizeT<int>(100, 100), nullptr);
    const unsigned char pixel[3] = {30, 60, 90};
    fill(gray, RectT<int>(0, 0, 100, 64), pixel, &toGray);
    // The converter runs once for the fill colour, however many pixels are filled.
    EXPECT_EQ(toGray.calls, 1);
    const DataChannel& channel = *gray.channel(Channel_Gray);
    EXPECT_EQ(at<std::uint16_t>(channel, 99, 63), meanGray16(30, 60, 90));
    EXPECT_EQ(at<std::uint16_t>(channel, 99, 64), 0);
    // Tile 1 reaches past the right edge at 100. The fill covers all of its pixels that lie in the
    // image, and that is enough for a single-colour tile.
    EXPECT_TRUE(channel.isTileMonotone(1));

    // A sample size of 3 bytes names no layout.
    const MeanGrayConverter unusable(kRgb8Code, (kGray16Code & ~7u) | 3u);
    PixelPlane before(gray);
    fill(gray, RectT<int>(0, 0, 100, 100), pixel, &unusable);
    // The cast picks the converter overload. A null converter, like the unusable one, must leave
    // the image as it was.
    fill(gray, RectT<int>(0, 0, 100, 100), pixel, static_cast<const Tavil::CMM::cProcessing*>(nullptr));
    EXPECT_TRUE(gray.fastIsClone(before));
}

TEST(MarkMonotones, OnlyTilesThatAreUniformEverywhereBecomeSingleColour)
{
    PixelPlane plane(ChannelSet(2, Channel_Gray, Channel_UserType0), Type_8bit, SizeT<int>(100, 100), nullptr);
    for (const Channel id : {Channel_Gray, Channel_UserType0})
        paint<unsigned char>(plane.channelWriteOnly(id), plane.rect(), [](int x, int y) { return x == 5 && y == 6 ? 1 : 7; });
    markMonotones(plane, plane.rect());
    EXPECT_FALSE(plane.channel(Channel_Gray)->isTileMonotone(0));
    // Only 36 x 36 pixels of tile 3 lie inside the image; they are uniform, so the tile is marked.
    EXPECT_TRUE(plane.channel(Channel_Gray)->isTileMonotone(3));
    EXPECT_TRUE(plane.channel(Channel_UserType0)->isTileMonotone(3)) << "user channels are marked too";

    plane.channelWriteOnly(Channel_Gray).setElementT<unsigned char>(PointT<int>(5, 6), 7);
    // One pixel of the area is enough to have the whole of tile 0 examined, now that the odd pixel
    // has been evened out.
    tMarkMonotones(plane, ChannelSet(1, Channel_Gray), tRegion<int>(RectT<int>(0, 0, 1, 1)));
    EXPECT_TRUE(plane.channel(Channel_Gray)->isTileMonotone(0));
    EXPECT_EQ(sample(plane, Channel_Gray, 5, 6), 7);
}

TEST(MarkMonotones, PyramidLevelIsBuiltBeforeItIsMarkedAndNothingIsPending)
{
    PixelPlane plane(ChannelSet(1, Channel_Gray), Type_8bit, SizeT<int>(256, 128), nullptr);
    paint<unsigned char>(plane.channelWriteOnly(Channel_Gray), plane.rect(), [](int, int) { return 50; });
    DataPyramid pyramid(plane);
    pyramid.NotifyChanges();
    // Level 1 has not been read yet. Marking has to build it from level 0 first, or the value 50
    // could not be found there.
    markMonotones(pyramid.Level(1), pyramid.Level(1).rect());
    EXPECT_TRUE(pyramid.Level(1).channelObject(Channel_Gray)->isMonotone());
    EXPECT_EQ(pyramid.Level(1).channelObject(Channel_Gray)->getMonotoneT<unsigned char>(), 50);
    markMonotones(pyramid, pyramid.rect());
    EXPECT_TRUE(pyramid.Level(0).channelObject(Channel_Gray)->isMonotone());
    // Marking changes how tiles are stored, not their pixels, so there is nothing to report.
    EXPECT_TRUE(pyramid.changedRegion().isEmpty());
}

TEST(IsCompatible, ProfileColourSpaceMustMatchTheImage)
{
    auto profileOf = [](icColorSpaceSignature space) {
        PixelPlane::ProfilePtr profile(new cProfile());
        profile->SetColorSpace(space);
        return profile;
    };
    const DataPalettePtr palette(new DataPalette());
    const SizeT<int> size(10, 10);
    const struct {
        const char* name;
        PixelPlane image;
        icColorSpaceSignature space;
        // An image with alpha alone matches no colour space and is refused, while an image of size
        // zero accepts any profile tried here, even GRAY for RGB channels.
        bool compatible;
    } cases[] = {
        {"RGB with GRAY", PixelPlane(rgb(), Type_8bit, size, nullptr), icSigGrayData, false},
        {"RGB with RGB", PixelPlane(rgb(), Type_8bit, size, nullptr), icSigRgbData, true},
        {"indexed with RGB", PixelPlane(palette, size, nullptr), icSigRgbData, true},
        {"gray with GRAY", PixelPlane(ChannelSet(2, Channel_Gray, Channel_Alpha), Type_8bit, size, nullptr),
         icSigGrayData, true},
        {"CMYK with CMYK", PixelPlane(ChannelSet::standardChannels(ColorSpace_CMYK, false), Type_8bit, size, nullptr),
         icSigCmykData, true},
        {"Lab with RGB", PixelPlane(ChannelSet::standardChannels(ColorSpace_Lab, false), Type_8bit, size, nullptr),
         icSigRgbData, false},
        {"Lab with Lab", PixelPlane(ChannelSet::standardChannels(ColorSpace_Lab, false), Type_8bit, size, nullptr),
         icSigLabData, true},
        {"alpha only", PixelPlane(ChannelSet(1, Channel_Alpha), Type_8bit, size, nullptr), icSigRgbData, false},
        {"empty image", PixelPlane(rgb(), Type_8bit, SizeT<int>(0, 0), nullptr), icSigGrayData, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isCompatible(c.image, profileOf(c.space)), c.compatible);
        // A missing profile fits every image, including those that refuse the profile above.
        EXPECT_TRUE(isCompatible(c.image, nullptr));
    }
    const DataPyramid pyramid(rgb(), Type_16bit, SizeT<int>(100, 100), nullptr);
    EXPECT_TRUE(isCompatible(pyramid, profileOf(icSigRgbData)));
    EXPECT_FALSE(isCompatible(pyramid.Level(1), profileOf(icSigCmykData)));
}

} // namespace

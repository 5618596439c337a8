// oneTBB first: a Qt header defining the "emit" keyword breaks its headers.
#include <tbb/task_arena.h>

#include "core/ConvertingCopy.h"

#include "core/MonotoneCache.h"

#include "ImageTestSupport.h"
#include "TestConverter.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using namespace ImageTest;
using Pairs = std::set<std::pair<int, int>>;

const ChannelSet kGray(1, Channel_Gray);

// The tests count on a new plane reading 0 everywhere: a pixel that was not written still has to
// be 0.
PixelPlane grayPlane(const SizeT<int>& size)
{
    return PixelPlane(kGray, Type_16bit, size, nullptr);
}

std::uint16_t grayAt(const PixelPlane& plane, int x, int y)
{
    return at<std::uint16_t>(*plane.channel(Channel_Gray), x, y);
}

// Works from the source samples one pixel at a time, without tiles or pieces; (x, y) is a source
// position, not a destination one.
std::uint16_t expectedGray(const PixelPlane& rgbSource, int x, int y)
{
    return meanGray16(sample(rgbSource, Channel_Red, x, y), sample(rgbSource, Channel_Green, x, y),
                      sample(rgbSource, Channel_Blue, x, y));
}

// One area to copy. With region unset, rects[0] is the source rectangle and point is where its top
// left corner goes; with region set, all rects form a source region and point is added to their
// coordinates.
struct ConvertedArea {
    const char* name;
    bool region;
    std::vector<RectT<int>> rects;
    PointT<int> point; ///< destination point, or offset of the region
};

TEST(ConvertingCopy, EveryPixelIsTheConvertedSourcePixelAndNothingElseChanges)
{
    const PixelPlane source = patternPlane(rgb(), SizeT<int>(150, 100), nullptr);
    const ConvertedArea areas[] = {
        {"odd translation", false, {{0, 0, 150, 100}}, {10, 7}},
        {"top edge at 10, whole tile columns", false, {{0, 10, 128, 100}}, {0, 10}},
        {"aligned move", false, {{0, 0, 128, 64}}, {64, 0}},
        {"negative corner", false, {{-20, -3, 30, 40}}, {5, 5}},
        {"straddling the destination", false, {{100, 50, 150, 100}}, {110, 70}},
        {"outside", false, {{150, 0, 200, 10}}, {0, 0}},
        {"source region", true, {{-5, -5, 70, 70}, {100, 80, 150, 100}}, {3, 1}},
    };
    for (const ConvertedArea& area : areas) {
        SCOPED_TRACE(area.name);
        MeanGrayConverter converter;
        // Smaller than the 150 by 100 source, so an area can be cut by either image.
        PixelPlane dst = grayPlane(SizeT<int>(140, 90));
        tRegion<int> region;
        for (const RectT<int>& r : area.rects)
            region.Include(r);
        // The shift comes from the uncut rectangle. For the negative corner it is (5, 5) - (-20,
        // -3) = (25, 8), so source pixel (0, 0) lands at (25, 8) and not at (5, 5).
        const PointT<int> shift = area.region ? area.point : area.point - area.rects[0].topLeft();
        if (area.region)
            copy(dst, source, &converter, region, area.point);
        else
            copy(dst, source, &converter, area.rects[0], area.point);

        int wrong = 0;
        // Walks the whole destination and looks back to the source, so pixels outside the area are
        // checked for still being 0.
        for (RectT<int>::iterator it(dst.rect()); it; ++it) {
            const PointT<int> s = *it - shift;
            bool covered = false;
            for (const RectT<int>& r : area.rects)
                covered = covered || (r.contains(s.x, s.y) && source.rect().contains(s.x, s.y));
            const std::uint16_t expected = covered ? expectedGray(source, s.x, s.y) : 0;
            // The && raises wrong at mismatches alone; the first three are printed, the rest just
            // counted.
            if (grayAt(dst, it.x(), it.y()) != expected && wrong++ < 3)
                ADD_FAILURE() << "pixel (" << it.x() << ", " << it.y() << ") expected " << expected << " got "
                              << grayAt(dst, it.x(), it.y());
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(ConvertingCopy, FullWidthPiecesConvertInOneCall)
{
    const PixelPlane source = patternPlane(rgb(), SizeT<int>(128, 128), nullptr);
    MeanGrayConverter converter;
    PixelPlane dst = grayPlane(SizeT<int>(128, 128));
    copy(dst, source, &converter, RectT<int>(0, 10, 128, 128), PointT<int>(0, 10));
    // Rows 10 to 127 over two tile columns and two tile rows make four pieces. Each is as wide as
    // its tile, so its rows can go to the converter in one run; row by row it would be 118 * 2 =
    // 236 calls.
    EXPECT_EQ(converter.calls, 4);
    EXPECT_EQ(converter.pixels, 128 * 118);
}

TEST(ConvertingCopy, UniformTilesConvertOnePixelAndStaySingleColour)
{
    PixelPlane source(rgb(), Type_8bit, SizeT<int>(192, 128), nullptr);
    const unsigned char rgbValue[3] = {10, 20, 60};
    // Relies on red, green and blue having consecutive ids.
    for (int i = 0; i < 3; ++i)
        source.channelWriteOnly(static_cast<Channel>(Channel_Red + i)).fillRect(source.rect(), &rgbValue[i]);
    MeanGrayConverter converter;
    PixelPlane dst = grayPlane(SizeT<int>(192, 128));
    copy(dst, source, &converter, RectT<int>(0, 0, 128, 128), PointT<int>(64, 0));

    const DataChannel& gray = *dst.channel(Channel_Gray);
    const std::uint16_t value = meanGray16(10, 20, 60);
    Tavil::SmartPtr<TileDescriptor> cached;
    // A single-colour tile of a given value is one shared cached object, so equal pointers below
    // show that the copy took its tiles from the cache.
    MonotoneCache::getMonotone(cached, 2, &value);
    // The 128 by 128 area moved right by 64 fills tile columns 1 and 2 in both rows, which in a
    // grid three tiles wide are tiles 1, 2, 4 and 5.
    for (const int tile : {1, 2, 4, 5}) {
        SCOPED_TRACE(tile);
        EXPECT_EQ(gray.tile(tile), cached.get());
    }
    EXPECT_EQ(converter.calls, 4);
    EXPECT_EQ(converter.pixels, 4);
    EXPECT_EQ(at<std::uint16_t>(gray, 63, 0), 0);

    // A piece that covers part of a destination tile writes only its pixels.
    MeanGrayConverter partial;
    // Covers 20 to 29 in both directions, a part of tile 0, which therefore can't stay
    // single-colour.
    copy(dst, source, &partial, RectT<int>(0, 0, 10, 10), PointT<int>(20, 20));
    EXPECT_FALSE(gray.isTileMonotone(0));
    EXPECT_EQ(at<std::uint16_t>(gray, 20, 20), value);
    EXPECT_EQ(at<std::uint16_t>(gray, 29, 29), value);
    EXPECT_EQ(at<std::uint16_t>(gray, 30, 29), 0);
    EXPECT_EQ(at<std::uint16_t>(gray, 19, 20), 0);
}

TEST(ConvertingCopy, ConvertersThatDoNotFitTheImagesChangeNothing)
{
    const PixelPlane source = patternPlane(rgb(), SizeT<int>(64, 64), nullptr);
    const PixelPlane wrongType = patternPlane(kGray, SizeT<int>(64, 64), nullptr);
    const PixelPlane noGray = patternPlane(ChannelSet(1, Channel_Alpha), SizeT<int>(64, 64), nullptr);
    const MeanGrayConverter fits;
    const MeanGrayConverter noLayout(kRgb8Code, (kGray16Code & ~7u) | 3u);
    const struct {
        const char* name;
        const PixelPlane* destination;
        const Tavil::CMM::cProcessing* converter;
    } cases[] = {
        {"destination of another sample type", &wrongType, &fits},
        {"destination without the channel", &noGray, &fits},
        {"no output layout", &wrongType, &noLayout},
        {"no converter", &wrongType, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The copied plane shares its channels with the original. A write would give dst a channel
        // of its own, so fastIsClone catches even a write of equal values.
        PixelPlane dst(*c.destination);
        copy(dst, source, c.converter, source.rect(), PointT<int>(0, 0));
        EXPECT_TRUE(dst.fastIsClone(*c.destination));
    }
    PixelPlane gray = grayPlane(SizeT<int>(64, 64));
    const PixelPlane before(gray);
    copy(gray, wrongType, &fits, wrongType.rect(), PointT<int>(0, 0));
    EXPECT_TRUE(gray.fastIsClone(before)) << "source without the input channels";
}

TEST(ConvertingCopy, PyramidDestinationIsPendingAndLevelSourceIsBuiltFirst)
{
    const PixelPlane full = patternPlane(rgb(), SizeT<int>(256, 256), nullptr);
    const DataPyramid source(full);
    DataPyramid dst(kGray, Type_16bit, SizeT<int>(128, 128), nullptr);
    dst.channelReadOnly(Channel_Gray);
    // Clears what is pending from the setup, so that the changed region below stems from the copy
    // alone.
    dst.NotifyChanges();
    SignalLog log(dst);
    MeanGrayConverter converter;
    copy(dst, source.Level(1), &converter, RectT<int>(0, 0, 64, 64), PointT<int>(64, 64));
    EXPECT_TRUE(log.events.empty());
    EXPECT_EQ(tilesOf(dst.changedRegion()), (Pairs{{1, 1}}));
    const PixelPlane half(source.Level(1));
    // The area moved by (64, 64), so level 1 pixel (30, 20) is now at (94, 84).
    EXPECT_EQ(at<std::uint16_t>(dst.channelReadOnly(Channel_Gray), 64 + 30, 64 + 20), expectedGray(half, 30, 20));
}

TEST(ConvertingCopy, ManyThreadsWriteTheBytesOfOne)
{
    // Unaligned, so that most destination tiles take four pieces, and large
    // enough for several batches of pieces.
    const PixelPlane source = patternPlane(rgb(), SizeT<int>(700, 500), nullptr);
    const auto copyWith = [&](int threads) {
        PixelPlane dst = grayPlane(SizeT<int>(720, 520));
        MeanGrayConverter converter;
        // The arena caps how many threads the copy's parallel work may use, so the same call runs
        // with one thread and with up to eight.
        tbb::task_arena(threads).execute(
            [&] { copy(dst, source, &converter, RectT<int>(3, 5, 700, 500), PointT<int>(17, 9)); });
        return dst;
    };
    const PixelPlane one = copyWith(1);
    const PixelPlane many = copyWith(8);
    int wrong = 0;
    for (RectT<int>::iterator it(one.rect()); it; ++it) {
        // The area is 697 by 495 pixels and moves by (17 - 3, 9 - 5) = (14, 4), so destination
        // (17, 9) takes source (3, 5).
        const std::uint16_t expected = one.rect().contains(it.x(), it.y()) && it.x() >= 17 && it.y() >= 9
                                               && it.x() < 17 + 697 && it.y() < 9 + 495
                                           ? expectedGray(source, it.x() - 14, it.y() - 4)
                                           : 0;
        if ((grayAt(one, it.x(), it.y()) != expected || grayAt(many, it.x(), it.y()) != expected) && wrong++ < 3)
            ADD_FAILURE() << "pixel (" << it.x() << ", " << it.y() << ") expected " << expected << ", one thread "
                          << grayAt(one, it.x(), it.y()) << ", many " << grayAt(many, it.x(), it.y());
    }
    EXPECT_EQ(wrong, 0);
}

TEST(ConvertingCopy, SourceAndDestinationMayBeOneImage)
{
    PixelPlane image = patternPlane(rgb(), SizeT<int>(100, 100), nullptr);
    image.addChannel(Channel_Gray, Type_16bit);
    MeanGrayConverter converter;
    // Works in place because the converter reads red, green and blue but the result goes to gray,
    // a channel of its own.
    copy(image, image, &converter, image.rect(), PointT<int>(0, 0));
    EXPECT_EQ(grayAt(image, 77, 33), expectedGray(image, 77, 33));
    EXPECT_EQ(sample(image, Channel_Red, 77, 33), sampleAt(Channel_Red, 77, 33));
}

} // namespace

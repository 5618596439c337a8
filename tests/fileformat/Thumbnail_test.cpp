/*
 * Checks the conversion of a decoded plane into a thumbnail image no larger than a given side.
 * Painted planes go in, and the tests read back size, format and single pixels. Planes that
 * already fit take a different path from scaled ones, so several tests cover both.
 */
#include "FileFormatTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace FileFormatTest;

TEST(ThumbnailToQImage, SizesKeepTheRatioAndNeverReachZero)
{
    struct Case {
        int w, h;
        unsigned maxSize;
        QSize expected;
    };
    // The longer side becomes 128 and the other is cut to a whole number: 200 * 128 / 300 = 85.3
    // gives 85. For 2000 x 5 the result 0.32 is raised to 1. Images within the limit are not
    // enlarged.
    const Case cases[] = {
        {2000, 5, 128, {128, 1}},
        {5, 2000, 128, {1, 128}},
        {300, 200, 128, {128, 85}},
        {200, 300, 128, {85, 128}},
        {100, 80, 128, {100, 80}},
        {1, 7, 128, {1, 7}},
        {129, 129, 128, {128, 128}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        PixelPlane plane = paintedPlane<std::uint8_t>(ColorSpace_RGB, false, c.w, c.h, [](Channel, int, int) { return 90; });
        QImage image;
        ASSERT_TRUE(FileFormatBase::ThumbnailToQImage(image, plane, c.maxSize));
        EXPECT_EQ(image.size(), c.expected);
        EXPECT_EQ(qRed(image.pixel(c.expected.width() - 1, c.expected.height() - 1)), 90);
    }
}

TEST(ThumbnailToQImage, UnscaledPlanesAreTakenOverAndLeftBlank)
{
    PixelPlane plane = paintedPlane<std::uint8_t>(ColorSpace_RGB, true, 100, 80, [](Channel id, int x, int) {
        return id == Channel_Alpha ? 128 : x;
    });
    QImage image;
    ASSERT_TRUE(FileFormatBase::ThumbnailToQImage(image, plane, 128));
    EXPECT_EQ(image.format(), QImage::Format_ARGB32);
    EXPECT_EQ(qAlpha(image.pixel(7, 7)), 128);
    EXPECT_EQ(qGreen(image.pixel(7, 7)), 7);
    // The source keeps its dimensions but its samples now read zero, so a caller must not use its
    // pixels after an unscaled conversion.
    EXPECT_EQ(plane.size(), (Detail::SizeT<int>(100, 80)));
    EXPECT_EQ(sampleAt<std::uint8_t>(plane, Channel_Green, 7, 7), 0);
}

TEST(ThumbnailToQImage, OtherSpacesAndTypesBecome8BitRgb)
{
    // 32896 is 128 * 257, the 16-bit form of the neutral 128, so full L gives near white. The
    // height is 20 * 64 / 300 = 4.27, cut to 4.
    PixelPlane lab = paintedPlane<std::uint16_t>(ColorSpace_Lab, false, 300, 20, [](Channel id, int, int) {
        return id == Channel_L ? 65535 : 32896;
    });
    QImage image;
    ASSERT_TRUE(FileFormatBase::ThumbnailToQImage(image, lab, 64));
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    EXPECT_EQ(image.size(), QSize(64, 4));
    EXPECT_GT(qRed(image.pixel(10, 2)), 240);

    PixelPlane grayFloat = paintedPlane<float>(ColorSpace_Gray, true, 10, 10, [](Channel, int, int) { return 1.0; });
    ASSERT_TRUE(FileFormatBase::ThumbnailToQImage(image, grayFloat, 64));
    EXPECT_EQ(image.format(), QImage::Format_ARGB32);
}

TEST(ThumbnailToQImage, EmptyPlanesGiveFalse)
{
    for (auto size : {Detail::SizeT<int>(0, 0), Detail::SizeT<int>(0, 5), Detail::SizeT<int>(5, 0)}) {
        PixelPlane empty(ChannelSet::standardChannels(ColorSpace_RGB, false), Type_8bit, size, nullptr);
        // The image starts out filled, so the null check proves that a failed call clears it.
        QImage image(4, 4, QImage::Format_RGB32);
        EXPECT_FALSE(FileFormatBase::ThumbnailToQImage(image, empty, 128));
        EXPECT_TRUE(image.isNull());
    }
    PixelPlane none;
    QImage image;
    EXPECT_FALSE(FileFormatBase::ThumbnailToQImage(image, none, 128));
}

TEST(ThumbnailToQImage, IndexedPlanesShowTheirPaletteColours)
{
    SharedPtr<DataPalette> palette(new DataPalette);
    palette.rw()->setRgbCount(2);
    palette.rw()->setRgb(0, 0x00102030u); // no alpha stored: still shown opaque
    palette.rw()->setRgb(1, 0xFFC0B0A0u);
    for (int width : {3, 300}) { // as it is, and scaled to 128 x 1
        PixelPlane indexed(palette, {width, 2}, nullptr);
        // The left part gets index 0 and the right part index 1: at width 3, x = 0 and 1 give 0
        // and x = 2 gives 1. Opposite corners therefore show both colours at either width.
        TestSupport::paint<std::uint8_t>(indexed.channelWriteOnly(Channel_Indexed), [&](int x, int) { return x * 2 >= width; });
        QImage image;
        ASSERT_TRUE(FileFormatBase::ThumbnailToQImage(image, indexed, 128));
        EXPECT_EQ(image.pixel(0, 0), 0xFF102030u);
        EXPECT_EQ(image.pixel(image.width() - 1, image.height() - 1), 0xFFC0B0A0u);
    }
}

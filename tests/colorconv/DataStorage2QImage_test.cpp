/*
 * Feeds small synthetic planes and pyramids to DataStorage2QImage and reads the resulting QImage
 * back byte by byte. The plane helper paints each channel from a function of channel, column and
 * row, so a test can compute the expected byte for a chosen pixel. bytesAt then reads that pixel
 * in memory order. Plain RGB sources are compared exactly, while sources that need colour
 * conversion are held to neutral channels, lower bounds or a tolerance.
 */
#include "colorconv/DataStorage2QImage.h"

#include "cmm/Profile.h"
#include "cmm/ProfileRegistry.h"
#include "cmm/ToneCurve.h"
#include "core/DataPyramid.h"
#include "core/PixelPlane.h"
#include "tests/support/ChannelFixtures.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace Tavil;
using namespace Tavil::DataStorage;

namespace {

// T selects both the channel type of the plane and the type written by paint, so the two cannot
// disagree. The extra filter is needed as well as the colour one, otherwise an alpha channel would
// exist but stay unpainted.
template <class T, class F>
PixelPlane plane(ColorSpace space, bool alpha, int w, int h, F value, const SmartPtr<CMM::cProfile>& profile = nullptr)
{
    PixelPlane p(ChannelSet::standardChannels(space, alpha), TestSupport::typeOf<T>(), {w, h}, profile);
    for (Channel id : p.channelSet(Filter_Color | Filter_Extra))
        TestSupport::paint<T>(p.channelWriteOnly(id), [&](int x, int y) { return value(id, x, y); });
    return p;
}

int rgbSample(Channel id, int x, int y)
{
    // The remainder keeps the sum within eight bits. Red has id 2, so at (69, 65) it gives 80 +
    // 207 + 455 = 742, which wraps to 230; green and blue there give 14 and 54, so swapped
    // channels show up.
    return (int(id) * 40 + x * 3 + y * 7) % 256;
}

/// Bytes of pixel (x, y) in memory order: blue, green, red, alpha.
std::array<int, 4> bytesAt(const QImage& image, int x, int y)
{
    // Holds for the 32-bit formats, where a pixel is four bytes. Going through constScanLine keeps
    // the row stride out of the sum.
    const uchar* p = image.constScanLine(y) + 4 * x;
    return {p[0], p[1], p[2], p[3]};
}

} // namespace

TEST(DataStorage2QImage, RgbWithoutProfileIsCopiedChannelByChannel)
{
    const PixelPlane rgb = plane<std::uint8_t>(ColorSpace_RGB, false, 70, 66, rgbSample);
    QImage image(5, 5, QImage::Format_Mono); // replaced
    ASSERT_TRUE(DataStorage2QImage(image, rgb));
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    ASSERT_EQ(image.size(), QSize(70, 66));
    // Probes both corners, a column past 63 and a row past 63.
    for (auto [x, y] : {std::pair{0, 0}, {69, 65}, {64, 3}, {12, 64}})
        EXPECT_EQ(bytesAt(image, x, y),
                  (std::array<int, 4>{rgbSample(Channel_Blue, x, y), rgbSample(Channel_Green, x, y), rgbSample(Channel_Red, x, y), 255}));

    const PixelPlane rgba = plane<std::uint8_t>(ColorSpace_RGB, true, 3, 2, [](Channel id, int x, int) {
        return id == Channel_Alpha ? 10 * x : 200;
    });
    ASSERT_TRUE(DataStorage2QImage(image, rgba));
    EXPECT_EQ(image.format(), QImage::Format_ARGB32);
    // Alpha at x = 2 is 20. Premultiplied colours would read about 200 * 20 / 255 = 16 instead of
    // 200.
    EXPECT_EQ(bytesAt(image, 2, 1), (std::array<int, 4>{200, 200, 200, 20})); // not premultiplied

    // Multiplying by 257 spreads an 8-bit value over 16 bits, so narrowing must return the channel
    // ids themselves: blue 4, green 3, red 2.
    const PixelPlane rgb16 = plane<std::uint16_t>(ColorSpace_RGB, false, 2, 2, [](Channel id, int, int) { return 257 * int(id); });
    ASSERT_TRUE(DataStorage2QImage(image, rgb16));
    EXPECT_EQ(bytesAt(image, 1, 1), (std::array<int, 4>{4, 3, 2, 255}));
}

TEST(DataStorage2QImage, OtherSpacesAndProfilesAreConverted)
{
    QImage image;
    const PixelPlane gray = plane<std::uint8_t>(ColorSpace_Gray, false, 4, 4, [](Channel, int, int) { return 128; });
    ASSERT_TRUE(DataStorage2QImage(image, gray));
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    const auto g = bytesAt(image, 1, 1);
    EXPECT_EQ(g[0], g[1]);
    EXPECT_EQ(g[1], g[2]);
    EXPECT_NEAR(g[0], 132, 12); // gamma 2.2 grey read through the sRGB curve

    const CMM::sCIExyYTriple primaries{{0.64f, 0.33f, 1.0f}, {0.30f, 0.60f, 1.0f}, {0.15f, 0.06f, 1.0f}};
    const CMM::cGammaTable curves[3] = {CMM::cGammaTable(256, 1.0f), CMM::cGammaTable(256, 1.0f), CMM::cGammaTable(256, 1.0f)};
    // The profile travels with the plane, and its linear curves are what rule out a plain copy. A
    // copy would leave 60, whereas 60 / 255 = 0.235 in linear light becomes about 133 in sRGB.
    const PixelPlane linear = plane<std::uint8_t>(ColorSpace_RGB, false, 4, 4, [](Channel, int, int) { return 60; },
                                                  CMM::cProfile::CreateRGB(&primaries, curves));
    ASSERT_TRUE(DataStorage2QImage(image, linear));
    EXPECT_GT(bytesAt(image, 0, 0)[1], 100); // linear 60 is a light grey in sRGB

    // 32896 is 128 * 257, the neutral a and b in this encoding, and 65535 is full L and full
    // alpha.
    const PixelPlane lab = plane<std::uint16_t>(ColorSpace_Lab, true, 4, 4, [](Channel id, int, int) {
        return id == Channel_L ? 65535 : id == Channel_Alpha ? 65535 : 32896;
    });
    ASSERT_TRUE(DataStorage2QImage(image, lab));
    EXPECT_EQ(image.format(), QImage::Format_ARGB32);
    EXPECT_GT(bytesAt(image, 3, 3)[0], 240); // white
}

TEST(DataStorage2QImage, PyramidsRenderLevelZeroAndEmptySourcesGiveNullImages)
{
    const PixelPlane rgb = plane<std::uint8_t>(ColorSpace_RGB, false, 130, 9, rgbSample);
    const DataPyramid pyramid(rgb);
    QImage image;
    ASSERT_TRUE(DataStorage2QImage(image, pyramid));
    EXPECT_EQ(image.size(), QSize(130, 9));
    EXPECT_EQ(bytesAt(image, 129, 8)[2], rgbSample(Channel_Red, 129, 8));

    // Starts from a valid image, so a null result proves that the old content was replaced. An
    // empty source counts as success, hence the true return.
    image = QImage(2, 2, QImage::Format_RGB32);
    EXPECT_TRUE(DataStorage2QImage(image, PixelPlane()));
    EXPECT_TRUE(image.isNull());
    EXPECT_TRUE(DataStorage2QImage(image, DataPyramid()));
    EXPECT_TRUE(image.isNull());
}

/*
 * Exercises the adapters that unpack one stored pixel into 16-bit working samples and pack it
 * back, for byte, word and float samples. The layout tag selects sample order, Lab scaling and the
 * spreading of a single colour over three positions. The unpack and pack helpers treat their whole
 * vector as one pixel and also check the returned pointer, which is how a converter steps to the
 * next pixel. Expected values are exact, since rounding, clamping and truncation are part of what
 * is tested.
 */
#include "colorconv/SampleAdapters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

using Tavil::Int2Type;
using Tavil::CMM::cProcessing;
using Tavil::DataStorage::ConvDetail::sInputConv;
using Tavil::DataStorage::ConvDetail::sOutputConv;
namespace Tag = Tavil::DataStorage::ConvDetail::LayoutTag;

template <class T, int Layout>
std::vector<uint16_t> unpack(const std::vector<T>& stored)
{
    // Two spare entries are needed because a one-colour pixel of two stored samples unpacks to
    // four working ones. Entries the adapter leaves alone keep the 0xBEEF filler.
    std::vector<uint16_t> work(stored.size() + 2, 0xBEEF);
    const void* next = cProcessing::tAdapter<T, sInputConv, Int2Type<Layout>>::Unpack(stored.data(), work.data(),
                                                                                      int(stored.size()));
    EXPECT_EQ(next, stored.data() + stored.size()) << "an unpack returns the next stored pixel";
    return work;
}

template <class T, int Layout>
std::vector<T> pack(const std::vector<uint16_t>& work)
{
    // Packing here yields as many stored samples as there are working ones, so the vector's size
    // is also the sample count of the pixel.
    std::vector<T> stored(work.size());
    void* next = cProcessing::tAdapter<T, sOutputConv, Int2Type<Layout>>::Pack(work.data(), stored.data(),
                                                                              int(work.size()));
    EXPECT_EQ(next, stored.data() + stored.size()) << "a pack returns the next stored pixel";
    return stored;
}

std::vector<uint16_t> firstFour(const std::vector<uint16_t>& work)
{
    // Needs at least four entries, which unpack provides from two stored samples upwards.
    return std::vector<uint16_t>(work.begin(), work.begin() + 4);
}

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Inf = std::numeric_limits<float>::infinity();

TEST(SampleAdapters, EveryEightBitValueUnpacksTimes257AndPacksBack)
{
    for (int v = 0; v < 256; ++v) {
        const auto work = unpack<uint8_t, 0>({uint8_t(v)});
        // The factor 257 maps 0 to 0 and 255 to 65535, so both ends of the range are reached
        // exactly.
        ASSERT_EQ(work[0], v * 257) << v;
        ASSERT_EQ((pack<uint8_t, 0>({work[0]})[0]), v) << v;
    }
    // 65534 / 257 is about 254.996, which rounding would have turned into 255.
    EXPECT_EQ((pack<uint8_t, 0>({65534})[0]), 254) << "packing truncates";
}

TEST(SampleAdapters, FloatSamplesRoundAndClampIntoTheWorkingRange)
{
    // Plain samples scale by 65535, so 0.5 gives 32767.5 and rounds to 32768; for Lab it gives
    // 32640. The Lab limit is reached at 1.00390625 * 65280 = 65535. 40000 * 65535 is beyond a
    // 32-bit signed integer, so the clamp has to come before the conversion to integer. NaN
    // becomes 0.
    const struct {
        float stored;
        uint16_t plain;
        uint16_t lab;
    } cases[] = {
        {-0.2f, 0, 0},           {0.0f, 0, 0},
        {0.5f, 32768, 32640},    {1.0f, 65535, 65280},
        {1.5f, 65535, 65535},    {40000.0f, 65535, 65535},
        {NaN, 0, 0},             {-Inf, 0, 0},
        {Inf, 65535, 65535},     {1.00390625f, 65535, 65535},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "stored " << c.stored);
        EXPECT_EQ((unpack<float, 0>({c.stored})[0]), c.plain);
        // Lab samples scale by 65280 and, out of 0..1, clamp as plain ones do
        // rather than wrap.
        EXPECT_EQ((unpack<float, Tag::Lab>({c.stored, 0.0f, 0.0f})[0]), c.lab);
    }
}

TEST(SampleAdapters, FloatProductsRoundHalfAwayFromZeroExactly)
{
    using Tavil::DataStorage::ConvDetail::roundToWorking;
    EXPECT_EQ(roundToWorking(0.49999997f), 0) << "adding 0.5 in single precision would give 1";
    // Rounding half to even would give 0 here and 65534 for 65534.5.
    EXPECT_EQ(roundToWorking(0.5f), 1);
    EXPECT_EQ(roundToWorking(32767.5f), 32768);
    EXPECT_EQ(roundToWorking(65534.5f), 65535);
    EXPECT_EQ(roundToWorking(-0.4f), 0);
}

TEST(SampleAdapters, FloatPackingScalesByTheNearestSingleInverses)
{
    // 65535 * 65537 is 2^32 - 1, so the product with 65537 / 2^32 misses 1 by 2^-32 and rounds to
    // exactly 1 in single precision.
    EXPECT_EQ((pack<float, 0>({65535})[0]), 1.0f);
    EXPECT_EQ((pack<float, 0>({19661})[0]), 19661.0f * (65537.0f / 4294967296.0f));
    EXPECT_EQ((pack<float, 0>({0})[0]), 0.0f);

    // The first three samples use the Lab scale, where 65280 is 1 and 32640 is 0.5. The fourth is
    // the extra and uses the plain scale, so 65281 packs to about 0.996 and not to 1.
    const auto lab = pack<float, Tag::Lab>({65535, 65280, 32640, 65281});
    EXPECT_EQ(lab[0], 1.0f) << "working values above 65280 pack to 1";
    EXPECT_EQ(lab[1], 1.0f);
    EXPECT_EQ(lab[2], 0.5f);
    EXPECT_EQ(lab[3], 65281.0f * (65537.0f / 4294967296.0f)) << "an extra of a Lab pixel is a plain sample";
}

TEST(SampleAdapters, LabIntegerSamplesUseTheLabEncodings)
{
    // Stored words shrink by 256 / 257, so 65535 becomes 65280 and 32896 becomes 32768.
    const auto work16 = unpack<uint16_t, Tag::Lab>({65535, 32896, 0, 1234});
    EXPECT_EQ(work16[0], 65280);
    EXPECT_EQ(work16[1], 32768);
    EXPECT_EQ(work16[2], 0);
    EXPECT_EQ(work16[3], 1234) << "the extra is plain";
    // Packing grows by 257 / 256. The working value 65535 would exceed 16 bits that way and is
    // held at 65535.
    EXPECT_EQ((pack<uint16_t, Tag::Lab>({65280, 32768, 65535})), (std::vector<uint16_t>{65535, 32896, 65535}));

    // Lab bytes scale by 256 instead of 257: 255 becomes 65280 and 128 becomes 32768, while the
    // extra still uses 257.
    const auto work8 = unpack<uint8_t, Tag::Lab>({255, 128, 0, 200});
    EXPECT_EQ(work8[0], 65280);
    EXPECT_EQ(work8[1], 32768);
    EXPECT_EQ(work8[3], 200 * 257);
    // Going back divides by 256 and truncates, so 32767 gives 127 and 65535 still fits as 255.
    EXPECT_EQ((pack<uint8_t, Tag::Lab>({65280, 65535, 32767})), (std::vector<uint8_t>{255, 255, 127}));
}

TEST(SampleAdapters, OrderBitsMapStoredToCanonicalOrderAndBack)
{
    // Canonical R G B A = 10 20 30 40 as each order stores it.
    const std::vector<uint16_t> rgba{10 * 257, 20 * 257, 30 * 257, 40 * 257};
    // Reverse stores A B G R, and Rotate puts the last sample first, giving A R G B. Both together
    // store B G R A, with the colours backwards and the extra still last.
    const std::vector<uint8_t> plain{10, 20, 30, 40}, reverse{40, 30, 20, 10}, rotate{40, 10, 20, 30},
        both{30, 20, 10, 40};
    EXPECT_EQ(firstFour(unpack<uint8_t, 0>(plain)), rgba);
    EXPECT_EQ(firstFour(unpack<uint8_t, Tag::Reverse>(reverse)), rgba);
    EXPECT_EQ(firstFour(unpack<uint8_t, Tag::Rotate>(rotate)), rgba);
    EXPECT_EQ(firstFour(unpack<uint8_t, Tag::Order>(both)), rgba);
    EXPECT_EQ((pack<uint8_t, 0>(rgba)), plain);
    EXPECT_EQ((pack<uint8_t, Tag::Reverse>(rgba)), reverse);
    EXPECT_EQ((pack<uint8_t, Tag::Rotate>(rgba)), rotate);
    EXPECT_EQ((pack<uint8_t, Tag::Order>(rgba)), both);
}

TEST(SampleAdapters, OneSamplePixelIsTheSameInEveryOrder)
{
    // Reversing or rotating a single sample leaves it where it is, so the tags must make no
    // difference.
    EXPECT_EQ((unpack<uint16_t, 0>({777})[0]), 777);
    EXPECT_EQ((unpack<uint16_t, Tag::Reverse>({777})[0]), 777);
    EXPECT_EQ((unpack<uint16_t, Tag::Rotate>({777})[0]), 777);
    EXPECT_EQ((unpack<uint16_t, Tag::Order>({777})[0]), 777);
    EXPECT_EQ((pack<uint16_t, Tag::Rotate>({777})[0]), 777);
    EXPECT_EQ((pack<uint16_t, Tag::Order>({777})[0]), 777);
}

TEST(SampleAdapters, OneColourFillsThreePositionsWhereverItIsStored)
{
    // The gray 100 * 257 = 25700 fills the three colour positions and the extra 200 * 257 = 51400
    // lands in the fourth.
    const std::vector<uint16_t> expected{25700, 25700, 25700, 51400};
    EXPECT_EQ(firstFour(unpack<uint8_t, Tag::OneColor>({100, 200})), expected);
    EXPECT_EQ(firstFour(unpack<uint8_t, Tag::OneColor | Tag::Reverse>({200, 100})), expected);
    // Gray after its extra, as a format with alpha first is coded.
    EXPECT_EQ(firstFour(unpack<uint8_t, Tag::OneColor | Tag::Rotate>({200, 100})), expected);
    // With two samples, reversing and rotating are the same swap, so applying both restores gray
    // first.
    EXPECT_EQ(firstFour(unpack<uint8_t, Tag::OneColor | Tag::Order>({100, 200})), expected);
}

TEST(SampleAdapters, LabMembersWithOrderBitsStepOnePixelAtATime)
{
    const std::vector<float> twoPixels{0.25f, 0.5f, 1.0f, 0.75f, 0.0f, 0.5f};
    uint16_t work[16];
    // The three calls all run while the list is built and overwrite the same work array, so this
    // loop judges the returned pointers and leaves the samples to the checks below. The count of 3
    // is the samples in one pixel, and the pointer must advance by that many floats.
    for (const void* next : {cProcessing::tAdapter<float, sInputConv, Int2Type<Tag::Lab | Tag::Reverse>>::Unpack(
                                 twoPixels.data(), work, 3),
                             cProcessing::tAdapter<float, sInputConv, Int2Type<Tag::Lab | Tag::Rotate>>::Unpack(
                                 twoPixels.data(), work, 3),
                             cProcessing::tAdapter<float, sInputConv, Int2Type<Tag::Lab | Tag::Order>>::Unpack(
                                 twoPixels.data(), work, 3)})
        EXPECT_EQ(next, twoPixels.data() + 3);

    // Reversed: b a L, so L is the third stored sample.
    cProcessing::tAdapter<float, sInputConv, Int2Type<Tag::Lab | Tag::Reverse>>::Unpack(twoPixels.data() + 3, work,
                                                                                        3);
    // The second pixel is stored as 0.75, 0, 0.5. Its last sample is L, giving 0.5 * 65280 =
    // 32640, and its first is b, giving 48960.
    EXPECT_EQ(work[0], 32640);
    EXPECT_EQ(work[1], 0);
    EXPECT_EQ(work[2], uint16_t(std::lround(0.75 * 65280)));
}

} // namespace

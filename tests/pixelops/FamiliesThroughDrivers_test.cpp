// The families run by the drivers: shortcuts by tile identity, the paths
// that single-valued tiles choose, and in-place runs shaped like the
// signature overlay.

#include "KernelTestSupport.h"
#include "PixelOpsTestSupport.h"

#include "pixelops/ArithmeticOperations.h"
#include "pixelops/DataProcessing.h"
#include "pixelops/DataProcessingSelectors.h"

#include <cmath>

using namespace PixelOpsTest;
using namespace Tavil::DataStorage;
using KernelTest::forCodeTriples;
using Reference::Sample;

namespace {

// A 64 × 64 channel is one grid tile, so filling tile 0 fills the whole channel and leaves the
// tile single-valued. T has to be the sample type of `type`; nothing here checks one against the
// other.
template <class T>
SmartPtr<DataChannel> uniformTile(int type, T value)
{
    SmartPtr<DataChannel> channel(new DataChannel(SizeT<int>(64, 64), type));
    channel->tileFill(0, &value);
    return channel;
}

/// The same value written sample by sample: equal contents, no shortcut.
template <class T>
SmartPtr<DataChannel> writtenTile(int type, T value)
{
    return makeChannel<T>(64, 64, type, [value](int, int) { return value; });
}

// Codes other than -1 and -2 are read as float, so only channels of type -1, -2 or -3 may be
// passed.
Sample sampleAt(const DataChannel& channel, int x, int y)
{
    switch (channel.type()) {
    case -1: return Sample::integer(-1, at<std::uint8_t>(channel, x, y));
    case -2: return Sample::integer(-2, at<std::uint16_t>(channel, x, y));
    default: return Sample::real(at<float>(channel, x, y));
    }
}

/// A 64 × 64 tile of the type's edge values, repeated.
SmartPtr<DataChannel> edgeTile(int type)
{
    const std::vector<Sample> values = Reference::edgeValues(type);
    // Along the first row x + y runs through the whole list: 6 values for 8 bits, 10 for 16 bits
    // and for float.
    auto pick = [values](int x, int y) { return values[std::size_t(x + y) % values.size()]; };
    switch (type) {
    case -1: return makeChannel<std::uint8_t>(64, 64, -1, [pick](int x, int y) { return pick(x, y).i; });
    case -2: return makeChannel<std::uint16_t>(64, 64, -2, [pick](int x, int y) { return pick(x, y).i; });
    default: return makeChannel<float>(64, 64, -3, [pick](int x, int y) { return pick(x, y).f; });
    }
}

// `single` picks the tile whose value a hint can see; otherwise the same zeros are written out and
// the formula has to run.
SmartPtr<DataChannel> zeroTile(int type, bool single)
{
    switch (type) {
    case -1: return single ? uniformTile<std::uint8_t>(-1, 0) : writtenTile<std::uint8_t>(-1, 0);
    case -2: return single ? uniformTile<std::uint16_t>(-2, 0) : writtenTile<std::uint16_t>(-2, 0);
    default: return single ? uniformTile<float>(-3, 0.0f) : writtenTile<float>(-3, 0.0f);
    }
}

} // namespace

TEST(FamiliesThroughDrivers, MultiplyByASingleValuedZeroCopiesTheZero)
{
    auto zero = uniformTile<float>(-3, 0.0f);
    auto infinite = writtenTile<float>(-3, INFINITY);
    // The result starts at 5, so a run that writes nothing cannot pass.
    auto result = writtenTile<float>(-3, 5.0f);
    DataProcessingResult target(result.get());
    DataProcessing(GetDataProcessing_mul(-3, -3, -3), target, arg(*zero), arg(*infinite));
    EXPECT_EQ(at<float>(*result, 3, 3), 0.0f) << "the formula would give NaN";
    // The result takes over the single-valued state along with the zero.
    EXPECT_TRUE(result->isTileMonotone(0));
}

TEST(FamiliesThroughDrivers, WrappingAddCopiesTheOtherArgumentUnconverted)
{
    auto words = writtenTile<std::uint16_t>(-2, 257);
    auto result = writtenTile<std::uint16_t>(-2, 1);
    {
        // The zero is single-valued, so the hint answers 2 and `words`, already of the result's
        // type, is passed on without going through float.
        auto zero = uniformTile<float>(-3, 0.0f);
        DataProcessingResult target(result.get());
        DataProcessing(GetDataProcessing_add(-2, -3, -2), target, arg(*zero), arg(*words));
        EXPECT_EQ(at<std::uint16_t>(*result, 0, 0), 257);
        EXPECT_EQ(result->tile(0), words->tile(0)) << "the tile is shared, not computed";
    }
    {
        // Without a single value the formula runs in float, the wider type: 257 is scaled by about
        // 1/65535, and the product with 65535 lands just under 257 and is truncated.
        auto zero = writtenTile<float>(-3, 0.0f);
        DataProcessingResult target(result.get());
        DataProcessing(GetDataProcessing_add(-2, -3, -2), target, arg(*zero), arg(*words));
        EXPECT_EQ(at<std::uint16_t>(*result, 0, 0), 256) << "257 through float comes back one lower";
    }
}

// The saturating families give the copy shortcut only where it cannot differ
// from the limited formula: a single-valued zero tile and a written zero
// tile give the same result for every member and value.
TEST(FamiliesThroughDrivers, SaturatingShortcutsNeverDifferFromTheFormula)
{
    // An ASSERT inside the lambda leaves only that call of it, so the remaining type triples still
    // run after a failure.
    forCodeTriples([]<int R, int A, int B>() {
        for (const bool zeroFirst : {true, false}) {
            SCOPED_TRACE(testing::Message() << R << " " << A << " " << B << (zeroFirst ? " zero first" : " zero second"));
            for (auto select : {GetDataProcessing_add_sat, GetDataProcessing_sub_sat}) {
                // The edge values take the slot opposite the zero, and with it that slot's type.
                auto values = edgeTile(zeroFirst ? B : A);
                SmartPtr<DataChannel> results[2];
                for (const bool single : {true, false}) {
                    auto zero = zeroTile(zeroFirst ? A : B, single);
                    // `single` doubles as the index: results[1] comes from the single-valued zero,
                    // results[0] from the written one.
                    results[single] = SmartPtr<DataChannel>(new DataChannel(SizeT<int>(64, 64), R));
                    DataProcessingResult target(results[single].get());
                    if (zeroFirst)
                        DataProcessing(select(R, A, B), target, arg(*zero), arg(*values));
                    else
                        DataProcessing(select(R, A, B), target, arg(*values), arg(*zero));
                }
                // Twelve columns cover the longest list of 10 edge values. Comparing bits() tells
                // 0.0 from -0.0 and counts NaNs as equal.
                for (int x = 0; x < 12; ++x)
                    ASSERT_EQ(sampleAt(*results[1], x, 0).bits(), sampleAt(*results[0], x, 0).bits()) << "x " << x;
            }
        }
    });
}

TEST(FamiliesThroughDrivers, BlendOverASingleValuedOpaqueLowerAlphaMixes)
{
    auto x1 = writtenTile<std::uint8_t>(-1, 100);
    auto x2 = writtenTile<std::uint8_t>(-1, 200);
    auto a2 = writtenTile<std::uint8_t>(-1, 128);
    // Both lower alphas hold 255. The single-valued one selects the mixing path: 100 + 100 × 128 /
    // 255 = 150. The written one takes the general path, which truncates its parts separately: 127
    // × 100 / 255 = 49 and 200 × 128 / 255 = 100, together 149.
    const std::pair<SmartPtr<DataChannel>, int> cases[] = {{uniformTile<std::uint8_t>(-1, 255), 150},
                                                           {writtenTile<std::uint8_t>(-1, 255), 149}};
    for (const auto& [a1, expected] : cases) {
        auto result = writtenTile<std::uint8_t>(-1, 0);
        DataProcessingResult target(result.get());
        DataProcessing(GetDataProcessing_blend(-1, -1, -1, -1, -1), target, arg(*x1), arg(*a1), arg(*x2), arg(*a2));
        EXPECT_EQ(at<std::uint8_t>(*result, 7, 9), expected);
    }
}

TEST(FamiliesThroughDrivers, BlendWithCoefficientZeroSharesTheLowerTile)
{
    auto x1 = patternChannel(64, 64);
    auto other = patternChannel(64, 64, 3);
    auto result = writtenTile<std::uint8_t>(-1, 0);
    SmartPtr<BaseDataProcessing> op = GetDataProcessing_blend(-1, -1, -1, -1, -1);
    // None of these tiles is single-valued, so the shortcut rests on the coefficient alone. It has
    // to be set before the run, since a blend starts with coefficient 1.
    op->SetMasterCoeff(0.0f);
    DataProcessingResult target(result.get());
    DataProcessing(op, target, arg(*x1), arg(*other), arg(*other), arg(*other));
    EXPECT_EQ(result->tile(0), x1->tile(0));
}

// The signature overlay's shape: each colour channel blended in place with
// the image's alpha, the signature placed at an offset; then the image's
// alpha united in place with the signature's.
TEST(FamiliesThroughDrivers, InPlaceBlendAndAlphaUnionAtAnOffset)
{
    const int w = 200, h = 150;
    // The area covers x 37 to 126 and y 45 to 114 and so crosses the image's tile boundaries at
    // 64. The signature's own boundaries fall at x 37 + 64 = 101 and y 45 + 64 = 109, so the two
    // grids do not line up.
    const PointT<int> at0(37, 45);
    auto image = patternChannel(w, h, 1);
    auto alpha = patternChannel(w, h, 2);
    auto signature = patternChannel(90, 70, 3);
    auto signatureAlpha = patternChannel(90, 70, 4);
    // Both runs overwrite their first argument, so the reference needs the samples from before.
    const auto imageBefore = SmartPtr<DataChannel>(new DataChannel(*image));
    const auto alphaBefore = SmartPtr<DataChannel>(new DataChannel(*alpha));
    const RectT<int> area(at0.x, at0.y, at0.x + 90, at0.y + 70);

    // The blend has to come first: it reads the image's alpha, which the union then changes.
    DataProcessingResult colour(image.get(), area);
    DataProcessing(GetDataProcessing_blend(-1, -1, -1, -1, -1), colour, arg(*image), arg(*alpha),
                   arg(*signature, at0.x, at0.y), arg(*signatureAlpha, at0.x, at0.y));
    DataProcessingResult opacity(alpha.get(), area);
    DataProcessing(GetDataProcessing_alpha_blend(-1, -1, -1), opacity, arg(*alpha), arg(*signatureAlpha, at0.x, at0.y));

    // Coefficient 1 is 255 in 8 bits, and 255 × a2 / 255 gives a2 back, so path 0 and loop 0 of
    // the model agree with the unscaled ones.
    const Sample m = Reference::coefficient(1.0f, -1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Sample x1 = sampleAt(*imageBefore, x, y), a1 = sampleAt(*alphaBefore, x, y);
            // Samples outside the area share tiles with samples inside it, so a piece written too
            // wide shows here.
            if (!area.contains(x, y)) {
                ASSERT_EQ(sampleAt(*image, x, y).i, x1.i);
                ASSERT_EQ(sampleAt(*alpha, x, y).i, a1.i);
                continue;
            }
            const Sample x2 = sampleAt(*signature, x - at0.x, y - at0.y);
            const Sample a2 = sampleAt(*signatureAlpha, x - at0.x, y - at0.y);
            ASSERT_EQ(sampleAt(*image, x, y).i, Reference::blend(-1, 0, x1, a1, x2, a2, m).i) << x << "," << y;
            ASSERT_EQ(sampleAt(*alpha, x, y).i, Reference::alphaUnion(-1, 0, a1, a2, m).i) << x << "," << y;
        }
}
